#pragma once
// A one-route HTTP/1.1 server on 127.0.0.1 for the lookup tests: every request gets the
// configured status line, headers and body, then the connection closes. It keeps the request
// lines it received.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class HttpPeer : public QObject {
public:
    int status = 200;
    QByteArray reason = "OK";
    QByteArray contentType = "application/json";
    QByteArray extraHeaders; // "Name: value\r\n" lines
    QByteArray body;
    bool silent = false; // keep the request and never answer
    QList<QByteArray> requestLines;

    HttpPeer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { OnRead(socket); });
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& path = QStringLiteral("/ip-location")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }
    void close() { server_.close(); }

private:
    void OnRead(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        requestLines << buffer.left(buffer.indexOf("\r\n"));
        if (silent)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
        response += "Content-Type: " + contentType + "\r\n";
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        response += extraHeaders;
        response += "Connection: close\r\n\r\n";
        response += body;
        socket->write(response);
        socket->disconnectFromHost();
        buffers_.remove(socket);
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
