// The connection keeps a logged-in player logged in, or says so: a rejoin the server refuses
// for now is asked again after the reconnection delay, namespaces the server leaves are joined
// again with the player announced again, "unauthorized" answers end the login on screen once,
// and the rejoin carries the login's session token.
#include "connection_fixture.h"

namespace {

using namespace qm::test;

// The app waits 5 s between tries; the tests wait 0.4 s.
void QuickRetries(sio::Options& o)
{
    o.reconnectionDelay = 400;
    o.reconnectionDelayMax = 400;
    o.randomizationFactor = 0;
}

constexpr char kBusy[] = R"([{"status":"failed","result":null,"message":"Too many requests."}])";
constexpr char kUnauthorized[] = R"([{"status":"unauthorized","result":null,"message":"Please log in first."}])";

TEST_F(Connection, ARefusedRejoinIsAskedAgainAfterTheDelayWhileThePlayerIsLoggedIn)
{
    adjust = QuickRetries;
    Connect();
    AnswerAlways(QStringLiteral("ReconnectPlayer"), kBusy);
    lobby->ReconnectPlayerCall();
    // One try per delay: by the time the third has come, hardly more (the loop that asked
    // again at once sent thousands a second).
    int seen = 0;
    ASSERT_TRUE(WaitFor([&] {
        seen = int(Events(QStringLiteral("ReconnectPlayer")).size());
        return seen >= 3;
    }));
    EXPECT_LE(seen, 5);
    EXPECT_TRUE(ui.loaderVisible);
    EXPECT_EQ(ui.loaderTexts.last(), QStringLiteral("Reconnecting..."));
    EXPECT_TRUE(lobby->RejoinRetryPending());
    EXPECT_EQ(miniResubscribes, 0);

    // The server takes it at last: the rejoin does its work and the tries end.
    AnswerAlways(QStringLiteral("ReconnectPlayer"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return miniResubscribes == 1; }));
    EXPECT_FALSE(ui.loaderVisible);
    EXPECT_FALSE(lobby->RejoinRetryPending());

    // Refused again, and meanwhile the player is back on the login screen: the try that was
    // due sends nothing.
    AnswerAlways(QStringLiteral("ReconnectPlayer"), kBusy);
    lobby->ReconnectPlayerCall();
    ASSERT_TRUE(WaitFor([&] { return lobby->RejoinRetryPending(); }));
    const int before = int(Events(QStringLiteral("ReconnectPlayer")).size());
    onLogin = true;
    ASSERT_TRUE(WaitFor([&] { return !lobby->RejoinRetryPending(); }));
    requests->GetStacks({});
    ASSERT_TRUE(WaitFor([&] { return !Events(QStringLiteral("GetStacks")).isEmpty(); }));
    EXPECT_EQ(Events(QStringLiteral("ReconnectPlayer")).size(), before);
}

TEST_F(Connection, TheRejoinCarriesTheLoginsSessionTokenOnlyWhenThereIsOneAndNeverLogsIt)
{
    Connect();
    sio::test::LogCapture log;
    Answer(QStringLiteral("ReconnectPlayer"), R"([{"status":"success","message":"","sessionToken":"t0k-of-the-login"}])");
    lobby->ReconnectPlayerCall(); // a server that gave no token
    lobby->SetSessionToken(QStringLiteral("t0k-of-the-login"));
    lobby->ReconnectPlayerCall();
    ASSERT_TRUE(WaitFor([&] { return miniResubscribes == 2; }));
    const QStringList sent = Events(QStringLiteral("ReconnectPlayer"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], QStringLiteral(R"(["ReconnectPlayer",{"playerId":"p-7","productName":"Quillmark Poker"}])"));
    EXPECT_EQ(sent[1], QStringLiteral(R"(["ReconnectPlayer",{"playerId":"p-7","productName":"Quillmark Poker","sessionToken":"t0k-of-the-login"}])"));
    EXPECT_TRUE(log.contains(QStringLiteral("Emit ReconnectPlayer")));
    EXPECT_TRUE(log.contains(QStringLiteral("Receive ack")));
    EXPECT_FALSE(log.contains(QStringLiteral("t0k-of-the-login"))) << log.lines.join(u'\n').toStdString();

    // A new connection (a logout, a fresh start) has no login to resume.
    lobby->ConnectToSocket();
    EXPECT_EQ(lobby->SessionToken(), QString());
}

TEST_F(Connection, ANamespaceTheServerLeavesIsJoinedAgainAndThePlayerAnnouncedAgain)
{
    // The server leaving every socket and closing the connection, or leaving the root
    // namespace only.
    for (bool close : {true, false}) {
        SCOPED_TRACE(close);
        adjust = QuickRetries;
        ui = RecordingUi{};
        resets = miniResubscribes = 0;
        ipReasons.clear();
        Connect();
        tableShown = true;
        lobby->SetSessionToken(QStringLiteral("tok"));
        lobby->SetSocketNamespace(QStringLiteral("table_9"));
        ASSERT_TRUE(WaitFor([&] { return lobby->CashSocket()->connected(); }));
        Ask(QStringLiteral("clear"));

        DisconnectSockets(close);
        ASSERT_TRUE(WaitFor([&] { return ui.loaderVisible; }));
        EXPECT_EQ(ui.loaderTexts.last(), QStringLiteral("Reconnecting..."));
        // As after a lost connection: the player announced again with the login's token, the
        // table on screen cleared and replayed on its own namespace, joined again.
        ASSERT_TRUE(WaitFor([&] { return !Events(QStringLiteral("ReconnectGame")).isEmpty(); }));
        const QStringList announced = Events(QStringLiteral("ReconnectPlayer"));
        ASSERT_EQ(announced.size(), 1);
        EXPECT_TRUE(announced[0].contains(QStringLiteral(R"("sessionToken":"tok")")));
        QString nsp;
        Events(QStringLiteral("ReconnectGame"), &nsp);
        EXPECT_EQ(nsp, QStringLiteral("/table_9"));
        EXPECT_EQ(resets, 1);
        EXPECT_GE(miniResubscribes, 1);
        EXPECT_TRUE(ipReasons.contains(QStringLiteral("reconnect")));
        EXPECT_TRUE(WaitFor([&] {
            return lobby->RegTournamentSocket()->connected() && lobby->SNGTournamentSocket()->connected();
        }));
        EXPECT_EQ(Ask(QStringLiteral("handshakes")).at(0).toArray().size(), close ? 1 : 0);
    }
}

TEST_F(Connection, AnUnauthorizedAnswerTakesALoggedInPlayerToTheLoginScreenOnce)
{
    Connect();
    AnswerAlways(QStringLiteral("Playerprofile"), kUnauthorized);
    int answered = 0;
    for (int i = 0; i < 3; ++i)
        requests->GetProfile([&](const QJsonArray&) { ++answered; });
    bool after = false;
    requests->GetStacks([&](const QJsonArray&) { after = true; }); // answered after all three
    ASSERT_TRUE(WaitFor([&] { return after; }));
    EXPECT_EQ(toLogin, 1);
    EXPECT_EQ(miniRemovals, 1);
    EXPECT_EQ(ui.messagesShown, 1);
    EXPECT_EQ(ui.message, QStringLiteral("Please log in first."));
    EXPECT_EQ(answered, 0); // the screens that asked see nothing of a login that is over
    ASSERT_TRUE(ui.messageAction);
    ui.messageAction();
    EXPECT_FALSE(ui.popupVisible);

    // Logged in again; a refusal without a message still says why.
    onLogin = false;
    AnswerAlways(QStringLiteral("Playerprofile"), R"([{"status":"unauthorized"}])");
    requests->GetProfile([&](const QJsonArray&) { ++answered; });
    ASSERT_TRUE(WaitFor([&] { return toLogin == 2; }));
    EXPECT_EQ(ui.message, Lobby::kSessionEnded);

    // A request of the login screen (the saved player id kept after the login ended), and
    // one before any login: the caller reads the refusal itself.
    ASSERT_TRUE(onLogin);
    requests->GetProfile([&](const QJsonArray&) { ++answered; });
    ASSERT_TRUE(WaitFor([&] { return answered == 1; }));
    onLogin = false;
    playerId.clear();
    requests->GetProfile([&](const QJsonArray&) { ++answered; });
    ASSERT_TRUE(WaitFor([&] { return answered == 2; }));
    EXPECT_EQ(toLogin, 2);
}

TEST_F(Connection, RequestsRefusedBeforeThePlayerIsAnnouncedAgainAreSentAgainAfterIt)
{
    // The server forgets the player with its sockets; a request goes out before the rejoin's
    // announcement and is refused. Announced again, the request is sent again; refused the
    // rejoin, the login is over.
    for (const char* rejoin : {R"([{"status":"success","message":""}])", R"([{"status":"failed","message":"forceLogout"}])"}) {
        SCOPED_TRACE(rejoin);
        const bool resumed = QByteArray(rejoin).contains("success");
        adjust = QuickRetries;
        ui = RecordingUi{};
        toLogin = 0;
        onLogin = false;
        Connect();
        DisconnectSockets(true);
        ASSERT_TRUE(WaitFor([&] { return ui.loaderVisible; })); // the disconnect has been seen
        Answer(QStringLiteral("GetStacks"), kUnauthorized);
        Answer(QStringLiteral("ReconnectPlayer"), rejoin);
        Ask(QStringLiteral("clear"));
        QJsonArray got;
        requests->GetStacks([&](const QJsonArray& a) { got = a; });
        if (resumed) {
            ASSERT_TRUE(WaitFor([&] { return !got.isEmpty(); }));
            EXPECT_EQ(got.last().toObject().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
            EXPECT_EQ(toLogin, 0);
            QStringList order;
            for (const QString& f : Frames())
                for (const char* e : {"GetStacks", "ReconnectPlayer"})
                    if (f.contains(QStringLiteral("[\"%1\"").arg(QLatin1String(e))))
                        order << QLatin1String(e);
            EXPECT_EQ(order, (QStringList{QStringLiteral("GetStacks"), QStringLiteral("ReconnectPlayer"), QStringLiteral("GetStacks")}));
        } else {
            ASSERT_TRUE(WaitFor([&] { return toLogin == 1; }));
            EXPECT_EQ(ui.message, QStringLiteral("Please log in first."));
            EXPECT_TRUE(got.isEmpty());
        }
    }
}

} // namespace
