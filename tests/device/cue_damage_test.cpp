// Damaged sheets and images never crash the drive: every result is a disc or a reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "device/virtual/cue_sheet.h"
#include "device/virtual/disc_image.h"
#include "device/virtual/image_audio_source.h"
#include "image_files.h"

namespace {

// A fixed sequence, so a failure can be replayed.
class Damage {
  public:
    // The same seed always gives the same sequence of edits.
    explicit Damage(uint32_t seed) : state_(seed) {}
    // One linear congruential step, wrapping modulo 2^32 in uint32_t; the low 8 bits, which repeat
    // soonest, are dropped before reducing into 0..bound-1, so bound must not be 0.
    uint32_t Next(uint32_t bound) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % bound;
    }
    std::string Apply(std::string text) {
        static const char* const kPieces[] = {
            "\"",     "\r",    "\n",        ":",    "99",           "INDEX ",
            "TRACK ", "FILE ", " 00:00:74", "\xFF", "\xEF\xBB\xBF", "PREGAP 99:59:74",
            "\\"};
        // One to four edits; the loop stops if an erase empties the text, which also keeps the
        // position bound below from being 0.
        const uint32_t edits = 1 + Next(4);
        for (uint32_t e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = Next(static_cast<uint32_t>(text.size()));
            switch (Next(3)) {
                case 0:
                    // Erases 1 to 8 bytes; std::string::erase clips the count at the end of the
                    // text.
                    text.erase(at, 1 + Next(8));
                    break;
                case 1:
                    // Inserts one of the 13 fragments, each equally likely, before the chosen
                    // byte.
                    text.insert(at, kPieces[Next(sizeof kPieces / sizeof kPieces[0])]);
                    break;
                default:
                    text[at] = static_cast<char>(Next(256));
                    break;
            }
        }
        return text;
    }

  private:
    uint32_t state_;
};

const char kSheet[] =
    "TITLE \"Disc\"\nFILE \"a.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
    " TRACK 02 AUDIO\n  PREGAP 00:00:05\n  INDEX 00 00:01:00\n  INDEX 01 00:01:10\n"
    "FILE \"b.wav\" WAVE\n TRACK 03 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 00:00:20\n"
    "  POSTGAP 00:00:03\n";

// Per-track files with the gaps appended: tracks whose INDEX points lie in two files.
const char kGapsAppendedSheet[] =
    "FILE \"D:\\Rips\\b.wav\" WAVE\n TRACK 01 AUDIO\n  PREGAP 00:00:04\n  INDEX 01 00:00:00\n"
    "  INDEX 02 00:00:30\n TRACK 02 AUDIO\n  INDEX 00 00:01:00\nFILE \"a.bin\" BINARY\n"
    "  INDEX 01 00:00:00\n TRACK 03 AUDIO\n  INDEX 00 00:02:00\n  POSTGAP 00:00:02\n"
    "FILE \"b.wav\" WAVE\n  INDEX 01 00:00:00\n";

// One damage run: the starting sheet, its seed and the number of damaged copies to try.
struct DamagedSheets {
    const char* sheet;
    uint32_t seed;
    int rounds;
};

TEST(CueDamage, EveryDamagedSheetGivesADiscOrAReason) {
    ImageFolder folder;
    folder.Write("a.bin", ImageFolder::Frames(200, 1));
    folder.Write("b.wav", ImageFolder::Wave(ImageFolder::Frames(100, 500)));
    std::vector<uint8_t> buffer(size_t{8} * kBytesPerFrame);
    for (const DamagedSheets& sheets :
         {DamagedSheets{kSheet, 20261212, 1500}, DamagedSheets{kGapsAppendedSheet, 23, 800}}) {
        // The undamaged sheet must load, so any later refusal comes from the damage and not from
        // the files beside it.
        ASSERT_TRUE(LoadDiscImage(folder.Write("disc.cue", sheets.sheet)).image);
        Damage damage(sheets.seed);
        int discs = 0;
        for (int round = 0; round < sheets.rounds; ++round) {
            const std::string text = damage.Apply(sheets.sheet);
            const CueParseResult parsed = ParseCueSheet(text);
            // Exactly one of a sheet and an error, never both or neither; the damaged text is
            // printed on failure.
            ASSERT_NE(parsed.sheet.has_value(), !parsed.error.empty()) << text;
            const DiscImageResult loaded = LoadDiscImage(folder.Write("disc.cue", text));
            // Loading from disk adds checks against the real files, and must keep the same
            // either-or.
            ASSERT_NE(loaded.image.has_value(), !loaded.error.empty()) << text;
            if (!loaded.image) {
                continue;
            }
            ++discs;
            const DiscToc& toc = loaded.image->toc;
            ASSERT_FALSE(toc.tracks.empty());
            for (const TocTrack& track : toc.tracks) {
                EXPECT_GT(track.length, 0) << text;
                EXPECT_GE(track.start, 150) << text;
                EXPECT_LE(track.start + track.length, toc.leadOut) << text;
            }
            DiscFrame laid = 150;  // the segments follow one another without overlaps
            // Segments must come in order from frame 150, each starting at or after the end of the
            // one before, and the last must end by the lead-out.
            for (const ImageSegment& segment : loaded.image->segments) {
                EXPECT_GE(segment.start, laid) << text;
                laid = segment.start + segment.count;
            }
            EXPECT_LE(laid, toc.leadOut) << text;
            ImageAudioSource source(*loaded.image);
            // Reads in the lead-in, at the first track, and 8 frames across the lead-out (from
            // leadOut - 4); only that each call returns is tested, not the audio.
            for (DiscFrame at : {DiscFrame{0}, toc.tracks.front().start, toc.leadOut - 4}) {
                source.ReadFrames(at, 8, buffer.data());
            }
        }
        EXPECT_GT(discs, 10);  // the damage leaves some sheets readable
    }
}

// A damaged WAVE file is either refused with a reason or gives a disc no longer than the 20 frames
// written.
TEST(CueDamage, DamagedWaveHeadersAreRefusedOrRead) {
    ImageFolder folder;
    const std::string wave = ImageFolder::Wave(ImageFolder::Frames(20, 1));
    Damage damage(7);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = wave;
        const size_t at = damage.Next(60);
        bytes[at] = static_cast<char>(damage.Next(256));
        if (damage.Next(2) == 0) {
            // Half the rounds also cut the file to a random shorter length, possibly empty.
            bytes.resize(damage.Next(static_cast<uint32_t>(bytes.size())));
        }
        folder.Write("b.wav", bytes);
        const DiscImageResult loaded = LoadDiscImage(
            folder.Write("disc.cue", "FILE b.wav WAVE\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n"));
        ASSERT_NE(loaded.image.has_value(), !loaded.error.empty());
        if (loaded.image) {
            // 150 frames of lead-in plus at most the 20 frames written, however the header was
            // damaged.
            EXPECT_LE(loaded.image->toc.leadOut, 150 + 20);
        }
    }
}

}  // namespace
