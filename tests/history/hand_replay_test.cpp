// The replay of a recorded game on a table, step by step: the pure stepper over the practice
// server's recorded hands (chips conserved at every step, the stacks at the end those the server
// pushed, the board street by street, bets, folds and shown cards), a hand won by a fold with
// its unmatched bet going back, and the table presenter stepping forward to the end and back.
#include "core/format.h"
#include "history/hand_replay.h"
#include "history/table_replay_panel.h"
#include "history_fixture.h"

#include <cmath>

using namespace history_test;

namespace {

double StartingChips(const GameHistory& g)
{
    double chips = 0;
    for (const auto& p : g.players)
        chips += p.chips;
    return chips;
}

GameHistory Record(const char* json)
{
    const auto decoded = Json::DecodeObjectText<GameHistory>(QByteArray(json));
    EXPECT_TRUE(decoded.ok()) << decoded.error().toStdString();
    return decoded.value();
}

class RecordedReplay : public ::testing::TestWithParam<int> {};

TEST_P(RecordedReplay, EveryStepKeepsTheChipsAndFollowsTheRecord)
{
    const GameHistory game = RecordedHand(GetParam());
    const HandReplay replay(game);
    ASSERT_TRUE(replay.error().isEmpty()) << replay.error().toStdString();
    ASSERT_EQ(replay.StepCount(), game.handsEvents.size() + 2);
    const double chips = StartingChips(game);

    const ReplayPicture start = replay.PictureAt(0);
    EXPECT_TRUE(start.board.isEmpty());
    EXPECT_NEAR(start.ChipsOnTable(), chips, 1e-9);
    int dealers = 0;
    for (const ReplaySeat& s : start.seats)
        dealers += s.dealer ? 1 : 0;
    EXPECT_EQ(dealers, 1);

    ReplayPicture before = start;
    for (int step = 1; step < replay.StepCount(); ++step) {
        const ReplayPicture now = replay.PictureAt(step);
        EXPECT_NEAR(now.ChipsOnTable(), chips, 1e-9) << "step " << step;
        for (const ReplaySeat& s : now.seats)
            EXPECT_GE(s.stack, -1e-9) << "step " << step;
        if (step == replay.StepCount() - 1)
            break;
        const GameHistory::HandsEvent& e = game.handsEvents[step - 1];
        // The board of the action's street.
        const QHash<QString, qsizetype> boardSize{{"Preflop", 0}, {"Flop", 3}, {"Turn", 4}, {"River", 5}, {"ShowDown", 5}};
        EXPECT_EQ(now.board.size(), boardSize.value(e.gameRound)) << "step " << step;
        EXPECT_EQ(now.street, e.gameRound);
        ASSERT_GE(now.actor, 0);
        const ReplaySeat& actor = now.seats[now.actor];
        EXPECT_EQ(actor.playerId, e.id);
        // Within a street, the action's chips move from the stack to the bet in front.
        if (before.street == now.street) {
            const ReplaySeat& was = before.seats[now.actor];
            EXPECT_NEAR(actor.bet - was.bet, e.betAmount, 1e-9) << "step " << step;
            EXPECT_NEAR(was.stack - actor.stack, e.betAmount, 1e-9) << "step " << step;
        }
        EXPECT_EQ(actor.folded, e.playerAction == QLatin1String("6") || before.seats[now.actor].folded);
        if (e.gameRound == QLatin1String("ShowDown")) {
            EXPECT_TRUE(actor.cardsShown && actor.cards == e.cards) << "step " << step;
        }
        before = now;
    }

    // The end: the whole board, the pots paid, every stack as the server pushed it.
    const ReplayPicture end = replay.PictureAt(replay.StepCount() - 1);
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.board.size(), 5);
    EXPECT_NEAR(end.PotTotal(), 0, 1e-9);
    const QJsonArray pushed = RecordedPushes(GetParam()).value("end").toObject().value("players").toArray();
    ASSERT_EQ(pushed.size(), end.seats.size());
    for (const auto& p : pushed) {
        const QString id = p.toObject().value("id").toString();
        const auto seat = std::find_if(end.seats.begin(), end.seats.end(), [&](const ReplaySeat& s) { return s.playerId == id; });
        ASSERT_NE(seat, end.seats.end());
        EXPECT_NEAR(seat->stack, p.toObject().value("chips").toDouble(), 1e-9) << id.toStdString();
    }
    // Out of range: the nearest step.
    EXPECT_EQ(replay.PictureAt(-3).step, 0);
    EXPECT_EQ(replay.PictureAt(1000).step, replay.StepCount() - 1);
}

INSTANTIATE_TEST_SUITE_P(Hands, RecordedReplay, ::testing::Values(1, 2, 3));

// Blinds 1/2, a raise to 6, two folds: the 4 nobody matched goes back, the pot of 5 is paid.
const char* kRaiseAndFolds = R"({"gameName":"T #1","stack":"1/2","maxPlayers":6,"dealerId":"c",
    "players":[{"id":"a","playerName":"a","seatIndex":1,"chips":100},
               {"id":"b","playerName":"b","seatIndex":2,"chips":100},
               {"id":"c","playerName":"c","seatIndex":5,"chips":50,"ante":1}],
    "winners":[{"id":"c","playerName":"c","winningAmount":6}],
    "handsEvents":[
      {"id":"a","playerName":"a","gameRound":"Preflop","playerAction":"0","betAmount":1},
      {"id":"b","playerName":"b","gameRound":"Preflop","playerAction":"1","betAmount":2},
      {"id":"c","playerName":"c","gameRound":"Preflop","playerAction":"3","betAmount":6},
      {"id":"a","playerName":"a","gameRound":"Preflop","playerAction":"6","betAmount":0},
      {"id":"b","playerName":"b","gameRound":"Preflop","playerAction":"6","betAmount":0}]})";

TEST(HandReplay, TheUnmatchedPartOfTheTopBetGoesBackBeforeThePotIsPaid)
{
    const HandReplay replay(Record(kRaiseAndFolds));
    ASSERT_EQ(replay.StepCount(), 7);
    const ReplayPicture start = replay.PictureAt(0);
    EXPECT_NEAR(start.PotTotal(), 1, 1e-9); // the ante
    EXPECT_NEAR(start.seats[2].stack, 49, 1e-9);
    EXPECT_TRUE(start.seats[2].dealer);

    const ReplayPicture raised = replay.PictureAt(3);
    EXPECT_NEAR(raised.seats[2].bet, 6, 1e-9);
    EXPECT_EQ(raised.caption, QStringLiteral("c: Bet 6"));
    EXPECT_TRUE(replay.PictureAt(5).seats[1].folded);

    const ReplayPicture end = replay.PictureAt(6);
    EXPECT_NEAR(end.seats[0].stack, 99, 1e-9);
    EXPECT_NEAR(end.seats[1].stack, 98, 1e-9);
    EXPECT_NEAR(end.seats[2].stack, 49 - 2 + 6, 1e-9); // 4 back, the pot of 1 + 2 + 2 + 1 won
    EXPECT_NEAR(end.ChipsOnTable(), 250, 1e-9);
    EXPECT_EQ(end.caption, QStringLiteral("c wins 6"));
}

TEST(HandReplay, AnActionThatIsNoNumberEndsTheReplayThere)
{
    const HandReplay replay(Record(R"({"players":[{"id":"a","chips":10},{"id":"b","chips":10}],
        "handsEvents":[{"id":"a","gameRound":"Preflop","playerAction":"1","betAmount":2},
                       {"id":"b","gameRound":"preflop","playerAction":"4","betAmount":2},
                       {"id":"b","gameRound":"Preflop","playerAction":"call","betAmount":2},
                       {"id":"a","gameRound":"Flop","playerAction":"2"}]})"));
    EXPECT_FALSE(replay.error().isEmpty());
    // The blind, then the end: the lower-case round is skipped, the bad action stops the rest.
    EXPECT_EQ(replay.StepCount(), 3);
    EXPECT_NEAR(replay.PictureAt(1).seats[0].bet, 2, 1e-9);
}

TEST(TableReplay, TheTableStepsForwardToTheEndAndBackWithTheViewerAtTheBottom)
{
    HistoryFixture f;
    const GameHistory game = RecordedHand(1);
    const QString viewer = f.ui.assetOfGame.SavedLoginData.PlayerId;
    f.sheet->SetData(game);
    f.sheet->OnReplayOnTableButtonTap();
    TableReplayPanel& table = *f.sheet->tableReplay();
    ASSERT_TRUE(table.shown());
    EXPECT_EQ(table.seatCount(), 6);
    EXPECT_EQ(table.step(), 0);
    EXPECT_FALSE(table.canStepBack());

    // The viewer sits at the bottom; the others keep their distance round the table.
    for (int i = 0; i < game.players.size(); ++i) {
        const int slot = table.SlotOf(i);
        if (game.players[i].id == viewer) {
            EXPECT_EQ(slot, 0);
        }
        PokerPlayer* view = table.seatView(slot);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->shown());
        EXPECT_EQ(view->txtUsername(), game.players[i].playerName);
    }
    int shownSeats = 0;
    for (int slot = 0; slot < TableReplayPanel::kMaxSeats; ++slot)
        shownSeats += table.seatView(slot)->shown() ? 1 : 0;
    EXPECT_EQ(shownSeats, game.players.size());

    // Forward to the end: each step's seats and board are the stepper's picture of that step.
    const HandReplay stepper(game);
    std::vector<ReplayPicture> seen;
    seen.push_back(table.picture());
    while (table.canStepForward()) {
        table.OnForwardButtonTap();
        seen.push_back(table.picture());
        const ReplayPicture expected = stepper.PictureAt(table.step());
        for (int i = 0; i < expected.seats.size(); ++i) {
            PokerPlayer& view = *table.seatView(table.SlotOf(i));
            EXPECT_EQ(view.txtChips(), MyExtension::ConvertToCommaSeparatedValue(expected.seats[i].stack)) << table.step();
            EXPECT_EQ(view.betMarkerShown(), expected.seats[i].bet > 0) << table.step();
            EXPECT_DOUBLE_EQ(view.opacity(), expected.seats[i].folded ? 0.4 : 1.0) << table.step();
        }
        for (int c = 0; c < TableReplayPanel::kBoardCards; ++c) {
            EXPECT_EQ(table.boardCard(c)->shown(), c < expected.board.size()) << table.step();
            if (c < expected.board.size()) {
                EXPECT_EQ(table.boardCard(c)->currentCard(), expected.board[c]);
            }
        }
    }
    EXPECT_EQ(table.step(), stepper.StepCount() - 1);
    EXPECT_FALSE(table.canStepForward());
    EXPECT_FALSE(table.potShown());
    table.OnForwardButtonTap(); // at the end: nothing
    EXPECT_EQ(table.step(), stepper.StepCount() - 1);

    // And back to the start, through the same pictures.
    while (table.canStepBack()) {
        table.OnBackButtonTap();
        const ReplayPicture& expected = seen[size_t(table.step())];
        EXPECT_EQ(table.txtCaption(), expected.caption) << table.step();
        EXPECT_EQ(table.picture().board, expected.board) << table.step();
        EXPECT_NEAR(table.picture().PotTotal(), expected.PotTotal(), 1e-9) << table.step();
    }
    EXPECT_EQ(table.step(), 0);

    // Closing the sheet closes its table.
    f.sheet->ClosePanel();
    EXPECT_FALSE(table.shown());
}

} // namespace
