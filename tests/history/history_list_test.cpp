// The hand-history list against the practice server's recorded answers: the request it sends,
// the rows it makes (checked against what the server pushed while the hands were played), the
// page bar, the replay sheet a row opens, the stale-answer rule and the failure paths.
#include "core/cards.h"
#include "history_fixture.h"

#include <QJsonArray>

using namespace history_test;

namespace {

// Event names the recording channel files requests under: kList fetches one page of hands, kGame
// the full record of a single hand.
const QString kList = QStringLiteral("playerGameHistory");
const QString kGame = QStringLiteral("GameHistory");

// The card lookup is dereferenced unchecked, so code must be one that Cards::GetCard accepts.
// Malformed codes belong only in the rows under test, not in the expected values.
QString Picture(const QString& code)
{
    return Cards::ImageSource(*Cards::GetCard(code));
}

// Keeps the order of codes, so comparing the result with a row's sources checks the order of the
// cards as well as which cards they are.
QStringList Pictures(const QJsonArray& codes)
{
    QStringList out;
    for (const auto& c : codes)
        out << Picture(c.toString());
    return out;
}

// A page answer of `games` rows with the given paging figures, each row named "game-<page>-<i>".
QByteArray Page(int page, int total, int games)
{
    // The number of rows is independent of total, so a caller has to pass figures that agree, such
    // as 10 rows for page 1 of 35 records.
    QJsonArray list;
    for (int i = 0; i < games; ++i)
        list.append(QJsonObject{{"gameId", QStringLiteral("game-%1-%2").arg(page).arg(i)},
                                {"dateTime", "01/05/2024 21:15 UTC"},
                                {"gameName", QStringLiteral("Table #%1").arg(i)},
                                {"handCards", QJsonArray{"AS", "KD"}},
                                {"winner", QJsonObject{{"winningAmount", 12.5}, {"winningHands", QJsonArray{"AS"}}}}});
    // The page count is a ceiling division by the fixed page size of ten: 35 records give (35 + 9)
    // / 10 = 4 pages.
    const QJsonObject result{{"gamesHistoryList", list}, {"recordsTotal", total}, {"currentPage", page}, {"totalPages", (total + 9) / 10}, {"resultPerPage", 10}};
    // The envelope sits in a one-element array because an acknowledgement receives its arguments
    // as an array; AnswerNth passes the parsed array straight to the callback.
    return QJsonDocument(QJsonArray{QJsonObject{{"status", "success"}, {"result", result}, {"message", ""}}}).toJson();
}

TEST(HistoryList, ShownItAsksForPageOneBehindTheLoaderWithThePageBarHidden)
{
    HistoryFixture f;
    f.list->Show();
    ASSERT_EQ(f.channel.Count(kList), 1);
    const QJsonObject p = f.Payload(kList);
    // QJsonObject::keys() returns its keys sorted, so the expected list must be alphabetical.
    // Comparing the whole list also fails on an extra field.
    EXPECT_EQ(p.keys(), (QStringList{"pageNo", "playerId", "productName"}));
    EXPECT_EQ(p.value("pageNo").toInt(), 1);
    EXPECT_TRUE(f.loaderShown());
    EXPECT_FALSE(f.list->paginationPanel()->shown());
}

TEST(HistoryList, TheServersPageBecomesRowsWithTheOwnCardsAndTheAmountsThatWerePushed)
{
    HistoryFixture f;
    f.list->Show();
    ASSERT_TRUE(f.channel.Answer(kList, Recorded("history_page.json")));
    EXPECT_FALSE(f.loaderShown());

    const auto& rows = f.list->rows();
    ASSERT_EQ(rows.count(), 3);
    // Newest first: hand 3, 2, 1.
    for (int i = 0; i < 3; ++i) {
        // Row i holds hand 3 - i, so row 0 is checked against the pushes of hand 3 and row 2
        // against those of hand 1.
        const QJsonObject pushed = RecordedPushes(3 - i);
        const HistoryRowObject& row = *rows.at(i);
        const QJsonObject end = pushed.value("end").toObject();
        // The push that ends a hand names that hand as previousGameId, which is why it is matched
        // with the row's own gameId.
        EXPECT_EQ(row.history().gameId, end.value("previousGameId").toString());
        EXPECT_EQ(row.playerCardSources(), Pictures(pushed.value("ownCards").toArray())) << i;
        // A hand can have several winners, but a row shows one amount and one set of best cards.
        // The expected pair comes from the largest amount; the strict comparison keeps the first
        // winner on a tie.
        double top = 0;
        QJsonArray bestCards;
        for (const auto& w : end.value("winners").toArray()) {
            if (w.toObject().value("amount").toDouble() > top) {
                top = w.toObject().value("amount").toDouble();
                bestCards = w.toObject().value("bestCards").toArray();
            }
        }
        EXPECT_EQ(row.txtWinningAmount(), MyExtension::PlainNumber(top)) << i;
        EXPECT_EQ(row.bestCardSources(), Pictures(bestCards)) << i;
        EXPECT_TRUE(row.txtGameName().startsWith(QStringLiteral("Starter #")));
        EXPECT_FALSE(row.txtDateAndTime().isEmpty());
    }
    // One page of three records.
    PaginationPanel& bar = *f.list->paginationPanel();
    EXPECT_TRUE(bar.shown());
    EXPECT_EQ(bar.pageButtons(), QList<int>{1});
    EXPECT_FALSE(bar.nextEnabled());
}

TEST(HistoryList, APickedPageClearsTheRowsAndAsksForThatPage)
{
    HistoryFixture f;
    f.list->Show();
    f.channel.Answer(kList, Page(1, 35, 10));
    ASSERT_EQ(f.list->rows().count(), 10);
    // 35 records at ten a page make four pages, fewer than the bar's seven buttons, so every page
    // gets one.
    EXPECT_EQ(f.list->paginationPanel()->pageButtons(), (QList<int>{1, 2, 3, 4}));

    f.list->paginationPanel()->OnPageButtonTap(3);
    // The old rows go as soon as the page is picked, before its answer arrives.
    EXPECT_EQ(f.list->rows().count(), 0);
    EXPECT_EQ(f.Payload(kList).value("pageNo").toInt(), 3);
    f.channel.Answer(kList, Page(3, 35, 10));
    // Page() puts the page number into each gameId, so this id shows that the row came from page 3
    // and not from the first answer.
    EXPECT_EQ(f.list->rows().at(0)->history().gameId, QStringLiteral("game-3-0"));
    EXPECT_EQ(f.list->paginationPanel()->selectedPage(), 3);
}

TEST(HistoryList, AnEarlierPageArrivingAfterALaterRequestIsDropped)
{
    HistoryFixture f;
    f.list->Show();
    f.channel.Answer(kList, Page(1, 35, 10));
    f.list->paginationPanel()->OnPageButtonTap(2);
    f.list->paginationPanel()->OnPageButtonTap(3);

    // Requests count from 0: page 1 was number 0, page 2 number 1 and page 3 number 2. The newest
    // is answered first, so that page 2's answer comes in after it.
    f.AnswerNth(kList, 2, Page(3, 35, 10));
    f.AnswerNth(kList, 1, Page(2, 35, 10)); // late
    // Both answers carry ten rows, so a count of 20 would mean the late one was appended; the
    // gameId below rules out that it replaced them.
    ASSERT_EQ(f.list->rows().count(), 10);
    EXPECT_EQ(f.list->rows().at(0)->history().gameId, QStringLiteral("game-3-0"));
    EXPECT_EQ(f.list->paginationPanel()->selectedPage(), 3);
}

TEST(HistoryList, HidingDropsTheAnswerOnItsWayHidesItsLoaderAndClosesTheSheet)
{
    HistoryFixture f;
    f.list->Show();
    f.channel.Answer(kList, Recorded("history_page.json"));
    // Opens the sheet first, so that leaving the list has something to close.
    f.list->rows().at(0)->OpenFullGameHistory();
    f.channel.Answer(kGame, Recorded("hand_3.json"));
    ASSERT_TRUE(f.sheet->shown());

    f.list->paginationPanel()->OnPageButtonTap(1); // the selected page: nothing
    // Tapping the selected page sends no request, so page 1 is asked for directly. This leaves an
    // answer pending, and the loader up, when the list is hidden.
    f.list->CallGameHandHistoryEvent(1);
    EXPECT_TRUE(f.loaderShown());
    f.list->OnHistoryBackButtonTap();
    EXPECT_FALSE(f.list->shown());
    EXPECT_FALSE(f.loaderShown());
    EXPECT_FALSE(f.sheet->shown());
    EXPECT_EQ(f.list->rows().count(), 0);

    // The pending request is answered only now. Rows appearing here would mean that a hidden list
    // still accepts answers.
    f.channel.Answer(kList, Recorded("history_page.json"));
    EXPECT_EQ(f.list->rows().count(), 0);
}

TEST(HistoryList, RefusalsAndUnreadableAnswersShowTheirTextAndLeaveTheListEmpty)
{
    struct Case {
        const char* answer;
        const char* shown;
    };
    // The first two cases show the server's own message: any status but the exact lower-case
    // "success" counts as a refusal, so "Success" is one too. The last two have the right status
    // but a result that does not decode, a string for the list and numbers for card codes, and
    // show the fixed text instead.
    const Case cases[] = {
        {R"([{"status":"failed","result":"","message":"History is not available."}])", "History is not available."},
        {R"([{"status":"Success","result":{"gamesHistoryList":[]},"message":"Case matters."}])", "Case matters."},
        {R"([{"status":"success","result":{"gamesHistoryList":"none"},"message":""}])", "Something went wrong."},
        {R"([{"status":"success","result":{"gamesHistoryList":[{"handCards":[1,2]}]},"message":""}])",
         "Something went wrong."},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps a dialog left open by the previous one from
        // satisfying the checks.
        HistoryFixture f;
        f.list->Show();
        f.channel.Answer(kList, c.answer);
        EXPECT_FALSE(f.loaderShown()) << c.answer;
        EXPECT_TRUE(f.dialog().visible()) << c.answer;
        // The message goes into the dialog's title.
        EXPECT_EQ(f.dialog().txtTitle(), QString::fromUtf8(c.shown));
        EXPECT_EQ(f.list->rows().count(), 0);
        EXPECT_FALSE(f.list->paginationPanel()->shown());
    }
}

TEST(HistoryList, ARowsTapOpensItsGameOnTheSheetAndARefusalLeavesTheSheetAsItWas)
{
    HistoryFixture f;
    f.list->Show();
    f.channel.Answer(kList, Recorded("history_page.json"));
    // The reference stays usable because the list is not reloaded or hidden in this test; either
    // would clear its rows.
    HistoryRowObject& row = *f.list->rows().at(1);

    row.OpenFullGameHistory();
    EXPECT_TRUE(f.loaderShown());
    const QJsonObject p = f.Payload(kGame);
    EXPECT_EQ(p.keys(), (QStringList{"gameId", "playerId", "productName"}));
    EXPECT_EQ(p.value("gameId").toString(), row.history().gameId);
    f.channel.Answer(kGame, R"([{"status":"failed","result":"","message":"Hand not found."}])");
    EXPECT_FALSE(f.loaderShown());
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Hand not found."));
    EXPECT_FALSE(f.sheet->shown());

    // A first tap's answer arriving after a second tap is dropped.
    f.list->rows().at(2)->OpenFullGameHistory();
    // Request 0 was the refused one. The tap on row 2 sends request 1, for hand 1, and this tap
    // sends request 2, for hand 2, since rows run newest first.
    row.OpenFullGameHistory();
    f.AnswerNth(kGame, 2, Recorded("hand_2.json"));
    f.AnswerNth(kGame, 1, Recorded("hand_1.json"));
    ASSERT_TRUE(f.sheet->shown());
    // Had the late answer been accepted, the sheet would hold hand 1 here.
    EXPECT_EQ(f.sheet->record().gameId, row.history().gameId);
}

TEST(HistoryList, ARowShowsAPositiveAmountAsPlainTextAndStopsDrawingAtAMalformedCard)
{
    HistoryFixture f;
    // Builds a row straight from a JSON record, without a request. The decode check is an EXPECT
    // because ASSERT macros cannot be used in a function that returns a value.
    const auto row = [&f](const char* json) {
        const auto decoded = Json::DecodeObjectText<GameHistoryList>(QByteArray(json));
        EXPECT_TRUE(decoded.ok()) << decoded.error().toStdString();
        return std::make_unique<HistoryRowObject>(*f.list, decoded.value());
    };
    auto big = row(R"({"handCards":["AS","KD"],"winner":{"winningAmount":1500,"winningHands":["AS","AH"]}})");
    // No thousands separator and no decimals.
    EXPECT_EQ(big->txtWinningAmount(), QStringLiteral("1500"));
    EXPECT_EQ(big->bestCardSources().size(), 2);

    auto none = row(R"({"handCards":["AS","KD"],"winner":{"winningAmount":0,"winningHands":[]}})");
    // Zero gives an empty text, not "0".
    EXPECT_EQ(none->txtWinningAmount(), QString());

    // "ah": rank letters are upper case only. The row draws the first card, then stops.
    auto bad = row(R"({"handCards":["AS","ah"],"winner":{"winningAmount":3,"winningHands":["AS"]}})");
    EXPECT_EQ(bad->playerCardSources(), QStringList{Picture("AS")});
    // Own cards are filled in before the best cards and the amount, so stopping at the second own
    // card leaves both empty, although the record has a valid "AS" and an amount of 3.
    EXPECT_TRUE(bad->bestCardSources().isEmpty());
    EXPECT_EQ(bad->txtWinningAmount(), QString());
}

} // namespace
