// The lookup as the real services answer it: gnudb refusing an unregistered program, entries for
// another number of tracks, Latin-1 entries, redirects, replies without a text, and the
// User-Agent's contact.
#include <QRegularExpression>

#include "lookup/disc_lookup_fixture.h"
#include "lookup/gnudb_reply.h"

namespace {

// The status line gnudb sends when it refuses a program. The tests serve it as the answer to the
// query and to the read, with status 200 and with 500, and expect the same reason each time.
const QByteArray kRefusal = "500 Unknown developer email\r\n";

// A gnudb entry with `tracks` song titles.
QByteArray EntryWithTracks(const char* id, const char* dtitle, int tracks) {
    // The entry is a 210 header, a DTITLE line, one TTITLE line per track numbered from 0, and a
    // lone "." line that ends it. For example, tracks = 2 gives TTITLE0=Song 1 and TTITLE1=Song 2.
    QByteArray entry =
        "210 misc " + QByteArray(id) + " CD database entry follows\r\nDTITLE=" + dtitle + "\r\n";
    for (int k = 0; k < tracks; ++k) {
        entry += "TTITLE" + QByteArray::number(k) + "=Song " + QByteArray::number(k + 1) + "\r\n";
    }
    return entry + ".\r\n";
}

TEST_F(DiscLookupTest, GnudbsRefusalIsToldOnceAndGnudbSkippedForTheSession) {
    // MusicBrainz requests (paths under /ws/2/) get 404, and every other request gets the refusal,
    // so only gnudb can fail in a telling way.
    server_.SetHandler([](const HttpRequestSeen& request) {
        if (request.target.startsWith(u"/ws/2/")) {
            return CannedReply{404, kNotFound};
        }
        return CannedReply{200, kRefusal, "text/plain"};
    });
    Use();
    settings_.gnudbUser = QStringLiteral("jane");
    Start();
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));  // the toc= request waits
    // Moving the manual clock on by 1000 ms lets the waiting request go out, so three requests are
    // seen in all.
    clock_.Advance(1000);
    ASSERT_TRUE(Answered());
    ASSERT_EQ(server_.Requests().size(), 3u);
    // The third request is gnudb's, and its hello= carries the gnudbUser set above ahead of the
    // host and the program name.
    EXPECT_TRUE(server_.Requests()[2].target.contains(u"&hello=jane+localhost+Plavona+"))
        << server_.Requests()[2].target.toStdString();
    EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Failed);
    // The reason must be the kGnudbRefusal text word for word, and it must say both what the
    // refusal means and which Order setting avoids it.
    EXPECT_EQ(outcomes_[0].reason, QString::fromLatin1(kGnudbRefusal));
    EXPECT_TRUE(outcomes_[0].reason.contains(u"registered")) << "what it means";
    EXPECT_TRUE(outcomes_[0].reason.contains(u"Order=musicbrainz")) << "what to do";

    // The next unknown disc: MusicBrainz alone is asked, and nothing more is said of gnudb.
    outcomes_.clear();
    clock_.Advance(1000);
    ASSERT_TRUE(StartAgain());
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));
    clock_.Advance(1000);
    ASSERT_TRUE(Answered());
    // Only two more requests are made (5 after 3), and the last one goes to /ws/2/. With gnudb
    // skipped, the outcome is NoMatch with an empty reason rather than Failed.
    EXPECT_EQ(server_.Requests().size(), 5u);
    EXPECT_TRUE(server_.Requests()[4].target.startsWith(u"/ws/2/"));
    EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::NoMatch);
    EXPECT_EQ(outcomes_[0].reason, "");

    // gnudb alone: nothing to ask, and the menu item's lookup hears why.
    Use(QStringLiteral("gnudb"));
    QString why;
    // With gnudb the only service left, StartAgain refuses to start and fills why. The request
    // count staying at 5 after SpinAWhile shows nothing was sent.
    EXPECT_FALSE(StartAgain(&why));
    EXPECT_TRUE(why.contains(u"gnudb refused")) << why.toStdString();
    SpinAWhile();
    EXPECT_EQ(server_.Requests().size(), 5u);
}

// The refusal is recognised whatever the HTTP status, and whether it comes back for the query or
// for the read that follows a found match.
TEST_F(DiscLookupTest, GnudbsRefusalIsKnownAtEitherCommandAndWithAnyStatus) {
    struct Case {
        const char* name;
        CannedReply query, read;
    };
    const Case cases[] = {
        {"the query, HTTP 200", {200, kRefusal, "text/plain"}, {}},
        {"the query, HTTP 500", {500, kRefusal, "text/plain"}, {}},
        {"the read",
         {200, "200 misc 1a00320f A / B\r\n", "text/plain"},
         {200, kRefusal, "text/plain"}},
    };
    for (const Case& c : cases) {
        outcomes_.clear();
        // The handler captures c by reference, so each pass serves that case's replies. Targets
        // containing "query" get c.query, and all others get c.read, which is left empty in the
        // first two cases because the query itself is refused there.
        server_.SetHandler([&](const HttpRequestSeen& request) {
            return request.target.contains(u"query") ? c.query : c.read;
        });
        Use(QStringLiteral("gnudb"));
        Start();
        ASSERT_TRUE(Answered()) << c.name;
        EXPECT_EQ(outcomes_[0].reason, QString::fromLatin1(kGnudbRefusal)) << c.name;
    }
}

TEST_F(DiscLookupTest, AGnudbEntryForAnotherNumberOfTracksIsNotUsed) {
    // The disc has 3 tracks: of a 4-track and a 3-track entry only the second is this disc.
    server_.SetHandler([](const HttpRequestSeen& request) {
        if (request.target.contains(u"query")) {
            // Two exact matches share one id under the categories rock and misc. The read handler
            // picks the entry by whether its target names "rock".
            return CannedReply{
                200,
                "210 Found exact matches, list follows\r\n"
                "rock 1a00320f Four / Tracks\r\nmisc 1a00320f Three / Tracks\r\n.\r\n",
                "text/plain"};
        }
        return CannedReply{200,
                           request.target.contains(u"rock")
                               ? EntryWithTracks("1a00320f", "Four / Tracks", 4)
                               : EntryWithTracks("1a00320f", "Three / Tracks", 3),
                           "text/plain"};
    });
    Use(QStringLiteral("gnudb"));
    Start();
    ASSERT_TRUE(Answered());
    ASSERT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Found);
    ASSERT_EQ(outcomes_[0].releases.size(), 1u);
    // The artist is the part of DTITLE before " / ", so "Three" shows that the 3-track entry is
    // the one kept.
    EXPECT_EQ(outcomes_[0].releases[0].artist, "Three");

    // Only entries of another count: gnudb does not know the disc.
    outcomes_.clear();
    // A single match whose entry has 4 tracks gives NoMatch with no releases, not Found.
    server_.SetHandler([](const HttpRequestSeen& request) {
        return CannedReply{200,
                           request.target.contains(u"query")
                               ? QByteArray("200 rock 1a00320f Four / Tracks\r\n")
                               : EntryWithTracks("1a00320f", "Four / Tracks", 4),
                           "text/plain"};
    });
    Start();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::NoMatch);
    EXPECT_TRUE(outcomes_[0].releases.empty());
}

// The agent must be "Plavona/" plus a version of digits and dots. Only when a contact is set does
// it end with that contact between "( " and " )".
TEST_F(DiscLookupTest, TheUserAgentNamesTheContactOnlyWhenOneIsSet) {
    server_.SetHandler([](const HttpRequestSeen&) { return CannedReply{404, kNotFound}; });
    const std::pair<const char*, const char*> cases[] = {
        {"", "^Plavona/[0-9.]+$"},
        {"jane@example.org", "^Plavona/[0-9.]+ \\( jane@example\\.org \\)$"},
    };
    for (const auto& [contact, expected] : cases) {
        Use(QStringLiteral("musicbrainz"));
        settings_.contact = QString::fromLatin1(contact);
        // Requests made before this pass are skipped: the header is read from the first request
        // after `before`, under its lowercase name.
        const size_t before = server_.Requests().size();
        clock_.Advance(1000);
        Start();
        ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() > before; }));
        const QString agent =
            QString::fromLatin1(server_.Requests()[before].headers.value("user-agent"));
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(expected)).match(agent).hasMatch())
            << agent.toStdString();
    }
}

TEST_F(DiscLookupTest, ARedirectIsFollowedOnlyOnItsOwnHost) {
    // "localhost" is this machine too, but another host than the one asked.
    server_.SetHandler([this](const HttpRequestSeen& request) {
        if (request.target.startsWith(u"/elsewhere/")) {
            return CannedReply{302}.With("Location", (QString(server_.Root())
                                                          .replace(QStringLiteral("127.0.0.1"),
                                                                   QStringLiteral("localhost")) +
                                                      QStringLiteral("/ws/2/discid/x"))
                                                         .toLatin1());
        }
        if (request.target.startsWith(u"/moved/")) {
            // "/moved/" answers 302 with a relative Location under /ws/2/discid/, keeping the part
            // of the target from its sixth '/'-separated field to the end.
            return CannedReply{302}.With(
                "Location", "/ws/2/discid/" + request.target.section(u'/', 5).toLatin1());
        }
        return CannedReply{
            200, DiscReply(Release("Ella and Louis", "1956", "US", Medium(1, "Song", 3, 20000)))};
    });
    const struct {
        const char* path;
        size_t requests;
        LookupOutcome::Kind kind;
    } cases[] = {
        {"/moved", 2, LookupOutcome::Kind::Found},
        {"/elsewhere", 1, LookupOutcome::Kind::Failed},
    };
    for (const auto& c : cases) {
        outcomes_.clear();
        const size_t before = server_.Requests().size();
        clock_.Advance(1000);
        // The second argument points MusicBrainz at the server root plus the case's path, so the
        // first request goes to /moved or /elsewhere.
        Use(QStringLiteral("musicbrainz"), server_.Root() + QString::fromLatin1(c.path));
        Start();
        ASSERT_TRUE(Answered()) << c.path;
        SpinAWhile();
        // "/moved" costs two requests, the redirect and the one it leads to. "/elsewhere" costs
        // one, since its redirect is not followed. SpinAWhile beforehand gives a wrongly followed
        // redirect time to show up in the count.
        EXPECT_EQ(server_.Requests().size() - before, c.requests) << c.path;
        EXPECT_EQ(outcomes_[0].kind, c.kind) << c.path;
        if (c.kind == LookupOutcome::Kind::Failed) {
            EXPECT_EQ(outcomes_[0].reason,
                      "MusicBrainz: a redirect to another host (localhost) is not followed");
        }
    }
}

TEST_F(DiscLookupTest, AMusicBrainzReplyWithoutTextsIsNotFoundAndGnudbIsAsked) {
    // MusicBrainz answers 200 with a release whose title and track titles are a number, null or an
    // array instead of strings. That counts as not found, so gnudb is asked, and its release is
    // the one reported.
    server_.SetHandler([](const HttpRequestSeen& request) {
        if (request.target.startsWith(u"/ws/2/")) {
            return CannedReply{200,
                               R"({"releases":[{"title":5,"artist-credit":"x","media":[{"tracks":[)"
                               R"({"title":7},{"title":null},{"title":["a"]}]}]}]})"};
        }
        return CannedReply{200,
                           request.target.contains(u"query")
                               ? QByteArray("200 misc 1a00320f Ella / Louis\r\n")
                               : EntryWithTracks("1a00320f", "Ella / Louis", 3),
                           "text/plain"};
    });
    Use();
    Start();
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));  // the toc= request waits
    clock_.Advance(1000);
    ASSERT_TRUE(Answered());
    ASSERT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Found);
    EXPECT_EQ(outcomes_[0].releases[0].source, "gnudb");
    EXPECT_EQ(outcomes_[0].releases[0].artist, "Ella");
}

TEST(GnudbReply, AnEntryThatIsNotUtf8IsReadAsLatin1) {
    // The entry holds bytes that are not valid UTF-8. They must come out as the expected Latin-1
    // text, with no replacement character anywhere in the title.
    const std::optional<FoundRelease> entry = ReadCddbEntry(
        "210 misc 1a00320f CD database entry follows\r\n"
        "DTITLE=\xC6r\xF8 Quartet / Live in K\xF6ln\r\nTTITLE0=Premi\xE8re\r\n.\r\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->artist, QStringLiteral("Ærø Quartet"));
    EXPECT_EQ(entry->title, QStringLiteral("Live in Köln"));
    EXPECT_EQ(entry->songs.value(0), QStringLiteral("Première"));
    EXPECT_FALSE(entry->title.contains(QChar::ReplacementCharacter));
}

}  // namespace
