// The AccurateRip database asked over HTTP, against the tests' own server on 127.0.0.1 serving
// dBAR files: the path of a disc's file, a 404 as "not known", and the bounds on a reply.
#include "accuraterip/accuraterip_fetch.h"

#include <gtest/gtest.h>

#include "lookup/local_http_server.h"

namespace {

// These ids make up kEnhancedPath. The track count becomes 010, and id1, id2 and the freedb id
// follow as eight hex digits each. The directories 9, 1 and 4 are the last three hex digits of
// id1, read from the end.
AccurateRipDiscIds EnhancedIds() {
    AccurateRipDiscIds ids;
    ids.id1 = 0x00164419;
    ids.id2 = 0x00b9f6e2;
    ids.freedb = "9e11600b";
    ids.audioTracks = 10;
    return ids;
}

constexpr const char* kEnhancedPath = "/accuraterip/9/1/4/dBAR-010-00164419-00b9f6e2-9e11600b.bin";

TEST(AccurateRipFetch, AsksForTheDiscsFileAndTellsWhatCame) {
    // The length 15 is given explicitly so that the 0x00 byte stays inside the body. The known
    // case then checks that the binary reply comes back whole and is not cut at that zero.
    const QByteArray dbar("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x00\xff", 15);
    struct Case {
        const char* what;
        CannedReply reply;
        bool found;
        const char* reason;
    };
    const Case cases[] = {
        {"known", CannedReply(200, dbar, "application/octet-stream"), true, ""},
        {"unknown", CannedReply(404, "not here", "text/plain"), false,
         "The AccurateRip database does not know this disc."},
        {"failing", CannedReply(500, "", "text/plain"), false,
         "The AccurateRip database cannot be reached: it answered 500."},
        {"too large", CannedReply(200, QByteArray(kMostAccurateRipBytes + 1, 'x')), false,
         "The AccurateRip database cannot be reached: the reply is too large."},
    };
    // Each case gets a fresh server, so each case must make exactly one request, and that request
    // must go to the same path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalHttpServer server([&](const HttpRequestSeen&) { return c.reply; });
        std::atomic<bool> cancel{false};
        const AccurateRipFetchResult result =
            MakeAccurateRipFetcher(server.Root().toStdString() + "/")(EnhancedIds(), cancel);
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].target, kEnhancedPath);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(result.reason, c.reason);
        if (c.found) {
            EXPECT_EQ(result.bytes, dbar.toStdString());
        }
    }
}

TEST(AccurateRipFetch, AServerThatNeverAnswersIsLeftAtTheBound) {
    // HeldReply keeps the request unanswered. The 300 given to the fetcher is the bound after
    // which it gives up with the did-not-answer reason.
    LocalHttpServer server([](const HttpRequestSeen&) { return HeldReply(); });
    std::atomic<bool> cancel{false};
    const AccurateRipFetchResult result =
        MakeAccurateRipFetcher(server.Root().toStdString(), 300)(EnhancedIds(), cancel);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.reason, "The AccurateRip database did not answer in time.");
}

TEST(AccurateRipFetch, CancelStopsTheWait) {
    LocalHttpServer server([](const HttpRequestSeen&) { return HeldReply(); });
    // The flag is already set before the call, so the fetch must end with the cancelled reason
    // instead of waiting on the held reply.
    std::atomic<bool> cancel{true};
    const AccurateRipFetchResult result =
        MakeAccurateRipFetcher(server.Root().toStdString())(EnhancedIds(), cancel);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.reason, "The AccurateRip database was not asked to the end: cancelled.");
}

TEST(AccurateRipFetch, RefusesAnAddressThatIsNotHttp) {
    std::atomic<bool> cancel{false};
    // No server is started here: each of these addresses must be refused with a reason that
    // contains the same phrase.
    for (const char* address : {"ftp://example.org", "file:///etc", "not an address"}) {
        const AccurateRipFetchResult result =
            MakeAccurateRipFetcher(address)(EnhancedIds(), cancel);
        EXPECT_FALSE(result.found) << address;
        EXPECT_NE(result.reason.find("is no http or https address"), std::string::npos) << address;
    }
}

}  // namespace
