/*
 * Takes a chip purchase from the server's limits, through a slider, to the request and its answer.
 * An opening method checks the limits and hands them to ShowRange(), which sets the slider; each
 * slider change while the dialog is shown updates the selected amount, and the confirm tap sends
 * that amount. Requests go out through the socket game manager, and their answers return to the
 * On...Done methods through callbacks holding a QPointer, so a late answer finds either a live
 * panel or nothing. The wallet and the table state are shared with the rest of the table screen,
 * so the order in which they are updated matters.
 */
#include "table/buyin_panel.h"

#include "table/chip_slider.h"

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/room_check.h"
#include "core/records/envelope.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"
#include "table/records/buyin_records.h"

#include <QPointer>

#include <cmath>
#include <memory>

BuyinPanel::BuyinPanel(UIManager& ui, TableState& table, TurnControls& turn, TableVideo& video, Wallet& wallet,
                       QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), table_(table), turn_(turn), video_(video), wallet_(wallet)
{
    // Gives the labels their headings and the slider its 0 to 1 range before the dialog has been
    // opened once.
    ResetDialog();
}

// The choice goes out with "JoinRoom". ResetDialog() leaves it alone, so it carries over from one
// opening to the next.
void BuyinPanel::setToggleBuyin(bool on)
{
    if (toggleBuyin_ == on)
        return;
    toggleBuyin_ = on;
    emit changed();
}

// --- Slider ---------------------------------------------------------------------------------------

bool BuyinPanel::AssignSliderValue(float value)
{
    // The rules run on a temporary ChipSlider and only the accepted value is copied back. This
    // does not call OnBuyinSliderValueChanged(), which is why the snapping step can use it without
    // calling itself.
    ChipSlider slider{sliderMin_, sliderMax_, sliderValue_};
    if (!slider.Assign(value))
        return false;
    sliderValue_ = slider.value;
    emit changed();
    return true;
}

void BuyinPanel::setSliderValue(float value)
{
    if (AssignSliderValue(value))
        OnBuyinSliderValueChanged();
}

// Moves one end at a time and clamps the held value after each. From the reset state (0 to 1,
// value 0) to 100 to 1000, the new minimum lifts the value to 100 although the maximum is still 1,
// because the lower bound is tested first; the new maximum then leaves 100 as it is.
void BuyinPanel::SetSliderRange(float min, float max)
{
    sliderMin_ = min;
    setSliderValue(sliderValue_);
    sliderMax_ = max;
    setSliderValue(sliderValue_);
    emit changed();
}

void BuyinPanel::OnBuyinSliderValueChanged()
{
    // While the dialog is hidden the slider can move without touching the selected amount. The
    // flag stops a second run if a listener of changed() writes the slider during the snap.
    if (!shown() || snapping_)
        return;
    snapping_ = true;
    ChipSlider slider{sliderMin_, sliderMax_, sliderValue_};
    // With a range of 100 to 1010 and a small blind of 25, a value of 260 snaps to 250. The end
    // 1010 is not strictly inside the range, so it stays selectable although it is no multiple of
    // 25.
    if (slider.SnapInside(SmallBlind()))
        AssignSliderValue(slider.value);
    snapping_ = false;
    // Text and amount are both taken from the slider after snapping, so the figure on screen is
    // the one that is sent.
    txtSliderSelectedChips_ = MyExtension::ConvertToCommaSeparatedValue(sliderValue_);
    selectedBuyinAmount_ = MyExtension::floatToDouble(sliderValue_);
    emit changed();
}

void BuyinPanel::OnPlusBuyinButtonTap()
{
    if (!shown())
        return;
    // The step is added to the current value and then snapped. From a minimum of 110 with a small
    // blind of 25 the sum is 135, which snaps to 125; from there the steps are even. Near the top,
    // 990 + 25 is cut to a maximum of 1000. A small blind of 0 changes nothing.
    float next = sliderValue_ + SmallBlind();
    if (next > sliderMax_)
        next = sliderMax_;
    setSliderValue(next);
}

void BuyinPanel::OnMinusBuyinButtonTap()
{
    if (!shown())
        return;
    // Stepping down from an uneven maximum lands on a multiple too: 1010 - 25 is 985, which snaps
    // to 975.
    float next = sliderValue_ - SmallBlind();
    if (next < sliderMin_)
        next = sliderMin_;
    setSliderValue(next);
}

// --- Opening and closing --------------------------------------------------------------------------

void BuyinPanel::ShowRange(double minBuyin, double maxBuyin, double totalChips)
{
    txtTotalChips_ = kTotalChipsHead + MyExtension::ConvertToCommaSeparatedValue(totalChips);
    txtMinBuyin_ = kMinHead + MyExtension::ConvertToCommaSeparatedValue(minBuyin);
    txtMaxBuyin_ = kMaxHead + MyExtension::PlainNumber(maxBuyin);
    const float min = MyExtension::doubleToFloat(minBuyin);
    // Opening starts at the minimum. The range is set first, because a value assigned earlier
    // would be clamped to the old range.
    SetSliderRange(min, MyExtension::doubleToFloat(maxBuyin));
    setSliderValue(min);
    emit changed();
    Show();
    // The handler does nothing while the dialog is hidden, so the calls made before Show() may
    // have left the text and the amount unset. Without this call the dialog could open with an
    // empty figure and confirm the amount of an earlier opening.
    OnBuyinSliderValueChanged();
}

void BuyinPanel::OpenBuyinPanel(double minBuyin, double maxBuyin, const QString& /*gameLimit*/, int seatIndex)
{
    // Written so that limits that are not numbers fail the test too.
    if (!(minBuyin > 0 && maxBuyin > 0 && maxBuyin >= minBuyin)) {
        ui_.DisplayMessagePanel(kBadLimits);
        return;
    }
    // Set before ShowRange(), whose changed() signals make the view read isRebuyIn again.
    isRebuyIn_ = false;
    ShowRange(minBuyin, maxBuyin, wallet_.Balance());
    _selectedSeatIndex = seatIndex;
}

void BuyinPanel::OpenReBuyinPanel(double minBuyin, double maxBuyin, double playerChips)
{
    // A minimum of 0 is accepted here, unlike for a first buy-in. The test is again written so
    // that NaN fails it.
    if (!(minBuyin >= 0 && maxBuyin > 0 && maxBuyin >= minBuyin)) {
        ui_.DisplayMessagePanel(kCantAddChips);
        return;
    }
    // Returns without a message and keeps nothing for later. The opposite order, a turn that
    // starts while the top-up dialog is up, is handled by GamePanel::SetOwnTurnOpen().
    if (table_.OwnTurnOpen())
        return;
    isRebuyIn_ = true;
    ShowRange(minBuyin, maxBuyin, playerChips);
}

void BuyinPanel::OnCloseButtonTap()
{
    Hide();
}

void BuyinPanel::OnHidden()
{
    ResetDialog();
}

void BuyinPanel::ResetDialog()
{
    // The handler does not run here (the dialog is hidden), so the selected amount survives.
    sliderMin_ = 0;
    sliderMax_ = 1;
    sliderValue_ = 0;
    txtTotalChips_ = kTotalChipsHead;
    txtMinBuyin_ = kMinHead + QStringLiteral(" ");
    txtMaxBuyin_ = kMaxHead + QStringLiteral(" ");
    txtSliderSelectedChips_.clear();
    emit changed();
}

// --- Confirming -----------------------------------------------------------------------------------

void BuyinPanel::OnSelectBuyinButtonTap()
{
    // Only an open dialog confirms: a second tap after closing would resend the last amount.
    if (!shown())
        return;
    // Both are copied before Hide(), so the request does not depend on what hiding resets or on
    // what its listeners do.
    const bool rebuy = isRebuyIn_;
    const double amount = selectedBuyinAmount_;
    Hide();
    _lastBuyinAmount = amount;
    ui_.DisplayLoader(QString());
    SocketGamemanager* requests = ui_.SocketGameManager;
    if (!requests) {
        ui_.HideLoader();
        return;
    }
    // The answer may arrive after the panel is gone; the pointer is then null and the callback
    // does nothing.
    QPointer<BuyinPanel> self(this);
    bool sent = false;
    if (rebuy) {
        sent = requests->PlayerAddChips(amount, [self](const QJsonArray& ack) {
            if (self)
                self->OnPlayerAddChipsDone(ack);
        });
    } else {
        // The answer is matched with the amount sent, not with whatever the slider holds when it
        // arrives (the dialog may have been opened again in between).
        sent = requests->JoinRoom(table_.TableId(), amount, _selectedSeatIndex, toggleBuyin_,
                                  [self, amount](const QJsonArray& ack) {
                                      if (self)
                                          self->OnJoinRoomDone(amount, ack);
                                  });
    }
    // A request that did not go out gets no answer, so the loader has to be taken down here.
    if (!sent)
        ui_.HideLoader();
}

void BuyinPanel::OnJoinRoomDone(double amount, const QJsonArray& ack)
{
    ui_.HideLoader();
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (!answer.ok())
        Log::Error(u"OnJoinRoomDone", answer.error());
    const bool joined = answer.ok() && answer->isSuccess();
    if (joined) {
        // The stack is taken off the local balance at once: 5000 with a buy-in of 1000 leaves
        // 4000. GamePanel::OnHidden() adds the remaining stack back when the table is closed.
        wallet_.AddToBalance(-amount);
        turn_.TurnOffSitOutToggles();
        video_.Join();
    } else {
        ui_.DisplayMessagePanel(answer->message);
    }
    // Runs for a refusal as well, which marks the player as not seated. It comes last, so
    // listeners of the joined state find the balance already reduced.
    table_.SetJoined(joined);
}

void BuyinPanel::OnPlayerAddChipsDone(const QJsonArray& ack)
{
    ui_.HideLoader();
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (!answer.ok()) {
        Log::Error(u"OnPlayerAddChipsDone", answer.error());
        return;
    }
    // Success messages are shown too; an empty one shows nothing.
    ui_.DisplayMessagePanel(answer->message);
}

// --- The table screen's side ----------------------------------------------------------------------

float BuyinPanel::SmallBlind() const
{
    // Read from the room on every call, so a raised blind applies from the next slider move
    // without reopening the dialog.
    return MyExtension::doubleToFloat(CurrentRoom().smallBlind);
}

bool BuyinPanel::TableShown() const
{
    return ui_.IsShown(ui_.GameScreeen);
}

bool BuyinPanel::ForCurrentRoom(const QString& roomId) const
{
    // An event without a room id counts as meant for the room on view.
    return RoomCheck::Passes(RoomCheck::Rule::SameOrEmpty, roomId, CurrentRoom().roomId);
}

void BuyinPanel::GetBuyinsAndPlayerchips(int seatIndex)
{
    if (!ui_.SocketGameManager)
        return;
    QPointer<BuyinPanel> self(this);
    // The seat index travels in the callback rather than in a member, so two quick seat taps each
    // keep their own seat.
    ui_.SocketGameManager->GetBuyinsAndPlayerchips(CurrentRoom().roomId, [self, seatIndex](const QJsonArray& ack) {
        if (self)
            self->OnGetBuyinsAndPlayerchipsDone(seatIndex, ack);
    });
}

void BuyinPanel::OnGetBuyinsAndPlayerchipsDone(int seatIndex, const QJsonArray& ack)
{
    const auto answer = Json::DecodePacket<PokerEventResponse<GetBuyinsAndPlayerchipsResponse>>(ack);
    if (!answer.ok()) {
        Log::Error(u"OnGetBuyinsAndPlayerchipsDone", answer.error());
        return;
    }
    if (!answer->isSuccess()) {
        ui_.DisplayMessagePanel(answer->message);
        return;
    }
    const GetBuyinsAndPlayerchipsResponse& r = answer->result;
    // The balance must be stored before the dialog opens, because OpenBuyinPanel() reads the
    // wallet for its total.
    wallet_.SetBalance(r.playerChips);
    OpenBuyinPanel(r.minBuyIn, r.maxBuyIn, CurrentRoom().gameLimit, seatIndex);
}

void BuyinPanel::GetPlayerReBuyInChips()
{
    if (!ui_.SocketGameManager)
        return;
    QPointer<BuyinPanel> self(this);
    ui_.SocketGameManager->GetPlayerReBuyInChips([self](const QJsonArray& ack) {
        if (self)
            self->OnGetPlayerReBuyInChipsDone(ack);
    });
}

void BuyinPanel::OnGetPlayerReBuyInChipsDone(const QJsonArray& ack)
{
    if (!TableShown())
        return;
    ui_.HideLoader();
    // The leading :: picks the record type; inside the class the plain name means the method
    // GetPlayerReBuyInChips().
    const auto answer = Json::DecodePacket<PokerEventResponse<::GetPlayerReBuyInChips>>(ack);
    if (!answer.ok()) {
        Log::Error(u"OnGetPlayerReBuyInChipsDone", answer.error());
        return;
    }
    if (!answer->isSuccess()) {
        ui_.DisplayMessagePanel(answer->message);
        return;
    }
    const ::GetPlayerReBuyInChips& r = answer->result;
    // A maximum of 0 or less means the balance is the limit. With 0 from the server and 3000 in
    // the wallet the slider ends at 3000; with an empty wallet the maximum stays 0 and
    // OpenReBuyinPanel() refuses it.
    const double max = r.maxBuyIn <= 0 ? wallet_.Balance() : r.maxBuyIn;
    OpenReBuyinPanel(r.minBuyIn, max, r.playerChips);
}

void BuyinPanel::PlayerAddChips()
{
    if (!ui_.SocketGameManager)
        return;
    QPointer<BuyinPanel> self(this);
    // The acknowledgement only takes the loader down; its content is not decoded.
    ui_.SocketGameManager->PlayerAddChips(kDirectTopUpChips, [self](const QJsonArray&) {
        if (self)
            self->ui_.HideLoader();
    });
}

void BuyinPanel::OnOpenBuyInPanelReceived(const QJsonArray& packet)
{
    if (!TableShown())
        return;
    const auto record = Json::DecodePacket<OpenBuyInPanelResult>(packet);
    if (!record.ok()) {
        Log::Error(u"OnOpenBuyInPanelReceived", record.error());
        return;
    }
    if (!ForCurrentRoom(record->roomId))
        return;
    // Only the room id of the invitation is used. The limits are asked for afresh and the dialog
    // opens from that answer.
    GetPlayerReBuyInChips();
}

void BuyinPanel::OnReBuyIn(const QJsonArray& packet)
{
    if (!TableShown())
        return;
    const auto record = Json::DecodePacket<OnReBuyInResult>(packet);
    if (!record.ok()) {
        Log::Error(u"OnReBuyIn", record.error());
        return;
    }
    if (!ForCurrentRoom(record->roomId) || !ui_.SocketGameManager)
        return;
    // An offer without a room id is for the room on view; the server is asked about that room
    // rather than about an empty id.
    const QString roomId = record->roomId.isEmpty() ? CurrentRoom().roomId : record->roomId;
    const QString tournamentId = record->tournamentId;
    QPointer<BuyinPanel> self(this);
    // The tournament id is passed from callback to callback up to the final "PlayerReBuyIn", so a
    // later offer cannot replace it.
    ui_.SocketGameManager->GetReBuyInChips(roomId, tournamentId, [self, tournamentId](const QJsonArray& ack) {
        if (self)
            self->OnGetReBuyInChipsDone(tournamentId, ack);
    });
}

void BuyinPanel::OnGetReBuyInChipsDone(const QString& tournamentId, const QJsonArray& ack)
{
    const auto answer = Json::DecodePacket<PokerEventResponse<GetReBuyInChipsResponse>>(ack);
    if (!answer.ok()) {
        Log::Error(u"OnGetReBuyInChipsDone", answer.error());
        return;
    }
    if (!answer->isSuccess()) {
        // A refusal (the re-buy period is over, not enough chips) says why; there is nothing
        // to offer.
        ui_.DisplayMessagePanel(answer->message);
        return;
    }
    const QString question =
        kRebuyQuestionHead + MyExtension::PlainNumber(answer->result.chips()) + kRebuyQuestionTail;
    QPointer<BuyinPanel> self(this);
    // The dialog stays up until the server answers; further taps on "Rebuy" meanwhile would
    // buy again, so only the first one sends.
    auto sent = std::make_shared<bool>(false);
    // The flag is shared because the callback may be copied: a bool captured by value would give
    // each copy its own.
    ui_.DisplayConfirmationPanel(
        question, kRebuyLabel, kCancelLabel,
        [self, tournamentId, sent] {
            if (!self || *sent || !self->ui_.SocketGameManager)
                return;
            *sent = true;
            self->ui_.SocketGameManager->PlayerReBuyIn(self->CurrentRoom().roomId, tournamentId,
                                                       [self](const QJsonArray& ack) {
                                                           if (self)
                                                               self->OnPlayerReBuyInDone(ack);
                                                       });
        },
        [self] {
            if (self)
                self->ui_.HidePopup();
        });
}

void BuyinPanel::OnPlayerReBuyInDone(const QJsonArray& ack)
{
    // The confirmation is closed before the answer is decoded, so it goes away even when the
    // answer is unreadable, and a refusal's message appears after it.
    ui_.HidePopup();
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (answer.ok() && !answer->isSuccess())
        ui_.DisplayMessagePanel(answer->message);
}

void BuyinPanel::OnCloseReBuyIn(const QJsonArray& /*packet*/)
{
    ui_.HidePopup();
}
