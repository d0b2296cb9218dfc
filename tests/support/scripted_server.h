#pragma once
// The scripted socket.io 4 server of tests/peers/game_peer.js with its "/control" connection:
// a test starts it, lets the app connect to it, pushes events to the app's sockets, answers its
// requests and reads every frame the server received.
#include "net/socketio/manager.h"
#include "support/node_peer.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace qm::test {

// Waits on the event loop, 15 s at most.
bool WaitForEvents(const std::function<bool()>& done, int ms = 15000);

class ScriptedServer {
public:
    ~ScriptedServer();

    // Starts the server and its control connection; false with the reason in `why`.
    bool Start(std::string* why);
    QUrl url() const { return peer_.url(); }

    // Sends a control request and returns its answer (empty when none came).
    QJsonArray Ask(const QString& event, QJsonArray args = {});
    // Pushes `event` with one object (a JSON text) to every client socket of namespace `nsp`.
    void Push(const QString& nsp, const QString& event, const QString& objectJson);
    // The next request named `event` is answered with `argsJson` (a JSON array text).
    void Answer(const QString& event, const QString& argsJson);
    // Every frame the server received, as text, in order.
    QStringList Frames();

private:
    sio::test::NodePeer peer_;
    std::unique_ptr<sio::Manager> control_;
};

} // namespace qm::test
