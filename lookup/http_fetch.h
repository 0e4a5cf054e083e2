#pragma once
// One GET on Qt Network with a bound on the reply's size. Qt runs HTTP on its own thread; the
// answer arrives as a queued signal, so nothing here waits on the window's time.
#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

struct HttpAnswer {
    int status = 0;  // the HTTP status; 0 when no answer came (refused, reset, too large)
    QByteArray body;
    QString error;             // in words, when status is 0
    qint64 retryAfterMs = -1;  // a Retry-After given in seconds, up to a minute; -1 otherwise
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

// "Retry-After: 1" as milliseconds; -1 for a date, a negative or a missing value or more than a
// minute.
qint64 RetryAfterMs(const QByteArray& header);
