// gnudb (freedb protocol level 6) answers: query codes and match lists, and the entries read.
#include <gtest/gtest.h>

#include "lookup/gnudb_reply.h"
#include "lookup/lookup_fixtures.h"

namespace {

// A 200 carries its one match on the status line, and 210 and 211 carry a list ended by ".". Codes
// 202 and 409 are kept with no matches, and an unreadable reply gives code 0.
TEST(GnudbReply, QueryCodesAndMatches) {
    struct Case {
        const char* name;
        QByteArray body;
        int code;
        QStringList ids;
    };
    // In "hostile lines" each line is refused for its '&', its short id, its long id or its "../"
    // category, yet code 211 stays. A 200 whose match is refused gives code 0 instead.
    const Case cases[] = {
        {"one exact", "200 jazz 1a00320f Ella Fitzgerald / Ella and Louis\r\n", 200, {"1a00320f"}},
        {"several exact",
         "210 Found exact matches, list follows (until terminating `.')\r\n"
         "jazz 1a00320f Ella Fitzgerald / Ella and Louis\r\nmisc 1a00320f Ella / Other\r\n.\r\n",
         210,
         {"1a00320f", "1a00320f"}},
        {"inexact, LF ends",
         "211 Found inexact matches, list follows (until terminating `.')\n"
         "rock 0b0c0d0e A / B\n.\n",
         211,
         {"0b0c0d0e"}},
        {"no match", "202 No match for disc ID 1a00320f.\r\n", 202, {}},
        {"handshake failed", "409 No handshake\r\n", 409, {}},
        {"garbage", "<html>", 0, {}},
        // A category or id that could change the next request is no match.
        {"hostile lines",
         "211 Found inexact matches\r\njazz&cmd=x 1a00320f A / B\r\nrock 1a0032 A / B\r\n"
         "rock 1a00320fz A\r\n../ 1a00320f x\r\n.\r\n",
         211,
         {}},
        {"200 with a bad category", "200 JAZZ+X 1a00320f A / B\r\n", 0, {}},
    };
    for (const Case& c : cases) {
        const CddbQueryReply reply = ReadCddbQueryReply(c.body);
        EXPECT_EQ(reply.code, c.code) << c.name;
        QStringList ids;
        for (const CddbMatch& match : reply.matches) {
            ids.append(match.discId);
        }
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // The second case is read again to check that category and title are split around the id.
    const CddbQueryReply two = ReadCddbQueryReply(cases[1].body);
    EXPECT_EQ(two.matches[1].category, "misc");
    EXPECT_EQ(two.matches[1].title, "Ella / Other");
}

// 500 matching lines are cut down to kMostCddbMatches.
TEST(GnudbReply, NoMoreMatchesThanTheBound) {
    QByteArray body = "211 Found inexact matches, list follows\r\n";
    for (int i = 0; i < 500; ++i) {
        body += "rock 1a00320f Someone / Something\r\n";
    }
    EXPECT_EQ(ReadCddbQueryReply(body + ".\r\n").matches.size(),
              static_cast<size_t>(kMostCddbMatches));
}

// The year and genre come from the fixture's entry, and the artist and title are split at " / ".
TEST(GnudbReply, EntryGivesArtistTitleSongsYearAndGenre) {
    const std::optional<FoundRelease> entry = ReadCddbEntry(
        CddbEntry("jazz", "1a00320f", "Ella Fitzgerald / Ella and Louis", "Vocal Jazz"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->artist, "Ella Fitzgerald");
    EXPECT_EQ(entry->title, "Ella and Louis");
    EXPECT_EQ(entry->year, "1957");
    EXPECT_EQ(entry->category, "Vocal Jazz");
    EXPECT_EQ(entry->songs,
              (QStringList{"Cheek to Cheek", "Stars Fell on Alabama", "Moonlight in Vermont"}));
    EXPECT_EQ(entry->trackCount, 3);
    EXPECT_EQ(entry->source, "gnudb");
}

// Repeated TTITLE0 lines are joined, the "\n" escape becomes a space and "\\" becomes one
// backslash. The out-of-range index and the lines after "." are ignored, so track 1 stays empty.
TEST(GnudbReply, EntryLinesContinueEscapesUnfoldAndUtf8Holds) {
    const QByteArray body =
        "210 misc 1a00320f CD database entry follows (until terminating `.')\n"
        "DTITLE=Sigur R\xC3\xB3s / ( )\n"
        "TTITLE0=A very long title that the \n"
        "TTITLE0=server split\\nin two\n"
        "TTITLE2=Third\\\\Back\n"
        "TTITLE77777777=ignored\n"
        ".\n"
        "TTITLE1=after the end\n";
    const std::optional<FoundRelease> entry = ReadCddbEntry(body);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->artist, QString::fromUtf8("Sigur R\xC3\xB3s"));
    EXPECT_EQ(entry->title, "( )");
    EXPECT_EQ(entry->songs,
              (QStringList{"A very long title that the server split in two", "", "Third\\Back"}));
}

// Without " / ", the whole DTITLE serves as both artist and title.
TEST(GnudbReply, EntryWithoutSeparatorIsArtistAndTitleAlike) {
    const std::optional<FoundRelease> entry =
        ReadCddbEntry("210 misc 1a00320f entry\nDTITLE=Greatest Hits\n.\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->artist, "Greatest Hits");
    EXPECT_EQ(entry->title, "Greatest Hits");
}

// A code other than 210, an entry with no DTITLE, and an empty body all give no entry.
TEST(GnudbReply, NoEntryForOtherCodesOrWithoutTitle) {
    EXPECT_FALSE(ReadCddbEntry("401 misc 1a00320f No such CD entry in database.\r\n"));
    EXPECT_FALSE(ReadCddbEntry("210 misc 1a00320f entry\r\nTTITLE0=x\r\n.\r\n"));
    EXPECT_FALSE(ReadCddbEntry(""));
}

// 2000 continued DTITLE lines of 100 bytes each would join to 200000 characters, and the artist is
// still cut to 120 at most.
TEST(GnudbReply, HugeContinuedValuesStayBounded) {
    QByteArray body = "210 misc 1a00320f entry\n";
    for (int i = 0; i < 2000; ++i) {
        body += "DTITLE=" + QByteArray(100, 'a') + "\n";
    }
    const std::optional<FoundRelease> entry = ReadCddbEntry(body + ".\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_LE(entry->artist.size(), 120);
}

}  // namespace
