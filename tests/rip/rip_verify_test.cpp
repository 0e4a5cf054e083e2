// plavona-rip verify: rips on disk judged against the database's files made here from the test's
// own audio; our rips, a damaged copy, a disc the database does not know, and a single WAV image
// with a sheet as another ripper writes it. Nothing is written beside the rips.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "disc/disc_ids.h"
#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"
#include "rip/rip_verify.h"
#include "rip/rip_verify_tool.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// The fixture's audio with its last track made audible, so that every track has sums the
// database can hold.
std::string LoudBytes() {
    // Overwrites everything from the start of the third track to the end with the same number of
    // bytes taken from the start of the disc. The total length and the first two tracks stay as
    // they were.
    std::string bytes = ImageBytes();
    // Track starts are in frames; multiplying by kBytesPerFrame gives the byte offset of the third
    // track within the raw audio.
    const size_t last = size_t(kImageTracks[2].from) * kBytesPerFrame;
    // The replacement is exactly as long as the part it replaces (size minus last), so nothing
    // after it shifts.
    bytes.replace(last, bytes.size() - last, bytes.substr(0, bytes.size() - last));
    return bytes;
}

// Writes the fixture's image, then overwrites its disc.bin with the loud audio; the sheet path
// that WriteImage returned is passed back unchanged.
fs::path WriteLoudImage(const fs::path& folder) {
    const fs::path cue = WriteImage(folder);
    std::ofstream(folder / "disc.bin", std::ios::binary | std::ios::trunc) << LoudBytes();
    return cue;
}

// The database's file for the loud disc: every track known, by its v1.
std::string LoudDbar(const AccurateRipDiscIds& ids) {
    // For each fixture track, computes the plain v1 sum over exactly that track's bytes. The flags
    // mark the first and the last track, which AccurateRip sums treat differently at the disc's
    // edges. Each entry's 4 is the confidence that kAllAccurate expects to see.
    const std::string bytes = LoudBytes();
    std::vector<DbarEntry> entries;
    for (const ImageTrack& t : kImageTracks) {
        const auto [v1, v2] = PlainAccurateRip(
            bytes.substr(size_t(t.from) * kBytesPerFrame, size_t(t.count) * kBytesPerFrame),
            t.number == 1, t.number == 3);
        (void)v2;
        entries.push_back({4, v1, 0});
    }
    // The freedb id arrives as hexadecimal text, so it is parsed in base 16 before it goes into
    // the response.
    return DbarResponse(ids.id1, ids.id2, uint32_t(std::stoul(ids.freedb, nullptr, 16)), entries);
}

// A database that knows the loud disc only.
struct Database {
    // known holds the one disc's ids that get an answer; asked counts every request so tests can
    // check how many discs were looked up.
    AccurateRipDiscIds known;
    int asked = 0;
    // The fetcher captures this, so the Database must outlive every fetcher it hands out. Ids are
    // compared through their Text form; any difference yields a failed fetch with the "not in the
    // database" message.
    AccurateRipFetcher Fetcher() {
        return [this](const AccurateRipDiscIds& ids, const std::atomic<bool>&) {
            ++asked;
            if (ids.Text() != known.Text()) {
                return AccurateRipFetchResult{false, {}, "The disc is not in the database."};
            }
            return AccurateRipFetchResult{true, LoudDbar(known), {}};
        };
    }
};

// Rips the image at cue with a default request into music and returns the path of the written
// sheet. The loaded image is dereferenced without a check, so the sheet must load. A failed rip is
// only an EXPECT failure, and the sheet is still returned.
fs::path RipOf(const fs::path& cue, const fs::path& music) {
    const DiscImage image = *LoadDiscImage(cue).image;
    ImageRipSource source(image);
    RipRequest request;
    request.folder = music;
    std::atomic<bool> cancel{false};
    const RipResult result = RunRip(source, request, cancel, nullptr);
    EXPECT_EQ(result.outcome, RipOutcome::Saved) << result.message;
    return result.sheet;
}

// Lists every path under folder with its size (0 for anything that is not a regular file), sorted
// because directory iteration order is unspecified. Comparing two Trees shows that verification
// wrote or changed nothing.
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().string() + " " +
                        std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Verify {
    int status = 0;
    std::string out, err;
};

// Runs the verify tool with fresh streams and a cancel flag that is never set, and returns the
// status with both texts.
Verify RunVerify(const std::vector<std::string>& paths, Database& database) {
    std::ostringstream out, err;
    std::atomic<bool> cancel{false};
    Verify run;
    run.status = RunVerifyTool(paths, out, err, database.Fetcher(), cancel, false);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The block expected after each disc's sheet path when every track matches; confidence 4 comes
// from the entries LoudDbar writes.
constexpr const char* kAllAccurate =
    "Track 01: accurate (confidence 4) v1\n"
    "Track 02: accurate (confidence 4) v1\n"
    "Track 03: accurate (confidence 4) v1\n"
    "Accurate: 3 of 3 tracks\n";

// Three rips of the same disc land in one music folder, each with its own sheet. Verifying the
// folder must judge each sheet on its own and end with one summary.
TEST(RipVerify, AFolderOfOurRipsIsJudgedDiscByDiscWithASummary) {
    TempFolder temp;
    const fs::path cue = WriteLoudImage(temp.path() / "image");
    Database database{ComputeDiscIds(LoadDiscImage(cue).image->toc)->accurateRip};
    std::vector<fs::path> sheets;
    for (int i = 0; i < 3; ++i) {
        sheets.push_back(RipOf(cue, temp.path() / "music"));
    }
    const std::vector<std::string> before = Tree(temp.path() / "music");
    const Verify run = RunVerify({(temp.path() / "music").string()}, database);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    for (const fs::path& sheet : sheets) {
        EXPECT_NE(run.out.find(sheet.string() + "\n" + kAllAccurate), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("Discs: 3, accurate 3, not verified 0\n"), std::string::npos) << run.out;
    // One lookup per disc: the three rips of one disc do not share an answer.
    EXPECT_EQ(database.asked, 3);
    EXPECT_EQ(Tree(temp.path() / "music"), before);
}

TEST(RipVerify, ADamagedCopyAndAnUnknownDiscFail) {
    TempFolder temp;
    const fs::path cue = WriteLoudImage(temp.path() / "image");
    Database database{ComputeDiscIds(LoadDiscImage(cue).image->toc)->accurateRip};
    const fs::path ours = RipOf(cue, temp.path() / "ours");
    ASSERT_EQ(RunVerify({ours.string()}, database).status, 0);

    // One byte of the second track's audio changed, past its header.
    const fs::path damaged = RipOf(cue, temp.path() / "damaged");
    // The rip's tracks sit next to its sheet, so the sheet's parent folder holds the track files.
    const fs::path flac = damaged.parent_path() / "02 Track 02.flac";
    {
        // The file is opened for reading and writing without truncation. The byte at the middle is
        // read and written back XORed with 0x21, which always changes it.
        std::fstream file(flac, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(std::streamoff(fs::file_size(flac) / 2));
        const char byte = static_cast<char>(file.get());
        file.seekp(std::streamoff(fs::file_size(flac) / 2));
        file.put(static_cast<char>(byte ^ 0x21));
    }
    Verify run = RunVerify({damaged.string()}, database);
    EXPECT_EQ(run.status, 1);
    // Either verdict is accepted: the track judged not accurate, or the whole disc not verified.
    // What must never appear is track 2 reported as accurate.
    EXPECT_TRUE(run.out.find("Track 02: not accurate\n") != std::string::npos ||
                run.out.find("Not verified: " + damaged.string()) != std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Track 02: accurate"), std::string::npos) << run.out;

    // A missing file names itself.
    fs::remove(flac);
    // With the track's file gone, the disc is reported as not verified and the message names the
    // missing file.
    run = RunVerify({damaged.string()}, database);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Not verified: " + damaged.string()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("02 Track 02.flac"), std::string::npos) << run.out;

    // A database that knows other discs only.
    Database stranger = database;
    // Flipping the lowest bit of id1 makes the copy's Text differ from the disc's ids, so its
    // fetcher refuses every request. The copy also has its own asked counter.
    stranger.known.id1 ^= 1;
    run = RunVerify({ours.string()}, stranger);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("The disc is not in the database.\n"
                           "Track 01: not in the database\n"),
              std::string::npos)
        << run.out;

    // No paths at all is a usage error (status 2); a sheet that does not exist fails with status
    // 1.
    EXPECT_EQ(RunVerify({}, database).status, 2);
    EXPECT_EQ(RunVerify({(temp.path() / "nowhere.cue").string()}, database).status, 1);
}

// One WAV image of the whole disc, and a sheet with the REM lines and layout of another program.
TEST(RipVerify, ASingleWavImageWithAnotherRippersSheet) {
    TempFolder temp;
    const fs::path cue = WriteLoudImage(temp.path() / "image");
    Database database{ComputeDiscIds(LoadDiscImage(cue).image->toc)->accurateRip};
    const std::string audio = LoudBytes();
    // Builds the standard 44-byte RIFF header for 16-bit stereo PCM at 44100 Hz: format 1, 2
    // channels, byte rate 44100 × 4, block align 4, 16 bits, then the data chunk holding the whole
    // loud audio.
    std::string wav = "RIFF";
    // Appends the lowest `bytes` bytes of w, least significant first, as RIFF requires.
    const auto word = [&](uint32_t w, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wav += static_cast<char>((w >> (8 * i)) & 0xFF);
        }
    };
    // The RIFF size counts everything after its first 8 bytes: 4 for "WAVE", 24 for the fmt chunk
    // and 8 for the data chunk's header, which gives 36 plus the audio.
    word(uint32_t(36 + audio.size()), 4);
    wav += "WAVEfmt ";
    word(16, 4);
    word(1, 2);
    word(2, 2);
    word(44100, 4);
    word(44100 * 4, 4);
    word(4, 2);
    word(16, 2);
    wav += "data";
    word(uint32_t(audio.size()), 4);
    wav += audio;
    const fs::path folder = temp.path() / "other ripper";
    fs::create_directories(folder);
    std::ofstream(folder / "Range.wav", std::ios::binary) << wav;
    // A sheet laid out as another ripper writes it: CRLF line ends, REM lines this code does not
    // write, INDEX 00 pregaps, and one FILE for all tracks. Each track's start in the WAV comes
    // from its INDEX 01 position in mm:ss:ff.
    std::ofstream(folder / "Range.cue", std::ios::binary)
        << "REM GENRE \"Jazz\"\r\nREM DATE 1999\r\nREM DISCID 12345678\r\n"
           "REM COMMENT \"Some Ripper 1.2\"\r\nREM REPLAYGAIN_ALBUM_GAIN -7.10 dB\r\n"
           "PERFORMER \"A\"\r\nTITLE \"B\"\r\nFILE \"Range.wav\" WAVE\r\n"
           "  TRACK 01 AUDIO\r\n    REM REPLAYGAIN_TRACK_GAIN -7.00 dB\r\n"
           "    INDEX 00 00:00:00\r\n    INDEX 01 00:00:40\r\n"
           "  TRACK 02 AUDIO\r\n    INDEX 00 00:03:15\r\n    INDEX 01 00:03:45\r\n"
           "  TRACK 03 AUDIO\r\n    INDEX 01 00:06:50\r\n";
    const Verify run = RunVerify({(folder / "Range.cue").string()}, database);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(kAllAccurate), std::string::npos) << run.out;
    // Given one sheet rather than a folder, the run prints no "Discs:" summary.
    EXPECT_EQ(run.out.find("Discs:"), std::string::npos);
}

// The sheet of an enhanced CD's rip gives back the disc's data track and lead-out, and with them
// the ids the disc has.
TEST(RipVerify, TheSheetsRemLinesGiveBackAnEnhancedCdsIds) {
    // Builds a ten-track table of contents in which each track runs from its start to the next
    // track's start, and the last one to the lead-out at 270335.
    DiscImage image;
    const std::vector<DiscFrame> starts = {150,    12767,  40487,  63225,  93410,
                                           118115, 151865, 184340, 215260, 247455};
    for (size_t i = 0; i < starts.size(); ++i) {
        const DiscFrame end = i + 1 < starts.size() ? starts[i + 1] : 270335;
        image.toc.tracks.push_back({int(i + 1), true, starts[i], end - starts[i]});
    }
    image.toc.lastTrack = 10;
    image.toc.leadOut = 270335;
    // The REM DATATRACK and REM LEADOUT lines in the sheet change the table of contents that the
    // ids are computed from.
    const DiscToc toc =
        RippedDiscToc(image, "REM DATATRACK 11 62:36:35\nREM LEADOUT 74:10:51\nFILE \"a\" WAVE\n");
    // ComputeDiscIds is dereferenced directly, so it must succeed for this table of contents.
    EXPECT_EQ(ComputeDiscIds(toc)->accurateRip.Text(), "010-00164419-00b9f6e2-9e11600b");
    EXPECT_EQ(ComputeDiscIds(toc)->musicBrainz, "9AQWqQ0eCCwktwPPrIUIYkUw2Uo-");
    // Without them the sheet is a plain audio disc.
    EXPECT_EQ(ComputeDiscIds(RippedDiscToc(image, "FILE \"a\" WAVE\n"))->accurateRip.Text(),
              "010-00154c2f-00af4fd4-890e120a");
}

}  // namespace
