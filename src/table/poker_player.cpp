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
            card = std::make_unique<PokerCard>(scheduler_, this);
            card->SetShown(false);
        }
    }
    SetBuyInAmount(0);
    SetBetAmount(0);
}

PokerPlayer::~PokerPlayer()
{
    scheduler_.CancelOwner(this);
}

void PokerPlayer::ApplyCardLayout(bool texas)
{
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
        const double left[] = {-20, 20, 60, 100};
        const double right[] = {-100, -60, -20, 20};
        const double hidden[] = {-30, -12, 5, 26};
        for (size_t i = 0; i < 4; ++i) {
            cardPositions_[i] = {isLeftProfilePanel ? left[i] : right[i], 8};
            hiddenPositions_[i] = {hidden[i], -10};
        }
    }
    Notify();
}

void PokerPlayer::Show(bool texas)
{
    ApplyCardLayout(texas);
    ResetData();
    shown_ = true;
    RestRing(0.0);
    CloseTimer();
    CloseShowCards();
    Notify();
}

void PokerPlayer::Hide()
{
    shown_ = false;
    cards_.clear();
    status_ = PlayerStatus::None;
    RestRing(0.0);
    CloseTimer();
    // Every timed part of the seat stops with it: the ring, the action label, shown cards
    // and the winner highlight (the cards' own flips belong to the cards).
    scheduler_.CancelOwner(this);
    actionTimer_ = showCardsTimer_ = winnerTimer_ = 0;
    // The action label's timer is gone: the label goes now, or the next player seated here
    // would show it instead of their name.
    actionShown_ = false;
    usernameShown_ = true;
    Notify();
}

void PokerPlayer::Empty()
{
    Hide();
    playerInfo_ = {};
    playerId_.clear();
    Notify();
}

void PokerPlayer::ClearLabels()
{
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
    playerId_ = id;
    Notify();
}

void PokerPlayer::SetSeatIndex(int seatIndex)
{
    seatIndex_ = seatIndex;
    Notify();
}

void PokerPlayer::SetPlayerInfo(const PlayerInfoList::PlayerInfos& info)
{
    playerInfo_ = info;
    Notify();
}

void PokerPlayer::SetStatus(PlayerStatus status)
{
    status_ = status;
    Notify();
}

void PokerPlayer::SetDealer(bool dealer)
{
    isDealer_ = dealer;
    Notify();
}

void PokerPlayer::SetDealerShown(bool shown)
{
    dealerShown_ = shown;
    Notify();
}

void PokerPlayer::SetCards(const QStringList& cards)
{
    cards_ = cards;
    Notify();
}

void PokerPlayer::SetBetAmount(double amount)
{
    betAmount_ = amount;
    txtPotAmount_ = MyExtension::ConvertToCommaSeparatedValue(amount);
    betMarkerShown_ = amount > 0;
    Notify();
}

void PokerPlayer::SetBuyInAmount(double amount)
{
    // `!(amount > 0)` also turns a NaN into 0.
    buyInAmount_ = !(amount > 0) ? 0.0 : amount;
    txtChips_ = MyExtension::ConvertToCommaSeparatedValue(buyInAmount_);
    Notify();
}

void PokerPlayer::SetOpacity(double opacity)
{
    opacity_ = opacity;
    Notify();
}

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
    txtUsername_ = text;
    Notify();
}

void PokerPlayer::SetAvatar(int avatar)
{
    avatar_ = avatar;
    picture_ = QImage();
    Notify();
}

QString PokerPlayer::pictureSource() const
{
    if (avatar_ >= 0 || picture_.isNull())
        return UIManager::AvatarSource(avatar_ >= 0 ? avatar_ : 0);
    return QStringLiteral("image://seat/%1/%2").arg(pictureKey).arg(pictureGeneration_);
}

void PokerPlayer::SetPicture(const QImage& picture)
{
    avatar_ = -1;
    picture_ = picture;
    ++pictureGeneration_;
    Notify();
}

void PokerPlayer::SetDefaultVideoPicture(int avatar)
{
    defaultVideoPicture_ = avatar;
    Notify();
}

void PokerPlayer::PlayerActionAnimation(const QString& text)
{
    usernameShown_ = false;
    actionShown_ = true;
    txtAction_ = text;
    // A new action shows for the full time, so an earlier label's timer is dropped.
    scheduler_.Cancel(actionTimer_);
    actionTimer_ = scheduler_.After(this, Constants::Poker::PlayeractionDisplayTime,
                                    [this] { CloseAction(); });
    Notify();
}

void PokerPlayer::CloseAction()
{
    scheduler_.Cancel(actionTimer_);
    actionTimer_ = 0;
    usernameShown_ = true;
    actionShown_ = false;
    Notify();
}

void PokerPlayer::OpenTimer()
{
    turnTimerShown_ = true;
    isTimerOn_ = true;
    Notify();
}

void PokerPlayer::StartTimer(double timer, double maxTimer)
{
    // With no time left the ring stays where it is.
    if (timer <= 0) {
        RestRing();
        maxTimer_ = maxTimer;
        turnLeftAtStart_ = 0;
        Notify();
        return;
    }
    maxTimer_ = maxTimer;
    turnStartedAt_ = scheduler_.Now();
    turnLeftAtStart_ = timer;
    // A zero turn length shows the ring full instead of dividing by zero.
    if (maxTimer_ <= 0) {
        RestRing(1.0);
    } else {
        ringRunning_ = true;
        ++ringSerial_;
        emit ringChanged();
    }
    Notify();
}

double PokerPlayer::timer() const
{
    if (!ringRunning_)
        return turnLeftAtStart_;
    return std::max(0.0, turnLeftAtStart_ - (scheduler_.Now() - turnStartedAt_));
}

double PokerPlayer::ringFill() const
{
    if (!ringRunning_)
        return ringRest_;
    return std::clamp(1.0 - timer() / maxTimer_, 0.0, 1.0);
}

void PokerPlayer::RestRing(std::optional<double> fill)
{
    const double rest = fill.value_or(ringFill());
    if (!ringRunning_ && rest == ringRest_)
        return;
    if (ringRunning_)
        turnLeftAtStart_ = timer();
    ringRunning_ = false;
    ringRest_ = rest;
    emit ringChanged();
}

void PokerPlayer::CloseTimer()
{
    turnTimerShown_ = false;
    isTimerOn_ = false;
    // The ring is hidden: it stops until the next turn starts it again.
    RestRing();
    Notify();
}

void PokerPlayer::StopTurnTimerAnimation()
{
    RestRing(0.0);
    CloseTimer();
}

void PokerPlayer::SetLastActionPerformed(int, double, bool)
{
    StopTurnTimerAnimation();
}

void PokerPlayer::MoveCardsToDealer()
{
    for (auto* set : {&openCards_, &hiddenCards_}) {
        for (auto& card : *set) {
            card->ResetImage();
            card->SetShown(false);
        }
    }
    Notify();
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
    CloseAllHiddenCards();
    // Two codes are needed for the first pair; a shorter list reveals nothing rather than
    // reading past its end.
    const int pairs = cards.size() == 4 ? 2 : (cards.size() >= 2 ? 1 : 0);
    for (int i = 0; i < pairs * 2; ++i) {
        showCards_[i]->SetBackCard();
        showCards_[i]->SetShown(true);
        showCards_[i]->DisplayCardWithoutAnimation(cards[i]);
    }
    scheduler_.Cancel(showCardsTimer_);
    showCardsTimer_ = scheduler_.After(this, seconds, [this] { CloseShowCards(); });
    Notify();
}

void PokerPlayer::IsAnimationOn(bool on)
{
    scheduler_.Cancel(winnerTimer_);
    winnerTimer_ = 0;
    if (on) {
        winnerOn_ = true;
        winnerTimer_ = scheduler_.After(this, kWinnerSeconds, [this] { CloseAnimation(); });
    } else {
        usernameShown_ = true;
        winnerOn_ = false;
    }
    Notify();
}

void PokerPlayer::CloseAnimation()
{
    scheduler_.Cancel(winnerTimer_);
    winnerTimer_ = 0;
    usernameShown_ = true;
    winnerOn_ = false;
    Notify();
}

void PokerPlayer::ResetData()
{
    cards_.clear();
    opacity_ = 1;
    status_ = PlayerStatus::None;
    CloseAllOpenCards();
    CloseAllHiddenCards();
    dealerShown_ = false;
    SetBetAmount(0);
    isDealer_ = false;
    IsAnimationOn(false);
    Notify();
}

namespace {
bool ForRoom(const QString& recordRoomId, const RoomsListing::Room& room)
{
    return RoomCheck::Passes(RoomCheck::Rule::SameOrEmpty, recordRoomId, room.roomId);
}
} // namespace

void PokerPlayer::OnPlayerCardsReceived(const QJsonArray& packet, TableState& table)
{
    if (!shown_)
        return;
    const auto record = Json::DecodePacket<PokerPlayerCards>(packet);
    if (!record || !ForRoom(record->roomId, table.room()))
        return;
    table.SetBlinds(record->smallBlindChips, record->bigBlindChips);
    for (const auto& player : record->players) {
        if (playerId_.isEmpty() || player.playerId != playerId_)
            continue;
        playerInfo_.cards = player.cards;
        cards_ = player.cards;
        status_ = PlayerStatus::Playing;
        playerInfo_.status = QStringLiteral("Playing");
        SetBuyInAmount(player.chips);
    }
    Notify();
}

void PokerPlayer::OnRoundCompleteReceived(const QJsonArray& packet, const RoomsListing::Room& room)
{
    if (!shown_)
        return;
    const auto record = Json::DecodePacket<RoundComplete>(packet);
    if (!record || !ForRoom(record->roomId, room))
        return;
    if (betAmount_ > 0) {
        static const QMetaMethod flight = QMetaMethod::fromSignal(&PokerPlayer::betGoesToPot);
        if (isSignalConnected(flight))
            emit betGoesToPot(record->PlayerSidePot.mainPot);
        else
            SetBetAmount(0);
    }
    StopTurnTimerAnimation();
}

void PokerPlayer::OnGameFinishedReceived(const QJsonArray& packet, const RoomsListing::Room& room)
{
    if (!shown_ || packet.isEmpty() || !packet.last().isObject())
        return;
    if (!RoomCheck::PassesPacket(RoomCheck::Rule::SameOrEmpty, packet, room.roomId))
        return;
    StopTurnTimerAnimation();
}

void PokerPlayer::OnResetGameReceived(const QJsonArray& packet, const RoomsListing::Room& room)
{
    if (!shown_)
        return;
    const auto record = Json::DecodePacket<ResetGame>(packet);
    if (!record || !ForRoom(record->roomId, room))
        return;
    SetBetAmount(0);
    MoveCardsToDealer();
    IsAnimationOn(false);
}

void PokerPlayer::OnGameStartedReceived(const QJsonArray& packet, const RoomsListing::Room& room)
{
    if (!shown_ || packet.isEmpty() || !packet.last().isObject())
        return;
    if (!RoomCheck::PassesPacket(RoomCheck::Rule::SameIfPresent, packet, room.roomId))
        return;
    for (auto* set : {&openCards_, &hiddenCards_}) {
        for (auto& card : *set)
            card->SetBackCard();
    }
    Notify();
}
