// MusicBrainz answers read into releases: the medium that is this disc, the artist credit, the
// category, and replies of the wrong shape.
#include <gtest/gtest.h>

#include "lookup/lookup_fixtures.h"
#include "lookup/musicbrainz_reply.h"
#include "lookup/reply_text.h"

namespace {

TEST(MusicBrainzReply, TakesTheMediumThatHoldsTheDiscIdNotTheFirst) {
    const LookupDisc disc = ThreeTrackDisc();
    const QByteArray media = Medium(1, "Disc one", 3, 20000) + "," +
                             Medium(2, "Disc two", 3, 20000, disc.musicBrainzId.c_str());
    const MusicBrainzReply reply =
        ReadMusicBrainzReply(DiscReply(Release("Ella and Louis", "1956-10", "US", media,
                                               R"([{"name":"vocal jazz","count":3}])")),
                             disc);
    ASSERT_TRUE(reply.readable);
    ASSERT_EQ(reply.releases.size(), 1u);
    const FoundRelease& found = reply.releases[0];
    EXPECT_EQ(found.songs, (QStringList{"Disc two 1", "Disc two 2", "Disc two 3"}));
    EXPECT_EQ(found.artist, "Ella Fitzgerald & Louis Armstrong");
    EXPECT_EQ(found.title, "Ella and Louis");
    EXPECT_EQ(found.year, "1956");
    EXPECT_EQ(found.country, "US");
    EXPECT_EQ(found.category, "vocal jazz");
    EXPECT_EQ(found.trackCount, 3);
    EXPECT_EQ(found.source, "MusicBrainz");
}

TEST(MusicBrainzReply, WithoutTheIdTheMediumThatFitsTheTracksBestWins) {
    const LookupDisc disc = ThreeTrackDisc();  // 20 s, 20 s, 10 s
    struct Case {
        const char* name;
        QByteArray media;
        const char* firstSong;
    };
    const Case cases[] = {
        {"count decides", Medium(1, "Four", 4, 20000) + "," + Medium(2, "Three", 3, 20000),
         "Three 1"},
        {"lengths decide", Medium(1, "Long", 3, 300000) + "," + Medium(2, "Near", 3, 19000),
         "Near 1"},
        {"only one medium", Medium(1, "Only", 5, 1000), "Only 1"},
    };
    for (const Case& c : cases) {
        const MusicBrainzReply reply =
            ReadMusicBrainzReply(ReleaseList(Release("T", "2001", "GB", c.media), 1), disc);
        ASSERT_EQ(reply.releases.size(), 1u) << c.name;
        EXPECT_EQ(reply.releases[0].songs.value(0), c.firstSong) << c.name;
    }
}

TEST(MusicBrainzReply, CategoryIsTheFirstGenreElseTheFirstTag) {
    const LookupDisc disc = ThreeTrackDisc();
    const QByteArray media = Medium(1, "S", 3, 20000);
    QByteArray release = Release("T", "", "", media, "[]");
    release.insert(release.size() - 1,
                   R"(,"tags":[{"name":"","count":1},{"name":"swing","count":2}])");
    const MusicBrainzReply reply = ReadMusicBrainzReply(ReleaseList(release, 1), disc);
    ASSERT_EQ(reply.releases.size(), 1u);
    EXPECT_EQ(reply.releases[0].category, "swing");
    EXPECT_EQ(reply.releases[0].year, "");
}

TEST(MusicBrainzReply, SeveralReleasesAreAllKeptInOrder) {
    const LookupDisc disc = ThreeTrackDisc();
    const QByteArray media = Medium(1, "S", 3, 20000);
    const MusicBrainzReply reply =
        ReadMusicBrainzReply(ReleaseList(Release("First", "1956", "US", media) + "," +
                                             Release("Second", "1999", "DE", media),
                                         2),
                             disc);
    ASSERT_EQ(reply.releases.size(), 2u);
    EXPECT_EQ(reply.releases[0].title, "First");
    EXPECT_EQ(reply.releases[1].country, "DE");
}

TEST(MusicBrainzReply, WrongTypesCountAsAbsentAndNothingBreaks) {
    const LookupDisc disc = ThreeTrackDisc();
    struct Case {
        const char* name;
        QByteArray body;
        bool readable;
        size_t releases;
    };
    const Case cases[] = {
        {"not JSON", "<html>busy</html>", false, 0},
        {"an array", "[1,2]", false, 0},
        {"releases a string", R"({"releases":"many"})", true, 0},
        {"release a number", R"({"releases":[7, null, "x"]})", true, 0},
        {"media an object", R"({"releases":[{"title":"T","media":{"tracks":[]}}]})", true, 0},
        {"numbers for texts",
         R"({"releases":[{"title":5,"artist-credit":"Ella","date":1956,"country":[],
             "genres":{"name":"x"},"media":[{"tracks":[{"title":{"a":1},"length":"long"},
             7,{"title":"Real"}]}]}]})",
         true, 1},
    };
    for (const Case& c : cases) {
        const MusicBrainzReply reply = ReadMusicBrainzReply(c.body, disc);
        EXPECT_EQ(reply.readable, c.readable) << c.name;
        EXPECT_EQ(reply.releases.size(), c.releases) << c.name;
    }
    const MusicBrainzReply typed = ReadMusicBrainzReply(cases[5].body, disc);
    ASSERT_EQ(typed.releases.size(), 1u);
    EXPECT_EQ(typed.releases[0].title, "");
    EXPECT_EQ(typed.releases[0].artist, "");
    EXPECT_EQ(typed.releases[0].songs, (QStringList{"", "", "Real"}));
}

TEST(MusicBrainzReply, HostileTextsAreCutAndCleaned) {
    const LookupDisc disc = ThreeTrackDisc();
    const QByteArray longTitle(5000, 'x');
    const QByteArray body = R"({"releases":[{"title":")" + longTitle +
                            R"(","artist-credit":[{"name":"Bad\u0007\u202eName\r\nTwo"}],)"
                            R"("media":[{"tracks":[{"title":"Tab\there\u0000"}]}]}]})";
    const MusicBrainzReply reply = ReadMusicBrainzReply(body, disc);
    ASSERT_EQ(reply.releases.size(), 1u);
    EXPECT_EQ(reply.releases[0].title.size(), kLongestReplyText);
    EXPECT_EQ(reply.releases[0].artist, "Bad Name Two");
    EXPECT_EQ(reply.releases[0].songs.value(0), "Tab here");
}

TEST(MusicBrainzReply, NoMoreReleasesThanTheBound) {
    const LookupDisc disc = ThreeTrackDisc();
    QByteArray releases;
    for (int i = 0; i < kMostReleases + 20; ++i) {
        releases += (i > 0 ? "," : "") + Release("T", "2000", "GB", Medium(1, "S", 3, 20000));
    }
    const MusicBrainzReply reply = ReadMusicBrainzReply(ReleaseList(releases, 45), disc);
    EXPECT_EQ(reply.releases.size(), static_cast<size_t>(kMostReleases));
}

}  // namespace
