// ReplayGain worked out while ripping, held against ffmpeg's own EBU R128 meter run on the files
// written, and its sample peak against the image's samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "rip/image_rip_source.h"
#include "rip/loudness/replay_gain.h"
#include "rip/outside_program.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// The integrated loudness (LUFS) of ffmpeg's summary: the "I:" line after "Integrated loudness:".
double FfmpegLoudness(const std::vector<fs::path>& files) {
    // -nostdin stops ffmpeg waiting on the terminal, and -hide_banner and -nostats leave mostly
    // the filter's own report; each file gets its own -i, numbered from 0 in order.
    std::vector<std::string> arguments = {"ffmpeg", "-nostdin", "-hide_banner", "-nostats"};
    for (const fs::path& file : files) {
        arguments.insert(arguments.end(), {"-i", file.string()});
    }
    std::string graph;
    // For two files the graph reads "[0:a][1:a]concat=n=2:v=0:a=1,ebur128": the inputs' audio is
    // joined into one stream and measured as a whole, and the output is discarded.
    for (size_t i = 0; i < files.size(); ++i) {
        graph += "[" + std::to_string(i) + ":a]";
    }
    graph += "concat=n=" + std::to_string(files.size()) + ":v=0:a=1,ebur128";
    arguments.insert(arguments.end(), {"-filter_complex", graph, "-f", "null", "-"});
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    // rfind takes the last "Integrated loudness:" heading, the final summary, and the first "I:"
    // after it is its value; without a heading the search starts from 0 and the EXPECTs below
    // fail.
    const size_t summary = run.output.rfind("Integrated loudness:");
    const size_t line = run.output.find("I:", summary == std::string::npos ? 0 : summary);
    EXPECT_NE(summary, std::string::npos) << run.output;
    EXPECT_NE(line, std::string::npos) << run.output;
    // strtod skips the spaces after "I:". On no match the function returns 0.0, and the test has
    // already failed.
    return line == std::string::npos ? 0.0 : std::strtod(run.output.c_str() + line + 2, nullptr);
}

double GainOf(const std::string& text) {
    // max keeps the offset from going below zero: for a two-character text the offset is 0, the
    // whole text is compared and the check fails. strtod reads the leading number and stops at the
    // space.
    EXPECT_EQ(text.substr(std::max<size_t>(text.size(), 3) - 3), " dB") << text;
    return std::strtod(text.c_str(), nullptr);
}

// The largest sample of frames [from, from + count) of the image, linear.
double ImagePeak(int from, int count) {
    // Every 2 bytes is one little-endian signed 16-bit sample, both channels alike; bytes 0x00
    // 0x80 give -32768, whose absolute value 32768 makes 1.0.
    const std::string bytes = ImageBytes();
    int largest = 0;
    for (size_t i = size_t(from) * kBytesPerFrame; i < size_t(from + count) * kBytesPerFrame;
         i += 2) {
        const auto value = static_cast<int16_t>(uint16_t(uint8_t(bytes[i])) |
                                                uint16_t(uint8_t(bytes[i + 1])) << 8);
        largest = std::max(largest, std::abs(int(value)));
    }
    return largest / 32768.0;
}

// Rips the test image once into music/A/B, with ReplayGain left at the request's default, which
// these tests expect to write the tags.
struct Ripped {
    TempFolder temp;
    RipResult result;
    Ripped() {
        const DiscImage image = *LoadDiscImage(WriteImage(temp.path() / "image")).image;
        ImageRipSource source(image);
        RipRequest request;
        request.folder = temp.path() / "music";
        request.texts.artist = "A";
        request.texts.title = "B";
        std::atomic<bool> cancel{false};
        result = RunRip(source, request, cancel, nullptr);
    }
    fs::path Album() const { return temp.path() / "music" / "A" / "B"; }
};

}  // namespace

// Gains are held to -18 minus ffmpeg's measurement within 0.2 dB (measured -11.48 gives -6.52);
// peaks are compared exactly, to 1e-6, with the image's own samples.
TEST(ReplayGain, TrackAndAlbumGainsAgreeWithAnIndependentR128Meter) {
    Ripped rip;
    ASSERT_EQ(rip.result.outcome, RipOutcome::Saved) << rip.result.message;
    const struct {
        const char* name;
        int from, count;
    } files[] = {
        {"00 Hidden Track.flac", 0, kHiddenFrames},
        {"01 Track 01.flac", kHiddenFrames, kTrack1Frames},
        {"02 Track 02.flac", kHiddenFrames + kTrack1Frames, kTrack2Frames},
    };
    std::vector<fs::path> all;
    double albumPeak = 0.0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const fs::path path = rip.Album() / file.name;
        all.push_back(path);
        const auto tags = TagsOf(path);
        const double measured = FfmpegLoudness({path});
        EXPECT_NEAR(GainOf(Tag(tags, "REPLAYGAIN_TRACK_GAIN")), -18.0 - measured, 0.2);
        const double peak = ImagePeak(file.from, file.count);
        albumPeak = std::max(albumPeak, peak);
        EXPECT_NEAR(std::strtod(Tag(tags, "REPLAYGAIN_TRACK_PEAK").c_str(), nullptr), peak, 1e-6);
        // The FLAC must still decode after its tags have been rewritten.
        EXPECT_TRUE(DecodeFlac(path).ok) << "the tags rewritten over the audio";
    }
    // Track 3 is silent, so it joins only the album measurement; it cannot raise the album peak.
    all.push_back(rip.Album() / "03 Track 03.flac");
    const double album = -18.0 - FfmpegLoudness(all);
    for (const fs::path& path : all) {
        SCOPED_TRACE(path.filename().string());
        const auto tags = TagsOf(path);
        EXPECT_EQ(tags.count("REPLAYGAIN_ALBUM_GAIN"), 1u);
        EXPECT_NEAR(GainOf(Tag(tags, "REPLAYGAIN_ALBUM_GAIN")), album, 0.2);
        EXPECT_NEAR(std::strtod(Tag(tags, "REPLAYGAIN_ALBUM_PEAK").c_str(), nullptr), albumPeak,
                    1e-6);
    }
}

// A silent track gets no gain tag, only a zero peak, and the log says so.
TEST(ReplayGain, ASilentTrackHasAPeakOfNothingAndNoGain) {
    Ripped rip;
    ASSERT_EQ(rip.result.outcome, RipOutcome::Saved) << rip.result.message;
    const auto tags = TagsOf(rip.Album() / "03 Track 03.flac");
    EXPECT_EQ(tags.count("REPLAYGAIN_TRACK_GAIN"), 0u);
    EXPECT_EQ(Tag(tags, "REPLAYGAIN_TRACK_PEAK"), "0.000000");
    const std::string log = ReadText(rip.result.log);
    EXPECT_NE(log.find("ReplayGain:    silent, peak 0.000000"), std::string::npos) << log;
    // Track 1's log line must carry its gain text exactly as the tag does.
    EXPECT_NE(log.find("ReplayGain:    " +
                       Tag(TagsOf(rip.Album() / "01 Track 01.flac"), "REPLAYGAIN_TRACK_GAIN")),
              std::string::npos)
        << log;
}

// The gain is -18 minus the loudness, rounded to hundredths: -18.001 gives 0.001, which prints as
// "0.00"; -25.126 gives 7.126, printed "7.13"; -9.994 gives -8.006, printed "-8.01". Peaks print
// with six decimals.
TEST(ReplayGain, GainIsWrittenToTheHundredthOfADecibelAgainstMinus18Lufs) {
    const struct {
        double loudness;
        const char* text;
    } cases[] = {{-11.48, "-6.52 dB"},
                 {-18.0, "0.00 dB"},
                 {-18.001, "0.00 dB"},
                 {-25.126, "7.13 dB"},
                 {-9.994, "-8.01 dB"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReplayGainText(c.loudness), c.text) << c.loudness;
    }
    EXPECT_EQ(PeakText(0.98123249), "0.981232");
}
