// The table's flying objects in a real offscreen window: the layer reuses its delegates from one
// flight to the next, and a flight is given to the view once and moved by the view itself,
// landing where the objects' state says at the end of its time.
#include "table/transient_objects.h"
#include "table/transient_slot_item.h"

#include "shell/scheduler.h"
#include "support/quick_view.h"

#include <QLineF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class TransientLayerView : public ::testing::Test {
protected:
    Scheduler scheduler{Scheduler::Clock::Real};
    TransientObjects objects{scheduler};
    std::unique_ptr<QQuickView> view;
    QStringList warnings;

    void SetUp() override
    {
        qm::test::ViewSetup setup;
        setup.initialProperties = {{QStringLiteral("model"), QVariant::fromValue(&objects)}};
        setup.prepare = [this](QQmlEngine& engine) {
            QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& list) {
                for (const QQmlError& e : list)
                    warnings << e.toString();
            });
        };
        std::string why;
        view = qm::test::OpenView(qm::test::ViewFile(QStringLiteral("TransientLayer")), setup, &why);
        ASSERT_TRUE(view) << why;
    }
    void TearDown() override
    {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        view.reset();
    }

    QQuickItem* Pool() { return qm::test::FindItem(view->rootObject(), QStringLiteral("transientPool")); }
    // The visible delegates: the objects on screen.
    QList<QQuickItem*> Shown()
    {
        QList<QQuickItem*> shown;
        for (QQuickItem* child : view->rootObject()->childItems())
            if (child != Pool() && child->isVisible())
                shown << child;
        return shown;
    }
    static QPointF Centre(const QQuickItem* item)
    {
        return {item->x() + item->width() / 2, item->y() + item->height() / 2};
    }
    static TransientObjects::Item Chips(QPointF at, const QString& text)
    {
        TransientObjects::Item item;
        item.kind = TransientObjects::Kind::Chips;
        item.pos = at;
        item.text = text;
        return item;
    }
};

TEST_F(TransientLayerView, FlightsOneAfterAnotherReuseTheDelegatesOfTheWarmPool)
{
    // Two chips in the air at once warm the pool to two delegates.
    const int a = objects.Add(Chips({100, 100}, QStringLiteral("10")));
    const int b = objects.Add(Chips({200, 100}, QStringLiteral("20")));
    QTest::qWait(50);
    ASSERT_EQ(Pool()->property("count").toInt(), 2);
    objects.Remove(a);
    objects.Remove(b);

    QSignalSpy added(Pool(), SIGNAL(itemAdded(int, QQuickItem*)));
    for (int i = 0; i < 12; ++i) {
        const int id = objects.Add(Chips({100.0 + i, 300}, QString::number(i)));
        objects.StartFlight(id, {640, 360}, 0.05);
        QTest::qWait(20);
        ASSERT_EQ(Shown().size(), 1) << "flight " << i;
        EXPECT_EQ(Shown().front()->objectName(), QStringLiteral("transient1"));
        objects.Remove(id);
    }
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(Pool()->property("count").toInt(), 2);
    QTest::qWait(50);
    EXPECT_TRUE(Shown().isEmpty()); // a freed slot draws nothing
}

TEST_F(TransientLayerView, AFlightIsToldOnceAndLandsWhereAndWhenTheModelSays)
{
    TransientObjects::Item card;
    card.kind = TransientObjects::Kind::Card;
    card.pos = {100, 100};
    const int id = objects.Add(card);
    QTest::qWait(50);

    QSignalSpy rows(&objects, &QAbstractItemModel::dataChanged);
    const int before = objects.pool()->State(0).motion;
    const QPointF to(700, 400);
    objects.StartFlight(id, to, 0.4);
    const int told = objects.pool()->State(0).motion - before;

    QTest::qWait(200);
    ASSERT_EQ(Shown().size(), 1);
    const QPointF mid = Centre(Shown().front());
    const QPointF modelMid = objects.Get(id).pos;
    EXPECT_GT(mid.x(), 150); // on its way, not at either end
    EXPECT_LT(mid.x(), 650);
    EXPECT_GT(modelMid.x(), 150);
    EXPECT_LT(modelMid.x(), 650);

    QTest::qWait(400);
    EXPECT_LT(QLineF(Centre(Shown().front()), to).length(), 0.5);
    EXPECT_EQ(objects.Get(id).pos, to);
    // One change of the object's row and one motion for the view, none per frame.
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(objects.pool()->State(0).motion - before, told);
}

TEST_F(TransientLayerView, ALandedOrFreedSlotStopsItsClockAndAsksForNoMoreFrames)
{
    // A slot whose motion is over must not keep the window drawing: its animation stops at the
    // landing, and a free slot is hidden and still.
    const int id = objects.Add(Chips({100, 100}, QStringLiteral("10")));
    objects.StartFlight(id, {600, 300}, 0.1);
    QTest::qWait(20);
    ASSERT_EQ(Shown().size(), 1);
    auto* slot = qobject_cast<TransientSlotItem*>(Shown().front());
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->Moving());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slot->Moving(); }));
    EXPECT_LT(QLineF(Centre(slot), {600, 300}).length(), 0.5);

    QTest::qWait(50); // the frame that shows the landing
    QSignalSpy frames(view.get(), &QQuickWindow::frameSwapped);
    QTest::qWait(200);
    EXPECT_EQ(frames.count(), 0) << "a landed slot still asks for frames";

    objects.Remove(id);
    QTest::qWait(50); // the frame that takes it off the screen
    frames.clear();
    QTest::qWait(200);
    EXPECT_FALSE(slot->isVisible());
    EXPECT_FALSE(slot->Moving());
    EXPECT_EQ(frames.count(), 0) << "a freed slot still asks for frames";
}

} // namespace
