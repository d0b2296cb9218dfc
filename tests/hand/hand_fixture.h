#pragma once
// A table screen with its hand presenter, fed pushed events as the practice server sends them
// and driven by the manual clock. The seat views' own listeners are run after the table's, as
// the socket runs them, so a fed "RoundComplete" or "ResetGame" reaches the seats too.
#include "core/constants.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"
#include "support/recording_channel.h"
#include "table/game_panel.h"
#include "table/table_hand.h"
#include "table/table_layout.h"
#include "support/table_world.h"

#include <QLineF>

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace hand_test {

inline QJsonArray Packet(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    if (doc.isArray())
        return doc.array();
    return QJsonArray{doc.object()};
}

// One entry of "playerInfoList" as the practice server writes it.
inline QString Entry(const QString& id, int seat, double chips = 1000, const QString& status = QStringLiteral("Playing"),
                     bool ideal = false)
{
    return QStringLiteral(R"({"id":"%1","username":"user_%1","chips":%3,"betAmount":0,"folded":false,"allIn":false,)"
                          R"("talked":false,"idealPlayer":%5,"seatIndex":%2,"cards":[],"status":"%4","avatar":2,)"
                          R"("waitForBigBlindData":{"waitForBigBlindCheckbox":false,"waitForBigBlindCheckboxValue":false}})")
        .arg(id)
        .arg(seat)
        .arg(chips)
        .arg(status)
        .arg(ideal ? QStringLiteral("true") : QStringLiteral("false"));
}

inline RoomsListing::Room Room(const QString& type = QStringLiteral("texas"), const QString& format = QStringLiteral("cash"))
{
    RoomsListing::Room r;
    r.roomId = QStringLiteral("R1");
    r.roomName = QStringLiteral("Table R1");
    r.namespaceString = QStringLiteral("table_1");
    r.pokerGameFormat = format;
    r.isTournament = format != u"cash";
    r.pokerGameType = type;
    r.maxPlayers = 9;
    r.minBuyIn = 100;
    r.maxBuyIn = 1000;
    r.smallBlind = 5;
    r.bigBlind = 10;
    return r;
}

using qm::test::SoundName;

class HandTable : public ::testing::Test, protected qm::test::OfflineTable {
protected:
    // What the hand asked of the rest of the app, in order ("sound:dealt", "open-bet", ...),
    // and the messages the shell showed ("message:Something went wrong.").
    qm::test::TableOutside outside;
    QStringList& told = outside.calls;
    std::optional<OnTurnTimer>& openedTurn = outside.turn.openedTurn;
    bool& betPanelShown = outside.turn.betShown;
    std::unique_ptr<GamePanel> panel;
    std::unique_ptr<TableHand> hand;

    void SetUp() override
    {
        ui.SocketGameManager = &requests;
        panel = std::make_unique<GamePanel>(ui, connection, requests, state, outside.wallet, outside.row, outside.turn,
                                            outside.pictures, outside.video);
        ui.SetScreens(nullptr, nullptr, &lobbyScreen, panel.get());
        hand = std::make_unique<TableHand>(*panel, state, clock, outside.turn, outside.sounds, ui);
        QObject::connect(ui.messagePanel(), &UtilityMessagePanel::changed, [this] {
            const bool shown = ui.messagePanel()->visible();
            if (shown && (!messageShown_ || ui.messagePanel()->txtTitle() != messageTitle_))
                told << QStringLiteral("message:") + ui.messagePanel()->txtTitle();
            messageShown_ = shown;
            messageTitle_ = ui.messagePanel()->txtTitle();
        });
    }

    void TearDown() override
    {
        hand.reset();
        panel.reset();
    }

    // Shows the table for `room` and seats the players of `entries` (server seats; "me" at
    // server seat 0 is drawn at view slot 0 and server seat s at slot 9 - s).
    void Open(const QStringList& entries, const RoomsListing::Room& room = Room())
    {
        panel->SetRoomDataAndPlay(room);
        panel->Show();
        clock.Advance(GamePanel::kSubscribeDelaySeconds);
        Push("playerInfoList", QStringLiteral(R"({"playerInfo":[%1],"roomId":"R1","dealerPlayerId":""})")
                                   .arg(entries.join(QLatin1Char(','))));
        told.clear();
    }

    // Feeds one pushed event as the socket would: the table's listener, then each seat's.
    void Push(const char* event, const QString& json) { Push(QString::fromLatin1(event), Packet(json)); }
    void Push(const QString& event, const QJsonArray& packet)
    {
        panel->Dispatch(event, packet);
        if (!panel->shown())
            return;
        for (auto& seat : panel->seats()->GamePlayers) {
            if (!seat->shown())
                continue;
            if (event == u"RoundComplete")
                seat->OnRoundCompleteReceived(packet, panel->currentRoomData());
            else if (event == u"GameFinished")
                seat->OnGameFinishedReceived(packet, panel->currentRoomData());
            else if (event == u"ResetGame")
                seat->OnResetGameReceived(packet, panel->currentRoomData());
            else if (event == u"GameStarted")
                seat->OnGameStartedReceived(packet, panel->currentRoomData());
            else if (event == u"PlayerCards")
                seat->OnPlayerCardsReceived(packet, state);
        }
    }

    PokerPlayer& Seat(const char* id)
    {
        PokerPlayer* seat = panel->seats()->GetPlayerById(QString::fromLatin1(id));
        EXPECT_NE(seat, nullptr) << id;
        return seat ? *seat : *panel->seats()->GamePlayers[0];
    }
    int SlotOf(const char* id) { return panel->seats()->GetPlayerIndexByPlayerId(QString::fromLatin1(id)); }
    TransientObjects& objects() { return *panel->transient(); }
    int CountOf(TransientObjects::Kind kind)
    {
        int n = 0;
        for (int row = 0; row < objects().rowCount(); ++row)
            n += objects().data(objects().index(row), TransientObjects::KindRole).toInt() == int(kind);
        return n;
    }
    // The id of the first object of `kind` in the list, 0 when there is none.
    int FirstOf(TransientObjects::Kind kind)
    {
        for (int row = 0; row < objects().rowCount(); ++row)
            if (objects().data(objects().index(row), TransientObjects::KindRole).toInt() == int(kind))
                return objects().data(objects().index(row), TransientObjects::IdRole).toInt();
        return 0;
    }
    int Told(const QString& what) const { return int(told.count(what)); }
    bool loaderShown() { return ui.loader()->visible(); }
    int ShownTableCards() const
    {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            n += panel->tableCard(i)->shown();
        return n;
    }

private:
    bool messageShown_ = false;
    QString messageTitle_;
};

} // namespace hand_test
