// The online lookup against a server of the test's own on 127.0.0.1, on a clock the test moves:
// what it asks, in which order, how it waits, and what it gives up on.
#include <QRegularExpression>
#include <QTcpServer>
#include <optional>

#include "lookup/disc_lookup_fixture.h"

namespace {

// A disc id MusicBrainz knows takes a single request, with the inclusions, cdstubs=no and fmt=json
// in the query.
TEST_F(DiscLookupTest, AKnownDiscIdIsOneRequestWithTheUserAgentAndTheInclusions) {
    // Only the second medium carries the disc's id, and the expected first song "Two 1" shows that
    // the songs come from the medium that matches the disc, not from the first one.
    const QByteArray media =
        Medium(1, "One", 3, 20000) + "," + Medium(2, "Two", 3, 20000, disc_.musicBrainzId.c_str());
    server_.SetHandler([&](const HttpRequestSeen&) {
        return CannedReply{200, DiscReply(Release("Ella and Louis", "1956", "US", media))};
    });
    Use();
    Start();
    ASSERT_TRUE(Answered());
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(
        Target(0),
        "/ws/2/discid/Ab3dEfGhIjKlMnOpQrStUvWxYz0-"
        "?inc=artist-credits+labels+recordings+release-groups+isrcs+genres&cdstubs=no&fmt=json");
    // No contact is set: the program and its version, and no address nobody answers.
    const QByteArray agent = server_.Requests()[0].headers.value("user-agent");
    // The version must be dotted digits with nothing after it: "Plavona/1.0" matches, and
    // "Plavona/1.0 (x)" or "Plavona/" do not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Plavona/[0-9]+(\\.[0-9]+)*$"))
                    .match(QString::fromLatin1(agent))
                    .hasMatch())
        << agent.toStdString();
    ASSERT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Found);
    ASSERT_EQ(outcomes_[0].releases.size(), 1u);
    EXPECT_EQ(outcomes_[0].releases[0].songs.value(0), "Two 1");
    EXPECT_EQ(outcomes_.size(), 1u);
}

// A 404 for the id alone leads to a second request carrying the disc's toc, made only once 1000 ms
// of the clock have passed.
TEST_F(DiscLookupTest, AnUnknownIdIsAskedAgainByTocNoSoonerThanASecondLater) {
    server_.SetHandler([&](const HttpRequestSeen& request) {
        if (!request.target.contains(u"toc=")) {
            return CannedReply{404, kNotFound};
        }
        return CannedReply{
            200, ReleaseList(Release("Fuzzy", "2003", "GB", Medium(1, "Near", 3, 19500)), 1)};
    });
    Use();
    Start();
    // The 404 has come and the second request waits for the clock.
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));  // the limit and the wait
    EXPECT_EQ(server_.Requests().size(), 1u);
    // At 999 ms the second request has still not gone out; the 1000th millisecond is the one that
    // lets it go.
    clock_.Advance(999);
    SpinAWhile();
    EXPECT_EQ(server_.Requests().size(), 1u);
    clock_.Advance(1);
    ASSERT_TRUE(Answered());
    ASSERT_EQ(server_.Requests().size(), 2u);
    EXPECT_TRUE(Target(1).startsWith("/ws/2/discid/Ab3dEfGhIjKlMnOpQrStUvWxYz0-?"));
    // The toc is added as the last query parameter after the same id path.
    EXPECT_TRUE(Target(1).endsWith("&toc=1+3+3900+150+1650+3150")) << Target(1).toStdString();
    ASSERT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Found);
    EXPECT_EQ(outcomes_[0].releases[0].title, "Fuzzy");
}

// A 503 with "Retry-After: 1" is asked again once, after 1000 ms of the clock.
TEST_F(DiscLookupTest, Busy503IsAskedOnceMoreAfterRetryAfter) {
    int calls = 0;
    server_.SetHandler([&](const HttpRequestSeen&) {
        if (++calls == 1) {
            return CannedReply{503,
                               "{\"error\":\"Your requests are exceeding the allowable rate\"}"}
                .With("Retry-After", "1");
        }
        return CannedReply{200,
                           DiscReply(Release("After", "1990", "FR", Medium(1, "S", 3, 20000)))};
    });
    Use();
    Start();
    // Two clock entries are pending: the time limit and the Retry-After wait.
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));
    EXPECT_EQ(server_.Requests().size(), 1u);
    clock_.Advance(1000);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(server_.Requests().size(), 2u);
    ASSERT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Found);
    EXPECT_EQ(outcomes_[0].releases[0].title, "After");
}

// With MusicBrainz alone in the order, a second 503 ends the lookup as Failed and no third request
// is made.
TEST_F(DiscLookupTest, A503TwiceIsAFailureNotAThirdRequest) {
    server_.SetHandler([&](const HttpRequestSeen&) {
        return CannedReply{503, "{}"}.With("Retry-After", "1");
    });
    Use(QStringLiteral("musicbrainz"));
    Start();
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));
    clock_.Advance(1000);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(server_.Requests().size(), 2u);
    EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Failed);
    EXPECT_EQ(outcomes_[0].reason, "MusicBrainz answered HTTP 503");
}

// Both MusicBrainz requests get a 404; then gnudb's 210 lists two matches, and each one is read.
TEST_F(DiscLookupTest, NotFoundTwiceThenGnudbWithTwoMatchesReadsBoth) {
    server_.SetHandler([&](const HttpRequestSeen& request) {
        const QString target = request.target;
        if (target.startsWith(u"/ws/2/")) {
            return CannedReply{404, kNotFound};
        }
        CannedReply reply;
        reply.contentType = "text/plain; charset=UTF-8";
        if (target.contains(u"cmd=cddb+query")) {
            reply.body =
                "210 Found exact matches, list follows (until terminating `.')\r\n"
                "jazz 1a00320f Ella Fitzgerald / Ella and Louis\r\n"
                "misc 1a00320f Ella Fitzgerald / Ella and Louis (Remaster)\r\n.\r\n";
        } else if (target.contains(u"cmd=cddb+read+jazz+1a00320f")) {
            reply.body = CddbEntry("jazz", "1a00320f", "Ella Fitzgerald / Ella and Louis", "Jazz");
        } else {
            reply.body = CddbEntry("misc", "1a00320f",
                                   "Ella Fitzgerald / Ella and Louis (Remaster)", "Vocal");
        }
        return reply;
    });
    Use();
    Start();
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));
    clock_.Advance(1000);
    ASSERT_TRUE(Answered());
    // Five requests: the id and the toc for MusicBrainz, then gnudb's query and one read for each
    // of the two matches.
    ASSERT_EQ(server_.Requests().size(), 5u);
    // gnudb is asked with hello=anonymous+localhost+Plavona+1.0 and proto=6.
    EXPECT_EQ(Target(2),
              "/~cddb/cddb.cgi?cmd=cddb+query+1a00320f+3+150+1650+3150+52"
              "&hello=anonymous+localhost+Plavona+1.0&proto=6");
    EXPECT_EQ(Target(3),
              "/~cddb/cddb.cgi?cmd=cddb+read+jazz+1a00320f"
              "&hello=anonymous+localhost+Plavona+1.0&proto=6");
    ASSERT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Found);
    ASSERT_EQ(outcomes_[0].releases.size(), 2u);
    // The category comes from the entry that was read ("Jazz"), not from the query line's "jazz",
    // and the releases keep the order of the matches.
    EXPECT_EQ(outcomes_[0].releases[0].category, "Jazz");
    EXPECT_EQ(outcomes_[0].releases[1].title, "Ella and Louis (Remaster)");
}

// With gnudb alone there is no MusicBrainz request and no wait, so the answer comes without moving
// the clock.
TEST_F(DiscLookupTest, GnudbAloneWhenTheOrderSaysSo) {
    server_.SetHandler([&](const HttpRequestSeen& request) {
        CannedReply reply;
        reply.contentType = "text/plain";
        reply.body =
            request.target.contains(u"query")
                ? "200 jazz 1a00320f Ella Fitzgerald / Ella and Louis\r\n"
                : CddbEntry("jazz", "1a00320f", "Ella Fitzgerald / Ella and Louis", "Jazz");
        return reply;
    });
    Use(QStringLiteral("gnudb"));
    Start();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(server_.Requests().size(), 2u);
    EXPECT_TRUE(Target(0).startsWith("/~cddb/cddb.cgi?cmd=cddb+query+"));
    ASSERT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Found);
    EXPECT_EQ(outcomes_[0].releases[0].artist, "Ella Fitzgerald");
}

// A 404 from MusicBrainz and a 202 from gnudb give NoMatch, which is kept apart from Failed.
TEST_F(DiscLookupTest, NothingAnywhereIsNoMatch) {
    server_.SetHandler([&](const HttpRequestSeen& request) {
        if (request.target.startsWith(u"/ws/2/")) {
            return CannedReply{404, kNotFound};
        }
        return CannedReply{200, "202 No match for disc ID 1a00320f.\r\n", "text/plain"};
    });
    Use();
    Start();
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));
    clock_.Advance(1000);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::NoMatch);
    EXPECT_TRUE(outcomes_[0].releases.empty());
}

// Each bad reply gives Failed with no releases; 3 MiB of '[' goes over the reply size bound before
// any parsing.
TEST_F(DiscLookupTest, MalformedAndOversizedRepliesFailWithoutFilling) {
    struct Case {
        const char* name;
        CannedReply reply;
        const char* reason;
    };
    const Case cases[] = {
        {"not JSON",
         {200, "<html><body>Oops</body></html>", "text/html"},
         "MusicBrainz sent a reply that could not be read"},
        {"too large",
         {200, QByteArray(3 * 1024 * 1024, '[')},
         "MusicBrainz: the reply is too large"},
        {"server error", {500, "{}"}, "MusicBrainz answered HTTP 500"},
    };
    for (const Case& c : cases) {
        // Start makes a new DiscLookup each time, so only the outcomes have to be cleared.
        outcomes_.clear();
        server_.SetHandler([&](const HttpRequestSeen&) { return c.reply; });
        Use(QStringLiteral("musicbrainz"));
        Start();
        ASSERT_TRUE(Answered()) << c.name;
        EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Failed) << c.name;
        EXPECT_EQ(outcomes_[0].reason, c.reason) << c.name;
        EXPECT_TRUE(outcomes_[0].releases.empty()) << c.name;
        clock_.Advance(1000);  // the next case's first request is not held back
    }
}

// MusicBrainz points at a closed port, so the one request on server_ is gnudb's. gnudb's no match
// does not turn the outcome into NoMatch: MusicBrainz's failure makes it Failed.
TEST_F(DiscLookupTest, ARefusedConnectionFailsAndGnudbIsStillAsked) {
    // A port that was free a moment ago: nothing listens there now.
    QTcpServer probe;
    // Port 0 lets the system pick a free port, which is then closed.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    server_.SetHandler([&](const HttpRequestSeen&) {
        return CannedReply{200, "202 No match for disc ID 1a00320f.\r\n", "text/plain"};
    });
    Use(QStringLiteral("musicbrainz,gnudb"), closed);
    Start();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(server_.Requests().size(), 1u);  // gnudb's query
    EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Failed);
    EXPECT_TRUE(outcomes_[0].reason.startsWith("MusicBrainz: "))
        << outcomes_[0].reason.toStdString();
    EXPECT_TRUE(outcomes_[0].reason.contains("refused", Qt::CaseInsensitive))
        << outcomes_[0].reason.toStdString();
}

// MusicBrainz is given up after half of kLookupLimitMs, and gnudb is asked only then.
TEST_F(DiscLookupTest, EachServiceHasItsShareOfTheTimeAndAFailureNamesThemAll) {
    // MusicBrainz never answers; gnudb answers at once, in the time MusicBrainz left it.
    server_.SetHandler([](const HttpRequestSeen& request) {
        if (request.target.startsWith(u"/ws/2/")) {
            return HeldReply();
        }
        return CannedReply{
            200,
            request.target.contains(u"query")
                ? QByteArray("200 jazz 1a00320f Ella Fitzgerald / Ella and Louis\r\n")
                : CddbEntry("jazz", "1a00320f", "Ella Fitzgerald / Ella and Louis", "Jazz"),
            "text/plain"};
    });
    Use();
    Start();
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));
    clock_.Advance(kLookupLimitMs / 2 - 1);
    SpinAWhile();
    EXPECT_TRUE(outcomes_.empty());
    EXPECT_EQ(server_.Requests().size(), 1u);
    clock_.Advance(1);
    ASSERT_TRUE(Answered());
    ASSERT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Found);
    EXPECT_EQ(outcomes_[0].releases[0].source, "gnudb");
    // Three requests: the MusicBrainz one that was held, gnudb's query and gnudb's read.
    EXPECT_EQ(server_.Requests().size(), 3u);
    // MusicBrainz's failure is not lost on the way.
    EXPECT_TRUE(log_.contains("MusicBrainz: no answer within 5 seconds"))
        << log_.join('|').toStdString();

    // Neither answers: each is given up in its share, and the failure names both.
    outcomes_.clear();
    server_.SetHandler([](const HttpRequestSeen&) { return HeldReply(); });
    // Moving the clock on 1000 ms keeps the new lookup's first MusicBrainz request from being held
    // back by the one before it.
    clock_.Advance(1000);
    Start();
    // The fourth request is the new lookup's MusicBrainz request.
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 4; }));
    // MusicBrainz's half runs out and gnudb's query goes out as the fifth request.
    clock_.Advance(kLookupLimitMs / 2);
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 5; }));  // gnudb's query
    // One millisecond short of gnudb's half, there is still no outcome.
    clock_.Advance(kLookupLimitMs / 2 - 1);
    SpinAWhile();
    EXPECT_TRUE(outcomes_.empty());
    clock_.Advance(1);
    ASSERT_EQ(outcomes_.size(), 1u);  // at once, from the clock
    EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Failed);
    EXPECT_EQ(outcomes_[0].reason,
              "MusicBrainz: no answer within 5 seconds; gnudb: no answer within 5 seconds");
    // The held requests answered after all change nothing.
    server_.ReleaseHeld(
        CannedReply{200, DiscReply(Release("Late", "2000", "GB", Medium(1, "S", 3, 20000)))});
    // After the failure, the late replies are ignored and no timer is left pending.
    SpinAWhile();
    EXPECT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(clock_.Pending(), 0);
}

// The reasons are joined with "; " in the order the services were asked, and MusicBrainz's reason
// is the one from its second 503.
TEST_F(DiscLookupTest, BothRefusingAreNamedWithTheirReasons) {
    server_.SetHandler([](const HttpRequestSeen& request) {
        return request.target.startsWith(u"/ws/2/") ? CannedReply{503, "{}"}
                                                    : CannedReply{500, "oops", "text/plain"};
    });
    Use();
    Start();
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));  // the 503 asked once more
    clock_.Advance(1000);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcomes_[0].kind, LookupOutcome::Kind::Failed);
    EXPECT_EQ(outcomes_[0].reason, "MusicBrainz answered HTTP 503; gnudb answered HTTP 500");
}

// After Cancel, neither a late reply nor a whole time limit on the clock brings an outcome, and no
// timer is left.
TEST_F(DiscLookupTest, CancelledLookupNeverAnswers) {
    server_.SetHandler([](const HttpRequestSeen&) { return HeldReply(); });
    Use();
    Start();
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));
    lookup_->Cancel();
    server_.ReleaseHeld(
        CannedReply{200, DiscReply(Release("Late", "2000", "GB", Medium(1, "S", 3, 20000)))});
    SpinAWhile();
    clock_.Advance(kLookupLimitMs);
    EXPECT_TRUE(outcomes_.empty());
    EXPECT_EQ(clock_.Pending(), 0);
}

// A first setting of "0" turns lookups off: Start returns false with the reason and makes no
// request and no timer.
TEST_F(DiscLookupTest, TurnedOffStartsNothing) {
    settings_ = ParseLookupSettings(QStringLiteral("0"), server_.Root(), server_.Root(), {});
    // No log callback is given here, so the third constructor argument can be left out.
    DiscLookup lookup([this] { return settings_; }, clock_);
    QString why;
    EXPECT_FALSE(lookup.Start(
        disc_, [this](const LookupOutcome& o) { outcomes_.push_back(o); }, &why));
    EXPECT_EQ(why, "online lookups are turned off");
    SpinAWhile();
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(clock_.Pending(), 0);
}

}  // namespace

namespace {

// Seconds from 0 to 60, with spaces around them, become milliseconds ("1" gives 1000). An empty
// header gives kNoRetryAfter. Anything over 60, negative, an HTTP date or too large to hold gives
// kRetryTooLate.
TEST(RetryAfter, SecondsUpToAMinuteAreKeptAndTheRestRefused) {
    struct Case {
        QByteArray header;
        qint64 expected;
    };
    const Case cases[] = {
        {"1", 1000},
        {" 0 ", 0},
        {"60", 60000},
        {"", kNoRetryAfter},
        {"61", kRetryTooLate},
        {"-1", kRetryTooLate},
        {"Wed, 21 Oct 2015 07:28:00 GMT", kRetryTooLate},
        {"99999999999999999999", kRetryTooLate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RetryAfterMs(c.header), c.expected) << c.header.toStdString();
    }
}

}  // namespace
