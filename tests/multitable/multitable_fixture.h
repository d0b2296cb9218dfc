#pragma once
// A multi-table manager on a real socket.io connection to the scripted game peer, with a
// stand-in table screen and lobby that record what the manager asked of them, and the manual
// clock. Events are pushed through the peer's "/control" namespace exactly as the server sends
// them; Sync() waits until everything pushed so far has been delivered.
#include "core/constants.h"
#include "multitable/table_manager.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "net/socketio/manager.h"
#include "shell/ui_manager.h"
#include "support/scripted_server.h"
#include "support/table_world.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace multitable_test {


inline RoomsListing::Room Room(const QString& id, const QString& nsp, bool tournament = false,
                               const QString& tournamentId = {})
{
    RoomsListing::Room r;
    r.roomId = id;
    r.roomName = QStringLiteral("Table ") + id;
    r.namespaceString = nsp;
    r.isTournament = tournament;
    r.tournamentId = tournamentId;
    r.pokerGameFormat = tournament ? QStringLiteral("tournament") : QStringLiteral("cash");
    r.pokerGameType = QStringLiteral("texas");
    r.maxPlayers = 9;
    r.smallBlind = 1;
    r.bigBlind = 2;
    return r;
}

// The table screen as the manager sees it, writing what it was asked into `calls`.
struct Screens final : TableInFront {
    bool tableShown = false;
    QString tableRoomId;
    QString tableId; // Poker.TableId, as the switch named it
    QStringList calls;

    bool Shown() const override { return tableShown; }
    void Show() override
    {
        tableShown = true;
        calls << QStringLiteral("show table");
    }
    void Hide() override
    {
        tableShown = false;
        calls << QStringLiteral("hide table");
    }
    QString RoomId() const override { return tableRoomId; }
    void SetTableId(const QString& id) override
    {
        tableId = id;
        calls << QStringLiteral("table id ") + id;
    }
    void ClearRoomData() override
    {
        tableRoomId.clear();
        calls << QStringLiteral("reset room");
    }
    void SetRoomDataAndPlay(const RoomsListing::Room& r) override
    {
        tableRoomId = r.roomId;
        calls << QStringLiteral("play ") + r.roomId;
    }
    void reconnectResetData() override { calls << QStringLiteral("reconnect reset"); }
};

class MultiTable : public ::testing::Test {
protected:
    qm::test::ScriptedServer peer;
    Scheduler clock{Scheduler::Clock::Manual};
    UIManager ui{clock};
    std::unique_ptr<Lobby> connection;
    qm::test::FieldContext requestContext; // outlives the requests
    std::unique_ptr<SocketGamemanager> requests;
    Screens screens;
    Screen lobby{clock};
    std::unique_ptr<TableManager> manager;
    int markers = 0;
    int calledToTurn = 0;

    struct Me final : Wallet {
        QString OwnPlayerId() const override { return QStringLiteral("me"); }
        double Balance() const override { return 5000; }
        void AddToBalance(double) override {}
        void SetBalance(double) override {}
    } wallet;
    // A call to a turn at a table not in front: the attention sound (with a vibration).
    struct TurnCall final : TableSounds {
        int& calls;
        explicit TurnCall(int& c) : calls(c) {}
        void Play(HandSound sound) override { calls += sound == HandSound::Attention; }
        void Vibrate() override {}
    } sounds{calledToTurn};

    bool lobbyShown() const { return lobby.shown(); }
    void SetLobbyShown(bool shown)
    {
        const bool was = watching_;
        watching_ = false;
        shown ? lobby.Show() : lobby.Hide();
        watching_ = was;
    }

    static bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 15000); }

    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(peer.Start(&why)) << why;

        connection = qm::test::LobbyFor(ui, peer.url());
        qm::test::FieldContext& c = requestContext;
        c.playerId = [] { return QStringLiteral("me"); };
        c.networkReachable = [] { return true; };
        c.tableNamespace = [this] { return connection->SocketNamespace(); };
        c.productName = QStringLiteral("Quillmark Poker");
        requests = std::make_unique<SocketGamemanager>(*connection, c);
        connection->SetRequests(requests.get());
        connection->ConnectToSocket();
        ASSERT_TRUE(WaitFor([&] { return connection->RootSocket()->connected(); }));
        // What the shell and the lobby were asked, in the same list as the table's.
        QObject::connect(ui.loader(), &Loader::changed, [this] {
            if (ui.loader()->visible())
                screens.calls << QStringLiteral("loader '%1'").arg(ui.loader()->txtMessage());
        });
        QObject::connect(&lobby, &Screen::shownChanged, [this] {
            if (watching_ && !lobby.shown())
                screens.calls << QStringLiteral("hide lobby");
        });
        SetLobbyShown(true);
        ui.SetScreens(nullptr, nullptr, &lobby, nullptr);
        manager = std::make_unique<TableManager>(clock, *connection, *requests, ui, wallet, screens, sounds);
    }

    void TearDown() override
    {
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        requests.reset();
        connection.reset();
    }

    // Adds a tile and waits until its namespace is joined, so that pushes reach it.
    MiniTable* Add(const RoomsListing::Room& room)
    {
        manager->AddMiniTable(room);
        MiniTable* tile = manager->MiniTables().last();
        EXPECT_NE(tile->_MiniSelectTableSocket(), nullptr);
        if (tile->_MiniSelectTableSocket()) {
            EXPECT_TRUE(WaitFor([&] { return tile->_MiniSelectTableSocket()->connected(); }));
        }
        return tile;
    }

    QJsonArray Ask(const QString& event, QJsonArray args = {}) { return peer.Ask(event, std::move(args)); }

    // Pushes one event with one object to every client socket of the namespace ("/room_1").
    void Push(const QString& nsp, const QString& event, const QString& objectJson) { peer.Push(nsp, event, objectJson); }

    // Waits until every event pushed so far on the namespace has been handled: events of one
    // namespace arrive in order, so a marker pushed last arrives last.
    void Sync(const QString& nsp)
    {
        sio::Socket* socket = connection->socketManager()->socket(nsp);
        int seen = 0;
        const auto id = socket->on(QStringLiteral("TestMarker"), [&](const QJsonArray&) { ++seen; });
        Push(nsp, QStringLiteral("TestMarker"), QStringLiteral("{}"));
        EXPECT_TRUE(WaitFor([&] { return seen > 0; })) << nsp.toStdString();
        socket->off(id);
    }

    QStringList Frames() { return peer.Frames(); }

    // Which of a tile's card views are shown, as "1100".
    static QString ShownCards(const MiniTable& tile)
    {
        QString out;
        for (const auto& view : tile.Cards)
            out += view->shown() ? u'1' : u'0';
        return out;
    }

private:
    bool watching_ = true;
};

} // namespace multitable_test
