// A rip that stops: Cancel, a disk that fills up, a folder that cannot be written, a sector that
// cannot be read. Each says why, keeps every file finished, and leaves nothing half-written
// under a final name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

using Disc = FixtureDisc;

// Files that accept `budget` bytes in all, then fail as a full disk does.
class FillingDisk {
  public:
    // The count of bytes left is shared by every file this opener makes, so the budget covers the
    // whole rip and not each file.
    explicit FillingDisk(size_t budget) : left_(std::make_shared<size_t>(budget)) {}
    RipFileOpener Opener() const {
        // The lambda holds its own copy of the shared count. This matters at a call such as
        // `FillingDisk(budget).Opener()`, where the FillingDisk itself is gone before the first
        // file is opened.
        auto left = left_;
        return [left](const fs::path& path, std::string& error) -> std::unique_ptr<RipOutputFile> {
            // The real POSIX file is still created, so a file that fails later exists on disk. An
            // open failure passes the real error text back unchanged.
            auto real = CreatePosixOutputFile(path, error);
            if (!real) {
                return nullptr;
            }
            return std::make_unique<Limited>(std::move(real), left);
        };
    }

  private:
    class Limited : public RipOutputFile {
      public:
        Limited(std::unique_ptr<RipOutputFile> real, std::shared_ptr<size_t> left)
            : real_(std::move(real)), left_(std::move(left)) {}
        // A write larger than what is left fails whole: nothing reaches the real file and the
        // count is not reduced. With 400'000 left, a 300'000-byte write succeeds and leaves
        // 100'000; a following 200'000-byte write then fails with the full-disk text, and 100'000
        // stays left.
        bool Write(const uint8_t* bytes, size_t count) override {
            if (count > *left_) {
                error_ = FileErrorText(ENOSPC);
                return false;
            }
            *left_ -= count;
            return real_->Write(bytes, count);
        }
        bool Seek(uint64_t offset) override { return real_->Seek(offset); }
        uint64_t Tell() const override { return real_->Tell(); }
        bool Finish() override { return real_->Finish(); }
        // The full-disk text, once set, wins over whatever the real file reports; otherwise the
        // real file's error is passed through.
        const std::string& Error() const override {
            return error_.empty() ? real_->Error() : error_;
        }

      private:
        std::unique_ptr<RipOutputFile> real_;
        std::shared_ptr<size_t> left_;
        std::string error_;
    };
    std::shared_ptr<size_t> left_;
};

// The image, but one frame cannot be read.
class ScratchedSource : public ImageRipSource {
  public:
    ScratchedSource(DiscImage image, DiscFrame bad) : ImageRipSource(std::move(image)), bad_(bad) {}
    // The image is read first, so `out` is filled as usual, and the result is then replaced with a
    // failure. The failure applies to any batch whose range [first, first + count) covers the bad
    // frame, however the engine groups its reads.
    RipRead Read(DiscFrame first, int count, uint8_t* out) override {
        RipRead read = ImageRipSource::Read(first, count, out);
        if (first <= bad_ && bad_ < first + count) {
            return {false, 20};
        }
        return read;
    }

  private:
    DiscFrame bad_;
};

// Any name with ".part" anywhere in it fails the test, and the offending name is printed.
void ExpectNoPartFiles(const fs::path& folder) {
    for (const std::string& name : NamesIn(folder)) {
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
}

}  // namespace

TEST(RipFailures, CancelKeepsTheFinishedFilesAndNoPartOfTheNext) {
    Disc disc;
    ImageRipSource source(disc.image);
    std::atomic<bool> cancel{false};
    // Cancel as track 2 is under way, as a person pressing Cancel would.
    const RipResult result = RunRip(source, disc.request, cancel, [&](const RipProgress& p) {
        // This runs on the progress callback, so the flag is set while track 2 is being encoded,
        // and the engine notices it at its next check.
        if (p.track == 2 && p.percent > 50) {
            cancel = true;
        }
    });
    EXPECT_EQ(result.outcome, RipOutcome::Cancelled);
    EXPECT_NE(result.message.find("cancelled"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("2 files saved before it are kept"), std::string::npos)
        << result.message;
    // The hidden track and track 1 are finished before the cancel and stay. The log is still
    // written. No file for track 2 remains under any name.
    EXPECT_EQ(NamesIn(disc.Album()),
              (std::vector<std::string>{"00 Hidden Track.flac", "01 One.flac", "T.log"}));
    // Kept files must decode and match their STREAMINFO MD5, which shows the cancel left them
    // whole.
    EXPECT_TRUE(DecodeFlac(disc.Album() / "01 One.flac").ok);
    // A cancelled rip writes no cue sheet.
    EXPECT_TRUE(result.sheet.empty());
}

TEST(RipFailures, AFullDiskSaysSoAndKeepsTheFinishedFiles) {
    // Enough for the hidden track and track 1, not for track 2.
    for (const size_t budget : {size_t(0), size_t(400'000), size_t(2'000'000)}) {
        SCOPED_TRACE(budget);
        Disc disc;
        disc.request.open = FillingDisk(budget).Opener();
        ImageRipSource source(disc.image);
        std::atomic<bool> cancel{false};
        const RipResult result = RunRip(source, disc.request, cancel, nullptr);
        // With the largest budget every file fits, so the failure checks below are skipped for it.
        if (budget == 2'000'000) {
            // The whole rip fits.
            EXPECT_EQ(result.outcome, RipOutcome::Saved) << result.message;
            continue;
        }
        EXPECT_EQ(result.outcome, RipOutcome::Failed);
        EXPECT_NE(result.message.find("the disk is full"), std::string::npos) << result.message;
        ExpectNoPartFiles(disc.Album());
        // Whatever was saved before the disk filled must still decode in full.
        for (const RipFileResult& saved : result.saved) {
            EXPECT_TRUE(DecodeFlac(disc.Album() / saved.fileName).ok) << saved.fileName;
        }
        // With a budget of zero the very first write fails, so nothing can be saved. With 400'000
        // some files finish, but fewer than the four a full rip makes: the hidden track plus three
        // tracks.
        if (budget == 0) {
            EXPECT_TRUE(result.saved.empty());
        } else {
            EXPECT_FALSE(result.saved.empty());
            EXPECT_LT(result.saved.size(), 4u);
        }
    }
}

TEST(RipFailures, AFolderThatCannotBeMadeOrWrittenSaysSo) {
    Disc disc;
    // A regular file stands where a parent folder is needed, so creating the folders under it
    // fails.
    std::ofstream(disc.temp.path() / "a-file") << "not a folder";
    disc.request.folder = disc.temp.path() / "a-file" / "music";
    ImageRipSource source(disc.image);
    std::atomic<bool> cancel{false};
    RipResult result = RunRip(source, disc.request, cancel, nullptr);
    EXPECT_EQ(result.outcome, RipOutcome::Failed);
    EXPECT_NE(result.message.find("cannot be made"), std::string::npos) << result.message;
    // The message names the path that blocks the folder.
    EXPECT_NE(result.message.find((disc.temp.path() / "a-file").string()), std::string::npos);

    // A folder the user may not write to. Root may write anywhere, so the refusal is the file
    // system's answer given through the seam.
    Disc locked;
    // Every open is refused with the permission-denied text, whichever user runs the test.
    locked.request.open = [](const fs::path&, std::string& error) {
        error = FileErrorText(EACCES);
        return std::unique_ptr<RipOutputFile>();
    };
    ImageRipSource lockedSource(locked.image);
    result = RunRip(lockedSource, locked.request, cancel, nullptr);
    EXPECT_EQ(result.outcome, RipOutcome::Failed);
    EXPECT_NE(result.message.find("may not be written to"), std::string::npos) << result.message;
    // The first open already fails, so no file is recorded as saved.
    EXPECT_TRUE(result.saved.empty());
}

TEST(RipFailures, AFolderWithoutWriteAccessForAUser) {
    // For root, permission bits do not stop writes, so the folder below would not refuse anything.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes to any folder";
    }
    Disc disc;
    fs::create_directories(disc.temp.path() / "music");
    // Owner read and search only, with no write bit, so nothing can be created inside the music
    // folder.
    fs::permissions(disc.temp.path() / "music", fs::perms::owner_read | fs::perms::owner_exec);
    ImageRipSource source(disc.image);
    std::atomic<bool> cancel{false};
    const RipResult result = RunRip(source, disc.request, cancel, nullptr);
    // Write access is restored before the checks, so the folder is left writable whatever they
    // find.
    fs::permissions(disc.temp.path() / "music", fs::perms::owner_all);
    EXPECT_EQ(result.outcome, RipOutcome::Failed);
    EXPECT_NE(result.message.find("may not be written to"), std::string::npos) << result.message;
}

TEST(RipFailures, AnUnreadableSectorStopsTheRipAndNamesTheTrack) {
    Disc disc;
    // Frame 200 of the image lies in track 2 (disc frame 150 + 40 + 230 = 420 on).
    ScratchedSource source(disc.image, 150 + 300);
    std::atomic<bool> cancel{false};
    const RipResult result = RunRip(source, disc.request, cancel, nullptr);
    EXPECT_EQ(result.outcome, RipOutcome::Failed);
    EXPECT_NE(result.message.find("Track 2 cannot be read"), std::string::npos) << result.message;
    // Files finished before the unreadable track stay. No file is left for track 2, and there is
    // no cue sheet.
    EXPECT_EQ(NamesIn(disc.Album()),
              (std::vector<std::string>{"00 Hidden Track.flac", "01 One.flac", "T.log"}));
    // The log records the same reason the result gives.
    EXPECT_NE(ReadText(disc.Album() / "T.log").find("Track 2 cannot be read"), std::string::npos);
}
