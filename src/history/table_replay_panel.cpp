/*
 * Replays a recorded game on a fixed set of seat and board views. Open builds the replay, works
 * out which table slot each player takes, prepares those seat views and goes to the first step.
 * From then on every move runs through GoTo, which fetches the step's picture, has Draw copy it
 * into the views and emits stepChanged. Players keep their index in the record; slots_ translates
 * it to a place on the screen.
 */
#include "history/table_replay_panel.h"

#include "core/format.h"
#include "table/poker_card.h"
#include "table/poker_player.h"
#include "table/table_layout.h"

#include <algorithm>

TableReplayPanel::TableReplayPanel(Scheduler& scheduler, QObject* parent) : Screen(scheduler, parent)
{
    // Parented, so that the views that are handed these keep them as this object's (an object
    // without a parent given to QML becomes the engine's to delete).
    for (auto& seat : seats_)
        seat = std::make_unique<PokerPlayer>(scheduler, this);
    for (auto& card : board_)
        card = std::make_unique<PokerCard>(scheduler, this);
}

// The unique_ptr members delete the views before the QObject base is destroyed; each view leaves
// its parent's child list as it goes, so none is deleted twice.
TableReplayPanel::~TableReplayPanel() = default;

void TableReplayPanel::Open(const GameHistory& record, const QString& viewerId)
{
    replay_.emplace(record);
    viewerId_ = viewerId;
    title_ = record.gameName + QStringLiteral(", ") + record.stack;

    // The table's size: the record's, or enough for every seat it names.
    int count = record.maxPlayers > 0 ? record.maxPlayers : int(record.players.size());
    // Stays 0 when the viewer is not in the record, which leaves the seats unrotated.
    int viewerSeat = 0;
    for (int i = 0; i < record.players.size(); ++i) {
        // A negative seat index means the record gives none; the player's position in the list
        // stands in for it. The loop that fills slots_ must use the same rule, or the viewer would
        // not land in slot 0.
        const int seat = record.players[i].seatIndex >= 0 ? record.players[i].seatIndex : i;
        count = std::max(count, seat + 1);
        if (record.players[i].id == viewerId)
            viewerSeat = seat;
    }
    // seatCount_ must be final before the slots are computed, since it is the modulus of the
    // rotation.
    seatCount_ = std::clamp(count, 2, kMaxSeats);
    slots_.clear();
    for (int i = 0; i < record.players.size(); ++i) {
        // Rotates the table so that the viewer gets slot 0. With 6 seats and the viewer in seat 4,
        // seat 5 goes to slot 1 and seat 1 to (1 - 4 + 6) % 6 = 3. Adding seatCount_ keeps the
        // remainder from going negative for seats before the viewer's.
        const int seat = record.players[i].seatIndex >= 0 ? record.players[i].seatIndex : i;
        // Beyond the largest table a seat has no place; it is left out of the drawing.
        slots_.append(seat < kMaxSeats ? (seat - viewerSeat + seatCount_) % seatCount_ : -1);
    }

    // Hold'em or Omaha: the most cards any player of the record shows (hidden hands are empty).
    qsizetype cards = 0;
    // One visible four-card hand settles the layout for every seat. A record in which no hand is
    // visible leaves 0 and takes the two-card layout.
    for (const GameHistory::Player& player : record.players)
        cards = std::max(cards, player.cards.size());
    // The previous record may have filled slots that this one leaves empty.
    for (auto& seat : seats_)
        seat->Hide();
    for (int i = 0; i < slots_.size(); ++i) {
        if (slots_[i] < 0 || slots_[i] >= seatCount_)
            continue;
        PokerPlayer& view = *seats_[size_t(slots_[i])];
        view.isLeftProfilePanel = TableLayout::IsLeftProfilePanel(slots_[i], seatCount_);
        view.Show(cards <= 2);
        view.SetPlayerId(record.players[i].id);
        view.SetSeatIndex(slots_[i]);
    }
    emit tableChanged();
    // No real step is -1, so GoTo(0) below cannot take its early return for an unchanged step,
    // even when the last record was also left at step 0.
    step_ = -1;
    Show();
    GoTo(0);
}

void TableReplayPanel::OnHidden()
{
    for (auto& seat : seats_)
        seat->Hide();
    for (auto& card : board_)
        card->SetShown(false);
}

QString TableReplayPanel::txtStep() const
{
    if (!replay_)
        return {};
    // Steps count from 0 but are displayed from 1: step 0 of 12 reads "1 / 12".
    return QStringLiteral("%1 / %2").arg(step_ + 1).arg(stepCount());
}

QString TableReplayPanel::txtPot() const
{
    QStringList pots;
    for (double pot : picture_.pots)
        pots << MyExtension::ConvertToCommaSeparatedValue(pot);
    return pots.join(QStringLiteral("  +  "));
}

PokerPlayer* TableReplayPanel::seatView(int slot) const
{
    return slot >= 0 && slot < kMaxSeats ? seats_[size_t(slot)].get() : nullptr;
}

PokerCard* TableReplayPanel::boardCard(int i) const
{
    return i >= 0 && i < kBoardCards ? board_[size_t(i)].get() : nullptr;
}

QPointF TableReplayPanel::seatPoint(int slot) const { return TableLayout::SeatCentre(slot, seatCount_); }
QPointF TableReplayPanel::betPoint(int slot) const { return TableLayout::BetMarker(slot, seatCount_); }
QPointF TableReplayPanel::dealerPoint(int slot) const { return TableLayout::DealerButton(slot, seatCount_); }
QPointF TableReplayPanel::cardPoint(int i) const { return TableLayout::CommunityCard(i); }
bool TableReplayPanel::seatCardsOnLeft(int slot) const { return TableLayout::IsLeftProfilePanel(slot, seatCount_); }

void TableReplayPanel::OnForwardButtonTap()
{
    if (canStepForward())
        GoTo(step_ + 1);
}

void TableReplayPanel::OnBackButtonTap()
{
    if (canStepBack())
        GoTo(step_ - 1);
}

void TableReplayPanel::GoTo(int step)
{
    if (!replay_ || step == step_)
        return;
    step_ = step;
    // Each step is fetched as a whole picture rather than as a change to the last one, so stepping
    // back needs no undo.
    picture_ = replay_->PictureAt(step);
    Draw();
    emit stepChanged();
}

void TableReplayPanel::Draw()
{
    for (int i = 0; i < picture_.seats.size(); ++i) {
        const int slot = SlotOf(i);
        // Players without a place at the table have a negative slot and are skipped here, as in
        // Open.
        if (slot < 0 || slot >= seatCount_)
            continue;
        const ReplaySeat& s = picture_.seats[i];
        PokerPlayer& view = *seats_[size_t(slot)];
        view.SetUsernameText(s.playerName);
        view.SetBuyInAmount(s.stack);
        view.SetBetAmount(s.bet);
        view.SetDealerShown(s.dealer);
        view.SetOpacity(s.folded ? 0.4 : 1.0);
        // Only the player who acted in this step shows an action; closing it on the others removes
        // what an earlier step left there.
        if (i == picture_.actor && !s.lastAction.isEmpty())
            view.PlayerActionAnimation(s.lastAction);
        else
            view.CloseAction();
        view.IsAnimationOn(picture_.finished && s.won > 0);

        // Cards: none once folded; the viewer's own face up from the start, the others' once
        // laid down at the showdown; backs otherwise.
        const bool open = s.playerId == viewerId_ || s.cardsShown;
        const int placed = view.placedCardCount();
        for (int c = 0; c < 4; ++c) {
            PokerCard& face = view.Card(c);
            PokerCard& back = view.HiddenCard(c);
            const bool inHand = c < placed && !s.folded;
            // The order of the tests matters: the size check guards s.cards[c], and the card is
            // loaded only when it may be seen. If loading returns false, the back is shown
            // instead.
            const bool faceUp = inHand && open && c < s.cards.size() && face.DisplayCardWithoutAnimation(s.cards[c]);
            face.SetShown(faceUp);
            if (!faceUp)
                back.ResetImage();
            back.SetShown(inHand && !faceUp);
        }
    }
    for (int c = 0; c < kBoardCards; ++c) {
        PokerCard& card = *board_[size_t(c)];
        // Positions not dealt yet are hidden again, which clears later streets when stepping back.
        const bool dealt = c < picture_.board.size() && card.DisplayCardWithoutAnimation(picture_.board[c]);
        card.SetShown(dealt);
    }
}
