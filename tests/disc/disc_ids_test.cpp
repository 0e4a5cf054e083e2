// The MusicBrainz, freedb and AccurateRip ids of a table of contents, held against discs whose ids
// the services publish.
#include "disc/disc_ids.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "disc/sha1.h"

namespace {

DiscToc TocOf(const std::vector<DiscFrame>& starts, DiscFrame leadOut,
              const std::vector<int>& dataTracks = {}) {
    DiscToc toc;
    toc.firstTrack = 1;
    toc.lastTrack = static_cast<int>(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const bool data =
            std::find(dataTracks.begin(), dataTracks.end(), number) != dataTracks.end();
        const DiscFrame end = i + 1 < starts.size() ? starts[i + 1] : leadOut;
        toc.tracks.push_back({number, !data, starts[i], end - starts[i]});
    }
    toc.leadOut = leadOut;
    return toc;
}

// A plain audio disc (six tracks); an enhanced CD (ten audio tracks, a data track in a second
// session); a mixed-mode CD (data track 1, audio tracks 2..29).
struct KnownDisc {
    const char* what;
    std::vector<DiscFrame> starts;
    DiscFrame leadOut;
    std::vector<int> dataTracks;
    const char* musicBrainz;
    const char* freedb;
    const char* accurateRip;
};

const KnownDisc kKnownDiscs[] = {
    {"plain audio",
     {150, 15363, 32314, 46592, 63414, 80489},
     95462,
     {},
     "49HHV7Eb8UKF3aQiNmu1GR8vKTY-",
     "3404f606",
     nullptr},
    {"enhanced",
     {150, 12767, 40487, 63225, 93410, 118115, 151865, 184340, 215260, 247455, 281735},
     333801,
     {11},
     "9AQWqQ0eCCwktwPPrIUIYkUw2Uo-",
     "9e11600b",
     "010-00164419-00b9f6e2-9e11600b"},
    {"mixed mode",
     {150,    66728,  76502,  85963,  93760,  104048, 116066, 124743, 134206, 142916,
      151852, 160720, 169425, 178731, 188459, 196711, 206354, 214845, 223686, 225746,
      226384, 232668, 239447, 239931, 244989, 254264, 260066, 261222, 261674},
     261976,
     {1},
     nullptr,
     "af0da31d",
     "028-00517a54-05a845d2-af0da31d"},
};

TEST(DiscIds, OfKnownDiscsMatchTheServices) {
    for (const KnownDisc& disc : kKnownDiscs) {
        SCOPED_TRACE(disc.what);
        const auto ids = ComputeDiscIds(TocOf(disc.starts, disc.leadOut, disc.dataTracks));
        ASSERT_TRUE(ids);
        if (disc.musicBrainz) {
            EXPECT_EQ(ids->musicBrainz, disc.musicBrainz);
        }
        EXPECT_EQ(ids->freedb, disc.freedb);
        if (disc.accurateRip) {
            EXPECT_EQ(ids->accurateRip.Text(), disc.accurateRip);
        }
    }
}

TEST(DiscIds, AnEnhancedCdsAudioEndsOneSessionGapBeforeItsData) {
    const KnownDisc& enhanced = kKnownDiscs[1];
    const DiscToc toc = TocOf(enhanced.starts, enhanced.leadOut, enhanced.dataTracks);
    EXPECT_TRUE(HasDataSession(toc));
    EXPECT_EQ(AudioSessionEnd(toc), 270335);
    // The first session alone, as the audio-only form of the table gives it.
    std::vector<DiscFrame> audio(enhanced.starts.begin(), enhanced.starts.end() - 1);
    EXPECT_EQ(ComputeDiscIds(1, 10, audio, 270335)->musicBrainz, enhanced.musicBrainz);
    // A data track first is no second session.
    EXPECT_FALSE(HasDataSession(TocOf(kKnownDiscs[2].starts, 261976, {1})));
    EXPECT_FALSE(HasDataSession(TocOf(kKnownDiscs[0].starts, 95462)));
}

TEST(DiscIds, FromTheAudioOnlyForm) {
    const auto ids = ComputeDiscIds(1, 6, kKnownDiscs[0].starts, kKnownDiscs[0].leadOut);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->musicBrainz, kKnownDiscs[0].musicBrainz);
    EXPECT_EQ(ids->freedb, kKnownDiscs[0].freedb);
    // Offsets 0, 15213, ... after the lead-in; a track at 0 weighs as 1 in the second sum.
    uint32_t id1 = 95462 - 150, id2 = (95462 - 150) * 7u;
    for (size_t i = 0; i < 6; ++i) {
        const uint32_t offset = uint32_t(kKnownDiscs[0].starts[i] - 150);
        id1 += offset;
        id2 += std::max(offset, 1u) * uint32_t(i + 1);
    }
    EXPECT_EQ(ids->accurateRip.id1, id1);
    EXPECT_EQ(ids->accurateRip.id2, id2);
    EXPECT_EQ(ids->accurateRip.audioTracks, 6);
}

TEST(DiscIds, NoneForATableNoDiscCanHave) {
    struct Case {
        const char* what;
        int first, last;
        std::vector<DiscFrame> starts;
        DiscFrame leadOut;
    };
    const Case cases[] = {
        {"no tracks", 1, 0, {}, 1000},
        {"track 0", 0, 1, {150, 300}, 1000},
        {"track 100", 99, 100, {150, 300}, 1000},
        {"fewer starts than tracks", 1, 3, {150, 300}, 1000},
        {"starts that fall", 1, 2, {300, 150}, 1000},
        {"a lead-out before the last start", 1, 2, {150, 300}, 200},
        {"a lead-out past 99:59:74", 1, 1, {150}, kLastDiscFrame + 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ComputeDiscIds(c.first, c.last, c.starts, c.leadOut)) << c.what;
    }
}

std::string Hex(const Sha1Digest& digest) {
    std::string text;
    char pair[3];
    for (const uint8_t byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// FIPS 180 examples, one of them two blocks long and one with the length in a block of its own.
TEST(Sha1, OfTheStandardsExamples) {
    EXPECT_EQ(Hex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Hex(Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hex(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(Hex(Sha1(std::string(1000000, 'a'))), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

}  // namespace
