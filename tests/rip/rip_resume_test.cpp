// A rip stopped part-way (a signal, Cancel, a power cut) and the next rip of the same disc into
// the same folder: it continues there, keeping the finished files that still decode whole, and
// removes the part file a power cut left.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

#include "device/virtual/disc_image.h"
#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"
#include "stop_signals.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kWholeRip = {"00 Hidden Track.flac", "01 One.flac", "02 Two.flac",
                                            "03 Three.flac",        "T.cue",       "T.log"};

struct Disc : FixtureDisc {
    Disc() { request.stoppedMessage = "Saving the disc was stopped."; }
    // Stopped as track 2 is under way: the hidden track and track 1 are finished.
    RipResult RipAndStopInTrack2() {
        ImageRipSource source(image);
        std::atomic<bool> stop{false};
        return RunRip(source, request, stop, [&](const RipProgress& p) {
            if (p.track == 2 && p.percent > 50) {
                stop = true;
            }
        });
    }
    RipResult RipWhole() {
        ImageRipSource source(image);
        std::atomic<bool> stop{false};
        return RunRip(source, request, stop, nullptr);
    }
};

TEST(RipResume, AStoppedRipSaysSoInItsLogAndTheNextRipContinuesIt) {
    Disc disc;
    const RipResult stopped = disc.RipAndStopInTrack2();
    ASSERT_EQ(stopped.outcome, RipOutcome::Cancelled);
    EXPECT_EQ(NamesIn(disc.Album()),
              (std::vector<std::string>{"00 Hidden Track.flac", "01 One.flac", "T.log"}));
    EXPECT_NE(ReadText(disc.Album() / "T.log").find("Saving the disc was stopped."),
              std::string::npos);
    const auto keptSize = fs::file_size(disc.Album() / "01 One.flac");
    const auto keptAudio = DecodeFlac(disc.Album() / "01 One.flac").bytes;

    const RipResult whole = disc.RipWhole();
    ASSERT_EQ(whole.outcome, RipOutcome::Saved) << whole.message;
    EXPECT_EQ(whole.plan.albumFolder, disc.Album()) << "no \"T (2)\" beside it";
    EXPECT_EQ(NamesIn(disc.temp.path() / "music" / "A"), (std::vector<std::string>{"T"}));
    EXPECT_EQ(NamesIn(disc.Album()), kWholeRip);
    // Kept, not encoded again: only its ReplayGain tags, which need the whole disc, are added in
    // its padding, so its audio and its size are what the stopped rip wrote.
    EXPECT_EQ(fs::file_size(disc.Album() / "01 One.flac"), keptSize) << "kept, not saved again";
    EXPECT_EQ(DecodeFlac(disc.Album() / "01 One.flac").bytes, keptAudio) << "kept, not saved again";
    // The kept files' sums are in the log as a rip from scratch writes them.
    Disc fresh;
    const RipResult again = fresh.RipWhole();
    ASSERT_EQ(again.saved.size(), whole.saved.size());
    for (size_t i = 0; i < whole.saved.size(); ++i) {
        EXPECT_EQ(whole.saved[i].crc32, again.saved[i].crc32) << i;
        EXPECT_EQ(whole.saved[i].accurateRipV1, again.saved[i].accurateRipV1) << i;
        EXPECT_EQ(whole.saved[i].accurateRipV2, again.saved[i].accurateRipV2) << i;
        // Each kept track is measured as a read one is: its own ReplayGain, and the album's.
        EXPECT_EQ(whole.saved[i].loudness, again.saved[i].loudness) << i;
    }
    EXPECT_EQ(ReadText(disc.Album() / "T.log").find("stopped"), std::string::npos);
}

TEST(RipResume, AFinishedFileThatNoLongerDecodesIsSavedAgain) {
    Disc disc;
    ASSERT_EQ(disc.RipAndStopInTrack2().outcome, RipOutcome::Cancelled);
    const fs::path one = disc.Album() / "01 One.flac";
    fs::resize_file(one, fs::file_size(one) / 2);
    const RipResult whole = disc.RipWhole();
    ASSERT_EQ(whole.outcome, RipOutcome::Saved) << whole.message;
    EXPECT_EQ(whole.plan.albumFolder, disc.Album());
    EXPECT_TRUE(DecodeFlac(one).ok);
}

TEST(RipResume, APartFileLeftByAPowerCutIsRemovedByTheNextRip) {
    Disc disc;
    ASSERT_EQ(disc.RipAndStopInTrack2().outcome, RipOutcome::Cancelled);
    // A power cut writes no log, and leaves the part file of the track under way.
    fs::remove(disc.Album() / "T.log");
    std::ofstream(disc.Album() / ".02 Two.flac.part") << "fLaC half a track";
    const RipResult whole = disc.RipWhole();
    ASSERT_EQ(whole.outcome, RipOutcome::Saved) << whole.message;
    EXPECT_EQ(NamesIn(disc.Album()), kWholeRip);
}

TEST(RipResume, AFolderThatIsNoStoppedRipOfThisDiscIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
    };
    const Case cases[] = {
        {"a whole rip", [](const fs::path& album) { std::ofstream(album / "T.cue") << "x"; }},
        {"a file of the person's",
         [](const fs::path& album) { std::ofstream(album / "notes.txt") << "x"; }},
        {"another disc's log",
         [](const fs::path& album) {
             std::string log = ReadText(album / "T.log");
             const size_t id = log.find("MusicBrainz id:  ");
             log[id + 17] = log[id + 17] == 'x' ? 'y' : 'x';
             std::ofstream(album / "T.log", std::ios::binary) << log;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Disc disc;
        ASSERT_EQ(disc.RipAndStopInTrack2().outcome, RipOutcome::Cancelled);
        c.change(disc.Album());
        const std::vector<std::string> before = NamesIn(disc.Album());
        const RipResult whole = disc.RipWhole();
        ASSERT_EQ(whole.outcome, RipOutcome::Saved) << whole.message;
        EXPECT_EQ(whole.plan.albumFolder, disc.temp.path() / "music" / "A" / "T (2)");
        EXPECT_EQ(NamesIn(disc.Album()), before);
    }
}

TEST(RipStopSignals, TermAndIntSetTheStopFlagAndTheProgramLivesOn) {
    for (const int signal : {SIGTERM, SIGINT}) {
        std::atomic<bool> stop{false};
        StopOnSignals(stop);
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(stop.load()) << signal;
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace
