// Regression: one whole recorded hand (tests/hand/data/one_hand.json) replayed through the
// table screen with the manual clock. Each step is a push exactly as the practice server sends
// it to the logged-in player (or a pause between pushes), the time that passes before the next
// push, and the screen state expected at that moment: stacks, bets, statuses, labels, rings,
// community cards, pots, shown cards, winner highlights and the transient objects.
#include "hand_fixture.h"

#include <QFile>
#include <QJsonArray>

using namespace hand_test;

namespace {

// Drives the table through a list of recorded steps and compares the screen with the expectations
// stored beside each one. The test loads the file, opens the room it describes, and for each step
// pushes the packet if there is one, advances the clock and passes the expected values to Check.
// Check treats each key as a separate kind of expectation, so a step lists just what matters at
// that moment. State carries over from step to step, which makes their order part of the data.
QJsonObject LoadHand()
{
    QFile file(QStringLiteral(QM_SOURCE_DIR "/tests/hand/data/one_hand.json"));
    // An ASSERT cannot be used in a function that returns a value. If the file can't be opened or
    // parsed, the result is an empty object and the test stops at its check for empty steps.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Gives the spelling the data file uses for a status. There is no default case, so a compiler can
// warn when an enumerator is added without a name here.
const char* StatusName(PlayerStatus s)
{
    switch (s) {
    case PlayerStatus::None: return "None";
    case PlayerStatus::Subscribed: return "Subscribed";
    case PlayerStatus::Waiting: return "Waiting";
    case PlayerStatus::Playing: return "Playing";
    case PlayerStatus::Fold: return "Fold";
    case PlayerStatus::Allin: return "Allin";
    case PlayerStatus::Ideal: return "Ideal";
    }
    return "?";
}

// The own player must stay first: the hidden card check skips the first entry. The winner, dealer
// and hidden card checks look up the seat of everyone listed, not just of those a step names.
const QStringList kPlayers = {"me", "a", "b", "c"};

} // namespace

class HandReplay : public HandTable {
protected:
    // Seat takes a C string; the temporary byte array lives until the call has returned.
    PokerPlayer& At(const QString& id) { return Seat(id.toLatin1().constData()); }

    // Compares the screen with one step's expectations. Keys left out are not checked, and a
    // mismatch doesn't stop the remaining keys from being compared.
    void Check(const QJsonObject& e)
    {
        for (const QString& key : e.keys()) {
            SCOPED_TRACE(key.toStdString());
            const QJsonValue v = e.value(key);
            if (key == u"chips" || key == u"bets") {
                const QJsonObject m = v.toObject();
                // Only the players named are compared, and exactly, without a tolerance.
                for (const QString& id : m.keys())
                    EXPECT_EQ(key == u"chips" ? At(id).BuyInAmount() : At(id).BetAmount(), m.value(id).toDouble())
                        << id.toStdString();
            } else if (key == u"board") {
                EXPECT_EQ(ShownTableCards(), v.toInt());
            } else if (key == u"boardCards") {
                // Checks the listed cards from the left and says nothing about further ones: three
                // codes cover cards 0 to 2, and a fourth card on the table would be caught by
                // "board" alone.
                const QJsonArray codes = v.toArray();
                for (int i = 0; i < codes.size(); ++i) {
                    EXPECT_EQ(panel->tableCard(i)->currentCard(), codes[i].toString()) << i;
                    EXPECT_TRUE(panel->tableCard(i)->isOpened()) << i;
                }
            } else if (key == u"mainPot") {
                // A null expects the main pot to be hidden; a string expects it shown with exactly
                // that text.
                EXPECT_EQ(hand->mainPotShown(), !v.isNull());
                if (!v.isNull()) {
                    EXPECT_EQ(hand->mainPotText(), v.toString());
                }
            } else if (key == u"sidePots") {
                const QJsonObject m = v.toObject();
                // Goes through all slots, so a slot that isn't named must be hidden. An object
                // with just "3" fails if slot 5 still shows a pot.
                for (int slot = 0; slot < panel->seatCount(); ++slot) {
                    const QString name = QString::number(slot);
                    EXPECT_EQ(hand->sidePotShown(slot), m.contains(name)) << slot;
                    if (m.contains(name)) {
                        EXPECT_EQ(hand->sidePotText(slot), m.value(name).toString()) << slot;
                    }
                }
            } else if (key == u"total") {
                EXPECT_EQ(panel->state().TotalPot(), v.toDouble());
            } else if (key == u"transient") {
                EXPECT_EQ(objects().count(), v.toInt());
            } else if (key == u"flying") {
                EXPECT_EQ(CountOf(TransientObjects::Kind::Chips), v.toInt());
            } else if (key == u"labels") {
                EXPECT_EQ(CountOf(TransientObjects::Kind::Label), v.toInt());
            } else if (key == u"winners") {
                QStringList on;
                for (const auto& w : v.toArray())
                    on << w.toString();
                // The list is complete: a player missing from it must not be highlighted, and an
                // empty list expects no winner at all.
                for (const QString& id : kPlayers)
                    EXPECT_EQ(At(id).winnerOn(), on.contains(id)) << id.toStdString();
            } else if (key == u"status") {
                const QJsonObject m = v.toObject();
                for (const QString& id : m.keys())
                    EXPECT_EQ(StatusName(At(id).status()), m.value(id).toString().toStdString()) << id.toStdString();
            } else if (key == u"label") {
                const QJsonObject m = v.toObject();
                for (const QString& id : m.keys()) {
                    EXPECT_TRUE(At(id).actionShown()) << id.toStdString();
                    EXPECT_EQ(At(id).txtAction(), m.value(id).toString()) << id.toStdString();
                }
            } else if (key == u"ring") {
                // Checks that this player's ring is on, not that the others are off.
                EXPECT_TRUE(At(v.toString()).turnTimerShown());
            } else if (key == u"betPanel") {
                EXPECT_EQ(panel->state().BetPanelOpened(), v.toBool());
            } else if (key == u"dealer") {
                // The named player must have the dealer mark and everyone else must not, so a mark
                // left on the previous dealer fails.
                for (const QString& id : kPlayers)
                    EXPECT_EQ(At(id).dealerShown(), id == v.toString()) << id.toStdString();
            } else if (key == u"gameName") {
                EXPECT_EQ(panel->gameName(), v.toString());
            } else if (key == u"ownCards") {
                QStringList codes;
                for (const auto& c : v.toArray())
                    codes << c.toString();
                // The whole list has to match in number and order before the card views are
                // compared one by one.
                EXPECT_EQ(At(QStringLiteral("me")).cards(), codes);
                for (int i = 0; i < codes.size(); ++i) {
                    EXPECT_TRUE(At(QStringLiteral("me")).Card(i).shown()) << i;
                    EXPECT_EQ(At(QStringLiteral("me")).Card(i).currentCard(), codes[i]) << i;
                }
            } else if (key == u"ownShown") {
                EXPECT_EQ(At(QStringLiteral("me")).Card(0).shown(), v.toBool());
            } else if (key == u"hiddenShown") {
                QStringList ids;
                for (const auto& id : v.toArray())
                    ids << id.toString();
                // Both hidden cards of each opponent are checked, so an opponent who isn't listed
                // must show neither.
                for (const QString& id : kPlayers.mid(1))
                    for (int i = 0; i < 2; ++i)
                        EXPECT_EQ(At(id).HiddenCard(i).shown(), ids.contains(id)) << id.toStdString() << " " << i;
            } else if (key == u"shownCards") {
                const QJsonObject m = v.toObject();
                for (const QString& id : m.keys()) {
                    const QJsonArray codes = m.value(id).toArray();
                    for (int i = 0; i < codes.size(); ++i) {
                        EXPECT_TRUE(At(id).Card(i).shown()) << id.toStdString() << i;
                        EXPECT_TRUE(At(id).Card(i).isOpened()) << id.toStdString() << i;
                        EXPECT_EQ(At(id).Card(i).currentCard(), codes[i].toString()) << id.toStdString() << i;
                    }
                    // Once the faces are shown, the hidden card must be gone, or both would be
                    // drawn for the same seat.
                    EXPECT_FALSE(At(id).HiddenCard(0).shown()) << id.toStdString();
                }
            } else {
                // A misspelt key in the data would otherwise pass without checking anything.
                ADD_FAILURE() << "unknown expectation " << key.toStdString();
            }
        }
    }
};

TEST_F(HandReplay, AHandWithThreeAllInsAndTwoSidePotsEndsOnACleanTable)
{
    const QJsonObject doc = LoadHand();
    const QJsonObject room = doc.value(QStringLiteral("room")).toObject();
    RoomsListing::Room r = Room(room.value(QStringLiteral("pokerGameType")).toString(),
                                room.value(QStringLiteral("pokerGameFormat")).toString());
    panel->SetRoomDataAndPlay(r);
    panel->Show();
    // The clock moves only when told to, so the subscribe delay has to be passed before the first
    // step is pushed.
    clock.Advance(GamePanel::kSubscribeDelaySeconds);

    const QJsonArray steps = doc.value(QStringLiteral("steps")).toArray();
    ASSERT_FALSE(steps.isEmpty());
    int index = 0;
    for (const auto& value : steps) {
        const QJsonObject step = value.toObject();
        const QString event = step.value(QStringLiteral("event")).toString();
        SCOPED_TRACE(testing::Message() << "step " << index++ << " " << event.toStdString());
        // A step without an event is a pause: only time passes. The packet is wrapped in an array
        // because an event's arguments arrive as a list.
        if (!event.isEmpty())
            Push(event, QJsonArray{step.value(QStringLiteral("packet"))});
        // Time passes before the check, so a step with an advance of 0.5 describes the screen half
        // a second after its push, not right after it.
        clock.Advance(step.value(QStringLiteral("advance")).toDouble());
        Check(step.value(QStringLiteral("expect")).toObject());
        // A fatal failure in a helper leaves only that helper, so the loop has to end here itself.
        // Ordinary mismatches let the later steps run.
        if (HasFatalFailure())
            return;
    }
    // Nothing of the hand is left running.
    EXPECT_EQ(objects().count(), 0);
    // The extra seconds give any delayed callback time to fire, so one that puts an object or a
    // card back on the table is noticed.
    clock.Advance(5);
    EXPECT_EQ(objects().count(), 0);
    EXPECT_EQ(ShownTableCards(), 0);
}
