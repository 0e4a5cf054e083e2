/*
 * Builds the fetcher that asks an AccurateRip server for one disc's file. MakeAccurateRipFetcher
 * keeps the address and wait time, and each call of the fetcher runs Fetch. Fetch forms the URL
 * and starts an HttpFetch capped at kMostAccurateRipBytes. It then runs a local event loop until
 * the answer callback or a 100 ms poll for cancel or timeout quits it. The answer becomes an
 * AccurateRipFetchResult: the body on 200, the unknown-disc text on 404, otherwise a sentence
 * saying why it failed.
 */
#include "accuraterip/accuraterip_fetch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrl>
#include <optional>

#include "lookup/http_fetch.h"

namespace {

// How often a waiting fetch looks at the rip's Cancel.
constexpr int kCancelPollMs = 100;

AccurateRipFetchResult Fetch(const QString& address, const AccurateRipDiscIds& ids, int waitMs,
                             const std::atomic<bool>& cancel) {
    QString root = address;
    while (root.endsWith('/')) {
        root.chop(1);
    }
    const QUrl url(root + '/' + QString::fromStdString(AccurateRipFilePath(ids)));
    // A relative address or another scheme is refused before any network object is made.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
        return {false,
                {},
                "The AccurateRip address \"" + address.toStdString() +
                    "\" is no http or https address."};
    }
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Plavona/" PLAVONA_VERSION));
    QEventLoop loop;
    std::optional<HttpAnswer> answer;
    HttpFetch fetch(network, request, kMostAccurateRipBytes, [&](const HttpAnswer& a) {
        answer = a;
        loop.quit();
    });
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancel.load() || waited.elapsed() >= waitMs) {
            loop.quit();
        }
    });
    poll.start(kCancelPollMs);
    // The answer may already have come during HttpFetch's construction; exec is then skipped,
    // because only the poll's cancel or time limit would end it.
    if (!answer) {
        loop.exec();
    }
    if (!answer) {
        // The loop ended by cancel or timeout, so the request is aborted before the locals its
        // callback writes go away.
        fetch.Abort();
        return {false,
                {},
                cancel.load() ? "The AccurateRip database was not asked to the end: cancelled."
                              : "The AccurateRip database did not answer in time."};
    }
    if (answer->status == 404) {
        return {false, {}, kAccurateRipUnknownDisc};
    }
    if (answer->status != 200) {
        // Status 0 is taken as no HTTP reply at all, so the transport's error text is given; any
        // other code is given by number, e.g. "it answered 503".
        const std::string why = answer->status == 0
                                    ? answer->error.toStdString()
                                    : "it answered " + std::to_string(answer->status);
        return {false, {}, "The AccurateRip database cannot be reached: " + why + "."};
    }
    return {true, answer->body.toStdString(), {}};
}

}  // namespace

AccurateRipFetcher MakeAccurateRipFetcher(const std::string& address, int waitMs) {
    const QString root = QString::fromStdString(address);
    return [root, waitMs](const AccurateRipDiscIds& ids, const std::atomic<bool>& cancel) {
        return Fetch(root, ids, waitMs, cancel);
    };
}
