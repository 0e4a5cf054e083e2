// The front cover fetched from a cover server of the test's own: the redirect followed to the
// image, and every way it can fail named in words (no cover, not an image, endless redirects,
// a redirect off the web, no answer at all).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "lookup/cover_art_fetch.h"
#include "lookup/local_http_server.h"

namespace {

const char* const kRelease = "3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11";

// A real 64×64 JPEG is built in memory, so the fetch's check of the image bytes has valid data to
// accept and does not rest on the content type alone.
QByteArray JpegImage() {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A redirect with an empty body whose target is in Location; the caller picks 302 or 307.
CannedReply Redirect(int status, const QByteArray& to) {
    return CannedReply{status, {}, "text/plain"}.With("Location", to);
}

}  // namespace

// Three hops: the release's front path, then a relative 307, then an absolute 302 back to the same
// server, then the image. This shows that both relative and absolute Location values are followed.
TEST(CoverArtFetch, TheFrontCoverIsFollowedThroughItsRedirectsToTheImage) {
    const QByteArray jpeg = JpegImage();
    // The handler reads server.Root() from inside the server's own construction, but only when a
    // request arrives, and by then the server is listening.
    LocalHttpServer server([&](const HttpRequestSeen& request) {
        if (request.target == QStringLiteral("/release/") + kRelease + "/front") {
            return Redirect(307, "/images/1.jpg");
        }
        if (request.target == u"/images/1.jpg") {
            return Redirect(302, server.Root().toLatin1() + "/images/final.jpg");
        }
        return CannedReply{200, jpeg, "image/jpeg"};
    });
    QtLookupClock clock;
    const CoverFetched fetched = FetchCoverNow(QUrl(server.Root()), kRelease, clock);
    // When the cover is missing, the note is printed so the reason is visible.
    ASSERT_TRUE(fetched.cover) << fetched.note;
    EXPECT_EQ(fetched.note, "");
    EXPECT_EQ(fetched.cover->kind, CoverImageKind::Jpeg);
    // The whole byte string is compared, so any trimming or re-encoding of the image fails the
    // test.
    EXPECT_TRUE(fetched.cover->bytes == jpeg.toStdString());
    // Exactly the three hops are made, with no extra request.
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_TRUE(server.Requests()[0].headers.value("user-agent").startsWith("Plavona/"));
}

TEST(CoverArtFetch, FailuresComeBackAsNotesAndNoCover) {
    // The handler given here is only a placeholder; each case puts in its own with SetHandler.
    LocalHttpServer server([](const HttpRequestSeen&) { return CannedReply{}; });
    const struct {
        const char* what;
        std::function<CannedReply(const HttpRequestSeen&)> answer;
        const char* note;
        size_t requests;
    } cases[] = {
        {"no cover",
         [](const HttpRequestSeen&) {
             return CannedReply{404, "Not Found"};
         },
         "No cover: the release has no front cover (404).", 1},
        {"an error page called an image",
         [](const HttpRequestSeen&) {
             // The body begins with "<html>" but is labelled image/jpeg, so a fetch that trusted
             // the content type would wrongly accept it.
             return CannedReply{200, QByteArray(300, 'x').prepend("<html>"), "image/jpeg"};
         },
         "No cover: what the cover server sent is no JPEG or PNG image.", 1},
        {"endless redirects",
         [](const HttpRequestSeen& request) { return Redirect(307, request.target.toLatin1()); },
         // The first request and five redirects followed; the sixth is not.
         "No cover: the cover server redirected more than 5 times.", 6},
        {"a redirect to a file",
         [](const HttpRequestSeen&) { return Redirect(307, "file:///etc/passwd"); },
         "No cover: the cover server redirected to an address that is no http or https "
         "address.",
         1},
        {"a server error",
         [](const HttpRequestSeen&) {
             return CannedReply{500, "oops"};
         },
         "No cover: the cover server answered 500.", 1},
    };
    // All cases share one server, so each case counts its requests as the rise over `before`.
    for (const auto& c : cases) {
        server.SetHandler(c.answer);
        const size_t before = server.Requests().size();
        QtLookupClock clock;
        const CoverFetched fetched = FetchCoverNow(QUrl(server.Root()), kRelease, clock);
        EXPECT_FALSE(fetched.cover) << c.what;
        EXPECT_EQ(fetched.note, c.note) << c.what;
        EXPECT_EQ(server.Requests().size() - before, c.requests) << c.what;
    }
}

// HeldReply keeps the connection open without answering, so only the manual clock can end the
// wait.
TEST(CoverArtFetch, AServerThatNeverAnswersIsGivenUpAfterItsTime) {
    LocalHttpServer server([](const HttpRequestSeen&) { return HeldReply(); });
    ManualLookupClock clock;
    CoverArtFetch fetch(clock);
    std::optional<CoverFetched> fetched;
    fetch.Start(QUrl(server.Root()), kRelease, [&](const CoverFetched& f) { fetched = f; });
    // The test waits until the request has reached the server, so the time limit is running before
    // the clock is moved.
    ASSERT_TRUE(SpinUntil([&] { return server.Requests().size() == 1; }));
    // One millisecond short of the limit, nothing may arrive even after the event loop has run.
    clock.Advance(kCoverLimitMs - 1);
    SpinAWhile();
    EXPECT_FALSE(fetched);
    clock.Advance(1);
    // No spinning takes place after the last millisecond, so the give-up must be delivered from
    // within clock.Advance itself.
    ASSERT_TRUE(fetched);
    EXPECT_FALSE(fetched->cover);
    EXPECT_EQ(fetched->note, "No cover: the cover server did not answer within 10 seconds.");
}
