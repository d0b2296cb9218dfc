// Mini tables on a real connection: the subscription on the tile's own namespace, the events a
// tile follows and its room filter, a tournament move (rename or merge), the end of a
// tournament, listeners that go with the tile, and the re-subscription after a new connection.
#include "multitable_fixture.h"

#include <QPointer>

namespace multitable_test {
namespace {

const QString kRoom1 = QStringLiteral("/room_1");

QString OwnCards(const QString& room, const QStringList& codes, const QString& player = QStringLiteral("me"))
{
    return QStringLiteral(R"({"roomId":"%1","playerId":"%2","cards":["%3"]})")
        .arg(room, player, codes.join(QStringLiteral("\",\"")));
}

TEST_F(MultiTable, ATileSubscribesOnItsOwnNamespaceWithOnlyThePlayerAndTheRoom)
{
    Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    const QString expected = QStringLiteral(R"(2/room_1,["SubscribeRoom",{"playerId":"me","roomId":"R1"}])");
    ASSERT_TRUE(WaitFor([&] { return Frames().contains(expected); })) << Frames().join(u'\n').toStdString();

    // Re-subscribing sends the same text again and clears the pulse and the cards.
    MiniTable* tile = manager->GetMiniTable(QStringLiteral("R1"));
    Push(kRoom1, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("R1"), {"AS", "KD"}));
    Push(kRoom1, QStringLiteral("OnTurnTimer"), QStringLiteral(R"({"roomId":"R1","playerId":"me","timer":10})"));
    Sync(kRoom1);
    ASSERT_TRUE(tile->scalePunch());
    ASSERT_EQ(ShownCards(*tile), QStringLiteral("1100"));
    manager->ReSubscribeMiniTables();
    EXPECT_FALSE(tile->scalePunch());
    EXPECT_EQ(ShownCards(*tile), QStringLiteral("0000"));
    EXPECT_TRUE(WaitFor([&] { return Frames().count(expected) == 2; }));
}

TEST_F(MultiTable, TheTurnPulsesOnlyForTheOwnPlayerAndAnyActionStopsIt)
{
    MiniTable* tile = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    const struct {
        const char* event;
        const char* json;
        bool pulse;
    } steps[] = {
        {"OnTurnTimer", R"({"roomId":"R1","playerId":"me","timer":12,"maxTimer":15})", true},
        {"OnTurnTimer", R"({"roomId":"R1","playerId":"b2","timer":12})", false},
        {"OnTurnTimer", R"({"roomId":"","playerId":"me"})", true},   // empty room: this tile's
        {"OnTurnTimer", R"({"roomId":"R7","playerId":"b2"})", true}, // another room: ignored
        {"PlayerAction", R"({"roomId":"R7","action":{"playerId":"b2","action":4}})", true},
        {"PlayerAction", R"({"roomId":"R1","action":{"playerId":"b2","action":4}})", false},
        {"OnTurnTimer", R"({"roomId":"R1","playerId":"me"})", true},
        {"OnTurnTimer", R"({"roomId":"R1","playerId":42})", true}, // malformed: nothing changes
        {"PlayerAction", R"({"action":{"playerId":"me","action":2}})", false},
    };
    for (const auto& s : steps) {
        Push(kRoom1, QLatin1String(s.event), QLatin1String(s.json));
        Sync(kRoom1);
        EXPECT_EQ(tile->scalePunch(), s.pulse) << s.event << " " << s.json;
    }
}

// The own turn at a table that is not in front: the tile's ring runs for the time the server
// gave, and the player is called at the start and again shortly before the time runs out; the
// table in front calls with its own betting panel instead.
TEST_F(MultiTable, AnOwnTurnElsewhereRunsTheTilesRingAndCallsThePlayer)
{
    MiniTable* tile = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    screens.tableShown = true;
    screens.tableRoomId = QStringLiteral("R2"); // another table is in front

    Push(kRoom1, QStringLiteral("OnTurnTimer"), QStringLiteral(R"({"roomId":"R1","playerId":"me","timer":12,"maxTimer":15})"));
    Sync(kRoom1);
    ASSERT_TRUE(tile->turnActive());
    EXPECT_DOUBLE_EQ(tile->turnSecondsLeft(), 12);
    EXPECT_DOUBLE_EQ(tile->turnMaxSeconds(), 15);
    EXPECT_NEAR(tile->turnFillFrom(), 0.2, 1e-9);
    EXPECT_EQ(calledToTurn, 1);
    const int serial = tile->turnSerial();
    clock.Advance(7.9);
    EXPECT_EQ(calledToTurn, 1);
    clock.Advance(0.2); // 4 s left
    EXPECT_EQ(calledToTurn, 2);

    // Extra time renews the ring without calling again at once.
    Push(kRoom1, QStringLiteral("OnTurnTimer"), QStringLiteral(R"({"roomId":"R1","playerId":"me","timer":20,"maxTimer":30})"));
    Sync(kRoom1);
    EXPECT_GT(tile->turnSerial(), serial);
    EXPECT_EQ(calledToTurn, 2);

    // The action ends the turn and its pending call.
    Push(kRoom1, QStringLiteral("PlayerAction"), QStringLiteral(R"({"roomId":"R1","action":{"playerId":"me","action":6}})"));
    Sync(kRoom1);
    EXPECT_FALSE(tile->turnActive());
    EXPECT_DOUBLE_EQ(tile->turnSecondsLeft(), 0);
    clock.Advance(30);
    EXPECT_EQ(calledToTurn, 2);

    // The same turn while this table is in front: the tile shows it, the table calls.
    screens.tableRoomId = QStringLiteral("R1");
    Push(kRoom1, QStringLiteral("OnTurnTimer"), QStringLiteral(R"({"roomId":"R1","playerId":"me","timer":12,"maxTimer":15})"));
    Sync(kRoom1);
    EXPECT_TRUE(tile->turnActive());
    clock.Advance(12);
    EXPECT_EQ(calledToTurn, 2);

    // Sitting out and the end of the hand stop it too.
    for (const char* end : {R"(["onIdealPlayer",{"roomId":"R1","playerId":"me","status":true}])",
                            R"(["GameFinished",{"roomId":"R1","winners":[]}])"}) {
        screens.tableRoomId = QStringLiteral("R2");
        Push(kRoom1, QStringLiteral("OnTurnTimer"), QStringLiteral(R"({"roomId":"R1","playerId":"me","timer":9,"maxTimer":15})"));
        Sync(kRoom1);
        ASSERT_TRUE(tile->turnActive()) << end;
        const QJsonArray e = QJsonDocument::fromJson(QByteArray(end)).array();
        Push(kRoom1, e[0].toString(), QString::fromUtf8(QJsonDocument(e[1].toObject()).toJson(QJsonDocument::Compact)));
        Sync(kRoom1);
        EXPECT_FALSE(tile->turnActive()) << end;
    }
}

TEST_F(MultiTable, OwnCardsShowAsManyViewsAsCodesAndHandEndsHideThem)
{
    MiniTable* tile = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    EXPECT_EQ(ShownCards(*tile), QStringLiteral("0000"));

    Push(kRoom1, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("R1"), {"AS", "KD", "7H", "2C"}));
    Sync(kRoom1);
    EXPECT_EQ(ShownCards(*tile), QStringLiteral("1111"));
    EXPECT_EQ(tile->Cards[3]->imageSource(), QStringLiteral("qrc:/assets/cards/2C.svg"));

    // Two codes on four views: two shown, drawn at once, two hidden.
    Push(kRoom1, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("R1"), {"QH", "TS"}));
    Sync(kRoom1);
    EXPECT_EQ(ShownCards(*tile), QStringLiteral("1100"));
    EXPECT_EQ(tile->Cards[0]->imageSource(), QStringLiteral("qrc:/assets/cards/QH.svg"));
    EXPECT_EQ(tile->Cards[1]->imageSource(), QStringLiteral("qrc:/assets/cards/TS.svg"));
    EXPECT_FALSE(tile->Cards[0]->flipping());

    // Someone else's cards, or cards of another room, leave the tile alone.
    Push(kRoom1, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("R1"), {"2D", "3D", "4D"}, QStringLiteral("b2")));
    Push(kRoom1, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("R7"), {"2D", "3D", "4D"}));
    // A malformed code stops the drawing there.
    Sync(kRoom1);
    EXPECT_EQ(ShownCards(*tile), QStringLiteral("1100"));
    EXPECT_EQ(tile->Cards[0]->imageSource(), QStringLiteral("qrc:/assets/cards/QH.svg"));
    Push(kRoom1, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("R1"), {"9C", "ZZ", "8C"}));
    Sync(kRoom1);
    EXPECT_EQ(ShownCards(*tile), QStringLiteral("1000"));

    // Each of these hides the cards (true) or leaves them (false).
    const struct {
        const char* event;
        const char* json;
        bool hides;
    } cases[] = {
        {"PlayerAction", R"({"roomId":"R1","action":{"playerId":"b2","action":6}})", false},
        {"PlayerAction", R"({"roomId":"R1","action":{"playerId":"me","action":4}})", false},
        {"PlayerAction", R"({"roomId":"R7","action":{"playerId":"me","action":6}})", false},
        {"PlayerAction", R"({"roomId":"R1","action":{"playerId":"me","action":6}})", true},
        {"GameFinished", R"({"roomId":"R7","winners":[]})", false},
        {"GameFinished", R"({"roomId":"R1","winners":[{"playerId":"b2","amount":20}]})", true},
        {"ResetGame", R"({"roomId":"R7"})", false},
        {"ResetGame", R"({"roomId":""})", true},
        {"PlayerLeft", R"({"roomId":"R1","playerId":"b2"})", false},
        {"PlayerLeft", R"({"roomId":"","playerId":"me"})", false}, // present and not this room
        {"PlayerLeft", R"({"roomId":"R7","playerId":"me"})", false},
        {"PlayerLeft", R"({"playerId":"me"})", true}, // no room id: this tile's
        {"PlayerLeft", R"({"roomId":"R1","playerId":"me"})", true},
        {"onIdealPlayer", R"({"roomId":"R1","playerId":"me","status":false})", false},
        {"onIdealPlayer", R"({"roomId":"R1","playerId":"b2","status":true})", false},
        {"onIdealPlayer", R"({"roomId":"R1","playerId":"me","status":true})", true},
        {"RoundComplete", R"({"roomId":"R1","cards":["2H","3H","4H"]})", false},
    };
    for (const auto& c : cases) {
        Push(kRoom1, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("R1"), {"AS", "KD"}));
        Push(kRoom1, QLatin1String(c.event), QLatin1String(c.json));
        Sync(kRoom1);
        EXPECT_EQ(ShownCards(*tile), c.hides ? QStringLiteral("0000") : QStringLiteral("1100")) << c.event << " " << c.json;
    }
}

TEST_F(MultiTable, ATournamentMoveRenamesTheTileSoLaterEventsOfTheNewRoomReachIt)
{
    MiniTable* tile = Add(Room(QStringLiteral("T1"), QStringLiteral("tour_a"), true, QStringLiteral("tour-1")));
    const QString nsp = QStringLiteral("/tour_a");
    // A move announced for another room, or without a destination, changes nothing.
    Push(nsp, QStringLiteral("OnSwitchRoom"), QStringLiteral(R"({"roomId":"T7","newRoomId":"T9"})"));
    Push(nsp, QStringLiteral("OnSwitchRoom"), QStringLiteral(R"({"roomId":"T1","newRoomId":""})"));
    Sync(nsp);
    EXPECT_EQ(tile->roomId(), QStringLiteral("T1"));

    Push(nsp, QStringLiteral("OnSwitchRoom"), QStringLiteral(R"({"roomId":"T1","newRoomId":"T2","namespaceString":"tour_a"})"));
    Sync(nsp);
    EXPECT_EQ(tile->roomId(), QStringLiteral("T2"));
    EXPECT_EQ(tile->miniTableRoomData.roomId, QStringLiteral("T2"));
    EXPECT_EQ(manager->playingTableList(), QStringList{QStringLiteral("T2")});
    EXPECT_TRUE(manager->IsMiniTableExists(QStringLiteral("T2")));
    EXPECT_EQ(manager->GetMiniTable(QStringLiteral("T2")), tile);

    Push(nsp, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("T2"), {"AS", "KD"}));
    Push(nsp, QStringLiteral("OnPlayerCards"), OwnCards(QStringLiteral("T1"), {"2S", "3D", "4C"}));
    Sync(nsp);
    EXPECT_EQ(ShownCards(*tile), QStringLiteral("1100"));
    EXPECT_EQ(tile->Cards[0]->imageSource(), QStringLiteral("qrc:/assets/cards/AS.svg"));
    // A move to the room the tile already follows keeps it.
    Push(nsp, QStringLiteral("OnSwitchRoom"), QStringLiteral(R"({"roomId":"T2","newRoomId":"T2"})"));
    Sync(nsp);
    EXPECT_EQ(manager->tileCount(), 1);
}

TEST_F(MultiTable, AMoveToARoomThatHasATileMergesTheTwo)
{
    QPointer<MiniTable> moving = Add(Room(QStringLiteral("T1"), QStringLiteral("tour_a"), true, QStringLiteral("tour-1")));
    MiniTable* target = Add(Room(QStringLiteral("T2"), QStringLiteral("tour_b"), true, QStringLiteral("tour-1")));
    Add(Room(QStringLiteral("C1"), QStringLiteral("cash_c")));
    moving->SetSelected(true);

    Push(QStringLiteral("/tour_a"), QStringLiteral("OnSwitchRoom"), QStringLiteral(R"({"roomId":"T1","newRoomId":"T2"})"));
    Sync(QStringLiteral("/tour_a"));
    EXPECT_EQ(manager->playingTableList(), (QStringList{QStringLiteral("T2"), QStringLiteral("C1")}));
    EXPECT_EQ(manager->tileCount(), 2);
    EXPECT_TRUE(target->imgSelected());
    EXPECT_FALSE(manager->GetMiniTable(QStringLiteral("C1"))->imgSelected());
    // The old tile stopped listening and is destroyed once back in the event loop.
    EXPECT_EQ(connection->socketManager()->socket(QStringLiteral("/tour_a"))->listenerCount(QStringLiteral("OnTurnTimer")), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(moving);
}

TEST_F(MultiTable, TheEndOfATournamentRemovesItsTilesByRoomOrTournament)
{
    Add(Room(QStringLiteral("T1"), QStringLiteral("tour_a"), true, QStringLiteral("tour-1")));
    Add(Room(QStringLiteral("T2"), QStringLiteral("tour_a"), true, QStringLiteral("tour-2")));
    Add(Room(QStringLiteral("C1"), QStringLiteral("tour_a")));
    const QString nsp = QStringLiteral("/tour_a");

    // A record naming neither the room nor a tournament of a tile removes nothing; an empty
    // tournament id never matches the empty one of a cash tile.
    Push(nsp, QStringLiteral("SngTournamentFinished"), QStringLiteral(R"({"roomId":"X","tournamentId":"","winners":[]})"));
    Sync(nsp);
    EXPECT_EQ(manager->tileCount(), 3);

    Push(nsp, QStringLiteral("SngTournamentFinished"),
         QStringLiteral(R"({"roomId":"T1","winners":[{"username":"ann","winningChips":50}]})"));
    Sync(nsp);
    EXPECT_EQ(manager->playingTableList(), (QStringList{QStringLiteral("T2"), QStringLiteral("C1")}));

    Push(nsp, QStringLiteral("RegularTournamentFinished"),
         QStringLiteral(R"({"roomId":"elsewhere","tournamentId":"tour-2","username":"me","winningChips":10})"));
    Sync(nsp);
    EXPECT_EQ(manager->playingTableList(), QStringList{QStringLiteral("C1")});
    EXPECT_FALSE(manager->IsMiniTableTournamentExisted(QStringLiteral("tour-2")));
}

TEST_F(MultiTable, ListenersGoWithTheTileAndLeaveOtherListenersOnTheSameSocket)
{
    sio::Socket* socket = connection->socketManager()->socket(kRoom1);
    int tableScreenCalls = 0;
    socket->on(QStringLiteral("PlayerAction"), [&](const QJsonArray&) { ++tableScreenCalls; });

    QPointer<MiniTable> tile = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    EXPECT_EQ(tile->_MiniSelectTableSocket(), socket);
    for (const QString& event : MiniTable::TileEvents())
        EXPECT_EQ(socket->listenerCount(event), event == u"PlayerAction" ? 2 : 1) << event.toStdString();

    manager->RemoveMiniTable(QStringLiteral("R1"));
    for (const QString& event : MiniTable::TileEvents())
        EXPECT_EQ(socket->listenerCount(event), event == u"PlayerAction" ? 1 : 0) << event.toStdString();
    EXPECT_TRUE(manager->playingTableList().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tile);

    // Removing every tile does the same for each.
    Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    Add(Room(QStringLiteral("R2"), QStringLiteral("room_2")));
    manager->RemoveAllMiniTableData();
    EXPECT_EQ(manager->tileCount(), 0);
    EXPECT_TRUE(manager->playingTableList().isEmpty());
    EXPECT_EQ(socket->listenerCount(QStringLiteral("OnTurnTimer")), 0);
    EXPECT_EQ(connection->socketManager()->socket(QStringLiteral("/room_2"))->listenerCount(QStringLiteral("OnTurnTimer")), 0);

    // The other listener still gets its events.
    Push(kRoom1, QStringLiteral("PlayerAction"), QStringLiteral(R"({"roomId":"R1","action":{"playerId":"b2","action":4}})"));
    EXPECT_TRUE(WaitFor([&] { return tableScreenCalls == 1; }));
}

TEST_F(MultiTable, AfterANewConnectionReSubscribingMovesTheListenersToIt)
{
    MiniTable* tile = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    connection->ConnectToSocket();
    ASSERT_TRUE(WaitFor([&] { return connection->RootSocket()->connected(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the old sockets go

    manager->ReSubscribeMiniTables();
    sio::Socket* socket = connection->socketManager()->socket(kRoom1);
    EXPECT_EQ(tile->_MiniSelectTableSocket(), socket);
    EXPECT_EQ(socket->listenerCount(QStringLiteral("OnTurnTimer")), 1);
    ASSERT_TRUE(WaitFor([&] { return socket->connected(); }));
    Push(kRoom1, QStringLiteral("OnTurnTimer"), QStringLiteral(R"({"roomId":"R1","playerId":"me"})"));
    EXPECT_TRUE(WaitFor([&] { return tile->scalePunch(); }));
}

} // namespace
} // namespace multitable_test
