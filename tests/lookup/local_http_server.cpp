#include "lookup/local_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // Every pending connection is taken on each signal, not just one.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnData(socket); });
            // Sockets delete themselves on disconnect, which is why held_ keeps QPointers and
            // skips the null ones.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LocalHttpServer::~LocalHttpServer() {
    for (const QPointer<QTcpSocket>& socket : held_) {
        if (socket) {
            socket->abort();
        }
    }
}

QString LocalHttpServer::Root() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void LocalHttpServer::OnData(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    // Only the head is read; a request body is never waited for.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        return;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffers_.remove(socket);
    HttpRequestSeen request;
    // "GET /x HTTP/1.1" gives the target "/x".
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.target = QString::fromLatin1(first.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) {
            request.headers[lines[i].left(colon).trimmed().toLower()] =
                lines[i].mid(colon + 1).trimmed();
        }
    }
    requests_.push_back(request);
    const CannedReply reply = handler_(request);
    if (reply.hold) {
        held_.append(socket);
        return;
    }
    Send(socket, reply);
}

void LocalHttpServer::Send(QTcpSocket* socket, const CannedReply& reply) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Reply\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
    }
    // Each connection carries one reply and is then closed.
    head += "Connection: close\r\n\r\n";
    socket->write(head + reply.body);
    socket->disconnectFromHost();
}

void LocalHttpServer::ReleaseHeld(const CannedReply& reply) {
    for (const QPointer<QTcpSocket>& socket : held_) {
        if (socket) {
            Send(socket, reply);
        }
    }
    held_.clear();
}

bool SpinUntil(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        // After 8 seconds of real time the wait gives up and returns false.
        if (guard.elapsed() > 8000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void SpinAWhile() {
    QElapsedTimer spin;
    spin.start();
    while (spin.elapsed() < 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}
