#pragma once
// The betting panel and the pre-action panel wired as the table screen wires them: the real
// request layer over a recording channel, the shell with a manual clock, a real seat view for
// the logged-in player, and counters for what the table screen is told.
#include "table/bet_panel.h"
#include "table/prebet_panel.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

#include "core/constants.h"
#include "core/json/decode.h"
#include "net/socket_game_manager.h"
#include "shell/storage/preferences.h"
#include "shell/ui_manager.h"
#include "support/recording_channel.h"
#include "table/poker_player.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#define PLAYER R"("playerId":"p-1")"
#define PRODUCT R"("productName":"Quillmark Poker")"

inline QJsonArray Packet(const std::string& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.array();
}

// The "OnTurnTimer" push for the logged-in player, as the server writes it.
inline std::string TurnPacket(const std::string& buttonAction, bool limit = false, const char* timer = "14.5")
{
    return std::string(R"(["OnTurnTimer",{"playerId":"p-1","timer":)") + timer
           + R"(,"maxTimer":15,"roomId":"room-9","buttonAction":)" + buttonAction
           + R"(,"isLimitGame":)" + (limit ? "true" : "false") + "}]";
}

class BettingTest : public ::testing::Test {
protected:
    Scheduler clock{Scheduler::Clock::Manual};
    UIManager ui{clock};
    RecordingChannel channel;
    QTemporaryDir settingsDir;
    Preferences preferences{settingsDir.filePath(QStringLiteral("preferences.ini"))};
    qm::test::FieldContext requestContext; // outlives the requests
    std::unique_ptr<SocketGamemanager> requests;
    // The table screen's state: the room, the pots and the turn flag (set when a turn opens the
    // panel, as the hand does; the action's answer clears it).
    TableState table;
    std::unique_ptr<PokerPlayer> own;
    bool seated = true;

    // The sounds of the turn.
    int attentionSounds = 0;
    int vibrations = 0;
    struct CountingSounds final : TableSounds {
        BettingTest& t;
        explicit CountingSounds(BettingTest& test) : t(test) {}
        void Play(HandSound sound) override { t.attentionSounds += sound == HandSound::Attention; }
        void Vibrate() override { ++t.vibrations; }
    } sounds{*this};
    // The own seat, or none while `seated` is false.
    struct OwnSeatOf final : OwnSeat {
        BettingTest& t;
        explicit OwnSeatOf(BettingTest& test) : t(test) {}
        PokerPlayer* GetOwnPlayer() override { return t.seated ? t.own.get() : nullptr; }
    } ownSeat{*this};

    std::unique_ptr<PreBetButtonsPanel> prebet;
    std::unique_ptr<BetPanel> bet; // names the pre-action panel: built after it, gone before it

    virtual RequestChannel& Channel() { return channel; }

    void SetUp() override
    {
        qm::test::FieldContext& c = requestContext;
        c.playerId = [this] { return ui.assetOfGame.SavedLoginData.PlayerId; };
        c.tableId = [this] { return table.TableId(); };
        c.fcmRegistrationToken = [] { return QString(); };
        c.deviceId = [] { return QStringLiteral("dev-1"); };
        c.timezone = [] { return QString(); };
        c.location = [] { return std::pair<double, double>{0, 0}; };
        c.tableNamespace = [] { return QStringLiteral("/room-9"); };
        c.networkReachable = [] { return true; };
        c.showMessage = [this](const QString& m) { ui.DisplayMessagePanel(m); };
        c.productName = QStringLiteral("Quillmark Poker");
        requests = std::make_unique<SocketGamemanager>(Channel(), c);
        ui.SocketGameManager = requests.get();
        ui.preferences = &preferences;
        ui.assetOfGame.SavedLoginData.PlayerId = QStringLiteral("p-1");

        RoomsListing::Room room;
        room.roomId = QStringLiteral("room-9");
        room.smallBlind = 10;
        room.bigBlind = 20;
        table.SetRoom(room);
        table.SetTableId(room.roomId);

        own = std::make_unique<PokerPlayer>(clock);
        own->SetPlayerId(QStringLiteral("p-1"));
        own->SetBuyInAmount(5000);

        prebet = std::make_unique<PreBetButtonsPanel>(ui, table);
        bet = std::make_unique<BetPanel>(ui, table, ownSeat, *prebet, sounds);
    }
    void TearDown() override
    {
        bet.reset();
        prebet.reset();
        table.SetTableId(QString());
    }

    void SetSmallBlind(double chips) { table.SetBlinds(chips, table.room().bigBlind); }
    void SetMainPot(double chips)
    {
        PlayerSidePot pots = table.Pots();
        pots.mainPot = chips;
        table.SetPots(pots);
    }

    // Opens the betting panel from a turn push, as the table screen does.
    void Turn(const std::string& buttonAction, bool limit = false)
    {
        const auto turn = Json::DecodePacket<OnTurnTimer>(Packet(TurnPacket(buttonAction, limit)));
        ASSERT_TRUE(turn.ok()) << turn.error().toStdString();
        table.SetBetPanelOpened(true);
        bet->OpenBetPanelTurn(turn.value());
    }
    // A no-limit turn facing nothing: check or bet between `min` and `max`.
    void BetTurn(double min, double max)
    {
        Turn(R"({"allIn":true,"check":true,"call":false,"raise":false,"bet":true,"minRaise":)"
             + QString::number(min).toStdString() + R"(,"maxRaise":)" + QString::number(max).toStdString()
             + R"(,"callAmount":0,"allInAmount":)" + QString::number(max).toStdString() + R"(,"betAmount":20})");
    }

    std::vector<const Emitted*> Sent(const char* event) const { return channel.Sent(QLatin1String(event)); }
    std::string Args(const char* event) const { return channel.LastArgs(QLatin1String(event)); }
    void Answer(const char* event, const char* json)
    {
        ASSERT_TRUE(channel.Answer(QLatin1String(event), QByteArray(json))) << "no " << event << " was sent";
    }
};
