// The multi-table manager: adding tiles, the add-table button and its limit, lookups and
// selection, room-id replacement, and the table switch with its lock, on the manual clock.
#include "multitable_fixture.h"

namespace multitable_test {
namespace {

QStringList Selected(const TableManager& m)
{
    QStringList out;
    for (MiniTable* t : m.MiniTables())
        if (t->imgSelected())
            out << t->roomId();
    return out;
}

TEST_F(MultiTable, AddedTilesStartUnselectedInOrderWithTheirBackground)
{
    EXPECT_FALSE(manager->panelShown());
    EXPECT_EQ(manager->maxTableLimit(), 100);
    MiniTable* cash = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    MiniTable* tour = Add(Room(QStringLiteral("T1"), QStringLiteral("tour_a"), true, QStringLiteral("tour-1")));

    EXPECT_TRUE(manager->panelShown());
    EXPECT_EQ(manager->playingTableList(), (QStringList{QStringLiteral("R1"), QStringLiteral("T1")}));
    EXPECT_EQ(manager->MiniTables(), (QList<MiniTable*>{cash, tour}));
    EXPECT_EQ(manager->tiles().size(), 2);
    for (MiniTable* t : {cash, tour}) {
        EXPECT_TRUE(t->shown());
        EXPECT_FALSE(t->imgSelected());
        EXPECT_FALSE(t->scalePunch());
    }
    EXPECT_EQ(cash->imgTable(), MiniTable::Background::cashMiniTable);
    EXPECT_EQ(cash->background(), QStringLiteral("cash"));
    EXPECT_EQ(tour->imgTable(), MiniTable::Background::regularTournamentMiniTable);
    EXPECT_EQ(tour->background(), QStringLiteral("tournament"));

    // The tile keeps its own copy of the record.
    RoomsListing::Room caller = Room(QStringLiteral("R2"), QStringLiteral("room_2"));
    MiniTable* third = Add(caller);
    caller.roomName = QStringLiteral("changed");
    EXPECT_EQ(third->miniTableRoomData.roomName, QStringLiteral("Table R2"));
}

TEST_F(MultiTable, TheAddTableButtonHidesFromTheLimitOn)
{
    manager->SetMaxTableLimit(2);
    Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    manager->ShowAddTableButton();
    EXPECT_TRUE(manager->addTableButtonShown());

    // Adding does not check the limit; the table screen's next showing does.
    Add(Room(QStringLiteral("R2"), QStringLiteral("room_2")));
    EXPECT_TRUE(manager->addTableButtonShown());
    manager->ShowAddTableButton();
    EXPECT_FALSE(manager->addTableButtonShown());
    Add(Room(QStringLiteral("R3"), QStringLiteral("room_3")));
    manager->ShowAddTableButton();
    EXPECT_FALSE(manager->addTableButtonShown());

    manager->RemoveMiniTable(QStringLiteral("R3"));
    manager->RemoveMiniTable(QStringLiteral("R2"));
    manager->ShowAddTableButton();
    EXPECT_TRUE(manager->addTableButtonShown());
    manager->HideAddTableButton(); // the lobby hides it whatever the count
    EXPECT_FALSE(manager->addTableButtonShown());

    manager->MiniTablePosition(660, 110);
    EXPECT_EQ(manager->offsetX(), 660);
    EXPECT_EQ(manager->offsetY(), 110);
    manager->MiniTablePosition(TableManager::kTableScreenOffset, 0);
    EXPECT_EQ(manager->offsetX(), 0);
    EXPECT_EQ(manager->offsetY(), 0);
}

TEST_F(MultiTable, LookupsSelectionAndRoomIdReplacement)
{
    Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    Add(Room(QStringLiteral("T1"), QStringLiteral("tour_a"), true, QStringLiteral("tour-1")));
    Add(Room(QStringLiteral("R2"), QStringLiteral("room_2"), false, QStringLiteral("tour-9")));

    EXPECT_TRUE(manager->IsMiniTableExists(QStringLiteral("T1")));
    EXPECT_FALSE(manager->IsMiniTableExists(QStringLiteral("nope")));
    EXPECT_TRUE(manager->IsMiniTableTournamentExisted(QStringLiteral("tour-1")));
    EXPECT_FALSE(manager->IsMiniTableTournamentExisted(QStringLiteral("tour-9"))); // not a tournament record
    EXPECT_EQ(manager->GetMiniTable(QStringLiteral("nope")), nullptr);
    EXPECT_EQ(manager->GetMinitableByRoomId(QStringLiteral("R2")), manager->MiniTables().at(2));

    manager->HighlightMiniTable(QStringLiteral("T1"));
    EXPECT_EQ(Selected(*manager), QStringList{QStringLiteral("T1")});
    manager->TableSelection(QStringLiteral("R2"));
    EXPECT_EQ(Selected(*manager), (QStringList{QStringLiteral("T1"), QStringLiteral("R2")}));
    manager->DeselectAllTableSelection();
    EXPECT_TRUE(Selected(*manager).isEmpty());

    // Replacing renames the list entry and the record, not the tile's own filter.
    manager->ReplaceMiniTableRoomId(QStringLiteral("R2"), QStringLiteral("R5"));
    MiniTable* renamed = manager->MiniTables().at(2);
    EXPECT_EQ(manager->playingTableList().at(2), QStringLiteral("R5"));
    EXPECT_EQ(renamed->miniTableRoomData.roomId, QStringLiteral("R5"));
    EXPECT_EQ(renamed->roomId(), QStringLiteral("R2"));
    EXPECT_TRUE(manager->IsMiniTableExists(QStringLiteral("R5")));
    manager->TableSelection(QStringLiteral("R5"));
    EXPECT_EQ(Selected(*manager), QStringList{QStringLiteral("R2")});

    // Re-subscribing by room reaches only the tiles whose record has that room.
    const QString r5 = QStringLiteral(R"(2/room_2,["SubscribeRoom",{"playerId":"me","roomId":"R5"}])");
    const QString r1 = QStringLiteral(R"(2/room_1,["SubscribeRoom",{"playerId":"me","roomId":"R1"}])");
    ASSERT_TRUE(WaitFor([&] { return Frames().contains(r1); }));
    manager->ReSubscribeMiniTables(QStringLiteral("R5"));
    ASSERT_TRUE(WaitFor([&] { return Frames().contains(r5); }));
    EXPECT_EQ(Frames().count(r1), 1);

    // Removing by the new id still finds the tile, and the lists stay in step.
    manager->RemoveMiniTable(QStringLiteral("R5"));
    EXPECT_EQ(manager->playingTableList(), (QStringList{QStringLiteral("R1"), QStringLiteral("T1")}));
    EXPECT_EQ(manager->tileCount(), 2);
    manager->RemoveMiniTable(QStringLiteral("nope"));
    EXPECT_EQ(manager->tileCount(), 2);
}

TEST_F(MultiTable, ASwitchFromTheLobbyRunsItsStepsInOrderOnTheNextFrames)
{
    Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    MiniTable* second = Add(Room(QStringLiteral("R2"), QStringLiteral("room_2")));
    manager->HighlightMiniTable(QStringLiteral("R1"));
    SetLobbyShown(true);
    screens.tableShown = false;

    second->OnMiniTableButtonTap();
    EXPECT_TRUE(manager->touchLock());
    EXPECT_TRUE(Selected(*manager).isEmpty());
    EXPECT_EQ(screens.calls, (QStringList{"loader ''", "hide table"}));

    // With the lobby in front each short wait is one frame.
    clock.Advance(clock.FrameInterval());
    EXPECT_EQ(screens.calls.mid(2), (QStringList{"table id R2", "reset room", "play R2"}));
    EXPECT_EQ(screens.tableId, QStringLiteral("R2"));
    EXPECT_EQ(Selected(*manager), QStringList{QStringLiteral("R2")});
    clock.Advance(clock.FrameInterval());
    EXPECT_EQ(screens.calls.mid(5), (QStringList{"show table", "hide lobby"}));
    clock.Advance(clock.FrameInterval());
    EXPECT_EQ(Selected(*manager), QStringList{QStringLiteral("R2")});

    // The lock holds for the settling wait, then taps count again.
    clock.Advance(TableManager::kSwitchSettleSeconds - 0.05);
    EXPECT_TRUE(manager->touchLock());
    clock.Advance(0.1);
    EXPECT_FALSE(manager->touchLock());
    EXPECT_EQ(screens.calls.size(), 7);
}

TEST_F(MultiTable, ASwitchBetweenTablesWaitsATenthAndATapDuringItComesAfterIt)
{
    MiniTable* first = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    MiniTable* second = Add(Room(QStringLiteral("R2"), QStringLiteral("room_2")));
    MiniTable* third = Add(Room(QStringLiteral("R3"), QStringLiteral("room_3")));
    SetLobbyShown(false);
    screens.tableShown = true;
    screens.tableRoomId = QStringLiteral("R1");

    // The tile of the table in front while the table screen is shown: nothing happens.
    first->OnMiniTableButtonTap();
    EXPECT_FALSE(manager->touchLock());
    EXPECT_TRUE(screens.calls.isEmpty());

    second->OnMiniTableButtonTap();
    clock.Advance(0.05);
    third->OnMiniTableButtonTap(); // during the switch: it waits for it
    first->OnMiniTableButtonTap(); // the last tap counts
    EXPECT_EQ(screens.calls, (QStringList{"loader ''", "hide table"}));
    clock.Advance(0.06);
    EXPECT_EQ(screens.calls.last(), QStringLiteral("play R2"));
    clock.Advance(0.11);
    // The table screen was hidden by the switch, so it is shown again; the lobby stays hidden.
    EXPECT_EQ(screens.calls.mid(5), QStringList{"show table"});
    EXPECT_FALSE(lobbyShown());
    clock.Advance(0.6);
    EXPECT_TRUE(manager->touchLock());
    EXPECT_EQ(screens.tableRoomId, QStringLiteral("R2"));
    EXPECT_EQ(Selected(*manager), QStringList{QStringLiteral("R2")});

    // Once the first switch has settled the tapped table follows.
    clock.Advance(1.5);
    EXPECT_FALSE(manager->touchLock());
    EXPECT_EQ(screens.tableRoomId, QStringLiteral("R1"));
    EXPECT_EQ(screens.calls.count(QStringLiteral("play R1")), 1);
    EXPECT_EQ(screens.calls.count(QStringLiteral("play R3")), 0);
    EXPECT_EQ(Selected(*manager), QStringList{QStringLiteral("R1")});

    // A tap on the table being switched to adds nothing.
    second->OnMiniTableButtonTap();
    clock.Advance(0.05);
    second->OnMiniTableButtonTap();
    clock.Advance(3);
    EXPECT_EQ(screens.calls.count(QStringLiteral("play R2")), 2);
    EXPECT_EQ(screens.tableRoomId, QStringLiteral("R2"));
}

TEST_F(MultiTable, TheTileOfTheTableInFrontBringsTheTableBackFromTheLobby)
{
    MiniTable* tile = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    screens.tableRoomId = QStringLiteral("R1"); // the back button left the table running
    screens.tableShown = false;
    SetLobbyShown(true);
    tile->OnMiniTableButtonTap();
    clock.Advance(1.0);
    EXPECT_TRUE(screens.tableShown);
    EXPECT_FALSE(lobbyShown());
    EXPECT_TRUE(screens.calls.contains(QStringLiteral("play R1")));
    EXPECT_TRUE(tile->imgSelected());
}

TEST_F(MultiTable, ASwitchCutShortReleasesTheLockAndAFinishedTileCanStillBeSwitchedTo)
{
    MiniTable* tile = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    SetLobbyShown(false);
    screens.tableShown = true;
    tile->OnMiniTableButtonTap();
    ASSERT_TRUE(manager->touchLock());
    clock.CancelOwner(manager.get());
    EXPECT_FALSE(manager->touchLock());

    // A switch holds its own copy of the room: the tile going midway does not matter.
    tile->OnMiniTableButtonTap();
    manager->RemoveAllMiniTableData();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.Advance(1.5);
    EXPECT_EQ(screens.tableRoomId, QStringLiteral("R1"));
    EXPECT_FALSE(manager->touchLock());
}

} // namespace
} // namespace multitable_test
