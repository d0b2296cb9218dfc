// The tile row of the app's QML module drawn in a real offscreen window with the real manager:
// tiles with cards, the selection frame, the add-table button, and taps on both. The frame is
// saved under <build>/screenshots/multitable/ for review.
#include "multitable_fixture.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include "support/quick_view.h"

namespace multitable_test {
namespace {

QList<QQuickItem*> ItemsNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            out << child;
        out << ItemsNamed(child, name);
    }
    return out;
}

QPoint CentreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

class StripView : public MultiTable {
protected:
    std::unique_ptr<QQuickView> view;

    void TearDown() override
    {
        view.reset(); // before the manager it draws
        MultiTable::TearDown();
    }

    void Load()
    {
        qm::test::ViewSetup setup;
        setup.size = QSize(720, 120);
        setup.color = QColor(QStringLiteral("#0a2e1e"));
        setup.rootFollowsView = false;
        setup.initialProperties = {{QStringLiteral("manager"), QVariant::fromValue(manager.get())}};
        std::string why;
        view = qm::test::OpenView(qm::test::ViewFile(QStringLiteral("MiniTableStrip")), setup, &why);
        ASSERT_TRUE(view) << why;
    }
};

TEST_F(StripView, TilesShowCardsSelectionAndTheAddButtonAndTapsReachTheManager)
{
    MiniTable* cash = Add(Room(QStringLiteral("R1"), QStringLiteral("room_1")));
    MiniTable* omaha = Add(Room(QStringLiteral("T1"), QStringLiteral("tour_a"), true, QStringLiteral("tour-1")));
    Add(Room(QStringLiteral("R2"), QStringLiteral("room_2")));
    cash->OnPlayerCardsReceived(QJsonDocument::fromJson(R"(["OnPlayerCards",{"roomId":"R1","playerId":"me","cards":["AS","KH"]}])").array());
    omaha->OnPlayerCardsReceived(
        QJsonDocument::fromJson(R"(["OnPlayerCards",{"roomId":"T1","playerId":"me","cards":["QD","QC","7S","2H"]}])").array());
    manager->HighlightMiniTable(QStringLiteral("R1"));
    manager->ShowAddTableButton();
    manager->MiniTablePosition(TableManager::kTableScreenOffset, 0);
    Load();

    const QList<QQuickItem*> tiles = ItemsNamed(view->rootObject(), QStringLiteral("miniTableTile"));
    ASSERT_EQ(tiles.size(), 3);
    const QList<QQuickItem*> buttons = ItemsNamed(view->rootObject(), QStringLiteral("addTableButton"));
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_TRUE(buttons[0]->isVisible());
    EXPECT_GT(buttons[0]->x(), tiles.last()->x()); // the button ends the row

    const QImage frame = qm::test::GrabFrame(*view, QStringLiteral(QM_BINARY_DIR "/screenshots/multitable/strip.png"));
    ASSERT_FALSE(frame.isNull());

    // The selected tile's edge is drawn in gold, the others' in dark felt.
    const auto edge = [&](QQuickItem* tile) {
        const QPointF p = tile->mapToScene(QPointF(tile->width() / 2, 1.5));
        return frame.pixelColor(int(p.x() * frame.devicePixelRatio()), int(p.y() * frame.devicePixelRatio()));
    };
    EXPECT_GT(edge(tiles[0]).red(), 180);
    EXPECT_LT(edge(tiles[2]).red(), 80);

    // Tapping the second tile starts the switch to its room; tapping "+" raises the signal.
    SetLobbyShown(true);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, CentreOf(tiles[1]));
    EXPECT_TRUE(manager->touchLock());
    clock.Advance(1.0);
    EXPECT_EQ(screens.tableRoomId, QStringLiteral("T1"));

    QSignalSpy added(view->rootObject(), SIGNAL(addTableRequested()));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, CentreOf(buttons[0]));
    EXPECT_EQ(added.count(), 1);

    // With the lobby's offset and the button hidden the row moves right and down and ends with
    // the tiles.
    manager->MiniTablePosition(660, 110);
    manager->HideAddTableButton();
    EXPECT_FALSE(buttons[0]->isVisible());
    const QPointF row = ItemsNamed(view->rootObject(), QStringLiteral("miniTableRow")).at(0)->mapToScene(QPointF(0, 0));
    EXPECT_EQ(row, QPointF(660, 110));

    // A removed tile leaves the row.
    manager->RemoveMiniTable(QStringLiteral("R2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ItemsNamed(view->rootObject(), QStringLiteral("miniTableTile")).size(), 2);
    view.reset();
}

} // namespace
} // namespace multitable_test
