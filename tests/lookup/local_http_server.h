#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the lookup tests: each request is recorded and
// answered by the test's handler, or held unanswered to play a server that never replies.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <vector>

struct HttpRequestSeen {
    QString target;                        // path and query, as sent
    QMap<QByteArray, QByteArray> headers;  // names in lowercase
};

struct CannedReply {
    CannedReply(int status_ = 200, QByteArray body_ = {},
                QByteArray contentType_ = "application/json; charset=utf-8")
        : status(status_), body(std::move(body_)), contentType(std::move(contentType_)) {}
    CannedReply& With(const QByteArray& name, const QByteArray& value) {
        headers.append(qMakePair(name, value));
        return *this;
    }
    int status;
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool hold = false;  // never answer
};

// A reply that never comes: the request is held until the test releases it.
inline CannedReply HeldReply() {
    CannedReply hold;
    hold.hold = true;
    return hold;
}

class LocalHttpServer : public QObject {
  public:
    using Handler = std::function<CannedReply(const HttpRequestSeen&)>;
    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer() override;
    QString Root() const;  // http://127.0.0.1:PORT
    const std::vector<HttpRequestSeen>& Requests() const { return requests_; }
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Answers the requests held so far with `reply`.
    void ReleaseHeld(const CannedReply& reply);

  private:
    void OnData(QTcpSocket* socket);
    static void Send(QTcpSocket* socket, const CannedReply& reply);

    QTcpServer server_;
    Handler handler_;
    std::vector<HttpRequestSeen> requests_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QList<QPointer<QTcpSocket>> held_;
};

// Runs the event loop until `done` holds; false if it still does not after a few seconds (a
// guard so that a broken test ends, not a measure of time).
bool SpinUntil(const std::function<bool()>& done);
// Runs the event loop a little: for checking that something does not happen.
void SpinAWhile();
