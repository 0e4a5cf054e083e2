#pragma once
// One GET on Qt Network with a bound on the reply's size. Qt runs HTTP on its own thread; the
// answer arrives as a queued signal, so nothing here waits on the window's time. A request made
// with QNetworkRequest::UserVerifiedRedirectPolicy follows a redirect only to its own host (and
// never from https to http); any other ends it with an error.
#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

struct HttpAnswer {
    int status = 0;  // the HTTP status; 0 when no answer came (refused, reset, too large)
    QByteArray body;
    QString error;  // in words, when status is 0
    // Retry-After in milliseconds: kNoRetryAfter when absent, kRetryTooLate for a date or more
    // than a minute.
    qint64 retryAfterMs = -1;
    QByteArray location;  // the Location header of a redirect, as sent
};

class HttpFetch : public QObject {
  public:
    using Done = std::function<void(const HttpAnswer&)>;
    // Starts at once; `done` is called once, unless Abort comes first.
    HttpFetch(QNetworkAccessManager& network, const QNetworkRequest& request, qint64 mostBytes,
              Done done);
    ~HttpFetch() override;
    void Abort();

  private:
    void Fail(const QString& error);
    void OnReadyRead();
    void OnFinished();

    QPointer<QNetworkReply> reply_;
    qint64 mostBytes_;
    QByteArray body_;
    Done done_;
};

// True when a redirect from `from` to `to` stays on the same host and port, and is not from
// https to http.
bool SameHost(const QUrl& from, const QUrl& to);

constexpr qint64 kNoRetryAfter = -1;
constexpr qint64 kRetryTooLate = -2;
// "Retry-After: 1" as milliseconds; kNoRetryAfter for an empty header, kRetryTooLate for a date,
// a negative number or more than a minute.
qint64 RetryAfterMs(const QByteArray& header);
