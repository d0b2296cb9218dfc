// The table's flying objects on the manual clock: where an object is during and after a motion,
// what a change on the way keeps, and how the view's slots are taken and reused.
#include "table/transient_objects.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Transient : ::testing::Test {
    Scheduler clock{Scheduler::Clock::Manual};
    TransientObjects objects{clock};

    static TransientObjects::Item Card(QPointF at)
    {
        TransientObjects::Item item;
        item.kind = TransientObjects::Kind::Card;
        item.pos = at;
        item.source = QStringLiteral("card.svg");
        return item;
    }
    double Role(int row, TransientObjects::Role role) { return objects.data(objects.index(row), role).toDouble(); }
    TransientPool::SlotState Slot(int row) { return objects.pool()->State(row); }
};

TEST_F(Transient, AMotionInterpolatesEveryNumberAndRestsAtItsEnd)
{
    const int id = objects.Add(Card({0, 0}));
    TransientObjects::Item to = Card({100, 40});
    to.angle = 90;
    to.scale = 0.5;
    to.opacity = 0;
    objects.Animate(id, to, 0.5);

    clock.Advance(0.25);
    const TransientObjects::Item mid = objects.Get(id);
    EXPECT_NEAR(mid.pos.x(), 50, 1e-9);
    EXPECT_NEAR(mid.pos.y(), 20, 1e-9);
    EXPECT_NEAR(mid.angle, 45, 1e-9);
    EXPECT_NEAR(mid.scale, 0.75, 1e-9);
    EXPECT_NEAR(mid.opacity, 0.5, 1e-9);
    EXPECT_NEAR(Role(0, TransientObjects::XRole), 50, 1e-9); // the rows read the same

    clock.Advance(1.0);
    EXPECT_EQ(objects.Get(id).pos, QPointF(100, 40));
    EXPECT_EQ(objects.Get(id).angle, 90);
}

TEST_F(Transient, TheViewIsToldTheMotionOnceNotEveryFrame)
{
    const int id = objects.Add(Card({0, 0}));
    QSignalSpy rows(&objects, &QAbstractItemModel::dataChanged);
    QSignalSpy slotRows(objects.pool(), &QAbstractItemModel::dataChanged);
    const int before = Slot(0).motion;
    objects.StartFlight(id, {300, 0}, 0.25);
    clock.Advance(0.5); // 30 frames
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(Slot(0).motion, before + 1); // one motion for the slot's view
    EXPECT_EQ(slotRows.count(), 0);        // and no change of the slots' rows
    EXPECT_EQ(Slot(0).from.pos.x(), 0);
    EXPECT_EQ(Slot(0).to.pos.x(), 300);
    EXPECT_EQ(Slot(0).seconds * 1000, 250);
    EXPECT_EQ(objects.Get(id).pos, QPointF(300, 0));
}

TEST_F(Transient, ChangesOnTheWay)
{
    const int id = objects.Add(Card({0, 0}));
    objects.StartFlight(id, {100, 0}, 1.0);
    clock.Advance(0.5);

    // A new text keeps the motion; the view gets the rest of it from here.
    objects.SetText(id, QStringLiteral("5"));
    EXPECT_EQ(Slot(0).to.text, QStringLiteral("5"));
    EXPECT_NEAR(Slot(0).from.pos.x(), 50, 1e-9);
    EXPECT_NEAR(Slot(0).seconds * 1000, 500, 1e-6);
    clock.Advance(0.25);
    EXPECT_NEAR(objects.Get(id).pos.x(), 75, 1e-9);

    // A move puts it there at once and ends the motion.
    objects.Move(id, {10, 10});
    clock.Advance(0.5);
    EXPECT_EQ(objects.Get(id).pos, QPointF(10, 10));
    EXPECT_EQ(Slot(0).seconds * 1000, 0);
}

TEST_F(Transient, AFlightEndsWhenItsObjectIsRemovedOnTheWay)
{
    const int id = objects.Add(Card({0, 0}));
    const Scheduler::Id flight = objects.StartFlight(id, {100, 0}, 1.0);
    clock.Advance(0.3);
    ASSERT_TRUE(clock.IsActive(flight));
    objects.Remove(id);
    clock.Advance(0); // at the removal, not at a later frame
    EXPECT_FALSE(clock.IsActive(flight));
    EXPECT_FALSE(Slot(0).active);
}

// A flight sleeps until its landing time: with no frames between (one frame per step), it still
// lands at its exact time, and a sequence of another owner waiting on the object is woken when
// the object goes, by a removal or by clearing the list.
TEST_F(Transient, AFlightLandsAtItsTimeWithoutFramesAndRemovalsWakeItsWaiters)
{
    clock.SetFrameInterval(0);
    const int id = objects.Add(Card({0, 0}));
    int owner = 0;
    double landedAt = -1;
    auto landing = [](Scheduler& s, TransientObjects& o, int id, double* at) -> Scheduler::Sequence {
        Scheduler::Sequence flight = o.Fly(id, {90, 0}, 0.25);
        co_await std::move(flight);
        *at = s.Now();
    };
    clock.Run(&owner, landing(clock, objects, id, &landedAt));
    clock.Advance(10);
    EXPECT_DOUBLE_EQ(landedAt, 0.25);
    EXPECT_EQ(objects.Get(id).pos, QPointF(90, 0));

    auto waiter = [](Scheduler& s, TransientObjects& o, int id, double* at) -> Scheduler::Sequence {
        const Scheduler::Id self = co_await Scheduler::Self{};
        o.WakeOnRemoval(id, self);
        co_await Scheduler::Wait{60};
        *at = s.Now();
    };
    struct Case {
        const char* name;
        void (*remove)(TransientObjects& o, int id);
    };
    const Case cases[] = {
        {"removed", [](TransientObjects& o, int id) { o.Remove(id); }},
        {"cleared", [](TransientObjects& o, int) { o.Clear(); }},
    };
    for (const Case& c : cases) {
        const int target = objects.Add(Card({0, 0}));
        double wokenAt = -1;
        const double start = clock.Now();
        const Scheduler::Id sequence = clock.Run(&owner, waiter(clock, objects, target, &wokenAt));
        clock.Advance(0.5);
        c.remove(objects, target);
        EXPECT_LT(wokenAt, 0) << c.name << ": never inside the removal";
        clock.Advance(0);
        EXPECT_DOUBLE_EQ(wokenAt, start + 0.5) << c.name;
        EXPECT_FALSE(clock.IsActive(sequence)) << c.name;
    }
}

TEST_F(Transient, SlotsAreReusedAndThePoolGrowsOnlyToTheMostAliveAtOnce)
{
    QSignalSpy grown(objects.pool(), &QAbstractItemModel::rowsInserted);
    const int a = objects.Add(Card({0, 0}));
    const int b = objects.Add(Card({1, 0}));
    const int c = objects.Add(Card({2, 0}));
    objects.Remove(b);
    const int d = objects.Add(Card({3, 0})); // takes b's slot
    EXPECT_EQ(Slot(1).from.pos.x(), 3);
    EXPECT_EQ(objects.pool()->rowCount(), 3);
    // Chips are drawn by a slot made for chips, not by a free card slot.
    objects.Remove(d);
    TransientObjects::Item chips = Card({4, 0});
    chips.kind = TransientObjects::Kind::Chips;
    objects.Remove(objects.Add(chips));
    EXPECT_EQ(objects.pool()->rowCount(), 4);
    EXPECT_EQ(objects.pool()->data(objects.pool()->index(3), TransientPool::KindRole).toInt(), int(TransientObjects::Kind::Chips));
    objects.Remove(objects.Add(chips));
    EXPECT_EQ(objects.pool()->rowCount(), 4);

    objects.Clear();
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(Slot(row).active) << row;
    for (int i = 0; i < 12; ++i)
        objects.Remove(objects.Add(Card({0, 0})));
    EXPECT_EQ(objects.pool()->rowCount(), 4);
    EXPECT_EQ(grown.count(), 4);
    EXPECT_FALSE(objects.Exists(a) || objects.Exists(c) || objects.Exists(d));
}

} // namespace
