#include "table/bet_panel.h"

#include "table/chip_slider.h"

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "net/socket_game_manager.h"
#include "shell/dialogs.h"
#include "shell/sound/sound_manager.h"
#include "shell/storage/preferences.h"
#include "shell/ui_manager.h"
#include "table/poker_player.h"
#include "table/prebet_panel.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

BetPanel::BetPanel(UIManager& ui, TableState& table, OwnSeat& seat, PreBetButtonsPanel& preBet, TableSounds& sounds,
                   QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), table_(table), seat_(seat), preBet_(preBet), sounds_(sounds)
{
    ResetControls();
}

// --- The table, the own seat and the sounds ------------------------------------------------------

float BetPanel::SmallBlind() const
{
    const double sb = table_.room().smallBlind;
    return MyExtension::doubleToFloat(sb);
}

PokerPlayer* BetPanel::OwnPlayer() const
{
    return seat_.GetOwnPlayer();
}

void BetPanel::PlayAttention()
{
    sounds_.Play(HandSound::Attention);
}

void BetPanel::Vibrate()
{
    sounds_.Vibrate();
}

// --- Slider ---------------------------------------------------------------------------------------

bool BetPanel::AssignSliderValue(float value)
{
    ChipSlider slider{sliderMin_, sliderMax_, sliderValue_};
    if (!slider.Assign(value))
        return false;
    sliderValue_ = slider.value;
    emit changed();
    return true;
}

void BetPanel::setSliderValue(float value)
{
    if (AssignSliderValue(value))
        OnRaiseSliderValueChanged();
}

void BetPanel::SetSliderMin(float min)
{
    if (std::isnan(min))
        return;
    sliderMin_ = min;
    emit changed();
    setSliderValue(sliderValue_);
}

void BetPanel::SetSliderMax(float max)
{
    if (std::isnan(max))
        return;
    sliderMax_ = max;
    emit changed();
    setSliderValue(sliderValue_);
}

void BetPanel::AssignAmount(double amount)
{
    if (!shown())
        return;
    setSliderValue(MyExtension::doubleToFloat(amount));
}

void BetPanel::OnRaiseSliderValueChanged()
{
    if (!shown() || snapping_)
        return;
    snapping_ = true;
    ChipSlider slider{sliderMin_, sliderMax_, sliderValue_};
    if (slider.SnapInside(SmallBlind()))
        AssignSliderValue(slider.value);
    snapping_ = false;
    const double amount = MyExtension::floatToDouble(sliderValue_);
    txtRaiseSlider_ = MyExtension::ConvertToCommaSeparatedValue(sliderValue_);
    PokerPlayer* own = OwnPlayer();
    const double raiseTo = amount + (own ? own->BetAmount() : 0);
    txtRaiseValue_ = raiseTo == 0 ? QString() : MyExtension::ConvertToCommaSeparatedValue(raiseTo);
    txtBetValue_ = amount == 0 ? QString() : MyExtension::ConvertToCommaSeparatedValue(amount);
    minusInteractable_ = sliderValue_ != sliderMin_;
    plusInteractable_ = sliderValue_ != sliderMax_;
    emit changed();
}

void BetPanel::OnRaiseSliderPlusButtonTap()
{
    if (!shown())
        return;
    setSliderValue(std::min(sliderMax_, sliderValue_ + SmallBlind()));
}

void BetPanel::OnRaiseSliderMinusButtonTap()
{
    if (!shown())
        return;
    float next = sliderValue_ - SmallBlind();
    if (next < sliderMin_)
        next = sliderMin_;
    setSliderValue(next);
}

// The slider holds the chips added now; a raise to n times the bet is that less what the
// player has in already.
void BetPanel::RaiseToTimesTheBet(int n)
{
    PokerPlayer* own = OwnPlayer();
    AssignAmount(minSliderAmount * n - (own ? own->BetAmount() : 0));
}

void BetPanel::OnX2ButtonTap() { RaiseToTimesTheBet(2); }
void BetPanel::OnX3ButtonTap() { RaiseToTimesTheBet(3); }
void BetPanel::OnX5ButtonTap() { RaiseToTimesTheBet(5); }

void BetPanel::On1By2PotRaiseButtonTap()
{
    const double pot = table_.Pots().mainPot;
    AssignAmount(pot * 0.5);
}

void BetPanel::On2By3PotRaiseButtonTap()
{
    const double pot = table_.Pots().mainPot;
    AssignAmount(pot * kTwoThirds);
}

void BetPanel::OnRaiseToPotValueButtonTap()
{
    AssignAmount(table_.Pots().mainPot);
}

void BetPanel::OnRaiseToAllInButtonTap() { AssignAmount(maxAmount); }

// --- Opening and closing --------------------------------------------------------------------------

void BetPanel::SetCallAmount(double amount)
{
    _callAmount = amount;
    txtCallAmount_ = MyExtension::ConvertToCommaSeparatedValue(amount);
    btnCall_ = amount > 0;
    btnCheck_ = !(amount > 0);
    emit changed();
}

void BetPanel::OpenBetPanelTurn(double callamount, double /*betamount*/, double minRaise, double maxraise,
                                double allinamount, bool IscallButton, bool IsBetButton, bool IscheckButton,
                                bool IsRaiseButton, bool IsAllButton, float /*Timer*/, bool isLimitGame)
{
    PlayAttention();
    Vibrate();

    SetCallAmount(callamount);
    AllinAmount = allinamount;
    // The quick buttons start from the offer: x2, x3 and x5 raise to that many times the bet
    // the table has reached (the own bet and the call; the big blind while nobody has bet), and
    // the all-in raise takes the largest raise. (Multiplying the call alone made x2 of a blind's
    // call the minimum, a button that did nothing, and x3 a raise to 2.5 blinds.)
    maxAmount = maxraise;
    PokerPlayer* own = OwnPlayer();
    minSliderAmount = (own ? own->BetAmount() : 0) + std::max(0.0, callamount);
    if (!(minSliderAmount > 0))
        minSliderAmount = table_.room().bigBlind > 0 ? table_.room().bigBlind : 2 * table_.room().smallBlind;

    SetSliderMin(MyExtension::doubleToFloat(minRaise));
    SetSliderMax(MyExtension::doubleToFloat(maxraise));

    btnCall_ = IscallButton;
    btnCheck_ = IscheckButton;
    btnRaise_ = IsRaiseButton;
    btnBet_ = IsBetButton;
    allInButton_ = IsAllButton;
    panelBetOptions_ = (IsBetButton || IsRaiseButton) && !isLimitGame;
    emit changed();

    OnRaiseSliderValueChanged(); // nothing while the panel is still hidden

    if (!shown()) {
        ++turn_;
        // Every turn may ask for extra time once more; the server keeps the time bank.
        btnMoreTime_ = true;
        Show();
        // Becoming visible: the figures show the minimum raise.
        AssignSliderValue(sliderMin_);
        OnRaiseSliderValueChanged();
        minusInteractable_ = false;
        emit changed();
        Vibrate();
    }

    preBet_.Hide();
}

void BetPanel::OpenBetPanelTurn(const OnTurnTimer& turn)
{
    const ButtonAction& b = turn.buttonAction;
    OpenBetPanelTurn(b.callAmount, b.betAmount, b.minRaise, b.maxRaise, b.allInAmount, b.call, b.bet, b.check,
                     b.raise, b.allIn, turn.timer, turn.isLimitGame);
}

void BetPanel::HideBetPanel()
{
    if (PokerPlayer* own = OwnPlayer())
        own->StopTurnTimerAnimation();
    preBet_.Hide();
    Hide();
}

void BetPanel::OnHidden()
{
    // A fold question left open when the turn ended would answer for a later turn.
    if (FoldQuestionShown())
        ui_.HidePopup();
    ResetControls();
}

void BetPanel::ResetControls()
{
    // The handler does not run here: the panel is hidden.
    btnCall_ = btnCheck_ = btnRaise_ = btnBet_ = allInButton_ = false;
    sliderMin_ = 0;
    sliderMax_ = 1;
    sliderValue_ = 0;
    txtRaiseSlider_.clear();
    txtRaiseValue_.clear();
    txtBetValue_.clear();
    minusInteractable_ = false;
    emit changed();
}

void BetPanel::EnableExtraTimeButton(float time)
{
    if (time == 0 || std::isnan(time))
        return;
    QPointer<BetPanel> self(this);
    scheduler().After(this, time, [self] {
        if (!self)
            return;
        self->btnMoreTime_ = true;
        emit self->changed();
    });
}

// --- Actions --------------------------------------------------------------------------------------

double BetPanel::BetOrRaiseAmount() const
{
    const double amount = MyExtension::floatToDouble(sliderValue_);
    // The turn that opens the panel is the own player's, so there is a seat; without one the
    // amount is sent as chosen and the server judges it.
    PokerPlayer* own = OwnPlayer();
    return own ? std::min(amount, own->BuyInAmount()) : amount;
}

void BetPanel::SendAction(double betAmount, PokerPlayerAction action, bool hasRaised)
{
    if (!shown())
        return;
    if (SocketGamemanager* requests = ui_.SocketGameManager) {
        QPointer<BetPanel> self(this);
        // The answer clears the table's flag even if the panel is gone by then.
        QPointer<TableState> table(&table_);
        requests->SendPlayerAction(ui_.assetOfGame.SavedLoginData.PlayerId, betAmount, action, hasRaised,
                                   [self, table](const QJsonArray& ack) {
                                       if (self)
                                           self->OnPlayerActionDone(ack);
                                       else if (table)
                                           table->SetBetPanelOpened(false);
                                   });
    }
    HideBetPanel();
}

bool BetPanel::ConfirmFold() const
{
    return !ui_.preferences || ui_.preferences->ConfirmFoldOn();
}

bool BetPanel::FoldQuestionShown() const
{
    const UtilityMessagePanel* dialog = ui_.messagePanel();
    return dialog && dialog->visible() && dialog->txtTitle() == kFoldWhenCheckIsFree;
}

void BetPanel::OnFoldButtonTap()
{
    if (!shown())
        return;
    if (!btnCheck_ || !ConfirmFold()) {
        SendAction(0, PokerPlayerAction::Fold, false);
        return;
    }
    QPointer<BetPanel> self(this);
    const int turn = turn_;
    const auto answer = [self, turn](PokerPlayerAction action) {
        if (!self)
            return;
        self->ui_.HidePopup();
        if (self->shown() && self->turn_ == turn)
            self->SendAction(0, action, false);
    };
    // The free check is the prominent answer; folding stays one deliberate tap away.
    ui_.DisplayConfirmationPanel(
        kFoldWhenCheckIsFree, kCheckInstead, kFoldAnyway,
        [answer] { answer(PokerPlayerAction::Check); },
        [answer] { answer(PokerPlayerAction::Fold); });
}
void BetPanel::OnCheckButtonTap() { SendAction(0, PokerPlayerAction::Check, false); }
void BetPanel::OnCallButtonTap() { SendAction(_callAmount, PokerPlayerAction::Call, false); }
void BetPanel::OnBetButtonTap() { SendAction(BetOrRaiseAmount(), PokerPlayerAction::Bet, true); }
void BetPanel::OnRaiseButtonTap() { SendAction(BetOrRaiseAmount(), PokerPlayerAction::Bet, true); }
void BetPanel::OnAllinButtonTap() { SendAction(AllinAmount, PokerPlayerAction::Allin, false); }

void BetPanel::OnPlayerActionDone(const QJsonArray& ack)
{
    // Whatever the server answered: a refused action is followed by a new turn event, which
    // may open the panel again only once the flag is clear.
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (!answer.ok())
        Log::Error(u"OnPlayerActionDone", answer.error());
    table_.SetBetPanelOpened(false);
}

void BetPanel::OnMoreTimeButtonTap()
{
    // One request at a time: the button goes away with the answer.
    if (!shown() || !btnMoreTime_ || extraTimeAsked_ || !ui_.SocketGameManager)
        return;
    QString roomId = table_.TableId();
    if (roomId.isEmpty())
        roomId = table_.room().roomId;
    extraTimeAsked_ = true;
    QPointer<BetPanel> self(this);
    ui_.SocketGameManager->ExtraTimer(roomId, [self](const QJsonArray& ack) {
        if (self)
            self->OnExtraTimerDone(ack);
    });
}

void BetPanel::OnExtraTimerDone(const QJsonArray& ack)
{
    extraTimeAsked_ = false;
    btnMoreTime_ = false;
    emit changed();
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (answer.ok() && !answer.value().isSuccess())
        ui_.DisplayMessagePanel(answer.value().message); // e.g. the time bank is used up
}
