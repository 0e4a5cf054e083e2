/*
 * Runs one HTTP GET through a QNetworkReply and hands the outcome to a single callback. The
 * constructor wires four reply signals. metaDataChanged rejects an announced Content-Length over
 * the bound, and redirected lets only a same-host redirect go on. readyRead adds bytes to body_
 * while they fit, and finished builds the HttpAnswer. Fail and OnFinished take done_ out before
 * Abort clears it, so the callback runs at most once. Abort detaches and disposes of the reply.
 */
#include "lookup/http_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

bool SameHost(const QUrl& from, const QUrl& to) {
    const QString fromScheme = from.scheme().toLower(), toScheme = to.scheme().toLower();
    const bool downgrade = fromScheme == u"https" && toScheme != u"https";
    return !downgrade && (toScheme == u"http" || toScheme == u"https") &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
           from.port(fromScheme == u"https" ? 443 : 80) == to.port(toScheme == u"https" ? 443 : 80);
}

// "5" gives 5000 ms. "120", "-1" or an HTTP date, which does not parse as a number, all give
// kRetryTooLate.
qint64 RetryAfterMs(const QByteArray& header) {
    if (header.trimmed().isEmpty()) {
        return kNoRetryAfter;
    }
    bool ok = false;
    const int seconds = header.trimmed().toInt(&ok);
    return ok && seconds >= 0 && seconds <= 60 ? seconds * 1000LL : kRetryTooLate;
}

HttpFetch::HttpFetch(QNetworkAccessManager& network, const QNetworkRequest& request,
                     qint64 mostBytes, Done done)
    : reply_(network.get(request)), mostBytes_(mostBytes), done_(std::move(done)) {
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // This check works only when the server sends a length. OnReadyRead bounds the body either
        // way.
        if (length.isValid() && length.toLongLong() > mostBytes_) {
            Fail(QStringLiteral("the reply is too large"));
        }
    });
    // Asked for each redirect (UserVerifiedRedirectPolicy): one that leaves the host asked, or
    // goes from https to http, would send the disc's id where nobody chose to send it.
    connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& to) {
        const QUrl from = reply_->request().url();
        if (SameHost(from, to)) {
            // Under UserVerifiedRedirectPolicy, Qt follows the redirect only after this signal.
            emit reply_->redirectAllowed();
        } else {
            Fail(QStringLiteral("a redirect to another host (%1) is not followed")
                     .arg(to.host().left(100)));
        }
    });
    connect(reply_, &QNetworkReply::readyRead, this, &HttpFetch::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &HttpFetch::OnFinished);
}

HttpFetch::~HttpFetch() {
    Abort();
}

void HttpFetch::Abort() {
    done_ = nullptr;
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        // Disconnecting before abort() keeps the finished signal that abort raises from reaching
        // OnFinished again.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void HttpFetch::Fail(const QString& error) {
    // Taken out first because Abort clears done_.
    Done done = std::move(done_);
    Abort();
    if (done) {
        HttpAnswer answer;
        answer.error = error;
        done(answer);
    }
}

void HttpFetch::OnReadyRead() {
    if (!reply_) {
        return;
    }
    // The size is tested before reading, so the body never holds more than mostBytes_.
    if (body_.size() + reply_->bytesAvailable() > mostBytes_) {
        Fail(QStringLiteral("the reply is too large"));
        return;
    }
    body_ += reply_->readAll();
}

void HttpFetch::OnFinished() {
    if (!reply_) {
        return;
    }
    // Reads any bytes still waiting, and this read may itself fail on size.
    OnReadyRead();
    if (!reply_) {
        return;  // too large
    }
    HttpAnswer answer;
    answer.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A status of 0 means no HTTP answer came at all. Any real status, 404 included, carries its
    // body and headers to the caller.
    if (answer.status == 0) {
        answer.error = reply_->errorString();
    } else {
        answer.body = std::move(body_);
        answer.retryAfterMs = RetryAfterMs(reply_->rawHeader("Retry-After"));
        answer.location = reply_->rawHeader("Location");
    }
    Done done = std::move(done_);
    Abort();
    if (done) {
        done(answer);
    }
}
