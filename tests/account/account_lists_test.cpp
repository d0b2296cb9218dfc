// The three read-only lists: news (with its detail view), the statistics with the leaderboard,
// and the purchase history. Each asks once per showing, fills its rows from the answer in the
// server's order, drops them when hidden, and ignores an answer asked for by an earlier showing.
#include "account_fixture.h"

namespace {

using namespace account_test;

// The fixture's channel finds requests by these event names. The table in
// OnlyTheLatestShowingsAnswerFillsTheRows keeps references to them, so they have to outlive it.
const QString kNews = QStringLiteral("newsBlog");
const QString kLeaderboard = QStringLiteral("Leaderboard");
const QString kPurchases = QStringLiteral("purchaseHistory");

// An answer is an array holding one envelope object, with the items under "result". The items
// carry no date, which matters for the date check below.
const char kTwoNews[] =
    R"([{"status":"success","result":[{"title":"First","shortDesc":"one","longDesc":"The first, at length."},)"
    R"({"title":"Second","shortDesc":"two","longDesc":"The second, at length."}],"message":"","statusCode":"200"}])";

TEST(News, RowsComeInTheServersOrderWithTodaysDateAndOpenTheirDetail)
{
    AccountFixture f;
    f.news->Show();
    // The request still passes one argument, a null, rather than an empty argument list.
    EXPECT_EQ(f.channel.Last(kNews)->args.toStdString(), "[null]");
    // The loader is raised by hand, so the check after the answer has something to see taken down
    // whether or not Show raises one itself.
    f.ui.DisplayLoader(QString());
    f.channel.Answer(kNews, kTwoNews);
    EXPECT_FALSE(f.loaderShown());
    const auto& rows = f.news->rows();
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.at(0)->txtTitle(), QStringLiteral("First"));
    EXPECT_EQ(rows.at(0)->txtShortDesc(), QStringLiteral("one"));
    EXPECT_EQ(rows.at(1)->txtTitle(), QStringLiteral("Second"));
    // Nothing in the answer holds a date, so this text comes from the app's own notion of today.
    // The fixed string matches only while the fixture keeps that day still.
    for (int i = 0; i < rows.count(); ++i)
        EXPECT_EQ(rows.at(i)->txtDate(), QStringLiteral("01/05/2024"));

    // The view reads the same through the model's roles.
    const QHash<int, QByteArray> roles = f.news->news()->roleNames();
    // The lookup runs backwards, from name to number. QHash::key gives 0 for a name it does not
    // hold, so a renamed role would show up here as wrong data, not as an error.
    const int titleRole = roles.key("txtTitle");
    EXPECT_EQ(f.news->news()->data(f.news->news()->index(1), titleRole).toString(), QStringLiteral("Second"));
    // The "row" role hands out the row object itself, the same pointer that rows() holds, so a
    // delegate can call its methods directly.
    EXPECT_EQ(f.news->news()->data(f.news->news()->index(1), roles.key("row")).value<QObject*>(), rows.at(1));

    // The second row is opened, so a detail view that merely took the first item would fail. Its
    // description comes from longDesc, while the row shows shortDesc.
    rows.at(1)->NewsListDetailPanelOpen();
    EXPECT_TRUE(f.news->details()->shown());
    EXPECT_EQ(f.news->details()->txtTitle(), QStringLiteral("Second"));
    EXPECT_EQ(f.news->details()->txtDescription(), QStringLiteral("The second, at length."));
    f.news->details()->NewsListDetailPanelClose();
    EXPECT_FALSE(f.news->details()->shown());

    // The detail view is left open on purpose: Hide has to close it along with dropping the rows.
    rows.at(0)->NewsListDetailPanelOpen();
    f.news->Hide();
    EXPECT_EQ(f.news->rows().count(), 0);
    EXPECT_FALSE(f.news->details()->shown());
    // Shown again: the detail view is closed and the server is asked again.
    f.news->Show();
    // The count covers the fixture's whole life: one request from the first showing, already
    // answered, and one from this.
    EXPECT_EQ(f.channel.Count(kNews), 2);
}

TEST(News, AnEmptyListShowsNothingAndARefusalShowsItsMessage)
{
    AccountFixture f;
    f.news->Show();
    f.channel.Answer(kNews, R"([{"status":"success","result":[],"message":""}])");
    EXPECT_EQ(f.news->rows().count(), 0);
    EXPECT_FALSE(f.dialog().visible());

    // A showing asks only once, so the panel has to be hidden and shown again to get a second
    // request that can be refused.
    f.news->Hide();
    f.news->Show();
    f.channel.Answer(kNews, R"([{"status":"failed","result":null,"message":"No news today."}])");
    EXPECT_EQ(f.news->rows().count(), 0);
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("No news today."));
}

// The answer of an earlier showing must not add a second set of rows, whichever comes first.
TEST(AccountLists, OnlyTheLatestShowingsAnswerFillsTheRows)
{
    const char kOneEntry[] =
        R"([{"status":"success","result":[{"date":"2024-05-01T18:30:00Z","chips":10,"fromTo":"alice","isCredit":true}]}])";
    const char kOneLeader[] =
        R"([{"status":"success","result":{"topPlayer":[{"player":"ann","position":1,"amount":5}],"rank":1}}])";
    // The lambdas capture nothing, so they convert to plain function pointers, and each takes the
    // fixture to work on as its argument. The panel lambdas spell out Screen* as their return type
    // because a function pointer returning a derived type would not convert.
    const struct {
        const char* name;
        Screen* (*panel)(AccountFixture&);
        const QString& event;
        const char* answer;
        int (*rows)(AccountFixture&);
    } lists[] = {
        {"news", [](AccountFixture& f) -> Screen* { return f.news.get(); }, kNews, kTwoNews,
         [](AccountFixture& f) { return f.news->rows().count(); }},
        {"purchases", [](AccountFixture& f) -> Screen* { return f.account->purchaseHistory(); }, kPurchases, kOneEntry,
         [](AccountFixture& f) { return f.account->purchaseHistory()->rows().count(); }},
        {"leaderboard", [](AccountFixture& f) -> Screen* { return f.account->statistics(); }, kLeaderboard, kOneLeader,
         [](AccountFixture& f) { return f.account->statistics()->rows().count(); }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        // A new fixture for each list keeps the request counts below starting from zero.
        AccountFixture f;
        Screen& panel = *list.panel(f);
        // The size of one set is measured in a separate fixture with one showing and one answer.
        // For news it is 2, so a doubled list would hold 4.
        const int oneSet = [&] {
            AccountFixture g;
            list.panel(g)->Show();
            g.channel.Answer(list.event, list.answer);
            return list.rows(g);
        }();
        // With an empty set the comparisons below would pass even if no answer ever filled a row.
        ASSERT_GT(oneSet, 0);

        // Shown twice in quick succession: two requests out.
        panel.Show();
        panel.Hide();
        panel.Show();
        ASSERT_EQ(f.channel.Count(list.event), 2);
        // The last argument picks the request by its place: 1 is the second showing's, 0 the
        // first's. The current answer fills the rows, then the outdated one must leave them as
        // they are.
        f.channel.Answer(list.event, list.answer, 1);
        f.channel.Answer(list.event, list.answer, 0); // the earlier showing's, arriving late
        EXPECT_EQ(list.rows(f), oneSet);

        // An answer after the panel was hidden adds nothing either.
        panel.Hide();
        panel.Show();
        panel.Hide();
        f.channel.Answer(list.event, list.answer);
        // Hide had already emptied the list, so a count above 0 could only come from the answer
        // that followed.
        EXPECT_EQ(list.rows(f), 0);
        EXPECT_FALSE(f.dialog().visible());
    }
}

TEST(Statistics, TheAnswerReplacesTheRowsAndSetsTheCounters)
{
    AccountFixture f;
    StatisticsPanel& stats = *f.account->statistics();
    // Another tab is chosen before the panel is shown, so the check for 0 proves that Show goes
    // back to the first one.
    stats.SelectedOptionButtonTap(1);
    stats.Show();
    EXPECT_EQ(stats.selectedTab(), 0);
    f.channel.Answer(kLeaderboard,
                     R"([{"status":"success","result":{"topPlayer":[{"player":"ann","position":1,"amount":12345.5},)"
                     R"({"player":"bob","position":2,"amount":-20}],"rank":2,"gamePlayed":40,"won":15,"lost":25,)"
                     R"("netWinnings":-20,"biggestPot":300},"message":""}])");
    ASSERT_EQ(stats.rows().count(), 2);
    EXPECT_EQ(stats.rows().at(0)->txtPosition(), QStringLiteral("1"));
    EXPECT_EQ(stats.rows().at(0)->txtPlayer(), QStringLiteral("ann"));
    // Amounts get thousands separators and two decimals: 12345.5 becomes 12,345.50, and -20 keeps
    // its sign as -20.00.
    EXPECT_EQ(stats.rows().at(0)->txtAmount(), QStringLiteral("12,345.50"));
    EXPECT_EQ(stats.rows().at(1)->txtAmount(), QStringLiteral("-20.00"));
    EXPECT_EQ(stats.gamePlayed(), 40);
    EXPECT_EQ(stats.won(), 15);
    EXPECT_EQ(stats.lost(), 25);
    EXPECT_EQ(stats.rank(), 2);

    stats.SelectedOptionButtonTap(1);
    EXPECT_EQ(stats.selectedTab(), 1);
    // kTabCount lies one past the last tab when counting from 0. Such an index is not clamped to a
    // valid tab but leaves none selected, written as -1.
    stats.SelectedOptionButtonTap(StatisticsPanel::kTabCount);
    EXPECT_EQ(stats.selectedTab(), -1);

    // Hidden: the rows go, the counters stay. A refusal then changes nothing but the message.
    stats.Hide();
    EXPECT_EQ(stats.rows().count(), 0);
    stats.Show();
    f.channel.Answer(kLeaderboard, R"([{"status":"failed","result":null,"message":"Try later."}])");
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Try later."));
    // The refusal's result is null, so counters read from it would lose their values. The 40 and 2
    // of the earlier answer must still stand.
    EXPECT_EQ(stats.gamePlayed(), 40);
    EXPECT_EQ(stats.rank(), 2);
    EXPECT_EQ(stats.rows().count(), 0);
}

TEST(PurchaseHistory, CreditsInGreenDebitsInRedAndTheOtherPartyOnlyForACashPlayer)
{
    for (bool cash : {false, true}) {
        SCOPED_TRACE(cash);
        AccountFixture f;
        // Set before the panel is shown, because the heading is checked before any answer has
        // come.
        f.saved().isCash = cash;
        PurchaseHistoryPanel& history = *f.account->purchaseHistory();
        history.Show();
        EXPECT_EQ(history.fromToHeadingVisible(), cash);
        f.channel.Answer(kPurchases,
                         R"([{"status":"success","result":[{"date":"2024-05-01T18:30:00Z","chips":1500,"fromTo":"alice","isCredit":true},)"
                         R"({"date":"2024-04-30T09:05:00Z","chips":250.5,"fromTo":"Spring Cup","isCredit":false}],"message":""}])");
        ASSERT_EQ(history.rows().count(), 2);
        // These references point into the panel's rows, so they are good only until Hide drops
        // them.
        const PurchaseHistoryRowObject& credit = *history.rows().at(0);
        const PurchaseHistoryRowObject& debit = *history.rows().at(1);
        EXPECT_EQ(credit.txtAmount(), QStringLiteral("1,500.00"));
        EXPECT_EQ(credit.amountColor(), QColor::fromRgbF(0, 1, 0, 1));
        // The debit's amount carries no minus sign; the colour alone tells it from a credit.
        EXPECT_EQ(debit.txtAmount(), QStringLiteral("250.50"));
        EXPECT_EQ(debit.amountColor(), QColor::fromRgbF(1, 0, 0, 1));
        // The other party's name is filled in for both kinds of player. Only the visibility flag
        // follows isCash.
        EXPECT_EQ(credit.txtFromTo(), QStringLiteral("alice"));
        EXPECT_EQ(credit.fromToVisible(), cash);
        EXPECT_EQ(debit.fromToVisible(), cash);
        // The panel writes dates in the machine's own zone, so the expected text is computed here
        // rather than fixed. The exact texts are covered by the test of FormatDate below.
        EXPECT_EQ(credit.txtDate(),
                  PurchaseHistoryPanel::FormatDate(QStringLiteral("2024-05-01T18:30:00Z"), QTimeZone::systemTimeZone()));

        history.Hide();
        EXPECT_EQ(history.rows().count(), 0);
    }
}

TEST(PurchaseHistory, ARefusalShowsItsMessageAndNoRows)
{
    AccountFixture f;
    f.account->purchaseHistory()->Show();
    f.channel.Answer(kPurchases, R"([{"status":"failed","result":null,"message":"Please log in first."}])");
    EXPECT_EQ(f.dialog().txtTitle(), QStringLiteral("Please log in first."));
    EXPECT_EQ(f.account->purchaseHistory()->rows().count(), 0);
}

TEST(PurchaseHistory, DatesAreWrittenInTheShownZoneWithTheHalfOfTheDay)
{
    const QTimeZone utc = QTimeZone::utc();
    const QTimeZone berlin("Europe/Berlin");
    // Berlin's rules come from the system's time zone data. Without them the cases below would
    // fail for a reason that has nothing to do with FormatDate.
    ASSERT_TRUE(berlin.isValid());
    // The hour stays on the 24-hour clock and AM or PM is added after it, as in 18:30 PM. An
    // offset in the text is applied first: 18:30 at +02:00 is 16:30 in UTC, and the fraction of a
    // second is dropped.
    const struct {
        const char* date;
        const QTimeZone& zone;
        const char* shown;
    } cases[] = {
        {"2024-05-01T18:30:00Z", utc, "2024-05-01 18:30 PM"},
        {"2024-05-01T08:05:00Z", utc, "2024-05-01 08:05 AM"},
        {"2024-05-01T18:30:00Z", berlin, "2024-05-01 20:30 PM"}, // summer time, two hours ahead
        {"2024-12-31T23:30:00Z", berlin, "2025-01-01 00:30 AM"}, // a new day and year there
        {"2024-05-01T18:30:00.250+02:00", utc, "2024-05-01 16:30 PM"},
        {"2024-05-01 18:30:00", berlin, "2024-05-01 18:30 PM"}, // no zone: already the shown zone's
        {"2024-05-01T18:30", utc, "2024-05-01 18:30 PM"},
        {"Wed, 01 May 2024 18:30:00 +0000", utc, "2024-05-01 18:30 PM"},
        {"yesterday", utc, "yesterday"}, // unreadable: as it came
        {"", utc, "---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(PurchaseHistoryPanel::FormatDate(QString::fromUtf8(c.date), c.zone), QString::fromUtf8(c.shown));
    }
}

} // namespace
