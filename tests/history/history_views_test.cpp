// The hand-history screens of the app's QML module in a real window, filled by the presenters
// from the practice server's recorded answers: the list with its rows and page bar, the replay
// sheet with its sections, and the replay table stepped to the end. No QML warning may come up
// on the way; the frames are saved under <build>/screenshots/history/ for review.
#include "history_fixture.h"
#include "support/quick_view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace {

using namespace history_test;

class HistoryViews : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(QStringLiteral(QM_BINARY_DIR "/screenshots/history")); }

    std::unique_ptr<QQuickView> Load(const char* screen, const char* name, QObject* presenter)
    {
        qm::test::ViewSetup setup;
        setup.initialProperties = {{QString::fromLatin1(name), QVariant::fromValue(presenter)}};
        setup.prepare = [this](QQmlEngine& engine) {
            QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& list) {
                for (const QQmlError& e : list)
                    warnings << e.toString();
            });
        };
        std::string why;
        auto view = qm::test::OpenView(qm::test::ViewFile(QString::fromUtf8(screen)), setup, &why);
        EXPECT_TRUE(view) << why;
        return view;
    }
    void Grab(QQuickView& view, const char* file)
    {
        const QImage frame = qm::test::GrabFrame(view, QStringLiteral(QM_BINARY_DIR "/screenshots/history/") + QString::fromLatin1(file));
        EXPECT_FALSE(frame.isNull());
    }
    bool Shown(QQuickView& view, const char* name)
    {
        QQuickItem* item = qm::test::FindItem(view.rootObject(), QString::fromLatin1(name));
        return item && item->isVisible();
    }

    HistoryFixture f;
    QStringList warnings;
};

TEST_F(HistoryViews, TheListDrawsARowPerGameAndThePageBar)
{
    auto view = Load("HandHistoryScreen", "panel", f.list.get());
    ASSERT_TRUE(view);
    f.list->Show();
    f.channel.Answer(QStringLiteral("playerGameHistory"), Recorded("history_page.json"));
    Grab(*view, "list.png");
    for (const char* row : {"historyRow0", "historyRow1", "historyRow2"})
        EXPECT_TRUE(Shown(*view, row)) << row;
    EXPECT_FALSE(Shown(*view, "historyRow3"));
    EXPECT_TRUE(Shown(*view, "page1"));
    EXPECT_FALSE(Shown(*view, "page2"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HistoryViews, TheSheetDrawsEveryStreetOfARecordedGame)
{
    auto view = Load("ReplaySheet", "sheet", f.sheet.get());
    ASSERT_TRUE(view);
    f.sheet->SetData(RecordedHand(2));
    Grab(*view, "sheet.png");
    for (const char* part : {"replaySheet", "replayWinners", "streetPreFlop", "streetFlop", "streetTurn", "streetRiver",
                             "streetShowDown", "replayOnTableButton"})
        EXPECT_TRUE(Shown(*view, part)) << part;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// The sheet is a solid card: the list's rows behind it do not show through (the card was drawn
// at 97 % opacity, and the rows' text and cards could be read through the sheet).
TEST_F(HistoryViews, TheSheetHidesTheListBehindIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile stage(dir.filePath(QStringLiteral("SheetOverList.qml")));
    ASSERT_TRUE(stage.open(QIODevice::WriteOnly));
    stage.write(R"(
import QtQuick
import Quillmark.Views
import Quillmark.History as History
Rectangle {
    id: root
    required property History.GameHandHistoryPanel list
    required property History.FullGameHistoryPanel sheet
    color: "white"
    HandHistoryScreen { panel: root.list }
    ReplaySheet { sheet: root.sheet }
}
)");
    stage.close();
    qm::test::ViewSetup setup;
    setup.initialProperties = {{QStringLiteral("list"), QVariant::fromValue(f.list.get())},
                               {QStringLiteral("sheet"), QVariant::fromValue(f.sheet.get())}};
    std::string why;
    auto view = qm::test::OpenView(QUrl::fromLocalFile(stage.fileName()), setup, &why);
    ASSERT_TRUE(view) << why;

    // Over the list with its rows, then over nothing but the white window.
    f.list->Show();
    f.channel.Answer(QStringLiteral("playerGameHistory"), Recorded("history_page.json"));
    qm::test::GrabFrame(*view); // the rows are made as the frame is laid out
    ASSERT_TRUE(Shown(*view, "historyRow0"));
    f.sheet->SetData(RecordedHand(2));
    const QImage overRows = qm::test::GrabFrame(*view, QStringLiteral(QM_BINARY_DIR "/screenshots/history/sheet_over_list.png"));
    f.list->Hide();
    f.sheet->SetData(RecordedHand(2));
    ASSERT_FALSE(Shown(*view, "historyRow0"));
    const QImage overNothing = qm::test::GrabFrame(*view);
    ASSERT_TRUE(Shown(*view, "replaySheet"));

    QQuickItem* card = qm::test::FindItem(view->rootObject(), QStringLiteral("replaySheet"));
    const QRect inside = card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).toAlignedRect().adjusted(24, 24, -24, -24);
    int differing = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            differing += overRows.pixel(x, y) != overNothing.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the sheet that change with what lies behind it";
}

TEST_F(HistoryViews, TheReplayTableDrawsTheSeatsAndTheWholeBoardAtTheEnd)
{
    TableReplayPanel& table = *f.sheet->tableReplay();
    auto view = Load("TableReplay", "replay", &table);
    ASSERT_TRUE(view);
    f.sheet->SetData(RecordedHand(1));
    f.sheet->OnReplayOnTableButtonTap();
    Grab(*view, "table_start.png");
    EXPECT_TRUE(Shown(*view, "replaySeat0"));
    EXPECT_FALSE(Shown(*view, "replayBoardCard0"));
    while (table.canStepForward())
        table.OnForwardButtonTap();
    Grab(*view, "table_end.png");
    for (const char* card : {"replayBoardCard0", "replayBoardCard4"})
        EXPECT_TRUE(Shown(*view, card)) << card;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
