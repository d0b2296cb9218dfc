// The panels' requests through the real connection to a scripted socket.io 4 server
// (tests/peers/game_peer.js): the packets the server receives on the table's namespace, letter
// for letter, and the server's acknowledgements coming back to the panels.
#include "betting_fixture.h"

#include "net/lobby.h"
#include "net/socketio/manager.h"
#include "net/socketio/socket.h"
#include "support/scripted_server.h"
#include "support/table_world.h"

#include <QRegularExpression>
#include <QTest>

namespace {


// Keeps Qt's event loop running until done() holds or ms have passed; the sockets make no progress
// without it. A timeout returns false, so callers wrap the call in ASSERT_TRUE.
bool WaitFor(const std::function<bool()>& done, int ms = 15000)
{
    return QTest::qWaitFor(done, ms);
}

class OnTheWire : public BettingTest {
protected:
    qm::test::ScriptedServer peer;
    std::unique_ptr<Lobby> lobby;

    // Dereferences lobby, so it must not be called before SetUp has built the lobby or after
    // TearDown has reset it.
    RequestChannel& Channel() override { return *lobby; }

    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(peer.Start(&why)) << why;

        // Built before the base SetUp, because Channel() needs a lobby to refer to. The requests
        // object is handed over only after the base SetUp.
        lobby = qm::test::LobbyFor(ui, peer.url());
        BettingTest::SetUp();
        lobby->SetRequests(requests.get());
        lobby->ConnectToSocket();
        lobby->SetSocketNamespace(QStringLiteral("room-9"));
        // The namespace joins asynchronously and CashSocket() may still be null, hence the null
        // check first. Without this wait a test could act before the table is connected.
        ASSERT_TRUE(WaitFor([&] { return lobby->CashSocket() && lobby->CashSocket()->connected(); }));
    }
    void TearDown() override
    {
        // Panels and requests go before the lobby, so nothing that was given Channel() outlives
        // the object behind it.
        bet.reset();
        prebet.reset();
        requests.reset();
        lobby.reset();
        BettingTest::TearDown();
    }

    QJsonArray Ask(const QString& event, QJsonArray args = {}) { return peer.Ask(event, std::move(args)); }
    // The EVENT packets that reached the table's namespace, without type, namespace and ack id.
    std::vector<std::string> TableEvents()
    {
        // A frame such as 2/room-9,0["ExtraTimer",{...}] is cut down to ["ExtraTimer",{...}].
        // Other packet types and namespaces don't match and are skipped.
        static const QRegularExpression head(QStringLiteral(R"(^2/room-9,\d*)"));
        std::vector<std::string> out;
        for (const QJsonValue& v : Ask(QStringLiteral("frames")).at(0).toArray()) {
            const QString f = v.toString();
            const auto m = head.match(f);
            if (m.hasMatch())
                out.push_back(f.mid(m.capturedLength()).toStdString());
        }
        return out;
    }
};

TEST_F(OnTheWire, ActionsAndChoicesReachTheServerAsWrittenAndItsAnswersComeBack)
{
    const char* offers =
        R"({"allIn":true,"check":false,"call":true,"raise":true,"bet":false,"minRaise":80,"maxRaise":2400,"callAmount":40,"allInAmount":2400,"betAmount":0})";
    own->SetBuyInAmount(250.5);

    Turn(offers);
    bet->setSliderValue(297); // snaps to 300, more than the 250.5 at the table
    bet->OnRaiseButtonTap();
    // The flag clearing is the sign that the server's answer came back to the panel.
    ASSERT_TRUE(WaitFor([&] { return !table.BetPanelOpened(); }));

    Turn(offers);
    bet->OnMoreTimeButtonTap();
    // Extra time hides only its own button; the turn goes on, so the panel must still be shown.
    ASSERT_TRUE(WaitFor([&] { return !bet->btnMoreTimeShown(); }));
    EXPECT_TRUE(bet->shown());

    // A refused action clears the flag as well.
    Ask(QStringLiteral("answer"),
        QJsonArray{QStringLiteral("PlayerAction"),
                   QJsonArray{QJsonObject{{QStringLiteral("status"), QStringLiteral("fail")},
                                          {QStringLiteral("message"), QStringLiteral("Not your turn")}}}});
    bet->OnCallButtonTap();
    ASSERT_TRUE(WaitFor([&] { return !table.BetPanelOpened(); }));

    prebet->Show();
    prebet->ShowSitOutToggles();
    prebet->SetCallAnyByPlayer(true);
    prebet->SetSitOutNextBigBlindByPlayer(true);
    prebet->SetCallAnyByPlayer(false);

    std::vector<std::string> events;
    // Each poll fetches the frames afresh. The test is for at least six, so a surplus packet ends
    // the wait and then fails the comparison below.
    ASSERT_TRUE(WaitFor([&] {
        events = TableEvents();
        return events.size() >= 6;
    }));
    // Compared as text, so key order counts, as does betAmount being a string. The raise carries
    // the 250.5 at the table instead of 300, the call its callAmount of 40.
    const std::vector<std::string> expected = {
        R"(["PlayerAction",{"playerId":"p-1","betAmount":"250.5","action":3,"roomId":"room-9","hasRaised":true,"productName":"Quillmark Poker"}])",
        R"(["ExtraTimer",{"playerId":"p-1","roomId":"room-9","productName":"Quillmark Poker"}])",
        R"(["PlayerAction",{"playerId":"p-1","betAmount":"40","action":4,"roomId":"room-9","hasRaised":false,"productName":"Quillmark Poker"}])",
        R"(["DefaultActionSelection",{"playerId":"p-1","roomId":"room-9","option":"isCall","productName":"Quillmark Poker"}])",
        R"(["SitOutNextBigBlind",{"playerId":"p-1","roomId":"room-9","actionValue":true,"productName":"Quillmark Poker"}])",
        R"(["DefaultActionSelection",{"playerId":"p-1","roomId":"room-9","option":"removeIsCall","productName":"Quillmark Poker"}])",
    };
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(table.BetPanelOpened());
    EXPECT_FALSE(bet->shown());
}

} // namespace
