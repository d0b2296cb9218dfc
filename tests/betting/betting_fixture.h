#pragma once
// The betting panel and the pre-action panel wired as the table screen wires them: the real
// request layer over a recording channel, the shell with a manual clock, a real seat view for
// the logged-in player, and counters for what the table screen is told.
#include "table/bet_panel.h"
#include "table/prebet_panel.h"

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
    UIManager ui{clock, {[] { return true; }, [] { return false; }, {}}};
    RecordingChannel channel;
    QTemporaryDir settingsDir;
    Preferences preferences{settingsDir.filePath(QStringLiteral("preferences.ini"))};
    std::unique_ptr<SocketGamemanager> requests;
    RoomsListing::Room room;
    PlayerSidePot pots;
    std::unique_ptr<PokerPlayer> own;
    bool seated = true;

    // What the table screen was told.
    int showBetPanelCleared = 0;
    int preBetHidden = 0;
    int attentionSounds = 0;
    int vibrations = 0;

    std::unique_ptr<BetPanel> bet;
    std::unique_ptr<PreBetButtonsPanel> prebet;

    virtual RequestChannel& Channel() { return channel; }

    void SetUp() override
    {
        RequestContext c;
        c.playerId = [this] { return ui.assetOfGame.SavedLoginData.PlayerId; };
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

        room.roomId = QStringLiteral("room-9");
        room.smallBlind = 10;
        room.bigBlind = 20;
        Constants::Poker::TableId = room.roomId;
        Constants::Poker::roomId = room.roomId;

        own = std::make_unique<PokerPlayer>(clock);
        own->SetPlayerId(QStringLiteral("p-1"));
        own->SetBuyInAmount(5000);

        BetPanelHooks h;
        h.currentRoom = [this] { return room; };
        h.sidePotAmountNew = [this] { return pots; };
        h.ownPlayer = [this] { return seated ? own.get() : nullptr; };
        h.clearShowBetPanel = [this] { ++showBetPanelCleared; };
        h.hidePreBetPanel = [this] {
            ++preBetHidden;
            prebet->Hide();
        };
        h.attentionSound = [this] { ++attentionSounds; };
        h.vibrate = [this] { ++vibrations; };
        bet = std::make_unique<BetPanel>(ui, h);

        PreBetButtonsPanelHooks p;
        p.currentRoom = [this] { return room; };
        prebet = std::make_unique<PreBetButtonsPanel>(ui, p);
    }
    void TearDown() override
    {
        Constants::Poker::TableId.clear();
        Constants::Poker::roomId.clear();
    }

    // Opens the betting panel from a turn push, as the table screen does.
    void Turn(const std::string& buttonAction, bool limit = false)
    {
        const auto turn = Json::DecodePacket<OnTurnTimer>(Packet(TurnPacket(buttonAction, limit)));
        ASSERT_TRUE(turn.ok()) << turn.error().toStdString();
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
