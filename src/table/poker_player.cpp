/*
 * Holds what one seat shows and turns edits to it into change signals. The outermost Changes scope
 * compares the snapshot in before_ with the final values, so a handler that calls several setters
 * raises each signal once. Show clears the leftovers of the previous player, Hide cancels the
 * seat's timers, and the packet handlers check visibility and room before they write to the seat.
 * The ring stores its start, length and time left, from which timer and ringFill work out the
 * present state. The cards signal for themselves, outside the seat's scopes.
 */
#include "table/poker_player.h"

#include "core/room_check.h"
#include "table/table_state.h"
#include "shell/ui_manager.h"

#include <QMetaMethod>
#include <algorithm>
#include <cmath>

#include <QJsonObject>

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/records/hand.h"

PokerPlayer::PokerPlayer(Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler)
{
    for (auto* set : {&openCards_, &hiddenCards_, &showCards_}) {
        for (auto& card : *set) {
            // The card has two owners on paper, the unique_ptr and the QObject parent. The array
            // members are destroyed before the QObject base, and a deleted child leaves its
            // parent's list, so each card is deleted once.
            card = std::make_unique<PokerCard>(scheduler_, this);
            card->SetShown(false);
        }
    }
    SetBuyInAmount(0);
    SetBetAmount(0);
    // The setters above ran with no listener and so marked the spoken name as unknown. It is taken
    // here, after the chip text exists, as the value later changes are compared with.
    spokenName_ = accessibleName();
    spokenNameKnown_ = true;
}

PokerPlayer::~PokerPlayer()
{
    // The timer callbacks capture `this`, so none may outlive the seat. The cards cancel their own
    // flips in their destructors.
    scheduler_.CancelOwner(this);
}

PokerPlayer::Changes::Changes(PokerPlayer& seat) : seat_(seat)
{
    if (seat_.changesDepth_++ == 0)
        seat_.before_ = seat_.Observe();
}

PokerPlayer::Changes::~Changes()
{
    if (--seat_.changesDepth_ == 0)
        seat_.EmitChanges(seat_.before_);
}

PokerPlayer::Observed PokerPlayer::Observe() const
{
    // The values must follow the field order of Observed. Long runs of neighbours share a type, so
    // two swapped flags would still compile and raise the wrong signals.
    return {shown_, playerId_, seatIndex_, status_, opacity_,
            txtUsername_, usernameShown_, txtChips_, txtPotAmount_, betMarkerShown_,
            actionShown_, txtAction_, dealerShown_, turnTimerShown_, winnerOn_,
            avatar_, !picture_.isNull(), pictureGeneration_, pictureKey, defaultVideoPicture_,
            placedCards_, cardPositions_, hiddenPositions_, ringRunning_, ringSerial_,
            ringRest_};
}

void PokerPlayer::EmitChanges(const Observed& before)
{
    // The signals go out after every value is final, so a view reading one property in its
    // handler sees the others already changed.
    if (before.shown != shown_)
        emit shownChanged();
    if (before.playerId != playerId_)
        emit playerIdChanged();
    if (before.seatIndex != seatIndex_)
        emit seatIndexChanged();
    if (before.opacity != opacity_)
        emit opacityChanged();
    if (before.txtUsername != txtUsername_)
        emit txtUsernameChanged();
    if (before.usernameShown != usernameShown_)
        emit usernameShownChanged();
    if (before.txtChips != txtChips_)
        emit txtChipsChanged();
    if (before.txtPotAmount != txtPotAmount_)
        emit txtPotAmountChanged();
    if (before.betMarkerShown != betMarkerShown_)
        emit betMarkerShownChanged();
    if (before.actionShown != actionShown_)
        emit actionShownChanged();
    if (before.txtAction != txtAction_)
        emit txtActionChanged();
    if (before.dealerShown != dealerShown_)
        emit dealerShownChanged();
    if (before.turnTimerShown != turnTimerShown_)
        emit turnTimerShownChanged();
    if (before.winnerOn != winnerOn_)
        emit winnerOnChanged();
    if (before.avatar != avatar_)
        emit avatarChanged();
    if (before.defaultVideoPicture != defaultVideoPicture_)
        emit defaultVideoPictureChanged();
    // pictureKey is a public field without a setter, so a new key raises this signal only when it
    // is assigned while a Changes scope is open.
    if (before.avatar != avatar_ || before.hasPicture != !picture_.isNull() || before.pictureGeneration != pictureGeneration_ || before.pictureKey != pictureKey)
        emit pictureSourceChanged();
    // The extents need no comparison of their own, since they are worked out from these positions
    // and the number of placed cards.
    if (before.placedCards != placedCards_ || before.cardPositions != cardPositions_ || before.hiddenPositions != hiddenPositions_)
        emit layoutChanged();
    // When a turn is renewed while the ring runs, ringRunning_ is true before and after; only the
    // higher serial tells the view to restart its animation.
    if (before.ringRunning != ringRunning_ || before.ringSerial != ringSerial_ || before.ringRest != ringRest_)
        emit ringChanged();
    // The spoken name is built only when one of its parts changed, and compared only while a
    // view follows it: without one it is taken as changed the next time a view listens.
    if (before.txtUsername != txtUsername_ || before.txtChips != txtChips_ || before.status != status_ || before.opacity != opacity_ || before.actionShown != actionShown_ || before.txtAction != txtAction_ || before.betMarkerShown != betMarkerShown_ || before.txtPotAmount != txtPotAmount_ || before.dealerShown != dealerShown_ || before.turnTimerShown != turnTimerShown_ || before.winnerOn != winnerOn_) {
        static const QMetaMethod spokenSignal = QMetaMethod::fromSignal(&PokerPlayer::accessibleNameChanged);
        if (!isSignalConnected(spokenSignal)) {
            spokenNameKnown_ = false;
        } else {
            QString spoken = accessibleName();
            // Not every change of a part changes the words: going from None to Playing adds
            // nothing to the name, so no signal is raised for it.
            if (!spokenNameKnown_ || spoken != spokenName_) {
                spokenName_ = std::move(spoken);
                spokenNameKnown_ = true;
                emit accessibleNameChanged();
            }
        }
    }
}

void PokerPlayer::ApplyCardLayout(bool texas)
{
    const Changes changes(*this);
    if (texas) {
        placedCards_ = 2;
        if (isLeftProfilePanel) {
            cardPositions_[0] = {0, 17.78};
            cardPositions_[1] = {56.685, 4.61};
        } else {
            cardPositions_[0] = {-56.685, 4.61};
            cardPositions_[1] = {0, 17.78};
        }
        hiddenPositions_[0] = {-18, -5};
        hiddenPositions_[1] = {18, 5};
    } else {
        placedCards_ = 4;
        // Each row is the other one mirrored and reversed, so the cards keep their left-to-right
        // order on both sides: 100 at the end of one becomes -100 at the start of the other.
        const double left[] = {-20, 20, 60, 100};
        const double right[] = {-100, -60, -20, 20};
        const double hidden[] = {-30, -12, 5, 26};
        for (size_t i = 0; i < 4; ++i) {
            cardPositions_[i] = {isLeftProfilePanel ? left[i] : right[i], 8};
            hiddenPositions_[i] = {hidden[i], -10};
        }
    }
    // The extents of the placed cards, for the view to put the group beside the avatar.
    double minY = cardPositions_[0].y(), maxY = minY;
    cardsMinX_ = cardsMaxX_ = cardPositions_[0].x();
    hiddenMinX_ = hiddenMaxX_ = hiddenPositions_[0].x();
    // Only placed cards count, because with two cards the entries 2 and 3 may still hold a
    // four-card layout. For the left two-card layout this gives x from 0 to 56.685 and a middle
    // height of (17.78 + 4.61) / 2 = 11.195.
    for (size_t i = 1; i < size_t(placedCards_); ++i) {
        cardsMinX_ = std::min(cardsMinX_, cardPositions_[i].x());
        cardsMaxX_ = std::max(cardsMaxX_, cardPositions_[i].x());
        minY = std::min(minY, cardPositions_[i].y());
        maxY = std::max(maxY, cardPositions_[i].y());
        hiddenMinX_ = std::min(hiddenMinX_, hiddenPositions_[i].x());
        hiddenMaxX_ = std::max(hiddenMaxX_, hiddenPositions_[i].x());
    }
    cardsMidY_ = (minY + maxY) / 2;
    for (size_t i = 0; i < 4; ++i) {
        openCards_[i]->SetLayout(cardPositions_[i]);
        showCards_[i]->SetLayout(cardPositions_[i]);
        hiddenCards_[i]->SetLayout(hiddenPositions_[i]);
    }
}

void PokerPlayer::Show(bool texas)
{
    const Changes changes(*this);
    ApplyCardLayout(texas);
    ResetData();
    shown_ = true;
    // The fill is set to 0 before CloseTimer, which by itself would freeze the ring at whatever
    // fill it had reached.
    RestRing(0.0);
    CloseTimer();
    CloseShowCards();
}

void PokerPlayer::Hide()
{
    const Changes changes(*this);
    shown_ = false;
    cards_.clear();
    status_ = PlayerStatus::None;
    RestRing(0.0);
    CloseTimer();
    // Every timed part of the seat stops with it: the ring, the action label, shown cards
    // and the winner highlight (the cards' own flips belong to the cards).
    scheduler_.CancelOwner(this);
    // The ids go to 0 together with the timers they named. The bet, the dealer marker and the
    // winner highlight are left as they are here; Show clears them through ResetData.
    actionTimer_ = showCardsTimer_ = winnerTimer_ = 0;
    // The action label's timer is gone: the label goes now, or the next player seated here
    // would show it instead of their name.
    actionShown_ = false;
    usernameShown_ = true;
}

// Drops the player's record and id but keeps the name and chip texts; ClearLabels does the reverse
// for the texts and keeps playerInfo_.
void PokerPlayer::Empty()
{
    const Changes changes(*this);
    Hide();
    playerInfo_ = {};
    playerId_.clear();
}

void PokerPlayer::ClearLabels()
{
    const Changes changes(*this);
    txtUsername_.clear();
    txtChips_.clear();
    txtPotAmount_.clear();
    betMarkerShown_ = false;
    playerId_.clear();
    CloseAction();
    dealerShown_ = false;
    Hide();
}

void PokerPlayer::SetPlayerId(const QString& id)
{
    const Changes changes(*this);
    playerId_ = id;
}

void PokerPlayer::SetSeatIndex(int seatIndex)
{
    const Changes changes(*this);
    seatIndex_ = seatIndex;
}

void PokerPlayer::SetPlayerInfo(const PlayerInfoList::PlayerInfos& info)
{
    const Changes changes(*this);
    playerInfo_ = info;
}

void PokerPlayer::SetStatus(PlayerStatus status)
{
    const Changes changes(*this);
    status_ = status;
}

void PokerPlayer::SetDealer(bool dealer)
{
    const Changes changes(*this);
    // This flag has no signal. The marker the view draws is dealerShown_, which has to be set
    // separately.
    isDealer_ = dealer;
}

void PokerPlayer::SetDealerShown(bool shown)
{
    const Changes changes(*this);
    dealerShown_ = shown;
}

void PokerPlayer::SetCards(const QStringList& cards)
{
    const Changes changes(*this);
    cards_ = cards;
}

void PokerPlayer::SetBetAmount(double amount)
{
    const Changes changes(*this);
    betAmount_ = amount;
    txtPotAmount_ = MyExtension::ConvertToCommaSeparatedValue(amount);
    // A zero bet still gets its text and only loses the marker. The amount is stored as given,
    // whereas SetBuyInAmount turns a negative one into 0.
    betMarkerShown_ = amount > 0;
}

void PokerPlayer::SetBuyInAmount(double amount)
{
    const Changes changes(*this);
    // `!(amount > 0)` also turns a NaN into 0.
    buyInAmount_ = !(amount > 0) ? 0.0 : amount;
    txtChips_ = MyExtension::ConvertToCommaSeparatedValue(buyInAmount_);
}

void PokerPlayer::SetOpacity(double opacity)
{
    const Changes changes(*this);
    opacity_ = opacity;
}

// Joins the parts in a fixed order, with None and Playing adding no word. Each field read here
// must also stand in the condition in EmitChanges that guards the spoken name, or a change to it
// would go unannounced.
QString PokerPlayer::accessibleName() const
{
    QStringList parts{txtUsername_, txtChips_ + QStringLiteral(" chips")};
    switch (status_) {
    case PlayerStatus::Fold: parts << QStringLiteral("folded"); break;
    case PlayerStatus::Allin: parts << QStringLiteral("all in"); break;
    case PlayerStatus::Waiting: parts << QStringLiteral("waiting"); break;
    default: break;
    }
    if (opacity_ < 1)
        parts << QStringLiteral("sitting out");
    if (actionShown_ && !txtAction_.isEmpty())
        parts << txtAction_.toLower();
    if (betMarkerShown_)
        parts << QStringLiteral("bet ") + txtPotAmount_;
    if (dealerShown_)
        parts << QStringLiteral("dealer");
    if (turnTimerShown_)
        parts << QStringLiteral("to act");
    if (winnerOn_)
        parts << QStringLiteral("winner");
    return parts.join(QStringLiteral(", "));
}

void PokerPlayer::SetUsernameText(const QString& text)
{
    const Changes changes(*this);
    txtUsername_ = text;
}

void PokerPlayer::SetAvatar(int avatar)
{
    const Changes changes(*this);
    avatar_ = avatar;
    picture_ = QImage();
}

QString PokerPlayer::pictureSource() const
{
    // With avatar_ at -1 and no picture loaded there is nothing to serve under the seat address,
    // so avatar 0 stands in.
    if (avatar_ >= 0 || picture_.isNull())
        return UIManager::AvatarSource(avatar_ >= 0 ? avatar_ : 0);
    return QStringLiteral("image://seat/%1/%2").arg(pictureKey).arg(pictureGeneration_);
}

void PokerPlayer::SetPicture(const QImage& picture)
{
    const Changes changes(*this);
    avatar_ = -1;
    picture_ = picture;
    // QML caches images by address, so a second picture under the same key needs a new one.
    // SetAvatar does not reset the count, which keeps an earlier address from coming back.
    ++pictureGeneration_;
}

void PokerPlayer::SetDefaultVideoPicture(int avatar)
{
    const Changes changes(*this);
    defaultVideoPicture_ = avatar;
}

void PokerPlayer::PlayerActionAnimation(const QString& text)
{
    const Changes changes(*this);
    usernameShown_ = false;
    actionShown_ = true;
    txtAction_ = text;
    // A new action shows for the full time, so an earlier label's timer is dropped.
    scheduler_.Cancel(actionTimer_);
    actionTimer_ = scheduler_.After(this, Constants::Poker::PlayeractionDisplayTime,
                                    [this] { CloseAction(); });
}

void PokerPlayer::CloseAction()
{
    const Changes changes(*this);
    scheduler_.Cancel(actionTimer_);
    actionTimer_ = 0;
    usernameShown_ = true;
    // txtAction_ keeps its old text; accessibleName checks actionShown_ first, so a closed label
    // is not spoken.
    actionShown_ = false;
}

void PokerPlayer::OpenTimer()
{
    const Changes changes(*this);
    turnTimerShown_ = true;
    isTimerOn_ = true;
}

void PokerPlayer::StartTimer(double timer, double maxTimer)
{
    const Changes changes(*this);
    // With no time left the ring stays where it is.
    if (timer <= 0) {
        // The order matters: a running ring works out its fill from the old maxTimer_, and
        // RestRing writes the time left into turnLeftAtStart_, which is then cleared.
        RestRing();
        maxTimer_ = maxTimer;
        turnLeftAtStart_ = 0;
        return;
    }
    maxTimer_ = maxTimer;
    // With 15 s left of a 20 s turn the ring starts at 1 - 15/20 = 0.25, and 5 s later it stands
    // at 0.5. Making it visible is the job of OpenTimer.
    turnStartedAt_ = scheduler_.Now();
    turnLeftAtStart_ = timer;
    // A zero turn length shows the ring full instead of dividing by zero.
    if (maxTimer_ <= 0) {
        RestRing(1.0);
    } else {
        ringRunning_ = true;
        ++ringSerial_;
    }
}

double PokerPlayer::timer() const
{
    // At rest this field holds the time that was left when the ring stopped, stored there by
    // RestRing.
    if (!ringRunning_)
        return turnLeftAtStart_;
    return std::max(0.0, turnLeftAtStart_ - (scheduler_.Now() - turnStartedAt_));
}

double PokerPlayer::ringFill() const
{
    if (!ringRunning_)
        return ringRest_;
    // StartTimer leaves the ring running only with a turn length above 0, so the division holds.
    // More time left than the turn is long, such as 25 of 20 s, would give -0.25 and is raised to
    // 0.
    return std::clamp(1.0 - timer() / maxTimer_, 0.0, 1.0);
}

// Opens no Changes scope, so callers must hold one for ringChanged to go out. The fill and the
// time left are both read before ringRunning_ is cleared, because afterwards they would return the
// resting values. A full 20 s turn stopped after 5 s rests at 0.25 with 15 s left.
void PokerPlayer::RestRing(std::optional<double> fill)
{
    const double rest = fill.value_or(ringFill());
    if (!ringRunning_ && rest == ringRest_)
        return;
    if (ringRunning_)
        turnLeftAtStart_ = timer();
    ringRunning_ = false;
    ringRest_ = rest;
}

void PokerPlayer::CloseTimer()
{
    const Changes changes(*this);
    turnTimerShown_ = false;
    isTimerOn_ = false;
    // The ring is hidden: it stops until the next turn starts it again.
    RestRing();
}

void PokerPlayer::StopTurnTimerAnimation()
{
    const Changes changes(*this);
    // Once the ring rests at 0, the plain RestRing inside CloseTimer finds nothing to change and
    // the 0 stays.
    RestRing(0.0);
    CloseTimer();
}

void PokerPlayer::SetLastActionPerformed(int, double, bool)
{
    // Whatever the action was, it ends the turn display; the arguments are not used.
    StopTurnTimerAnimation();
}

// The showCards_ set is left alone, as it closes on its own timer. ResetImage also clears the
// opened state, so the next PlayAnimation on a shown card flips again instead of drawing at once.
void PokerPlayer::MoveCardsToDealer()
{
    const Changes changes(*this);
    for (auto* set : {&openCards_, &hiddenCards_}) {
        for (auto& card : *set) {
            card->ResetImage();
            card->SetShown(false);
        }
    }
}

void PokerPlayer::CloseAllOpenCards()
{
    for (auto& card : openCards_)
        card->SetShown(false);
}

void PokerPlayer::CloseAllHiddenCards()
{
    for (auto& card : hiddenCards_)
        card->SetShown(false);
}

void PokerPlayer::ResetImageAllHiddenCards()
{
    for (auto& card : hiddenCards_)
        card->ResetImage();
}

void PokerPlayer::CloseShowCards()
{
    scheduler_.Cancel(showCardsTimer_);
    showCardsTimer_ = 0;
    for (auto& card : showCards_) {
        card->SetShown(false);
        card->SetBackCard();
    }
}

void PokerPlayer::OpenShowCards(const QStringList& cards, double seconds)
{
    const Changes changes(*this);
    CloseAllHiddenCards();
    // Two codes are needed for the first pair; a shorter list reveals nothing rather than
    // reading past its end.
    const int pairs = cards.size() == 4 ? 2 : (cards.size() >= 2 ? 1 : 0);
    for (int i = 0; i < pairs * 2; ++i) {
        // This scope merges the three steps, so the view does not see the back between them.
        // Setting the back first means that a malformed code shows the back and not the face from
        // an earlier reveal.
        const PokerCard::Changes cardChanges(*showCards_[i]);
        showCards_[i]->SetBackCard();
        showCards_[i]->SetShown(true);
        showCards_[i]->DisplayCardWithoutAnimation(cards[i]);
    }
    scheduler_.Cancel(showCardsTimer_);
    showCardsTimer_ = scheduler_.After(this, seconds, [this] { CloseShowCards(); });
}

void PokerPlayer::IsAnimationOn(bool on)
{
    const Changes changes(*this);
    // Switching the highlight on again drops the earlier timer, so it lasts the full
    // kWinnerSeconds from the latest call.
    scheduler_.Cancel(winnerTimer_);
    winnerTimer_ = 0;
    if (on) {
        winnerOn_ = true;
        winnerTimer_ = scheduler_.After(this, kWinnerSeconds, [this] { CloseAnimation(); });
    } else {
        usernameShown_ = true;
        winnerOn_ = false;
    }
}

void PokerPlayer::CloseAnimation()
{
    const Changes changes(*this);
    scheduler_.Cancel(winnerTimer_);
    winnerTimer_ = 0;
    usernameShown_ = true;
    winnerOn_ = false;
}

// Leaves the id, name, stack, playerInfo_ and action label as they are; Show relies on this to
// clear only the state of the previous hand.
void PokerPlayer::ResetData()
{
    const Changes changes(*this);
    cards_.clear();
    opacity_ = 1;
    status_ = PlayerStatus::None;
    CloseAllOpenCards();
    CloseAllHiddenCards();
    dealerShown_ = false;
    SetBetAmount(0);
    isDealer_ = false;
    IsAnimationOn(false);
}

namespace {
// Serves the handlers that decode a whole record. The two that need nothing from it but the room
// pass the raw packet to RoomCheck instead.
bool ForRoom(const QString& recordRoomId, const RoomsListing::Room& room)
{
    return RoomCheck::Passes(RoomCheck::Rule::SameOrEmpty, recordRoomId, room.roomId);
}
} // namespace

void PokerPlayer::OnPlayerCardsReceived(const QJsonArray& packet, TableState& table)
{
    if (!shown_)
        return;
    const Changes changes(*this);
    const auto record = Json::DecodePacket<PokerPlayerCards>(packet);
    if (!record || !ForRoom(record->roomId, table.room()))
        return;
    // The blinds belong to the table, so they are stored even when the record has no entry for
    // this seat.
    table.SetBlinds(record->smallBlindChips, record->bigBlindChips);
    for (const auto& player : record->players) {
        // A seat without a player has an empty id, which must not match an entry whose id is empty
        // too. The loop does not stop at a match, so the last of several entries for one player
        // wins.
        if (playerId_.isEmpty() || player.playerId != playerId_)
            continue;
        playerInfo_.cards = player.cards;
        cards_ = player.cards;
        status_ = PlayerStatus::Playing;
        playerInfo_.status = QStringLiteral("Playing");
        SetBuyInAmount(player.chips);
    }
}

void PokerPlayer::OnRoundCompleteReceived(const QJsonArray& packet, const RoomsListing::Room& room)
{
    if (!shown_)
        return;
    const Changes changes(*this);
    const auto record = Json::DecodePacket<RoundComplete>(packet);
    if (!record || !ForRoom(record->roomId, room))
        return;
    if (betAmount_ > 0) {
        static const QMetaMethod flight = QMetaMethod::fromSignal(&PokerPlayer::betGoesToPot);
        // A connected receiver takes over clearing the bet. The signal goes out while the scope is
        // open, so changes a directly connected handler makes to the seat are announced together
        // with the stopped ring.
        if (isSignalConnected(flight))
            emit betGoesToPot(record->PlayerSidePot.mainPot);
        else
            SetBetAmount(0);
    }
    StopTurnTimerAnimation();
}

void PokerPlayer::OnGameFinishedReceived(const QJsonArray& packet, const RoomsListing::Room& room)
{
    // Nothing is decoded here, so the shape of the packet is checked by hand before its last
    // element is used as the record.
    if (!shown_ || packet.isEmpty() || !packet.last().isObject())
        return;
    if (!RoomCheck::PassesPacket(RoomCheck::Rule::SameOrEmpty, packet, room.roomId))
        return;
    const Changes changes(*this);
    StopTurnTimerAnimation();
}

void PokerPlayer::OnResetGameReceived(const QJsonArray& packet, const RoomsListing::Room& room)
{
    if (!shown_)
        return;
    const Changes changes(*this);
    const auto record = Json::DecodePacket<ResetGame>(packet);
    if (!record || !ForRoom(record->roomId, room))
        return;
    SetBetAmount(0);
    MoveCardsToDealer();
    // Besides hiding the highlight this cancels its timer, which could otherwise fire during the
    // next hand.
    IsAnimationOn(false);
}

void PokerPlayer::OnGameStartedReceived(const QJsonArray& packet, const RoomsListing::Room& room)
{
    if (!shown_ || packet.isEmpty() || !packet.last().isObject())
        return;
    // The rule here is SameIfPresent, while the other handlers use SameOrEmpty.
    if (!RoomCheck::PassesPacket(RoomCheck::Rule::SameIfPresent, packet, room.roomId))
        return;
    const Changes changes(*this);
    for (auto* set : {&openCards_, &hiddenCards_}) {
        // Only the picture changes: a card that was opened stays opened, so PlayAnimation would
        // draw its next face at once, without a flip.
        for (auto& card : *set)
            card->SetBackCard();
    }
}
