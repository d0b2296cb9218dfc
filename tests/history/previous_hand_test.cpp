// The table screen's previous-hand button: offered once the table has a previous game, it asks
// for that game's record and shows it on the replay sheet; a refusal shows its message; the
// sheet and any answer on its way go when the table screen hides.
#include "app/app_services.h"
#include "history_fixture.h"
#include "table/previous_hand_button.h"
#include "table/table_state.h"

using namespace history_test;

namespace {

const QString kGame = QStringLiteral("GameHistory");

// The members are built in this order and button takes references to state, tableScreen and
// answer, so it has to stay last. The answer object shows its records on the base fixture's sheet.
struct PreviousHandFixture : HistoryFixture {
    TableState state;
    Screen tableScreen{scheduler};
    AppPreviousHandSheet answer{*sheet};
    PreviousHandButton button{ui, state, tableScreen, answer};

    PreviousHandFixture() { tableScreen.Show(); }
};

TEST(PreviousHand, OfferedOnceThereIsAPreviousGameAndSilentWithoutOne)
{
    PreviousHandFixture f;
    EXPECT_FALSE(f.button.available());
    // With no previous game the tap must end before both the request and the loader; a loader
    // raised here would have no answer to take it down.
    f.button.OnPreviousHandButtonTap();
    EXPECT_EQ(f.channel.Count(kGame), 0);
    EXPECT_FALSE(f.loaderShown());

    f.state.SetPreviousGame(RecordedHand(3).gameId, QStringLiteral("1-3"));
    EXPECT_TRUE(f.button.available());
}

TEST(PreviousHand, TheTapShowsThePreviousGameOnTheReplaySheet)
{
    PreviousHandFixture f;
    const GameHistory game = RecordedHand(3);
    f.state.SetPreviousGameId(game.gameId);
    f.button.OnPreviousHandButtonTap();
    EXPECT_TRUE(f.loaderShown());
    EXPECT_EQ(f.Payload(kGame).value("gameId").toString(), game.gameId);

    f.channel.Answer(kGame, Recorded("hand_3.json"));
    EXPECT_FALSE(f.loaderShown());
    ASSERT_TRUE(f.sheet->shown());
    EXPECT_EQ(f.sheet->record().gameId, game.gameId);
    EXPECT_EQ(f.sheet->playerRows().count(), game.players.size());
}

TEST(PreviousHand, ARefusalShowsItsMessageAndAnUnreadableAnswerTheGeneralOne)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"status":"failed","result":"","message":"Hand not found."}])", "Hand not found."},
        {R"([{"status":"success","result":{"gameHistory":{"players":"none"}},"message":""}])", "Something went wrong."},
    };
    for (const auto& [json, shown] : cases) {
        PreviousHandFixture f;
        // Both answers meet the same tap. The first is a refusal with its own text; the second
        // says success but gives players as a word instead of a list, so it cannot be read as a
        // record.
        f.state.SetPreviousGameId(QStringLiteral("g-1"));
        f.button.OnPreviousHandButtonTap();
        f.channel.Answer(kGame, json);
        EXPECT_FALSE(f.loaderShown());
        EXPECT_EQ(f.dialog().txtTitle(), QString::fromUtf8(shown));
        EXPECT_FALSE(f.sheet->shown());
    }
}

TEST(PreviousHand, HidingTheTableClosesTheSheetAndDropsTheAnswerOnItsWay)
{
    PreviousHandFixture f;
    f.state.SetPreviousGameId(RecordedHand(1).gameId);
    f.button.OnPreviousHandButtonTap();
    f.channel.Answer(kGame, Recorded("hand_1.json"));
    ASSERT_TRUE(f.sheet->shown());

    // A second tap while the first game is still on the sheet puts another request on its way, so
    // a single Hide has both an open sheet and a waiting answer to deal with.
    f.button.OnPreviousHandButtonTap();
    f.tableScreen.Hide();
    EXPECT_FALSE(f.sheet->shown());
    EXPECT_FALSE(f.loaderShown());
    // The channel can still deliver after the hide; if the answer were taken, the sheet would open
    // over a hidden table.
    f.channel.Answer(kGame, Recorded("hand_1.json"));
    EXPECT_FALSE(f.sheet->shown());
}

} // namespace
