#pragma once
// A second player for the journeys: tests/peers/chat_peer.js, a node process with the reference
// socket.io client. It logs in (forcing the login, so an account the app holds is taken from
// it), opens a table, optionally takes a seat, says each line it is given and reports each chat
// line the server pushes to it.
#include "support/node_peer.h"
#include "support/player_driver.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qm::test {

class ChatPeer {
public:
    ~ChatPeer() { Stop(); }
    // args: URL NAMESPACE ROOM_ID USERNAME PASSWORD [BUY_IN]; true once the peer says READY.
    bool Start(PlayerDriver& app, const QStringList& args)
    {
        process_.setWorkingDirectory(sio::test::PeersDir());
        process_.start(QStringLiteral("node"), QStringList{QStringLiteral("chat_peer.js")} + args);
        const bool ready = app.WaitFor([&] { return Read().contains("READY\n") || process_.state() == QProcess::NotRunning; },
                                       QStringLiteral("the chat peer"), 20000);
        if (!ready || !out_.contains("READY\n"))
            error_ = QString::fromUtf8(out_ + process_.readAllStandardError());
        return error_.isEmpty();
    }
    // Closes the peer's input: it closes its connection (and its login with it) and exits.
    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    void Say(const QString& line) { process_.write(line.toUtf8() + '\n'); }
    // A chat line of `text` has reached this player.
    bool Heard(const QString& text) { return Read().contains(QStringLiteral(R"("message":"%1")").arg(text).toUtf8()); }
    QString error() const { return error_; }

private:
    const QByteArray& Read()
    {
        out_ += process_.readAllStandardOutput();
        return out_;
    }
    QProcess process_;
    QByteArray out_;
    QString error_;
};

} // namespace qm::test
