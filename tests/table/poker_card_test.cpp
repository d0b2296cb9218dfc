/*
 * Drives one card through its flip, its direct drawing, hiding and destruction, checking the
 * picture, the code and the open state it reports. The clock is manual, so a flip moves only when
 * a test calls Advance, and each check lands on a known moment of it. Whether PlayAnimation flips
 * or draws at once depends on the state earlier calls left: closed and shown it flips, opened it
 * draws directly, hidden it just keeps the code.
 */
#include "table/poker_card.h"

#include <gtest/gtest.h>

namespace {

struct Card : ::testing::Test {
    // Declared before the card, which takes it by reference: members are destroyed in reverse
    // order, so the clock outlives the card.
    Scheduler clock{Scheduler::Clock::Manual};
    PokerCard card{clock};
    // The lookup result is dereferenced, so pass a code that names a card.
    CardImage Face(const char* code) { return *Cards::GetCard(QString::fromLatin1(code)); }
};

TEST_F(Card, StartsClosedOnTheBackStandingForTheEightOfClubs)
{
    EXPECT_EQ(card.currentCard(), QStringLiteral("8C"));
    EXPECT_FALSE(card.isOpened());
    EXPECT_TRUE(card.card().isBack());
    EXPECT_EQ(card.opacity(), 1.0);
}

TEST_F(Card, FlipTurnsEdgeOnShowsTheFaceThenTurnsBack)
{
    ASSERT_TRUE(card.PlayAnimation(QStringLiteral("AS")));
    EXPECT_EQ(card.currentCard(), QStringLiteral("AS"));
    EXPECT_TRUE(card.card().isBack()); // nothing shows before the turn
    EXPECT_TRUE(card.flipping());

    clock.Advance(0.05);
    // 45 degrees at 0.05 puts the full quarter turn at 0.1, so the next step, to 0.11, lands just
    // past it.
    EXPECT_NEAR(card.flipAngle(), 45, 1e-6); // linear in time
    EXPECT_TRUE(card.card().isBack());

    clock.Advance(0.06); // 0.11: edge-on, waiting
    EXPECT_EQ(card.flipAngle(), 90);
    EXPECT_TRUE(card.card().isBack());
    EXPECT_FALSE(card.isOpened());

    clock.Advance(0.12); // 0.23: the face appeared edge-on and the card turns back
    EXPECT_EQ(card.card(), Face("AS"));
    EXPECT_TRUE(card.isOpened());
    EXPECT_LT(card.flipAngle(), 90);
    EXPECT_GT(card.flipAngle(), 0);

    clock.Advance(0.1); // 0.33: upright, in the closing wait
    EXPECT_EQ(card.flipAngle(), 0);
    EXPECT_TRUE(card.flipping());

    clock.Advance(0.1); // 0.43: done
    EXPECT_FALSE(card.flipping());
    EXPECT_EQ(card.card(), Face("AS"));
    EXPECT_EQ(clock.PendingCount(&card), 0);
}

TEST_F(Card, AnOpenedCardChangesAtOnceWithoutAFlip)
{
    card.DisplayCardWithoutAnimation(QStringLiteral("2H"));
    ASSERT_TRUE(card.PlayAnimation(QStringLiteral("KD")));
    EXPECT_FALSE(card.flipping());
    EXPECT_EQ(card.card(), Face("KD"));
}

TEST_F(Card, SetBackCardKeepsTheCardOpenedSoTheNextOneDrawsAtOnce)
{
    card.DisplayCardWithoutAnimation(QStringLiteral("TD"));
    // Changes the picture but not isOpened, and it is isOpened that decides whether the next
    // PlayAnimation flips.
    card.SetBackCard();
    EXPECT_TRUE(card.card().isBack());
    EXPECT_TRUE(card.isOpened());
    card.PlayAnimation(QStringLiteral("9C"));
    EXPECT_FALSE(card.flipping());
    EXPECT_EQ(card.card(), Face("9C"));

    card.SetOpacity(0.4);
    card.ResetImage(); // closed again: the next one flips
    EXPECT_EQ(card.opacity(), 1.0);
    EXPECT_FALSE(card.isOpened());
    // The same code as before still flips, because ResetImage closed the card.
    card.PlayAnimation(QStringLiteral("9C"));
    EXPECT_TRUE(card.flipping());
}

TEST_F(Card, TheBackCodeDrawsTheBackAndStillCountsAsOpened)
{
    ASSERT_TRUE(card.DisplayCardWithoutAnimation(QStringLiteral("BC")));
    EXPECT_TRUE(card.card().isBack());
    EXPECT_TRUE(card.isOpened());
}

TEST_F(Card, AHiddenCardOnlyKeepsTheCodeUntilItIsDrawn)
{
    card.SetShown(false);
    ASSERT_TRUE(card.PlayAnimation(QStringLiteral("Ah"))); // suit letters may be lower case
    EXPECT_FALSE(card.flipping());
    clock.Advance(1);
    EXPECT_TRUE(card.card().isBack());
    EXPECT_EQ(card.currentCard(), QStringLiteral("Ah"));
    ASSERT_TRUE(card.ChangeImage());
    EXPECT_EQ(card.card(), Face("AH"));
}

TEST_F(Card, HidingMidFlipStopsItAndRestoresRotationAndOpacity)
{
    card.PlayAnimation(QStringLiteral("QS"));
    // Moves the opacity off 1.0, so the check after hiding proves a restore.
    card.SetOpacity(0.3);
    clock.Advance(0.05);
    card.SetShown(false);
    EXPECT_FALSE(card.flipping());
    EXPECT_EQ(card.flipAngle(), 0); // the rotation it had when shown
    EXPECT_EQ(card.opacity(), 1.0);
    // Longer than the whole flip, which is over by 0.43, so any step left behind would have run.
    clock.Advance(1);
    EXPECT_TRUE(card.card().isBack()); // no step of the stopped flip ran
}

TEST_F(Card, TheLastRequestWins)
{
    card.PlayAnimation(QStringLiteral("QS"));
    // Past the quarter turn that ends at 0.1, so an angle of 0 afterwards shows the flip was
    // dropped.
    clock.Advance(0.15);
    card.DisplayCardWithoutAnimation(QStringLiteral("3C"));
    EXPECT_EQ(card.flipAngle(), 0);
    clock.Advance(1);
    EXPECT_EQ(card.card(), Face("3C"));
    EXPECT_EQ(card.currentCard(), QStringLiteral("3C"));
}

TEST_F(Card, MalformedCodesDrawNothing)
{
    card.DisplayCardWithoutAnimation(QStringLiteral("7S"));
    // Rank case matters, unlike suit case: "ah" is refused though "Ah" is accepted. The others
    // have an unknown rank or suit, or a length other than two.
    for (const char* bad : {"ah", "1S", "0D", "AX", "A", "", "ASS"}) {
        EXPECT_FALSE(card.DisplayCardWithoutAnimation(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(card.PlayAnimation(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(card.card(), Face("7S")) << bad;
        EXPECT_EQ(card.currentCard(), QStringLiteral("7S")) << bad;
    }
}

TEST_F(Card, DestroyingACardMidFlipLeavesNothingScheduled)
{
    auto* temp = new PokerCard(clock);
    temp->PlayAnimation(QStringLiteral("JH"));
    EXPECT_EQ(clock.PendingCount(temp), 1);
    // Kept as a plain address to look up entries by, and not dereferenced after the delete.
    const void* owner = temp;
    delete temp;
    EXPECT_EQ(clock.PendingCount(owner), 0);
    clock.Advance(1); // would touch freed memory if the flip survived
}

} // namespace
