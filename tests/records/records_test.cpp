// One packet per table record, as the server pushes it, with every key and a distinct value in
// each field, so that a field wired to the wrong key or member shows up.
#include "core/records/all.h"
#include "print.h"

#include <gtest/gtest.h>

namespace {

// Hands back the decoded record by value. A decode error is reported with EXPECT_TRUE, because the
// ASSERT_ macros return without a value and do not compile in a function that returns one. The
// test therefore runs on after a failed decode, so read this message first: field mismatches after
// it may only follow from it.
template <class T>
T decodeOrFail(const char* packet)
{
    // The QByteArray takes its length from the terminating null, so a packet literal must not
    // contain a null byte.
    const auto d = Json::DecodePacket<T>(QByteArray(packet));
    EXPECT_TRUE(d.ok()) << d.error().toStdString();
    return d.value();
}

// An answer's packet is an array holding just the object, with no event name in front. The first
// room fills the fields; the second shows what happens to keys the server leaves out.
TEST(Records, RoomsListingWithEveryRoomKey)
{
    // statusCode is text here, while StacksUpdate receives the number 200 under the same key. Each
    // record keeps the type its own answer uses, so the two cannot share one definition of the
    // field.
    const auto r = decodeOrFail<RoomsListing>(R"([{
        "status":"success","message":"Rooms found","statusCode":"200",
        "result":[{
            "tournamentId":"t-9","roomId":"65a1f0c2","roomName":"Seoul 1","status":"Running",
            "stake":"$5/$10","currencyType":"chips","type":"regular","playerCount":4,"maxPlayers":9,
            "pot":320.5,"minBuyIn":200,"maxBuyIn":2000,"gameLimit":"No_Limit","isLimitGame":true,
            "smallBlind":5,"bigBlind":10,"isTournament":false,"isPasswordProtected":true,
            "isGPSRestriction":true,"isIPAddressRestriction":true,
            "namespaceString":"cash_regular_texas_65a1f0c2","pokerGameType":"texas",
            "pokerGameFormat":"cash","tableNumber":"17","name":"Table 17",
            "createdAt":"2026-12-01T10:00:00Z","__v":0},
          {"roomId":"65a1f0c3","maxPlayers":6}]}])");
    EXPECT_TRUE(r.isSuccess());
    EXPECT_EQ(r.message, "Rooms found");
    EXPECT_EQ(r.statusCode, "200");
    // Fatal, because the indexing below would run past the end of a shorter list. The field checks
    // are EXPECTs instead, so that one run reports each wrong field and not just the first.
    ASSERT_EQ(r.result.size(), 2);
    const RoomsListing::Room& room = r.result[0];
    EXPECT_EQ(room.tournamentId, "t-9");
    EXPECT_EQ(room.roomId, "65a1f0c2");
    EXPECT_EQ(room.roomName, "Seoul 1");
    EXPECT_EQ(room.status, "Running");
    EXPECT_EQ(room.stake, "$5/$10");
    EXPECT_EQ(room.currencyType, "chips");
    EXPECT_EQ(room.type, "regular");
    EXPECT_EQ(room.playerCount, 4);
    EXPECT_EQ(room.maxPlayers, 9);
    // 320.5 is exact in binary, in float as well as double, so plain equality works without a
    // tolerance.
    EXPECT_EQ(room.pot, 320.5);
    EXPECT_EQ(room.minBuyIn, 200);
    EXPECT_EQ(room.maxBuyIn, 2000);
    EXPECT_EQ(room.gameLimit, "No_Limit");
    EXPECT_TRUE(room.isLimitGame);
    EXPECT_EQ(room.smallBlind, 5);
    EXPECT_EQ(room.bigBlind, 10);
    // The one false flag among true ones: it would fail if it were wired to the key of one of its
    // neighbours.
    EXPECT_FALSE(room.isTournament);
    EXPECT_TRUE(room.isPasswordProtected);
    EXPECT_TRUE(room.isGPSRestriction);
    EXPECT_TRUE(room.isIPAddressRestriction);
    EXPECT_EQ(room.namespaceString, "cash_regular_texas_65a1f0c2");
    EXPECT_EQ(room.pokerGameType, "texas");
    EXPECT_EQ(room.pokerGameFormat, "cash");
    EXPECT_EQ(room.tableNumber, "17");
    EXPECT_EQ(room.name, "Table 17");
    // The second room has only two keys; the rest keep their defaults.
    EXPECT_EQ(r.result[1].roomId, "65a1f0c3");
    EXPECT_EQ(r.result[1].maxPlayers, 6);
    // A missing number is 0 and a missing flag false. Absent keys are no decode error, since
    // decodeOrFail has accepted this room with two keys.
    EXPECT_EQ(r.result[1].minBuyIn, 0);
    EXPECT_FALSE(r.result[1].isPasswordProtected);
}

// Two stacks with different values in each field, the second with a fractional minimum.
TEST(Records, StacksUpdate)
{
    const auto s = decodeOrFail<StacksUpdate>(R"([{"status":"success","message":"","statusCode":200,
        "result":[{"_id":"s1","minStack":100,"maxStack":200,"flag":"low","__v":0},
                  {"_id":"s2","minStack":0.5,"maxStack":1,"flag":"micro","__v":3}]}])");
    EXPECT_TRUE(s.isSuccess());
    EXPECT_EQ(s.statusCode, 200);
    ASSERT_EQ(s.result.size(), 2);
    EXPECT_EQ(s.result[0]._id, "s1");
    EXPECT_EQ(s.result[0].minStack, 100);
    EXPECT_EQ(s.result[0].maxStack, 200);
    EXPECT_EQ(s.result[0].flag, "low");
    // A whole-number member would cut 0.5 down to 0 and fail here.
    EXPECT_EQ(s.result[1].minStack, 0.5);
    EXPECT_EQ(s.result[1].maxStack, 1);
    // The key __v fills the member v, as names with a double underscore are reserved in C++. The
    // second stack is the one checked because its 3 cannot be confused with a member left at zero,
    // as the first stack's 0 could.
    EXPECT_EQ(s.result[1].v, 3);
}

// A push: the event name comes first and the record's object second. The two players carry
// opposite values for folded, idealPlayer and both waiting flags, so a member stuck at true or
// false fails for one of them. The second player also covers null, empty and missing values.
TEST(Records, PlayerInfoListWithEveryKey)
{
    const auto list = decodeOrFail<PlayerInfoList>(R"(["playerInfoList",{
        "roomId":"r-42","dealerPlayerId":"p2","smallBlindPlayerId":"p3","bigBlindPlayerId":"p1",
        "playerInfo":[
          {"id":"p1","username":"alexandria","chips":1480.5,"betAmount":20,"folded":false,
           "allIn":true,"talked":true,"idealPlayer":false,"seatIndex":3,"cards":["AS","KD"],
           "status":"Playing","avatar":5,"fb_avatar":"fb.png","token":"tk","videoId":"v1",
           "player":{"playerId":"p1","email":"a@example.org","username":"alexandria","avatar":5,
                     "chips":9000},
           "waitForBigBlindData":{"waitForBigBlindCheckbox":true,"waitForBigBlindCheckboxValue":false},
           "uid":"1001","videoCallStatus":2,"profilePicUrl":"/uploads/p1.png","isBot":false},
          {"id":"p2","username":"bo","chips":0,"betAmount":0,"folded":true,"allIn":false,
           "talked":false,"idealPlayer":true,"seatIndex":0,"cards":[],"status":"Fold",
           "avatar":0,"fb_avatar":null,"player":null,
           "waitForBigBlindData":{"waitForBigBlindCheckbox":false,"waitForBigBlindCheckboxValue":true},
           "uid":"","videoCallStatus":0,"profilePicUrl":""}],
        "PlayerSidePot":{"mainPot":300,"sidePot":[
          {"sidePotPlayerID":"p1","sidePotAmount":120.25,"sidePotPlayerSeatIndex":3},
          {"sidePotPlayerID":"p4","sidePotAmount":60,"sidePotPlayerSeatIndex":5}]}}])");
    EXPECT_EQ(list.roomId, "r-42");
    EXPECT_EQ(list.dealerPlayerId, "p2");
    EXPECT_EQ(list.smallBlindPlayerId, "p3");
    EXPECT_EQ(list.bigBlindPlayerId, "p1");
    ASSERT_EQ(list.playerInfo.size(), 2);

    const auto& a = list.playerInfo[0];
    EXPECT_EQ(a.id, "p1");
    EXPECT_EQ(a.username, "alexandria");
    EXPECT_EQ(a.chips, 1480.5);
    EXPECT_EQ(a.betAmount, 20);
    EXPECT_FALSE(a.folded);
    EXPECT_TRUE(a.allIn);
    EXPECT_TRUE(a.talked);
    EXPECT_FALSE(a.idealPlayer);
    EXPECT_EQ(a.seatIndex, 3);
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas inside
    // braces, so without them EXPECT_EQ would see three arguments.
    EXPECT_EQ(a.cards, (QStringList{"AS", "KD"}));
    EXPECT_EQ(a.status, "Playing");
    EXPECT_EQ(a.avatar, 5);
    EXPECT_EQ(a.fb_avatar, "fb.png");
    EXPECT_EQ(a.token, "tk");
    EXPECT_EQ(a.videoId, "v1");
    EXPECT_EQ(a.player.playerId, "p1");
    EXPECT_EQ(a.player.email, "a@example.org");
    EXPECT_EQ(a.player.username, "alexandria");
    EXPECT_EQ(a.player.avatar, 5);
    // The seat has 1480.5 chips and the nested player object 9000, so reading the key from the
    // wrong level would show. The id, username and avatar are the same on both levels and cannot
    // show that.
    EXPECT_EQ(a.player.chips, 9000);
    EXPECT_TRUE(a.waitForBigBlindData.waitForBigBlindCheckbox);
    EXPECT_FALSE(a.waitForBigBlindData.waitForBigBlindCheckboxValue);
    EXPECT_EQ(a.uid, "1001");
    EXPECT_EQ(a.videoCallStatus, 2);
    EXPECT_EQ(a.profilePicUrl, "/uploads/p1.png");

    const auto& b = list.playerInfo[1];
    EXPECT_EQ(b.id, "p2");
    EXPECT_TRUE(b.folded);
    EXPECT_TRUE(b.idealPlayer);
    EXPECT_EQ(b.seatIndex, 0);
    // An empty array in the packet gives an empty list, the same result as the missing playerInfo
    // array in PlayerInfoListWithoutListsOrPots.
    EXPECT_TRUE(b.cards.isEmpty());
    EXPECT_EQ(b.status, "Fold");
    // JSON null is accepted for a text field and reads as empty. QString compares null and empty
    // strings as equal, so this check does not tell the two apart.
    EXPECT_EQ(b.fb_avatar, QString());
    // Null is accepted for a whole nested object too, which leaves its fields at their defaults
    // instead of failing the packet.
    EXPECT_EQ(b.player.playerId, QString());
    EXPECT_FALSE(b.waitForBigBlindData.waitForBigBlindCheckbox);
    EXPECT_TRUE(b.waitForBigBlindData.waitForBigBlindCheckboxValue);

    // The pots are a nested object with its own list, so this reads three levels down from the
    // packet's object.
    EXPECT_EQ(list.PlayerSidePot.mainPot, 300);
    ASSERT_EQ(list.PlayerSidePot.sidePot.size(), 2);
    EXPECT_EQ(list.PlayerSidePot.sidePot[0].sidePotPlayerID, "p1");
    EXPECT_EQ(list.PlayerSidePot.sidePot[0].sidePotAmount, 120.25);
    EXPECT_EQ(list.PlayerSidePot.sidePot[0].sidePotPlayerSeatIndex, 3);
    // p4 has a side pot but no entry in playerInfo. Decoding takes the ids as sent and does not
    // match them against the players, so code that looks up a pot's owner has to expect finding
    // none.
    EXPECT_EQ(list.PlayerSidePot.sidePot[1].sidePotPlayerID, "p4");
    EXPECT_EQ(list.PlayerSidePot.sidePot[1].sidePotAmount, 60);
    EXPECT_EQ(list.PlayerSidePot.sidePot[1].sidePotPlayerSeatIndex, 5);
}

// A packet with only the room id still decodes. Missing arrays become empty lists and a missing
// pot object reads as a main pot of 0 without side pots, so readers can loop over both without
// asking whether the key was there.
TEST(Records, PlayerInfoListWithoutListsOrPots)
{
    const auto list = decodeOrFail<PlayerInfoList>(R"(["playerInfoList",{"roomId":"r-42"}])");
    EXPECT_TRUE(list.playerInfo.isEmpty());
    EXPECT_TRUE(list.PlayerSidePot.sidePot.isEmpty());
    EXPECT_EQ(list.PlayerSidePot.mainPot, 0);
}

// Calls DecodePacket directly, because decodeOrFail would report the expected error as a test
// failure.
TEST(Records, PlayerInfoListNamesTheFailingSeat)
{
    // Two good players come before the bad one, so the index in the error has to be counted and
    // cannot be a constant 0.
    const auto d = Json::DecodePacket<PlayerInfoList>(QByteArray(R"(["playerInfoList",{"playerInfo":[
        {"id":"p1","chips":10},{"id":"p2","chips":20},{"id":"p3","chips":"30"}]}])"));
    ASSERT_FALSE(d.ok());
    // The path starts inside the record's object, without the event name, and list positions count
    // from zero: the third player is playerInfo[2]. The quoted "30" is refused, not converted,
    // although it would parse as a number. The wording is compared exactly, so changing the
    // decoder's messages means changing this line.
    EXPECT_EQ(d.error(), "playerInfo[2].chips: expected number");
}

// Four cards, so the list is not tied to hands of two.
TEST(Records, PlayerCards)
{
    const auto c = decodeOrFail<PlayerCards>(R"(["OnPlayerCards",{"roomId":"r-42","playerId":"p1",
        "cards":["AH","AD","7C","7S"],"cardActiveTime":2.5,"flipAnimation":true}])");
    EXPECT_EQ(c.roomId, "r-42");
    EXPECT_EQ(c.playerId, "p1");
    EXPECT_EQ(c.cards, (QStringList{"AH", "AD", "7C", "7S"}));
    // Compared as float. 2.5 is exact in both precisions; a value such as 2.6 would differ between
    // its float and double forms.
    EXPECT_EQ(c.cardActiveTime, 2.5f);
    EXPECT_TRUE(c.flipAnimation);
}

// The players come as p3, then p1, so a decoder that sorted by id or kept them in a map would
// fail. The list must stay in the order sent.
TEST(Records, PlayerCardsAllInDealingOrder)
{
    // Each element has the same keys as the OnPlayerCards packet. The first leaves out
    // cardActiveTime and flipAnimation, which is allowed inside a list as well.
    const auto all = decodeOrFail<PlayerCardsAll>(R"(["OnPlayersCardsDistribution",{"roomId":"r-42",
        "playersCards":[{"roomId":"r-42","playerId":"p3","cards":["BC","BC"]},
                        {"roomId":"r-42","playerId":"p1","cards":["QS","JS"],"cardActiveTime":1,
                         "flipAnimation":false}]}])");
    EXPECT_EQ(all.roomId, "r-42");
    ASSERT_EQ(all.playersCards.size(), 2);
    EXPECT_EQ(all.playersCards[0].playerId, "p3");
    // Equal cards stay two entries; the list is not reduced to distinct values.
    EXPECT_EQ(all.playersCards[0].cards, (QStringList{"BC", "BC"}));
    EXPECT_EQ(all.playersCards[1].playerId, "p1");
    EXPECT_EQ(all.playersCards[1].cards, (QStringList{"QS", "JS"}));
    EXPECT_EQ(all.playersCards[1].cardActiveTime, 1.0f);
}

// Mind the names: the event PlayerCards is read as PokerPlayerCards, while the record PlayerCards
// belongs to the event OnPlayerCards. The template argument alone decides which record is filled.
TEST(Records, PokerPlayerCards)
{
    const auto pc = decodeOrFail<PokerPlayerCards>(R"(["PlayerCards",{"roomId":"r-42",
        "players":[{"playerId":"p1","cards":["2C","3D"],"chips":995},
                   {"playerId":"p2","cards":["BC","BC"],"chips":1990}],
        "smallBlindPlayerId":"p1","bigBlindPlayerId":"p2","dealerPlayerId":"p3",
        "smallBlindChips":5,"bigBlindChips":10,"gameId":"g-77"}])");
    EXPECT_EQ(pc.roomId, "r-42");
    ASSERT_EQ(pc.players.size(), 2);
    EXPECT_EQ(pc.players[0].playerId, "p1");
    EXPECT_EQ(pc.players[0].cards, (QStringList{"2C", "3D"}));
    EXPECT_EQ(pc.players[0].chips, 995);
    EXPECT_EQ(pc.players[1].playerId, "p2");
    EXPECT_EQ(pc.players[1].chips, 1990);
    EXPECT_EQ(pc.smallBlindPlayerId, "p1");
    EXPECT_EQ(pc.bigBlindPlayerId, "p2");
    // p3 is the dealer but is not in players; as with the side pots, the ids are not checked
    // against the list.
    EXPECT_EQ(pc.dealerPlayerId, "p3");
    EXPECT_EQ(pc.smallBlindChips, 5);
    EXPECT_EQ(pc.bigBlindChips, 10);
    EXPECT_EQ(pc.gameId, "g-77");
}

// The key action occurs twice: outside it is an object, and inside that object it is a number.
// Hence pa.action.action, which must be 3.
TEST(Records, PlayerAction)
{
    const auto pa = decodeOrFail<PlayerAction>(R"(["PlayerAction",{"roomId":"r-42",
        "action":{"roomId":"r-42","playerId":"p2","betAmount":40,"totalBetAmount":60,"action":3,
                  "hasRaised":true,"gameRound":"Flop"},
        "playerBuyIn":1940,"totalTablePotAmount":155.5,
        "players":[{"id":"p1","chips":980,"winstreak":2},{"id":"p2","chips":1940,"winstreak":0}]}])");
    EXPECT_EQ(pa.roomId, "r-42");
    EXPECT_EQ(pa.action.roomId, "r-42");
    EXPECT_EQ(pa.action.playerId, "p2");
    EXPECT_EQ(pa.action.betAmount, 40);
    // 40 and 60 differ so that swapping betAmount and totalBetAmount would fail.
    EXPECT_EQ(pa.action.totalBetAmount, 60);
    EXPECT_EQ(pa.action.action, 3);
    EXPECT_TRUE(pa.action.hasRaised);
    EXPECT_EQ(pa.action.gameRound, "Flop");
    EXPECT_EQ(pa.playerBuyIn, 1940);
    EXPECT_EQ(pa.totalTablePotAmount, 155.5);
    ASSERT_EQ(pa.players.size(), 2);
    EXPECT_EQ(pa.players[0].id, "p1");
    EXPECT_EQ(pa.players[0].chips, 980);
    EXPECT_EQ(pa.players[0].winstreak, 2);
    EXPECT_EQ(pa.players[1].id, "p2");
    EXPECT_EQ(pa.players[1].chips, 1940);
}

// Uses the same PlayerSidePot object as PlayerInfoList. In this packet 480 is 400 plus 80, but
// each of the three amounts is read from its own key.
TEST(Records, RoundComplete)
{
    const auto rc = decodeOrFail<RoundComplete>(R"(["RoundComplete",{"roomId":"r-42",
        "roundStarted":"Turn","cards":["AS","7H","2D","KC"],"potAmount":480,
        "PlayerSidePot":{"mainPot":400,"sidePot":[{"sidePotPlayerID":"p3","sidePotAmount":80,
                                                    "sidePotPlayerSeatIndex":1}]}}])");
    EXPECT_EQ(rc.roomId, "r-42");
    EXPECT_EQ(rc.roundStarted, "Turn");
    EXPECT_EQ(rc.cards, (QStringList{"AS", "7H", "2D", "KC"}));
    EXPECT_EQ(rc.potAmount, 480);
    EXPECT_EQ(rc.PlayerSidePot.mainPot, 400);
    ASSERT_EQ(rc.PlayerSidePot.sidePot.size(), 1);
    EXPECT_EQ(rc.PlayerSidePot.sidePot[0].sidePotPlayerID, "p3");
    EXPECT_EQ(rc.PlayerSidePot.sidePot[0].sidePotAmount, 80);
    EXPECT_EQ(rc.PlayerSidePot.sidePot[0].sidePotPlayerSeatIndex, 1);
}

TEST(Records, ResetGame)
{
    // The temporary record lives until the end of the full expression, so its roomId is still
    // valid while EXPECT_EQ compares it.
    EXPECT_EQ(decodeOrFail<ResetGame>(R"(["ResetGame",{"roomId":"r-42","gameId":"g-1"}])").roomId,
              "r-42");
}

// One share without a side pot owner and one with, which together cover both forms of the sidePot
// fields.
TEST(Records, PokerGameWinner)
{
    const auto w = decodeOrFail<PokerGameWinner>(R"(["GameFinished",{"roomId":"r-42",
        "winners":[
          {"roomId":"r-42","playerId":"p1","playerName":"alexandria","amount":400,
           "winningType":"Two Pair","chips":1880,"sidePotPlayerIndex":-1,"sidePotPlayerId":"",
           "winnerSeatIndex":3,"bestCards":["AS","AD","7C","7S","KD"]},
          {"roomId":"r-42","playerId":"p3","playerName":"cy","amount":80.5,"winningType":"",
           "chips":80.5,"sidePotPlayerIndex":1,"sidePotPlayerId":"p3","winnerSeatIndex":1,
           "bestCards":[]}],
        "players":[{"id":"p1","chips":1880,"winstreak":3}],
        "headsUpFinished":1,"previousGameId":"g-77","previousGameNumber":"1204"}])");
    EXPECT_EQ(w.roomId, "r-42");
    // Sent as the number 1, not as true. previousGameNumber goes the other way: it is text,
    // although it holds only digits.
    EXPECT_EQ(w.headsUpFinished, 1);
    EXPECT_EQ(w.previousGameId, "g-77");
    EXPECT_EQ(w.previousGameNumber, "1204");
    ASSERT_EQ(w.players.size(), 1);
    EXPECT_EQ(w.players[0].id, "p1");
    EXPECT_EQ(w.players[0].chips, 1880);
    EXPECT_EQ(w.players[0].winstreak, 3);
    ASSERT_EQ(w.winners.size(), 2);
    const auto& main = w.winners[0];
    EXPECT_EQ(main.roomId, "r-42");
    EXPECT_EQ(main.playerId, "p1");
    EXPECT_EQ(main.playerName, "alexandria");
    EXPECT_EQ(main.amount, 400);
    EXPECT_EQ(main.winningType, "Two Pair");
    EXPECT_EQ(main.chips, 1880);
    // The index must be a signed type: -1 comes with an empty sidePotPlayerId, while the second
    // share has index 1 and the id p3.
    EXPECT_EQ(main.sidePotPlayerIndex, -1);
    EXPECT_EQ(main.sidePotPlayerId, QString());
    EXPECT_EQ(main.winnerSeatIndex, 3);
    EXPECT_EQ(main.bestCards, (QStringList{"AS", "AD", "7C", "7S", "KD"}));
    const auto& side = w.winners[1];
    EXPECT_EQ(side.playerId, "p3");
    EXPECT_EQ(side.amount, 80.5);
    // An empty winningType is a valid value, so code that shows it has to cope with having no
    // text.
    EXPECT_EQ(side.winningType, QString());
    EXPECT_EQ(side.sidePotPlayerIndex, 1);
    EXPECT_EQ(side.sidePotPlayerId, "p3");
    EXPECT_EQ(side.winnerSeatIndex, 1);
}

// The payload is a single share, not a list of winners, and is read with the element type of
// PokerGameWinner's winners. Keys it lacks, such as playerName and bestCards, do not stop it from
// decoding.
TEST(Records, RevertPointIsOneShare)
{
    const auto share = decodeOrFail<PokerGameWinner::Wnr>(R"(["RevertPointFolded",{"roomId":"r-42",
        "playerId":"p2","amount":30,"chips":2030,"sidePotPlayerIndex":-1}])");
    EXPECT_EQ(share.playerId, "p2");
    EXPECT_EQ(share.amount, 30);
    EXPECT_EQ(share.chips, 2030);
    EXPECT_EQ(share.sidePotPlayerIndex, -1);
}

// 50 is both the current big blind and the next small blind. Swapped levels would still be caught:
// current would read 50 and 100 where 25 and 50 are expected.
TEST(Records, OnBlindLevelsData)
{
    const auto b = decodeOrFail<OnBlindLevelsData>(R"(["OnBlindLevels",{"roomId":"r-42",
        "current":{"smallBlind":25,"bigBlind":50},"next":{"smallBlind":50,"bigBlind":100},
        "remain":179.5}])");
    EXPECT_EQ(b.roomId, "r-42");
    EXPECT_EQ(b.current.smallBlind, 25);
    EXPECT_EQ(b.current.bigBlind, 50);
    EXPECT_EQ(b.next.smallBlind, 50);
    EXPECT_EQ(b.next.bigBlind, 100);
    // The remaining time keeps its fraction; a whole-number member would give 179.
    EXPECT_EQ(b.remain, 179.5);
}

// status is a flag here, although RoomsListing and StacksUpdate use the same key for a word. The
// first half reads a proper packet, the second checks that the decoder does not turn a word into
// true or false.
TEST(Records, IAmBack)
{
    const auto idle = decodeOrFail<IAmBack>(
        R"(["onIdealPlayer",{"roomId":"r-42","playerId":"p2","status":true}])");
    EXPECT_EQ(idle.roomId, "r-42");
    EXPECT_EQ(idle.playerId, "p2");
    EXPECT_TRUE(idle.status);
    // A status word instead of a flag is not this record.
    EXPECT_EQ(Json::DecodePacket<IAmBack>(QByteArray(R"([{"status":"success"}])")).error(),
              "status: expected boolean");
}

// The message text must arrive unchanged, punctuation included. Here too the event names differ
// from the record names.
TEST(Records, ServerNotices)
{
    EXPECT_EQ(decodeOrFail<MaintenaceResponse>(
                  R"(["maintenanceServer",{"message":"Back at 10:00 UTC.","from":"ops"}])")
                  .message,
              "Back at 10:00 UTC.");
    EXPECT_EQ(decodeOrFail<AdminNotificationResponse>(
                  R"(["adminNotification",{"message":"Freeroll at 8 pm!"}])")
                  .message,
              "Freeroll at 8 pm!");
}

} // namespace
