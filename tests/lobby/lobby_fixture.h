#pragma once
// A lobby driven through the real request layer over a recording channel, with a manual clock.
// Acknowledgements are fed back as the JSON text the server sends.
#include "support/switchable_network.h"
#include "core/constants.h"
#include "lobby/game_selection_panel.h"
#include "lobby/lobby_panel.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "support/recording_channel.h"

#include <memory>
#include <vector>


// One room of a lobby answer, as the server writes it.
struct RoomSpec {
    // The id has no default, so a spec has to name its room; {"a"} alone gives an open no-limit
    // table with 3 of 9 seats taken.
    const char* id;
    const char* name = "Table";
    bool password = false;
    bool gps = false;
    int players = 3;
    int seats = 9;
    const char* type = "no_limit";
};

// The number n varies the stakes and buy-ins: n = 0 gives stake 1/2, buy-in 40 to 200 and table
// 100, while n = 1 gives 2/4, 80 to 400 and 101. QString::arg fills the lowest marker left, so the
// calls below must follow the marker numbers, not the order of the text. Ids and names go in
// unescaped and must hold no quotes or percent markers.
inline QString RoomJson(const RoomSpec& r, int n = 0)
{
    return QStringLiteral(R"({"roomId":"%1","roomName":"%2","stake":"%3/%4","type":"%12","playerCount":%5,)"
                          R"("maxPlayers":%6,"minBuyIn":%7,"maxBuyIn":%8,"isPasswordProtected":%9,)"
                          R"("isGPSRestriction":%10,"namespaceString":"/%1","pokerGameType":"texas",)"
                          R"("pokerGameFormat":"cash","tableNumber":"%11","isTournament":false})")
        .arg(QString::fromUtf8(r.id), QString::fromUtf8(r.name))
        .arg(n + 1)
        .arg(2 * (n + 1))
        .arg(r.players)
        .arg(r.seats)
        .arg(40 * (n + 1))
        .arg(200 * (n + 1))
        .arg(r.password ? "true" : "false", r.gps ? "true" : "false")
        .arg(100 + n)
        .arg(QString::fromUtf8(r.type));
}

// The position in the list is passed on as n, so the same room gets other stakes and buy-ins when
// a test lists it in another place.
inline QString RoomsAck(const std::vector<RoomSpec>& rooms, const char* status = "success")
{
    QStringList parts;
    for (size_t i = 0; i < rooms.size(); ++i)
        parts << RoomJson(rooms[i], int(i));
    return QStringLiteral(R"([{"result":[%1],"message":"","status":"%2","statusCode":"200"}])")
        .arg(parts.join(u','), QString::fromUtf8(status));
}

// For tests that call a request's acknowledgement directly instead of going through Answer. Text
// that does not parse is reported and gives an empty array, so the test runs on.
inline QJsonArray Packet(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return doc.array();
}

class LobbyTest : public ::testing::Test {
protected:
    Scheduler clock{Scheduler::Clock::Manual};
    qm::test::SwitchableNetwork network;
    // An alias, not a copy: the network object and the reachability check in the request context
    // read the same flag, so a test switches both at once.
    bool& online = network.online;
    UIManager ui{clock, &network};
    RecordingChannel channel;
    qm::test::FieldContext requestContext; // outlives the requests
    std::unique_ptr<SocketGamemanager> requests;

    // Multi-table manager, table screen and location service as the lobby sees them.
    QStringList playing;
    int tableLimit = 100;
    std::vector<RoomsListing::Room> miniTablesAdded;
    int miniTablesRemoved = 0;
    double stripLeft = -1;
    double stripTop = -1;
    std::vector<RoomsListing::Room> entered;
    bool locationOn = true;
    int locationRequests = 0;
    // Holds the callback of the latest location request until a test calls it with a position and
    // a result.
    std::function<void(double, double, LocationResult)> pendingFix;
    std::vector<std::pair<double, double>> storedLocations;
    bool detailsOpen = false;
    int detailsClosed = 0;
    std::vector<int> tournamentAcks;

    Screen loginScreen{clock};
    Screen gameScreen{clock};
    std::unique_ptr<LobbyPanel> lobby;
    std::unique_ptr<GameSelectionPanel> selection;

    // The tables, the device location, the tournament screens and the clock as the lobby sees
    // them, writing what the lobby asked into the fields above.
    struct Tables final : LobbyTables {
        LobbyTest& t;
        explicit Tables(LobbyTest& test) : t(test) {}
        void EnterTable(const RoomsListing::Room& room) override { t.entered.push_back(room); }
        QStringList PlayingTables() const override { return t.playing; }
        int MaxTableLimit() const override { return t.tableLimit; }
        // The room also joins the playing list, so PlayingTables reports it from then on, as the
        // lobby would expect after adding a table.
        void AddMiniTable(const RoomsListing::Room& room) override
        {
            t.miniTablesAdded.push_back(room);
            t.playing << room.roomId;
        }
        void RemoveAllMiniTables() override { ++t.miniTablesRemoved; }
        void PlaceMiniTableStrip(double left, double top) override
        {
            t.stripLeft = left;
            t.stripTop = top;
        }
    } tables{*this};
    struct Location final : LobbyLocation {
        LobbyTest& t;
        explicit Location(LobbyTest& test) : t(test) {}
        bool Enabled() const override { return t.locationOn; }
        // Nothing is answered here, which lets a test act between the request and the fix. A
        // further request replaces the callback kept before.
        void Request(QObject*, Done done) override
        {
            ++t.locationRequests;
            t.pendingFix = std::move(done);
        }
        void Store(double lat, double lon) override { t.storedLocations.push_back({lat, lon}); }
    } location{*this};
    struct Tournaments final : TournamentTabs {
        LobbyTest& t;
        explicit Tournaments(LobbyTest& test) : t(test) {}
        void ListReceived(int tab, const QJsonArray&) override { t.tournamentAcks.push_back(tab); }
        bool DetailsOpen() const override { return t.detailsOpen; }
        // The open flag is cleared at once, so a lobby that asks DetailsOpen right after closing
        // may go on refreshing.
        void CloseDetails() override
        {
            t.detailsOpen = false;
            ++t.detailsClosed;
        }
    } tournaments{*this};
    struct FixedClock final : LocalClock {
        // Day, month, minute and second have a single digit, so missing zero padding would show,
        // and the evening hour tells 24-hour from 12-hour text.
        QDateTime Now() const override { return QDateTime(QDate(2026, 3, 7), QTime(21, 4, 9)); }
    } localClock;

    std::unique_ptr<LobbyPanel> MakeLobby(LobbyLocation* withLocation = nullptr)
    {
        return std::make_unique<LobbyPanel>(ui, tables, withLocation ? *withLocation : location, tournaments,
                                            localClock);
    }
    // Builds the lobby and its selection screen again around another location check.
    void RebuildLobby(LobbyLocation& withLocation)
    {
        // The selection screen was built on the current lobby, so it goes before that lobby is
        // replaced. SetScreens must follow, because the shell was given the addresses of the old
        // screens.
        selection.reset();
        lobby = MakeLobby(&withLocation);
        selection = std::make_unique<GameSelectionPanel>(ui, *lobby, nullptr);
        ui.SetScreens(&loginScreen, selection.get(), lobby.get(), &gameScreen);
    }

    void SetUp() override
    {
        qm::test::FieldContext& c = requestContext;
        // Read at the time of a request, so a player id cleared by logout is not sent from an
        // earlier copy.
        c.playerId = [this] { return ui.assetOfGame.SavedLoginData.PlayerId; };
        c.fcmRegistrationToken = [] { return QString(); };
        c.deviceId = [] { return QStringLiteral("dev-1"); };
        c.timezone = [] { return QString(); };
        c.location = [] { return std::pair<double, double>{0, 0}; };
        c.tableNamespace = [] { return QString(); };
        c.networkReachable = [this] { return online; };
        c.showMessage = [this](const QString& m) { ui.DisplayMessagePanel(m); };
        c.productName = QStringLiteral("Quillmark Poker");
        requests = std::make_unique<SocketGamemanager>(channel, c);
        // The shell needs the request layer before a lobby is shown, since Show sends its first
        // requests straight away.
        ui.SocketGameManager = requests.get();
        ui.assetOfGame.SavedLoginData.Username = QStringLiteral("alice");
        ui.assetOfGame.SavedLoginData.PlayerId = QStringLiteral("p-1");
        // Large and fractional on purpose for the tests: the selection screen should write it as
        // 1,234,567.50.
        ui.assetOfGame.SavedLoginData.chips = 1234567.5;
        lobby = MakeLobby();
        selection = std::make_unique<GameSelectionPanel>(ui, *lobby, nullptr);
        ui.SetScreens(&loginScreen, selection.get(), lobby.get(), &gameScreen);
    }

    // Every request of one event, oldest first.
    std::vector<const Emitted*> Sent(const QString& event) const { return channel.Sent(event); }
    int Count(const QString& event) const { return channel.Count(event); }
    std::string LastArgs(const QString& event) const { return channel.LastArgs(event); }
    QStringList Events() const
    {
        QStringList out;
        for (const auto& e : channel.sent)
            out << e.event;
        return out;
    }
    // Answers the latest request of `event` with the server's JSON text.
    void Answer(const QString& event, const QString& json)
    {
        // ASSERT leaves this helper only; the calling test goes on after the failure. The same
        // latest request can be answered repeatedly, which tests use to feed several lists in a
        // row without waiting for a refresh.
        ASSERT_TRUE(channel.Answer(event, json.toUtf8())) << "no " << event.toStdString() << " was sent";
    }

    // Whole, larger and fractional stakes; the last one, 0.5 to 1000000, would reveal a number
    // written with an exponent.
    static QString StakesOk()
    {
        return QStringLiteral(R"([{"status":"success","result":[{"_id":"a","minStack":1,"maxStack":2,"flag":"",)"
                              R"("__v":0},{"_id":"b","minStack":100,"maxStack":200,"flag":"","__v":0},)"
                              R"({"_id":"c","minStack":0.5,"maxStack":1000000,"flag":"","__v":0}],"message":"","statusCode":200}])");
    }

    // Shows the lobby and answers its stakes request, which sends the first list request.
    void ShowLobby()
    {
        lobby->Show();
        Answer(QStringLiteral("GetStacks"), StakesOk());
    }

    QStringList RowIds() const
    {
        QStringList ids;
        for (int i = 0; i < lobby->cashRows()->count(); ++i)
            ids << lobby->cashRows()->at(i).data.roomId;
        return ids;
    }
    // Gives -1 when the room has no row.
    int RowOf(const QString& roomId) const { return int(RowIds().indexOf(roomId)); }

    UtilityMessagePanel& dialog() { return *ui.messagePanel(); }
};
