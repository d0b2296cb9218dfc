/*
 * Rebuilds the table at a given step by playing the hand from its beginning. The constructor
 * reduces the events once to actions with a resolved street and seat; PictureAt then takes Start,
 * applies the first actions in order and, for the last step, adds Finish. Apply closes the old
 * street before showing the new board. Pots are not accumulated but recomputed from each seat's
 * committed chips whenever a street closes. No picture is cached, so steps can be asked for in any
 * order.
 */
#include "history/hand_replay.h"

#include "core/format.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

// The position is the round number used below: the board tests, kShowDown and the street
// comparisons depend on this order.
const QStringList kRounds = {
    QStringLiteral("Preflop"),
    QStringLiteral("Flop"),
    QStringLiteral("Turn"),
    QStringLiteral("River"),
    QStringLiteral("ShowDown"),
};
constexpr int kShowDown = 4;
constexpr int kFold = 6;

// The pots from what each player has put in during the hand: every level at which a player
// still in the hand stopped putting chips in closes a pot; chips of folded players count up to
// what they put in, and what lies above the highest level joins the last pot.
QList<double> Pots(const QList<ReplaySeat>& seats)
{
    // Sorted and without duplicates, so equal amounts share one pot. With 10, 30 and 30 committed
    // and a folded 5, the levels are 10 and 30 and the pots 35 and 40.
    std::set<double> levels;
    for (const ReplaySeat& s : seats)
        if (!s.folded && s.committed > 0)
            levels.insert(s.committed);
    QList<double> pots;
    double previous = 0;
    for (double level : levels) {
        double amount = 0;
        for (const ReplaySeat& s : seats)
            amount += std::max(0.0, std::min(s.committed, level) - previous);
        if (amount > 0)
            pots.append(amount);
        previous = level;
    }
    // If a folded player put in 50 and the highest level is 30, the 20 above it would otherwise
    // vanish. With everyone folded there is no level, and the whole sum becomes the single pot.
    double above = 0;
    for (const ReplaySeat& s : seats)
        above += std::max(0.0, s.committed - previous);
    if (above > 0) {
        if (pots.isEmpty())
            pots.append(above);
        else
            pots.last() += above;
    }
    return pots;
}

QString Amount(double chips)
{
    return MyExtension::PlainNumber(chips);
}

} // namespace

double ReplayPicture::PotTotal() const
{
    // The start value must be a double, because accumulate sums in its type and an int would cut
    // fractions.
    return std::accumulate(pots.begin(), pots.end(), 0.0);
}

double ReplayPicture::ChipsOnTable() const
{
    // committed is left out: those chips are already counted in a bet or a pot.
    double chips = PotTotal();
    for (const ReplaySeat& s : seats)
        chips += s.stack + s.bet;
    return chips;
}

HandReplay::HandReplay(GameHistory record) : record_(std::move(record))
{
    int round = 0;
    for (int i = 0; i < record_.handsEvents.size(); ++i) {
        const GameHistory::HandsEvent& e = record_.handsEvents[i];
        const int r = int(kRounds.indexOf(e.gameRound));
        if (r < 0)
            continue; // another round's word: not part of the replay
        int action = 0;
        const bool null = e.playerAction == QLatin1String("null");
        if (!null) {
            bool ok = false;
            action = e.playerAction.toInt(&ok);
            if (!ok) {
                error_ = QStringLiteral("handsEvents[%1].playerAction: not an action: %2").arg(i).arg(e.playerAction);
                break;
            }
        }
        // Stays -1 when no player has the event's id; Apply then shows the name but moves no
        // chips.
        int seat = -1;
        for (int s = 0; s < record_.players.size(); ++s)
            if (record_.players[s].id == e.id)
                seat = s;
        // A street never goes back: an event recorded under an earlier street is played on the
        // current one.
        round = std::max(round, r);
        // The event index is stored because skipped events make positions here differ from those
        // in handsEvents.
        actions_.append({i, round, seat, action, null});
    }
}

ReplayPicture HandReplay::Start() const
{
    ReplayPicture p;
    p.street = kRounds[0];
    for (int i = 0; i < record_.players.size(); ++i) {
        const GameHistory::Player& player = record_.players[i];
        ReplaySeat s;
        s.playerId = player.id;
        s.playerName = player.playerName;
        s.seatIndex = player.seatIndex >= 0 ? player.seatIndex : i;
        // The ante goes straight to committed and not to bet, so it is in the pot at step 0 and
        // CloseStreet cannot return it as unmatched. 100 chips with an ante of 5 give a stack of
        // 95.
        s.stack = player.chips - player.ante;
        s.committed = player.ante;
        s.cards = player.cards;
        s.dealer = !record_.dealerId.isEmpty() && player.id == record_.dealerId;
        p.seats.append(s);
    }
    p.pots = Pots(p.seats);
    p.caption = QStringLiteral("Hand started");
    return p;
}

void HandReplay::CloseStreet(ReplayPicture& p) const
{
    // The part of the top bet nobody matched goes back to its player.
    int top = -1;
    double second = 0;
    // Finds the highest bet and the runner-up in one pass; a displaced top becomes a candidate for
    // second. Bets of 20, 50 and 30 give second 30, so 20 goes back. Two equal top bets leave no
    // excess.
    for (int i = 0; i < p.seats.size(); ++i) {
        if (top < 0 || p.seats[i].bet > p.seats[top].bet) {
            if (top >= 0)
                second = std::max(second, p.seats[top].bet);
            top = i;
        } else {
            second = std::max(second, p.seats[i].bet);
        }
    }
    if (top >= 0 && p.seats[top].bet > second) {
        ReplaySeat& s = p.seats[top];
        const double excess = s.bet - second;
        s.bet -= excess;
        // Must fall together with bet, or Pots would count the returned chips again.
        s.committed -= excess;
        s.stack += excess;
    }
    // Nothing is lost by zeroing the bets, since committed already includes them and Pots works
    // from that.
    for (ReplaySeat& s : p.seats) {
        s.bet = 0;
        s.lastAction.clear();
    }
    p.pots = Pots(p.seats);
}

void HandReplay::ShowBoard(ReplayPicture& p, int round) const
{
    const GameHistory::TableCards& t = record_.tableCards;
    QStringList board;
    // The board is rebuilt cumulatively, so a jump from Preflop to River also brings the flop and
    // the turn.
    if (round >= 1)
        board += t.Flop;
    if (round >= 2)
        board += t.Turn;
    if (round >= 3)
        board += t.River;
    p.board = board;
    p.street = kRounds[round];
}

void HandReplay::Apply(ReplayPicture& p, const Action& a) const
{
    // The picture's street text is the only record of the current round. Rounds never fall in
    // actions_, so testing for a higher one is enough.
    const int round = int(kRounds.indexOf(p.street));
    if (a.round > round) {
        CloseStreet(p);
        ShowBoard(p, a.round);
    }
    p.actor = a.seat;
    const GameHistory::HandsEvent& e = record_.handsEvents[a.event];
    if (a.seat < 0) {
        p.caption = e.playerName;
        return;
    }
    ReplaySeat& s = p.seats[a.seat];
    if (a.null) {
        if (a.round == kShowDown && !e.cards.isEmpty()) {
            s.cards = e.cards;
            s.cardsShown = true;
            p.caption = s.playerName + QStringLiteral(" shows ") + e.cards.join(QLatin1Char(' '));
        } else {
            p.caption = s.playerName;
        }
        return;
    }
    // The amount is added to what is already in front: 10 and then 20 on one street leave a bet of
    // 30.
    if (e.betAmount > 0) {
        s.stack -= e.betAmount;
        s.bet += e.betAmount;
        s.committed += e.betAmount;
    }
    // The chips stay in committed, so they still fill the pots, but this seat no longer sets a
    // level.
    if (a.action == kFold)
        s.folded = true;
    s.lastAction = Utility::Instance().GetActionName(a.action);
    p.caption = s.playerName + QStringLiteral(": ") + s.lastAction;
    if (e.betAmount > 0)
        p.caption += QLatin1Char(' ') + Amount(e.betAmount);
}

void HandReplay::Finish(ReplayPicture& p) const
{
    // The last bets must be in the pots, and any unmatched part returned, before winnings are
    // taken out.
    CloseStreet(p);
    ShowBoard(p, 3);
    p.street = kRounds[kShowDown];
    p.actor = -1;
    p.finished = true;
    QStringList lines;
    double paid = 0;
    for (const GameHistory::Winner& w : record_.winners) {
        for (ReplaySeat& s : p.seats) {
            if (s.playerId == w.id) {
                s.stack += w.winningAmount;
                s.won += w.winningAmount;
                // Counts only what reached a seat. A winner whose id matches no player appears in
                // the caption but takes nothing from the pots.
                paid += w.winningAmount;
            }
        }
        lines << w.playerName + QStringLiteral(" wins ") + Amount(w.winningAmount);
    }
    // The pots are emptied by what was paid out of them, main pot first.
    for (double& pot : p.pots) {
        // Pots of 35 and 40 with 50 paid give up 35 and 15; the 25 left over stays as a pot.
        const double take = std::min(pot, paid);
        pot -= take;
        paid -= take;
    }
    p.pots.removeIf([](double pot) { return pot <= 0; });
    p.caption = lines.join(QStringLiteral(", "));
}

ReplayPicture HandReplay::PictureAt(int step) const
{
    // StepCount() is at least 2, so the range is valid. With 5 actions, step 5 follows the fifth
    // action and step 6 is the end, where the loop below stops at the list's size.
    step = std::clamp(step, 0, StepCount() - 1);
    ReplayPicture p = Start();
    for (int i = 0; i < step && i < actions_.size(); ++i)
        Apply(p, actions_[i]);
    if (step == StepCount() - 1)
        Finish(p);
    p.step = step;
    return p;
}
