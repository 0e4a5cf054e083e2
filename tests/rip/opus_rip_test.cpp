// A disc saved as Opus: files an independent reader (ffmpeg) decodes with the same tags as the
// FLAC files, the cover as a METADATA_BLOCK_PICTURE, R128 gains from the loudness measured while
// reading, the log's sums those of the read audio; and the comment header added to in place.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/core/ini_profile.h"
#include "rip/image_rip_source.h"
#include "rip/opus_comments.h"
#include "rip/outside_program.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"
#include "rip/rip_settings.h"
#include "support/scoped_windows_directory.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// A real 2x2 RGB PNG, so that every reader takes it as an image.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
    "\x02\x08\x02\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x12\x49\x44\x41\x54\x78\xda\x63\xf8\xcf"
    "\xc0\xc0\x00\xc2\x0c\xff\x81\x00\x00\x1f\xee\x05\xfb\xf1\xab\xba\x77\x00\x00\x00\x00\x49\x45"
    "\x4e\x44\xae\x42\x60\x82",
    75);

// Track names in disc order, with the hidden track first as 00. The frames table below is indexed
// the same way.
const std::vector<std::string> kTracks = {"00 Hidden Track", "01 One", "02 Two", "03 Three"};

// Sets the format, the kPng cover embedded only, and two disc-wide comments (one with UTF-8
// accented text), then rips without cancelling. The FLAC and Opus rips of a test get the same
// texts, so their tags can be compared.
RipResult RipAs(FixtureDisc& disc, RipFormat format) {
    disc.request.format = format;
    disc.request.cover = CoverArtOf(kPng);
    disc.request.coverUse = CoverArtUse::Embed;
    disc.request.texts.discComments = {
        {"MUSICBRAINZ_ALBUMID", "9e4ad1b2-1a6b-4e6e-9c0a-000000000001"},
        {"LABEL", "Label \xC3\xA9t\xC3\xA9"}};
    ImageRipSource source(disc.image);
    std::atomic<bool> cancel{false};
    return RunRip(source, disc.request, cancel, nullptr);
}

// What ffprobe reads of a file: the audio stream's facts and its tags, field in upper case (the
// cover is a stream of its own to ffmpeg).
std::map<std::string, std::string> Probe(const fs::path& file) {
    // ffprobe prints key=value lines for the first audio stream: codec, rate, channels, each tag
    // as TAG:name, and the container duration.
    const ProgramRun run =
        RunProgram({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                    "stream=codec_name,sample_rate,channels:stream_tags:format=duration", "-of",
                    "default=noprint_wrappers=1", file.string()});
    EXPECT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::string> facts;
    size_t at = 0;
    // Splits the output into lines, where the last line may lack a newline. Lines without '=' are
    // skipped, and a key seen twice keeps its last value.
    while (at < run.output.size()) {
        size_t end = run.output.find('\n', at);
        end = end == std::string::npos ? run.output.size() : end;
        const std::string line = run.output.substr(at, end - at);
        at = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, equals);
        // Only tag keys lose the "TAG:" prefix and are upper-cased, so TAG:artist becomes ARTIST
        // to match the FLAC field names. Plain facts such as codec_name stay as printed.
        if (key.rfind("TAG:", 0) == 0) {
            key = key.substr(4);
            for (char& c : key) {
                c = char(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        facts[key] = line.substr(equals + 1);
    }
    return facts;
}

// A field as ffmpeg names it: a few get its own common names.
std::string FfmpegName(const std::string& field) {
    // ffmpeg reports these three fields under other keys; any other field is looked up under its
    // own name.
    static const std::map<std::string, std::string> renamed = {
        {"ALBUMARTIST", "ALBUM_ARTIST"}, {"TRACKNUMBER", "TRACK"}, {"DISCNUMBER", "DISC"}};
    const auto found = renamed.find(field);
    return found == renamed.end() ? field : found->second;
}

// A field that is absent reads as "(none)", the same marker the tests expect from Tag for a
// missing tag.
std::string Value(const std::map<std::string, std::string>& facts, const std::string& field) {
    const auto found = facts.find(FfmpegName(field));
    return found == facts.end() ? "(none)" : found->second;
}

}  // namespace

TEST(OpusRip, AnIndependentReaderDecodesEveryTrackWithTheTagsTheFlacFilesHave) {
    // Two separate fixture discs, so each rip writes into its own folder.
    FixtureDisc flacDisc, opusDisc;
    const RipResult flac = RipAs(flacDisc, RipFormat::Flac);
    const RipResult opus = RipAs(opusDisc, RipFormat::Opus);
    ASSERT_EQ(flac.outcome, RipOutcome::Saved) << flac.message;
    ASSERT_EQ(opus.outcome, RipOutcome::Saved) << opus.message;
    std::vector<std::string> names;
    for (const std::string& track : kTracks) {
        names.push_back(track + ".opus");
    }
    // Besides the four tracks, the album holds only the sheet and the log. There is no cover file,
    // since the cover is embedded only.
    names.insert(names.end(), {"T.cue", "T.log"});
    EXPECT_EQ(NamesIn(opusDisc.Album()), names);
    const int frames[] = {kHiddenFrames, kTrack1Frames, kTrack2Frames, kTrack3Frames};
    for (size_t i = 0; i < kTracks.size(); ++i) {
        SCOPED_TRACE(kTracks[i]);
        const fs::path file = opusDisc.Album() / (kTracks[i] + ".opus");
        const auto facts = Probe(file);
        EXPECT_EQ(Value(facts, "codec_name"), "opus");
        EXPECT_EQ(Value(facts, "channels"), "2");
        // The duration must be within 10 ms of the frame count at 1/75 s per frame.
        EXPECT_NEAR(std::strtod(Value(facts, "duration").c_str(), nullptr), frames[i] / 75.0, 0.01);
        // Every tag of the FLAC file, but for the gains, which Opus has its own way to carry.
        for (const auto& [field, value] : TagsOf(flacDisc.Album() / (kTracks[i] + ".flac"))) {
            // REPLAYGAIN_ fields must be absent from the Opus file, and every other FLAC tag must
            // read back with the same value.
            if (field.rfind("REPLAYGAIN_", 0) == 0) {
                EXPECT_EQ(Value(facts, field), "(none)") << field;
            } else {
                EXPECT_EQ(Value(facts, field), value) << field;
            }
        }
        // Decoding to the null muxer at -v error prints nothing unless ffmpeg reports a fault. So
        // status 0 with empty output means the whole track decoded.
        const ProgramRun decoded = RunProgram(
            {"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(), "-f", "null", "-"});
        EXPECT_EQ(decoded.status, 0) << decoded.output;
        EXPECT_EQ(decoded.output, "") << "the decoder found nothing wrong";
    }
    // The log's sums are the read audio's, whatever the files hold.
    ASSERT_EQ(opus.saved.size(), flac.saved.size());
    for (size_t i = 0; i < opus.saved.size(); ++i) {
        // These sums come from the audio as read, not from the encoded file, so they equal the
        // FLAC rip's track for track.
        EXPECT_EQ(opus.saved[i].crc32, flac.saved[i].crc32) << i;
        EXPECT_EQ(opus.saved[i].accurateRipV1, flac.saved[i].accurateRipV1) << i;
        EXPECT_EQ(opus.saved[i].accurateRipV2, flac.saved[i].accurateRipV2) << i;
    }
    // The sheet refers to the .opus files with the WAVE file type.
    EXPECT_NE(ReadText(opus.sheet).find("FILE \"01 One.opus\" WAVE"), std::string::npos);
}

// Six 20 ms frames a packet: the encoder's per-packet cost is paid a sixth as often.
TEST(OpusRip, PacketsHold120Milliseconds) {
    FixtureDisc disc;
    ASSERT_EQ(RipAs(disc, RipFormat::Opus).outcome, RipOutcome::Saved);
    const ProgramRun run =
        RunProgram({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                    "packet=duration", "-of", "csv=p=0", (disc.Album() / "01 One.opus").string()});
    ASSERT_EQ(run.status, 0) << run.output;
    // 5760 samples at 48 kHz is 120 ms, which is six 20 ms frames.
    int full = 0, other = 0;  // packets of 5760 samples at 48 kHz, and of any other length
    size_t at = 0;
    while (at < run.output.size()) {
        // find returns npos after the last line, and min turns that into the end of the output. An
        // empty line (end == at) is not counted.
        const size_t end = std::min(run.output.find('\n', at), run.output.size());
        const long duration = std::strtol(run.output.c_str() + at, nullptr, 10);
        if (end > at) {
            ++(duration == 5760 ? full : other);
        }
        at = end + 1;
    }
    // 230 frames of 1/75 s: 3.07 s, 26 packets, the last one shorter.
    EXPECT_GE(full, 25) << run.output;
    EXPECT_LE(other, 1) << run.output;
}

TEST(OpusRip, R128GainsAreTheReplayGainOfTheSameAudioAgainstMinus23LufsInQ7_8) {
    FixtureDisc flacDisc, opusDisc;
    ASSERT_EQ(RipAs(flacDisc, RipFormat::Flac).outcome, RipOutcome::Saved);
    ASSERT_EQ(RipAs(opusDisc, RipFormat::Opus).outcome, RipOutcome::Saved);
    for (const std::string& track : kTracks) {
        SCOPED_TRACE(track);
        const auto rg = TagsOf(flacDisc.Album() / (track + ".flac"));
        const auto facts = Probe(opusDisc.Album() / (track + ".opus"));
        // -18 LUFS against -23: the same loudness, 5 dB apart; the ReplayGain text is rounded to
        // the hundredth, the R128 value to 1/256 dB.
        const double album = std::strtod(Tag(rg, "REPLAYGAIN_ALBUM_GAIN").c_str(), nullptr) - 5.0;
        // The 0.008 dB tolerance covers both roundings: up to 0.005 from the hundredths and about
        // 0.002 from half a 1/256 step.
        EXPECT_NEAR(std::strtol(Value(facts, "R128_ALBUM_GAIN").c_str(), nullptr, 10) / 256.0,
                    album, 0.008);
        // The last track is silence: it still has an album gain but no track gain.
        if (track == "03 Three") {
            EXPECT_EQ(Value(facts, "R128_TRACK_GAIN"), "(none)") << "silence has no loudness";
            continue;
        }
        const double gain = std::strtod(Tag(rg, "REPLAYGAIN_TRACK_GAIN").c_str(), nullptr) - 5.0;
        const std::string text = Value(facts, "R128_TRACK_GAIN");
        char* end = nullptr;
        const long q78 = std::strtol(text.c_str(), &end, 10);
        // end must reach the terminator, so the whole text is an integer with no decimal part.
        EXPECT_TRUE(!text.empty() && *end == '\0') << "a whole number: " << text;
        EXPECT_NEAR(q78 / 256.0, gain, 0.008);
    }
    // The header's output gain stays 0: the gains are the player's to apply, or not.
    const std::string bytes = ReadText(opusDisc.Album() / "01 One.opus");
    // The identification header is expected at byte 28, right after a first Ogg page header with
    // one segment. Its bytes 16 and 17 hold the output gain, and both must be zero.
    ASSERT_GT(bytes.size(), 28u + 19u);
    ASSERT_EQ(bytes.substr(28, 8), "OpusHead");
    EXPECT_EQ(bytes[28 + 16], '\0');
    EXPECT_EQ(bytes[28 + 17], '\0');
}

TEST(OpusRip, TheFrontCoverIsEmbeddedAsAMetadataBlockPicture) {
    FixtureDisc disc;
    ASSERT_EQ(RipAs(disc, RipFormat::Opus).outcome, RipOutcome::Saved);
    const fs::path file = disc.Album() / "01 One.opus";
    const fs::path picture = disc.temp.path() / "picture.png";
    // ffmpeg presents the embedded picture as the first video stream, so the stream is copied out
    // as an image file without re-encoding.
    const ProgramRun run =
        RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(), "-map", "0:v", "-c",
                    "copy", "-f", "image2", picture.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(ReadText(picture) == kPng) << "the picture's bytes are the cover's";
    // The block's own facts: the front cover, and the image's size.
    const ProgramRun probe =
        RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                    "stream=codec_name,width,height:stream_tags=comment", "-of",
                    "default=noprint_wrappers=1", file.string()});
    // The exact output expected: codec png, size 2 x 2, and the front-cover picture type shown as
    // the comment tag.
    EXPECT_EQ(probe.output, "codec_name=png\nwidth=2\nheight=2\nTAG:comment=Cover (front)\n");
    EXPECT_FALSE(fs::exists(disc.Album() / "cover.png")) << "CoverArt=embed";
}

TEST(OpusRip, TheFormatAndBitrateComeFromTheSettingsAndAWrongFormatIsNamed) {
    ScopedWindowsDirectory windir;
    const struct {
        const char *format, *bitrate;
        RipFormat expected;
        int kbps;
        bool named;
    } cases[] = {
        {"", "", RipFormat::Flac, 160, false},
        {"opus", "96", RipFormat::Opus, 96, false},
        {"OPUS", "+128", RipFormat::Opus, 128, false},
        {"flac", "9999", RipFormat::Flac, 510, false},
        {"mp3", "two", RipFormat::Flac, 160, true},
        {"ogg", "1", RipFormat::Flac, 6, true},
    };
    // Each case rewrites both keys before reading them. Across the cases, empty values give FLAC
    // at 160 kbps, "+128" parses, 9999 is clamped to 510, 1 is raised to 6, and unreadable text
    // gives 160.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.bitrate);
        WritePrivateProfileString("Rip", "Format", c.format, "PLAVONA.INI");
        WritePrivateProfileString("Rip", "OpusBitrate", c.bitrate, "PLAVONA.INI");
        const RipSettings settings = ReadRipSettings();
        EXPECT_EQ(settings.format, c.expected);
        EXPECT_EQ(settings.opusBitrate, c.kbps);
        // Only an unknown format fills the note, naming the key as written and the FLAC fallback;
        // otherwise the note stays empty.
        if (c.named) {
            EXPECT_NE(settings.note.find(std::string("Format=") + c.format), std::string::npos)
                << settings.note;
            EXPECT_NE(settings.note.find("saved as FLAC"), std::string::npos) << settings.note;
        } else {
            EXPECT_EQ(settings.note, "");
        }
    }
}

TEST(OpusRip, AHigherBitrateMakesLargerFiles) {
    FixtureDisc low, high;
    // 32 against 256 kbps. The test only requires the high-bitrate file to be more than three
    // times the low one, not the full eightfold.
    low.request.opusBitrate = 32;
    high.request.opusBitrate = 256;
    ASSERT_EQ(RipAs(low, RipFormat::Opus).outcome, RipOutcome::Saved);
    ASSERT_EQ(RipAs(high, RipFormat::Opus).outcome, RipOutcome::Saved);
    EXPECT_LT(fs::file_size(low.Album() / "01 One.opus") * 3,
              fs::file_size(high.Album() / "01 One.opus"));
}

TEST(OpusRip, AStoppedOpusRipIsContinuedInItsFolderAndEndsWhole) {
    FixtureDisc disc;
    disc.request.format = RipFormat::Opus;
    {
        ImageRipSource source(disc.image);
        std::atomic<bool> stop{false};
        // The rip stops once track 2 passes half. Only the two finished files and the log remain,
        // with no file for the track in progress.
        const RipResult stopped = RunRip(source, disc.request, stop, [&](const RipProgress& p) {
            if (p.track == 2 && p.percent > 50) {
                stop = true;
            }
        });
        ASSERT_EQ(stopped.outcome, RipOutcome::Cancelled);
        EXPECT_EQ(NamesIn(disc.Album()),
                  (std::vector<std::string>{"00 Hidden Track.opus", "01 One.opus", "T.log"}));
    }
    ImageRipSource source(disc.image);
    std::atomic<bool> cancel{false};
    // Running the same request again continues in the same folder instead of making "T (2)", and
    // the artist folder still holds only T.
    const RipResult whole = RunRip(source, disc.request, cancel, nullptr);
    ASSERT_EQ(whole.outcome, RipOutcome::Saved) << whole.message;
    EXPECT_EQ(whole.plan.albumFolder, disc.Album()) << "no \"T (2)\" beside it";
    EXPECT_EQ(NamesIn(disc.temp.path() / "music" / "A"), (std::vector<std::string>{"T"}));
    // A rip from scratch is the reference. The continued rip's CRCs, loudness and album gain must
    // equal it, so the album figure covers the tracks of both runs.
    FixtureDisc fresh;
    fresh.request.format = RipFormat::Opus;
    ImageRipSource again(fresh.image);
    const RipResult scratch = RunRip(again, fresh.request, cancel, nullptr);
    ASSERT_EQ(scratch.saved.size(), whole.saved.size());
    for (size_t i = 0; i < whole.saved.size(); ++i) {
        EXPECT_EQ(whole.saved[i].crc32, scratch.saved[i].crc32) << i;
        EXPECT_EQ(whole.saved[i].loudness, scratch.saved[i].loudness) << i;
        const auto facts = Probe(whole.plan.albumFolder / whole.saved[i].fileName);
        EXPECT_EQ(
            Value(facts, "R128_ALBUM_GAIN"),
            Value(Probe(scratch.plan.albumFolder / scratch.saved[i].fileName), "R128_ALBUM_GAIN"))
            << i;
    }
}

TEST(OpusRip, AStoppedFlacRipIsNotContinuedAsOpus) {
    FixtureDisc disc;
    {
        ImageRipSource source(disc.image);
        std::atomic<bool> stop{false};
        // Progress sets stop as soon as it reports track 2, and once set, stop stays set.
        ASSERT_EQ(RunRip(source, disc.request, stop,
                         [&](const RipProgress& p) { stop = stop || p.track == 2; })
                      .outcome,
                  RipOutcome::Cancelled);
    }
    const std::vector<std::string> stopped = NamesIn(disc.Album());
    disc.request.format = RipFormat::Opus;
    ImageRipSource source(disc.image);
    std::atomic<bool> cancel{false};
    const RipResult result = RunRip(source, disc.request, cancel, nullptr);
    ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
    // The Opus rip does not reuse the stopped FLAC folder; it gets "T (2)", and the FLAC files
    // stay as they were.
    EXPECT_EQ(result.plan.albumFolder.filename(), "T (2)");
    EXPECT_EQ(NamesIn(disc.Album()), stopped) << "the FLAC files are left as they were";
}

// Adding to the comment header of a file that is not as this program writes it fails with words
// and leaves the file as it was.
TEST(OpusComments, ADamagedOrFullFileIsRefusedAndLeftAsItWas) {
    FixtureDisc disc;
    // With ReplayGain off, the file carries no R128 tags before the ones added below.
    disc.request.replayGain = false;
    ASSERT_EQ(RipAs(disc, RipFormat::Opus).outcome, RipOutcome::Saved);
    const std::string good = ReadText(disc.Album() / "01 One.opus");
    std::string error;
    const auto comments = ReadOpusComments(disc.Album() / "01 One.opus", error);
    ASSERT_TRUE(comments) << error;
    EXPECT_EQ(comments->front(), (std::pair<std::string, std::string>{"ARTIST", "A"}));
    // Returns a copy of the good file with one byte replaced.
    const auto damaged = [&](size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* words;
    } cases[] = {
        {"empty", "", "not an Opus file"},
        {"cut in its comments", good.substr(0, 200), "damaged"},
        {"not Ogg", damaged(0, 'X'), "not an Opus file"},
        {"a byte of the comments changed", damaged(120, char(good[120] ^ 0x20)), "damaged"},
        {"an Ogg Vorbis file", damaged(28 + 4, 'X'), "not an Opus file"},
        {"no room left", "", "no room"},
    };
    // Each case writes test.opus afresh. AddOpusComments must fail with the expected words and
    // leave the bytes unchanged. Flipping bit 0x20 of byte 120 must be caught as damage, and the
    // "no room" case uses the good file with a 600-byte comment.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = disc.temp.path() / "test.opus";
        VorbisComments added = {{"R128_TRACK_GAIN", "-512"}};
        if (std::string(c.words) == "no room") {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
            added.assign(1, {"LONG", std::string(600, 'x')});
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        }
        const std::string before = ReadText(file);
        error.clear();
        EXPECT_FALSE(AddOpusComments(file, added, error));
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
        EXPECT_TRUE(ReadText(file) == before) << "left as it was";
    }
    // Nothing to add (a disc too quiet to measure has no gains) leaves the file as it was.
    const fs::path file = disc.temp.path() / "test.opus";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    // An empty list succeeds and leaves the file untouched.
    ASSERT_TRUE(AddOpusComments(file, {}, error)) << error;
    EXPECT_TRUE(ReadText(file) == good);
    // And a file with room takes the comments, as a reader sees them.
    ASSERT_TRUE(AddOpusComments(file, {{"R128_TRACK_GAIN", "-512"}}, error)) << error;
    // Adding in place keeps the file's size exactly, and the new comment reads back through
    // ffprobe.
    EXPECT_EQ(fs::file_size(file), good.size());
    EXPECT_EQ(Value(Probe(file), "R128_TRACK_GAIN"), "-512");
    // The added comment comes last, after the existing ones.
    EXPECT_EQ(ReadOpusComments(file, error)->back(),
              (std::pair<std::string, std::string>{"R128_TRACK_GAIN", "-512"}));
}
