#pragma once
// Node peers for the tests: the scripted socket.io server and the raw WebSocket peer
// from tests/peers/, started on 127.0.0.1 with a free port that they print on stdout.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

#include <ostream>

// Readable QString values in test failure messages (one definition for the helpers that offer it).
#ifndef QM_TEST_PRINTS_QSTRING
#define QM_TEST_PRINTS_QSTRING
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
#endif

namespace sio::test {

class NodePeer {
public:
    ~NodePeer();

    // Starts `node tests/peers/<script> <args>` and waits for its "PORT <n>" line.
    bool start(const QString& script, const QStringList& args = {});
    // Kills the process (SIGKILL) and waits for it to end.
    void kill();
    void pause();  // SIGSTOP
    void resume(); // SIGCONT

    int port() const { return port_; }
    QUrl url(const QString& scheme = QStringLiteral("http")) const;
    QString errorText() const { return error_; }

private:
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString error_;
};

// Collects debug log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines;
    bool contains(const QString& text) const;
};

QString PeersDir();

} // namespace sio::test
