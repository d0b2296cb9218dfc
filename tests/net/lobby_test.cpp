// The connection against a scripted game server (tests/net/connection_peer.js, socket.io 4).
#include "connection_fixture.h"

namespace {

using namespace qm::test;

TEST_F(Connection, OpensWithTheHandshakeQueryInOrderAndTheTournamentNamespaces)
{
    // Both start visible, so the checks after Connect() prove that connecting hides them; had they
    // started hidden, those checks would pass on their own.
    ui.loaderVisible = ui.popupVisible = true;
    Connect();
    EXPECT_FALSE(ui.loaderVisible);
    EXPECT_FALSE(ui.popupVisible);
    EXPECT_EQ(invitationBinds, 1);
    // Each tournament namespace connects in its own time after the root one, so the test polls for
    // both instead of checking at once.
    EXPECT_TRUE(WaitFor([&] {
        return lobby->RegTournamentSocket()->connected() && lobby->SNGTournamentSocket()->connected();
    }));
    EXPECT_EQ(lobby->RegTournamentSocket()->nsp(), QStringLiteral("/cash_regular_texas"));
    EXPECT_EQ(lobby->SNGTournamentSocket()->nsp(), QStringLiteral("/cash_sng_texas"));
    const QJsonArray handshakes = Ask(QStringLiteral("handshakes")).at(0).toArray();
    ASSERT_EQ(handshakes.size(), 1); // one connection carries every namespace
    // The query is compared as one string, so the order of the parameters is checked along with
    // their values.
    EXPECT_EQ(handshakes[0].toString().toStdString(),
              "/socket.io/?EIO=4&transport=websocket&__sails_io_sdk_version=0.12.13"
              "&__sails_io_sdk_platform=browser&__sails_io_sdk_language=javascript&device_id=dev-1");
}

TEST_F(Connection, TheCustomChoiceConnectsToTheStoredAddress)
{
    ServerSettings s;
    s.server = SERVER::Custom;
    s.baseUrl = QStringLiteral("http://ignored.invalid");
    const QString stored = QStringLiteral("http://10.0.0.5:4000");
    // For the Custom choice BaseUrl() gives an empty string even though baseUrl is set, and the
    // address is built from the stored one alone. With Practice the roles swap: baseUrl is used
    // and stored is not.
    EXPECT_EQ(s.BaseUrl(), QString());
    EXPECT_EQ(s.SocketAddress(stored), QStringLiteral("http://10.0.0.5:4000/socket.io/"));
    s.server = SERVER::Practice;
    EXPECT_EQ(s.SocketAddress(stored), QStringLiteral("http://ignored.invalid/socket.io/"));
}

TEST_F(Connection, EveryRequestReachesTheServerExactlyAsWritten)
{
    Connect();
    // The name goes in without its slash and reads back with one, the form in which the Table rows
    // are expected on the wire.
    lobby->SetSocketNamespace(QStringLiteral("table_9"));
    EXPECT_EQ(lobby->SocketNamespace(), QStringLiteral("/table_9"));
    // Forgets the frames recorded while connecting, which would otherwise mix with the catalogue's
    // own and upset the pairing by position below.
    Ask(QStringLiteral("clear"));
    const auto rows = Catalogue();
    int acks = 0;
    for (const CatalogueRow& row : rows)
        ASSERT_TRUE(row.send(*requests, [&](const QJsonArray& a) {
            EXPECT_EQ(a.last().toObject().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
            ++acks;
        })) << row.name;
    ASSERT_TRUE(WaitFor([&] { return acks == int(rows.size()); })) << acks;

    // Each row's packet, in the order sent, on its namespace.
    static const QRegularExpression head(QStringLiteral(R"(^2(/[^,\[]*,)?\d+)"));
    // The pattern matches an event that asks for an ack: a 2, an optional namespace with its
    // comma, then the ack id. In 2/table_9,17["Chat",...] it captures "/table_9," and stops before
    // the bracket. Connect packets begin with 0 and events without an id have no digits there, so
    // both are skipped.
    const QStringList frames = Frames();
    QStringList events;
    for (const QString& f : frames)
        if (head.match(f).hasMatch())
            events << f;
    ASSERT_EQ(events.size(), int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const CatalogueRow& row = rows[i];
        SCOPED_TRACE(row.name);
        const auto m = head.match(events[int(i)]);
        // A packet for the root namespace names none, so an empty capture stands for "/".
        // Otherwise chopped(1) takes off the comma: "/table_9," becomes "/table_9".
        const QString nsp = m.captured(1).isEmpty() ? QStringLiteral("/") : m.captured(1).chopped(1);
        const QString expectedNsp = row.route == RequestRoute::Kind::Root    ? QStringLiteral("/")
                                    : row.route == RequestRoute::Kind::Table ? QStringLiteral("/table_9")
                                                                             : QStringLiteral("/table_2");
        EXPECT_EQ(nsp, expectedNsp);
        const QByteArray args(row.args);
        // The event name is the first element of the same JSON array, so the opening bracket of
        // args is dropped and the name put in front: [null] becomes ["newsBlog",null]. The
        // arguments are appended after arg() has run, so a percent sign in them is never taken for
        // a place marker.
        const QString expected = QStringLiteral("[\"%1\",").arg(QString::fromUtf8(row.event))
                                 + QString::fromUtf8(args.mid(1));
        EXPECT_EQ(events[int(i)].mid(m.capturedLength()).toStdString(), expected.toStdString());
    }
}

TEST_F(Connection, ServerNoticesShowTheirMessage)
{
    Connect();
    Push(QStringLiteral("/"), QStringLiteral("maintenanceServer"), R"({"message":"Back at 02:00."})");
    ASSERT_TRUE(WaitFor([&] { return ui.popupVisible; }));
    EXPECT_EQ(ui.message, QStringLiteral("Back at 02:00."));
    // Hidden again so that the next wait can be met only by the second notice.
    ui.HidePopup();
    Push(QStringLiteral("/"), QStringLiteral("adminNotification"), R"({"message":"Free chips tonight!"})");
    ASSERT_TRUE(WaitFor([&] { return ui.popupVisible; }));
    EXPECT_EQ(ui.message, QStringLiteral("Free chips tonight!"));
    ui.HidePopup();
    // The final text alone could not tell whether an earlier push had shown a message that was
    // then replaced, so the messages are counted too.
    const int before = ui.messagesShown;
    Push(QStringLiteral("/"), QStringLiteral("adminNotification"), R"({"message":""})");
    Push(QStringLiteral("/"), QStringLiteral("maintenanceServer"), R"({"message":7})"); // malformed
    Push(QStringLiteral("/"), QStringLiteral("adminNotification"), R"({"message":"last"})");
    // Pushes arrive in order: once the last one shows, the two before it showed nothing.
    ASSERT_TRUE(WaitFor([&] { return ui.popupVisible; }));
    EXPECT_EQ(ui.message, QStringLiteral("last"));
    EXPECT_EQ(ui.messagesShown, before + 1);
}

TEST_F(Connection, AForcedLogoutReturnsToLoginAndRemovesTheMiniTables)
{
    Connect();
    Push(QStringLiteral("/"), QStringLiteral("forceLogOut"), R"({"playerId":"p-7","message":"Logged in on another device."})");
    ASSERT_TRUE(WaitFor([&] { return toLogin == 1; }));
    EXPECT_EQ(miniRemovals, 1);
    EXPECT_EQ(ui.message, QStringLiteral("Logged in on another device."));
    ASSERT_TRUE(ui.messageAction);
    ui.messageAction(); // OK closes the dialog
    EXPECT_FALSE(ui.popupVisible);
    EXPECT_TRUE(lobby->RootSocket()->connected()); // the connection stays open

    // The popup was closed by the OK above, so it would be visible here only if this push, which
    // has no message, had opened one. The return to the login screen happens all the same.
    Push(QStringLiteral("/"), QStringLiteral("forceLogOut"), R"({"playerId":"p-7"})");
    ASSERT_TRUE(WaitFor([&] { return toLogin == 2; }));
    EXPECT_FALSE(ui.popupVisible);
}

TEST_F(Connection, ARejoinWithTheTableOnScreenReplaysTheTable)
{
    Connect();
    // With a table on screen the rejoin goes on to a second step: the table is cleared, counted in
    // resets, and ReconnectGame is sent on the table's own namespace.
    tableShown = true;
    lobby->SetSocketNamespace(QStringLiteral("table_9"));
    lobby->ReconnectPlayerCall();
    ASSERT_TRUE(WaitFor([&] { return !Events(QStringLiteral("ReconnectGame")).isEmpty(); }));
    QString nsp;
    const QStringList replay = Events(QStringLiteral("ReconnectGame"), &nsp);
    EXPECT_EQ(nsp, QStringLiteral("/table_9"));
    EXPECT_EQ(replay.value(0), QStringLiteral(R"(["ReconnectGame",{"playerId":"p-7","roomId":"room-9","productName":"Quillmark Poker"}])"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(miniResubscribes, 2); // once for the rejoin, once for the replay
    EXPECT_TRUE(ui.loaderTexts.contains(QString()));
}

TEST_F(Connection, TheRejoinStopsOnTheServersFinalWords)
{
    Connect();
    // A failed answer ends the rejoin when it carries one of these two messages or none at all.
    // Another message, such as "Too many requests." in the rejoin tests, leads to further tries
    // instead.
    for (const char* answer : {R"([{"status":"failed","message":"No Running Game Found!"}])",
                               R"([{"status":"failed","message":"forceLogout"}])",
                               R"([{"status":"failed"}])"}) {
        SCOPED_TRACE(answer);
        Ask(QStringLiteral("clear"));
        Answer(QStringLiteral("ReconnectPlayer"), answer);
        // Raised by hand so that its disappearance marks the moment the answer has been handled.
        ui.loaderVisible = true;
        lobby->ReconnectPlayerCall();
        ASSERT_TRUE(WaitFor([&] { return !ui.loaderVisible; })); // the answer was handled
        // A further request would have been sent at once; one more round trip shows none came.
        requests->GetStacks({});
        ASSERT_TRUE(WaitFor([&] { return !Events(QStringLiteral("GetStacks")).isEmpty(); }));
        EXPECT_EQ(Events(QStringLiteral("ReconnectPlayer")).size(), 1);
    }
    EXPECT_EQ(miniResubscribes, 0);

    // This ack holds a string where the object with the status should be, so there is nothing to
    // judge the rejoin by and the general error is shown.
    Answer(QStringLiteral("ReconnectPlayer"), R"(["not an object"])");
    lobby->ReconnectPlayerCall();
    ASSERT_TRUE(WaitFor([&] { return ui.popupVisible; }));
    EXPECT_EQ(ui.message, QStringLiteral("Something went wrong."));
}

TEST_F(Connection, AfterTheServerRestartsThePlayerIsAnnouncedAgain)
{
    // With the clock in the test's hands, an attempt falls due only when AdvanceMs reaches it, so
    // the 5 s limits can be checked to the millisecond without waiting.
    UseManualClock();
    Connect(); // the app's own timings: an attempt every 5 s
    int refused = 0;
    // The wait on this count further down makes sure the first attempt has failed before the
    // server is started again; otherwise that attempt might reach the new server.
    lobby->RootSocket()->on(QStringLiteral("connect_error"), [&](const QJsonArray&) { ++refused; });
    // Read before the server is killed, because its successor must listen on the same port for the
    // client to find it again.
    const int port = peer.port();
    peer.kill();
    ASSERT_TRUE(WaitFor([&] { return ui.loaderVisible; }));
    EXPECT_EQ(ui.loaderTexts, QStringList{QStringLiteral("Reconnecting...")});
    // Each attempt shows the loader again ("reconnect_attempt", then "reconnecting").
    AdvanceMs(4999);
    EXPECT_EQ(ui.loaderTexts.size(), 1) << "an attempt before 5 s";
    // This completes 5000 ms, when the attempt is due. Its two loader texts take the count from 1
    // to 3.
    AdvanceMs(1);
    EXPECT_EQ(ui.loaderTexts.size(), 3);
    ASSERT_TRUE(WaitFor([&] { return refused == 1; })); // the server is still down

    ASSERT_TRUE(peer.start(kConnectionPeer, {QStringLiteral("--port"), QString::number(port)}));
    control.reset();
    StartControl();
    AdvanceMs(4999);
    EXPECT_EQ(ui.loaderTexts.size(), 3) << "the second attempt before 5 s";
    AdvanceMs(1);
    ASSERT_TRUE(WaitFor([&] { return ipReasons.contains(QStringLiteral("reconnect")); }));
    EXPECT_FALSE(ui.loaderVisible);
    ASSERT_TRUE(WaitFor([&] { return Events(QStringLiteral("ReconnectPlayer")).size() == 1; }));
    // The attempts count the loader counter down only while it is positive, so here it stays at 0
    // and does not go negative.
    EXPECT_EQ(counter, 0);
}

TEST_F(Connection, OnTheLoginScreenAReconnectionOnlyReportsTheAddress)
{
    adjust = [](sio::Options& o) { o.reconnectionDelay = 50; o.reconnectionDelayMax = 100; };
    onLogin = true;
    Connect();
    const int port = peer.port();
    peer.kill();
    ASSERT_TRUE(peer.start(kConnectionPeer, {QStringLiteral("--port"), QString::number(port)}));
    control.reset();
    StartControl();
    ASSERT_TRUE(WaitFor([&] { return ipReasons.contains(QStringLiteral("reconnect")); }));
    requests->GetStacks({}); // sent after anything the reconnection would have sent
    ASSERT_TRUE(WaitFor([&] { return !Events(QStringLiteral("GetStacks")).isEmpty(); }));
    EXPECT_TRUE(Events(QStringLiteral("ReconnectPlayer")).isEmpty());
}

TEST_F(Connection, WhileTheLoaderCounterIsPositiveReconnectingShowsNoLoader)
{
    adjust = [](sio::Options& o) { o.reconnectionDelay = 50; o.reconnectionDelayMax = 100; o.reconnectionAttempts = 3; };
    // More than the three attempts allowed, so the counter is still positive at each one (5, 4, 3)
    // and the loader stays hidden throughout.
    counter = 5;
    Connect();
    peer.kill();
    ASSERT_TRUE(WaitFor([&] { return ui.popupVisible; })); // attempts used up
    EXPECT_TRUE(ui.loaderTexts.isEmpty());
    EXPECT_EQ(counter, 2); // each of the three "reconnecting" counted down once
}

TEST_F(Connection, WhenAttemptsRunOutTheDialogSaysWhy)
{
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        adjust = [](sio::Options& o) { o.reconnectionDelay = 50; o.reconnectionDelayMax = 100; o.reconnectionAttempts = 2; };
        // A fresh recorder for each round, so that the popup of the first cannot satisfy the wait
        // of the second.
        ui = RecordingUi{};
        Connect();
        // Setting this after Connect() is early enough, because the text of the dialog is chosen
        // when the attempts run out.
        ui.online = online;
        peer.kill();
        ASSERT_TRUE(WaitFor([&] { return ui.popupVisible; }));
        EXPECT_FALSE(ui.loaderVisible);
        EXPECT_EQ(ui.message, online ? QStringLiteral("Internet Connection is Low Or Server TimerOut")
                                     : QStringLiteral("Internet connection not available."));
        ASSERT_TRUE(ui.messageAction);
        ui.messageAction();
        EXPECT_FALSE(ui.popupVisible);
        // No port is passed, unlike in the restart tests: the next round opens a new connection
        // and need not be found by the old one.
        ASSERT_TRUE(peer.start(kConnectionPeer));
        control.reset();
        StartControl();
    }
}

} // namespace
