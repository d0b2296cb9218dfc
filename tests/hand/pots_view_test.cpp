// The pots layer of the app's QML module drawn in a real offscreen window over the real
// presenters: what it shows follows the pot records and the total pot, and the frame is saved
// under <build>/screenshots/hand/ for review.
#include "hand_fixture.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include "support/quick_view.h"

using namespace hand_test;

// Loads PotsLayer into a real view on top of the table fixture and reads back the items it draws.
// SetUp lets the base build the presenters, then passes them to the view as initial properties;
// the test changes them or pushes an event, runs the event loop and looks the items up by name.
// The view only borrows the presenters, so it must be created after them and destroyed before
// them.
class PotsView : public HandTable {
protected:
    std::unique_ptr<QQuickView> view;

    void SetUp() override
    {
        HandTable::SetUp();
        QDir().mkpath(QStringLiteral(QM_BINARY_DIR "/screenshots/hand"));
        qm::test::ViewSetup setup;
        setup.color = QColor("#0b5d3b");
        setup.rootFollowsView = false;
        setup.initialProperties = {{QStringLiteral("hand"), QVariant::fromValue<QObject*>(hand.get())},
                                   {QStringLiteral("panel"), QVariant::fromValue<QObject*>(panel.get())}};
        std::string why;
        view = qm::test::OpenView(qm::test::ViewFile(QStringLiteral("PotsLayer")), setup, &why);
        ASSERT_TRUE(view) << why;
    }
    void TearDown() override
    {
        view.reset();
        HandTable::TearDown();
    }
    QQuickItem* Item(const char* name) { return qm::test::FindItem(view->rootObject(), QString::fromLatin1(name)); }
};

TEST_F(PotsView, ThePotsFollowTheRecordsAndTheTotal)
{
    Open({Entry("me", 0), Entry("a", 1), Entry("b", 2)});
    // The lookups below are dereferenced directly, so a missing item has to end the test here.
    ASSERT_NE(Item("mainPot"), nullptr);
    ASSERT_NE(Item("totalPot"), nullptr);
    EXPECT_FALSE(Item("mainPot")->isVisible());
    EXPECT_FALSE(Item("totalPot")->isVisible());

    PlayerSidePot pots;
    pots.mainPot = 800;
    // The last field picks the view slot, whatever the order of the list: 900 belongs to sidePot7
    // and 2500 to sidePot8, which shows it as 2.5K.
    pots.sidePot = {{QStringLiteral("b"), 900, 7}, {QStringLiteral("a"), 2500, 8}};
    hand->SetSidePotAmountNew(pots);
    panel->state().SetTotalPot(4200);
    QCoreApplication::processEvents();

    EXPECT_TRUE(Item("mainPot")->isVisible());
    EXPECT_EQ(Item("mainPot")->property("text").toString(), QStringLiteral("800"));
    ASSERT_NE(Item("sidePot7"), nullptr);
    EXPECT_TRUE(Item("sidePot7")->isVisible());
    EXPECT_EQ(Item("sidePot8")->property("text").toString(), QStringLiteral("2.5K"));
    EXPECT_FALSE(Item("sidePot3")->isVisible());
    EXPECT_TRUE(Item("totalPot")->isVisible());
    // Compared with the presenter's own text, so this checks the binding and leaves the number
    // format to the presenter's tests.
    EXPECT_EQ(Item("totalPotText")->property("text").toString(), panel->potText());
    // Each pot is drawn where the chip flights start.
    const QPointF centre = Item("sidePot7")->mapToScene(QPointF(Item("sidePot7")->width() / 2, Item("sidePot7")->height() / 2));
    EXPECT_LT(QLineF(centre, TableLayout::SidePot(7)).length(), 1.0);

    const QImage frame = qm::test::GrabFrame(*view, QStringLiteral(QM_BINARY_DIR "/screenshots/hand/pots.png"));
    EXPECT_FALSE(frame.isNull());

    // One push has to clear both the side pots and the total, although they were set directly on
    // the presenters above.
    Push("ResetGame", R"({"roomId":"R1"})");
    QCoreApplication::processEvents();
    EXPECT_FALSE(Item("mainPot")->isVisible());
    EXPECT_FALSE(Item("sidePot7")->isVisible());
    EXPECT_FALSE(Item("totalPot")->isVisible());
}
