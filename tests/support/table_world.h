#pragma once
// What the table suites build around a table screen: the manual clock, the shell, a connection,
// the request layer, and a lobby screen to return to.
//
// OfflineTable: requests go to a recording channel and nothing is connected; pushed events are
// fed to the presenters directly. LobbyFor: a connection to a test server (the scripted
// socket.io server of tests/peers), for suites that check what really goes over the wire.
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "shell/scheduler.h"
#include "shell/screen.h"
#include "shell/ui_manager.h"
#include "support/recording_channel.h"

#include <QUrl>

#include <memory>

namespace qm::test {

struct OfflineTable {
    Scheduler clock{Scheduler::Clock::Manual};
    UIManager ui{clock, {[] { return true; }, [] { return false; }, {}}};
    Lobby connection{ui, ServerSettings{}, LobbyHooks{}};
    RecordingChannel channel;
    SocketGamemanager requests{channel, TableRequestContext(ui)};
    Screen lobbyScreen{clock};
};

// A connection to the server at `url` (not opened yet), with a fixed device id.
inline std::unique_ptr<Lobby> LobbyFor(ConnectionUi& ui, const QUrl& url)
{
    LobbyHooks hooks;
    hooks.deviceId = [] { return QStringLiteral("dev-1"); };
    ServerSettings server;
    server.baseUrl = url.toString();
    return std::make_unique<Lobby>(ui, server, hooks);
}

} // namespace qm::test
