// The replay sheet filled from the practice server's recorded games and from small records that
// show one rule each: the header, the players and winners, every action in its street's section
// with the street's colour and its own, the community cards of each street, and where a bad
// record stops the drawing.
#include "core/cards.h"
#include "history_fixture.h"

using namespace history_test;

namespace {

using Street = FullGameHistoryPanel::Street;

// The lookup result is dereferenced unchecked, so pass only codes that name a card. Malformed
// codes belong in the records under test, not here.
QString Picture(const QString& code)
{
    return Cards::ImageSource(*Cards::GetCard(code));
}

QStringList Pictures(const QStringList& codes)
{
    QStringList out;
    for (const QString& c : codes)
        out << Picture(c);
    return out;
}

// Goes through the JSON decoder, so the short records also show that absent keys are accepted: a
// record with nothing but handsEvents decodes. A bad record is reported with EXPECT because ASSERT
// cannot be used in a function that returns a value.
GameHistory Record(const char* json)
{
    const auto decoded = Json::DecodeObjectText<GameHistory>(QByteArray(json));
    EXPECT_TRUE(decoded.ok()) << decoded.error().toStdString();
    return decoded.value();
}

// The actions drawn in one section, as "name action bet".
QStringList Lines(const StreetSection& s)
{
    // The text is joined with spaces and then trimmed, so a row without a bet loses its trailing
    // space: "cat", "Fold" and an empty bet give "cat Fold".
    QStringList out;
    for (int i = 0; i < s.rows().count(); ++i) {
        const HandEventRowObject& r = *s.rows().at(i);
        out << (r.txtPlayerName() + QLatin1Char(' ') + r.txtPlayerAction() + QLatin1Char(' ') + r.txtBetAmount()).trimmed();
    }
    return out;
}

TEST(ReplaySheet, ARecordedGameFillsEveryPartOfTheSheetStreetByStreet)
{
    HistoryFixture f;
    const GameHistory game = RecordedHand(2);
    f.sheet->SetData(game);
    ASSERT_TRUE(f.sheet->shown());

    EXPECT_EQ(f.sheet->txtHeader1(), game.gameName + QStringLiteral(", 0.5/1"));
    EXPECT_EQ(f.sheet->txtHeader2(),
              QStringLiteral("Hand Started : ") + game.dataTime + QStringLiteral(" - Game id: ") + game.gameId);
    // The game id appears inside the second header line, and the separate id text is expected to
    // stay empty.
    EXPECT_EQ(f.sheet->txtGameID(), QString());

    // Players in the record's order, with the cards this player may see (cat's stay hidden).
    const auto& players = f.sheet->playerRows();
    ASSERT_EQ(players.count(), 3);
    EXPECT_EQ(players.at(0)->txtPlayerName(), QStringLiteral("amy"));
    EXPECT_EQ(players.at(0)->cardSources(), Pictures(game.players[0].cards));
    // The record holds two cards for ben and none for cat, so a hidden hand is a row without
    // pictures rather than a missing row.
    EXPECT_EQ(players.at(1)->cardSources().size(), 2);
    EXPECT_TRUE(players.at(2)->cardSources().isEmpty());

    ASSERT_TRUE(f.sheet->winnersShown());
    ASSERT_EQ(f.sheet->winnerRows().count(), 1);
    EXPECT_EQ(f.sheet->winnerRows().at(0)->txtPlayerName(), QStringLiteral("ben"));
    EXPECT_EQ(f.sheet->winnerRows().at(0)->txtWinningAmount(), QStringLiteral("4.5"));
    // A winner's row draws the five cards of the winning hand, not the two the player was dealt.
    EXPECT_EQ(f.sheet->winnerRows().at(0)->cardSources().size(), 5);

    // Every action the server recorded, in its street, in order.
    EXPECT_EQ(Lines(*f.sheet->section(Street::PreFlop)),
              (QStringList{"cat Small Blind 0.5", "amy Big Blind 1", "ben Call 1", "cat Fold", "amy Bet 1",
                           "ben Call 1"}));
    EXPECT_EQ(Lines(*f.sheet->section(Street::Flop)), (QStringList{"amy Check", "ben Check"}));
    EXPECT_EQ(Lines(*f.sheet->section(Street::Turn)), (QStringList{"amy Check", "ben Check"}));
    EXPECT_EQ(Lines(*f.sheet->section(Street::River)), (QStringList{"amy Check", "ben Check"}));
    // The showdown events carry the word null as their action. It is no number, yet it is drawn as
    // it stands and does not stop the replay.
    EXPECT_EQ(Lines(*f.sheet->section(Street::ShowDown)), (QStringList{"amy null", "ben null"}));
    // Adding up the sections catches an event that was dropped or drawn twice: 6 + 2 + 2 + 2 + 2 =
    // 14 rows. The twelve events before the showdown take indexes 0 to 11, which is why index 12
    // is used below for the first showdown row.
    int drawn = 0;
    for (int s = 0; s < FullGameHistoryPanel::StreetCount; ++s)
        drawn += f.sheet->section(Street(s))->rows().count();
    EXPECT_EQ(drawn, game.handsEvents.size());

    // The cards laid down at the showdown are drawn on their rows.
    EXPECT_EQ(f.sheet->section(Street::ShowDown)->rows().at(0)->cardSources(), Pictures(game.handsEvents[12].cards));

    // Colours: each row carries its street's bar; blinds, bets and calls their own colour.
    const auto& pre = f.sheet->section(Street::PreFlop)->rows();
    EXPECT_EQ(pre.at(0)->imgColorLine(), FullGameHistoryPanel::colorPreFlop);
    EXPECT_EQ(f.sheet->section(Street::River)->rows().at(0)->imgColorLine(), FullGameHistoryPanel::colorRiver);
    EXPECT_EQ(pre.at(0)->actionColor(), HandEventRowObject::colorSmallBlind);
    EXPECT_EQ(pre.at(1)->actionColor(), HandEventRowObject::colorBigBlind);
    EXPECT_EQ(pre.at(2)->actionColor(), HandEventRowObject::colorCall);
    EXPECT_EQ(pre.at(3)->actionColor(), HandEventRowObject::colorText); // a fold keeps the text colour
    EXPECT_EQ(pre.at(4)->actionColor(), HandEventRowObject::colorBet);

    // The community cards of each street, in the street's section.
    EXPECT_EQ(f.sheet->section(Street::Flop)->cardSources(), Pictures(game.tableCards.Flop));
    EXPECT_EQ(f.sheet->section(Street::Turn)->cardSources(), Pictures(game.tableCards.Turn));
    EXPECT_EQ(f.sheet->section(Street::River)->cardSources(), Pictures(game.tableCards.River));
    // Pre-flop has no community cards, but its events are enough to keep its section shown, as the
    // loop below checks.
    EXPECT_TRUE(f.sheet->section(Street::PreFlop)->cardSources().isEmpty());
    for (int s = 0; s < FullGameHistoryPanel::StreetCount; ++s)
        EXPECT_TRUE(f.sheet->section(Street(s))->shown()) << s;
}

TEST(ReplaySheet, EachFillReplacesThePreviousOne)
{
    HistoryFixture f;
    // A full hand goes in first, so that rows, winners or cards left over from it would be seen
    // after the second, much smaller record.
    f.sheet->SetData(RecordedHand(2));
    const GameHistory folded = Record(R"({"gameName":"T","players":[{"id":"a","playerName":"a"}],
        "handsEvents":[{"id":"a","playerName":"a","gameRound":"Preflop","playerAction":"6"}]})");
    f.sheet->SetData(folded);
    EXPECT_EQ(f.sheet->playerRows().count(), 1);
    EXPECT_EQ(f.sheet->winnerRows().count(), 0);
    EXPECT_FALSE(f.sheet->winnersShown());
    EXPECT_EQ(Lines(*f.sheet->section(Street::PreFlop)), QStringList{"a Fold"});
    // The second record has neither events nor cards for these streets. Hidden sections must be
    // emptied as well, or the old rows would come back the next time an event shows the section.
    for (Street s : {Street::Flop, Street::Turn, Street::River, Street::ShowDown}) {
        EXPECT_FALSE(f.sheet->section(s)->shown()) << s;
        EXPECT_EQ(f.sheet->section(s)->rows().count(), 0) << s;
        EXPECT_TRUE(f.sheet->section(s)->cardSources().isEmpty()) << s;
    }
}

TEST(ReplaySheet, StreetsAreChosenByTheExactWordAndShownByTheirEventsOrCards)
{
    HistoryFixture f;
    // "showdown" in lower case is no street; an empty Turn list leaves the turn hidden unless a
    // turn event shows it.
    f.sheet->SetData(Record(R"({"handsEvents":[
        {"playerName":"a","gameRound":"ShowDown","playerAction":"null"},
        {"playerName":"b","gameRound":"showdown","playerAction":"2"},
        {"playerName":"c","gameRound":"","playerAction":"2"}],
        "tableCards":{"Flop":["2H","3H","4H"],"Turn":[],"River":["5H"]}})"));
    EXPECT_EQ(Lines(*f.sheet->section(Street::ShowDown)), QStringList{"a null"});
    // Neither the lower-case word nor the empty one may fall back to the first street, so pre-flop
    // stays hidden and the two events are drawn nowhere.
    EXPECT_FALSE(f.sheet->section(Street::PreFlop)->shown());
    // Flop and river have no events here; their card lists alone show them.
    EXPECT_TRUE(f.sheet->section(Street::Flop)->shown());
    EXPECT_FALSE(f.sheet->section(Street::Turn)->shown());
    EXPECT_TRUE(f.sheet->section(Street::River)->shown());

    // The reverse case: the card list is empty again, but one turn event is enough to show the
    // section.
    f.sheet->SetData(Record(R"({"handsEvents":[{"playerName":"a","gameRound":"Turn","playerAction":"2"}],
        "tableCards":{"Turn":[]}})"));
    EXPECT_TRUE(f.sheet->section(Street::Turn)->shown());
}

TEST(ReplaySheet, ActionNamesAndBetTexts)
{
    // One row per action code, with the name and bet text expected for it. Codes 5, 9 and -1 are
    // numbers without a name: the row is still drawn, with a blank action. A bet of 0 gives an
    // empty text instead of "0", and 1500 is written without a thousands separator.
    struct Case {
        const char* action;
        double bet;
        const char* name;
        const char* betText;
    };
    const Case cases[] = {
        {"0", 0.5, "Small Blind", "0.5"},
        {"1", 1, "Big Blind", "1"},
        {"2", 0, "Check", ""},
        {"3", 1500, "Bet", "1500"},
        {"4", 2, "Call", "2"},
        {"5", 0, "", ""},
        {"6", 0, "Fold", ""},
        {"7", 0, "Timeout", ""},
        {"8", 99.5, "All-in", "99.5"},
        {"9", 0, "", ""},
        {"-1", 0, "", ""},
        {"null", 0, "null", ""},
    };
    for (const Case& c : cases) {
        HistoryFixture f;
        GameHistory g;
        // The event is built directly, not decoded from JSON, so the values follow the order of
        // the struct's members: id, player name, street, action, bet, and an empty last member.
        // Reordering the struct would change what this line means.
        g.handsEvents.append({QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("Flop"), QString::fromLatin1(c.action), c.bet, {}});
        f.sheet->SetData(g);
        const auto& rows = f.sheet->section(Street::Flop)->rows();
        ASSERT_EQ(rows.count(), 1) << c.action;
        EXPECT_EQ(rows.at(0)->txtPlayerAction(), QString::fromLatin1(c.name)) << c.action;
        EXPECT_EQ(rows.at(0)->txtBetAmount(), QString::fromLatin1(c.betText)) << c.action;
    }
}

TEST(ReplaySheet, AnActionThatIsNoNumberStopsTheReplayThereWithoutTheCommunityCards)
{
    HistoryFixture f;
    // The log is captured before the fill, because the bad action is reported while the record is
    // being drawn.
    CapturedLog log;
    f.sheet->SetData(Record(R"({"handsEvents":[
        {"playerName":"a","gameRound":"Preflop","playerAction":"1"},
        {"playerName":"b","gameRound":"Preflop","playerAction":"raise"},
        {"playerName":"c","gameRound":"Flop","playerAction":"2"}],
        "tableCards":{"Flop":["2H","3H","4H"]}})"));
    // The row before the bad action stays, the row with "raise" is not drawn, and c's flop action
    // behind it is not reached. The flop cards are missing too although their list is valid, so
    // the flop has nothing to show it.
    EXPECT_EQ(Lines(*f.sheet->section(Street::PreFlop)), QStringList{"a Big Blind"});
    EXPECT_FALSE(f.sheet->section(Street::Flop)->shown());
    EXPECT_TRUE(f.sheet->section(Street::Flop)->cardSources().isEmpty());
    EXPECT_TRUE(log.Has(QStringLiteral("raise")));
}

TEST(ReplaySheet, AMalformedCardStopsTheDrawingOfItsRowOnly)
{
    HistoryFixture f;
    f.sheet->SetData(Record(R"({"players":[{"playerName":"a","cards":["AS","1H","KD"]},{"playerName":"b","cards":["2C","3C"]}],
        "winners":[{"playerName":"a","winningAmount":3,"winningHands":["AS","XX"]}]})"));
    // Drawing goes card by card and ends at the first bad code: AS is drawn, 1H stops the row, and
    // the valid KD after it is left out. Player b's row starts afresh and gets both of its cards.
    EXPECT_EQ(f.sheet->playerRows().at(0)->cardSources(), QStringList{Picture("AS")});
    EXPECT_EQ(f.sheet->playerRows().at(1)->cardSources().size(), 2);
    EXPECT_EQ(f.sheet->winnerRows().at(0)->cardSources(), QStringList{Picture("AS")});
    // A bad card in the winning hand does not cost the winner the amount; 3 is shown beside the
    // single card that could be drawn.
    EXPECT_EQ(f.sheet->winnerRows().at(0)->txtWinningAmount(), QStringLiteral("3"));
}

} // namespace
