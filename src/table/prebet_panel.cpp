/*
 * Holds five toggles and turns a player's change to one of them into a server request. A player
 * setter passes its field to PlayerChange, which stores the value and signals it; the matching
 * handler then reads the stored field to choose what to send. The table screen's setters write the
 * same fields and emit the same signal but bypass the handlers, so restoring the server's state
 * sends nothing back.
 */
#include "table/prebet_panel.h"

#include "core/log.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QJsonDocument>

namespace {

// The answers change nothing on screen; they are written to the debug log only.
AckCallback LogAnswer(const QString& event)
{
    // Captures the name by value, because the callback can outlive the reference passed in.
    return [event](const QJsonArray& ack) {
        Log::Debug(event + QStringLiteral(" answer : ")
                   + QString::fromUtf8(QJsonDocument(ack).toJson(QJsonDocument::Compact)));
    };
}

} // namespace

PreBetButtonsPanel::PreBetButtonsPanel(UIManager& ui, const TableState& table, QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), table_(table)
{
}

QString PreBetButtonsPanel::RoomId() const
{
    return table_.room().roomId;
}

bool PreBetButtonsPanel::PlayerChange(bool& toggle, bool on, bool allowed)
{
    // A false return stops the caller from sending. With the toggle off, a first call with true
    // stores it and returns true; a repeated true changes nothing and emits nothing.
    if (!allowed || toggle == on)
        return false;
    toggle = on;
    emit changed();
    return true;
}

// --- The player's changes -------------------------------------------------------------------------

void PreBetButtonsPanel::SetFoldToAnyBetByPlayer(bool on)
{
    if (PlayerChange(toggleFoldToAnyBet_, on, shown()))
        OnPresetFoldButtonTap();
}

void PreBetButtonsPanel::SetCheckByPlayer(bool on)
{
    if (PlayerChange(toggleCheck_, on, shown()))
        OnPresetCheckButtonTap();
}

void PreBetButtonsPanel::SetCallAnyByPlayer(bool on)
{
    if (PlayerChange(toggleCallAny_, on, shown()))
        OnPresetCallButtonTap();
}

void PreBetButtonsPanel::SetSitOutNextHandByPlayer(bool on)
{
    // The sit-out toggles have their own visibility, so the panel being shown is not enough here.
    if (PlayerChange(toggleSitOutNextHand_, on, shown() && sitOutTogglesShown_))
        OnSitOutNextHandButtonTap();
}

void PreBetButtonsPanel::SetSitOutNextBigBlindByPlayer(bool on)
{
    if (PlayerChange(toggleSitOutNextBigBlind_, on, shown() && sitOutTogglesShown_))
        OnSitOutNextBigBlind();
}

void PreBetButtonsPanel::SendOption(const QString& option)
{
    if (SocketGamemanager* requests = ui_.SocketGameManager)
        requests->DefaultActionSelection(RoomId(), option, LogAnswer(QStringLiteral("DefaultActionSelection")));
}

void PreBetButtonsPanel::OnPresetFoldButtonTap()
{
    // The on or off state travels in the option name: true sends isFold, false sends removeIsFold.
    // The field must therefore be updated before this runs.
    SendOption(toggleFoldToAnyBet_ ? kIsFold : kRemoveIsFold);
}

void PreBetButtonsPanel::OnPresetCheckButtonTap()
{
    SendOption(toggleCheck_ ? kIsCheck : kRemoveIsCheck);
}

void PreBetButtonsPanel::OnPresetCallButtonTap()
{
    SendOption(toggleCallAny_ ? kIsCall : kRemoveIsCall);
}

void PreBetButtonsPanel::OnSitOutNextHandButtonTap()
{
    if (SocketGamemanager* requests = ui_.SocketGameManager)
        requests->SitOutNextHand(RoomId(), toggleSitOutNextHand_, LogAnswer(QStringLiteral("SitOutNextHand")));
}

void PreBetButtonsPanel::OnSitOutNextBigBlind()
{
    if (SocketGamemanager* requests = ui_.SocketGameManager)
        requests->SitOutNextBigBlind(RoomId(), toggleSitOutNextBigBlind_,
                                     LogAnswer(QStringLiteral("SitOutNextBigBlind")));
}

// --- The table screen's changes -------------------------------------------------------------------

void PreBetButtonsPanel::SetPrebetOptions(const DefaultButtons& defaultButtons)
{
    // Writes the fields directly, so the choices are restored even while the panel is hidden. One
    // signal follows the last assignment, so listeners never see a half-restored set.
    toggleFoldToAnyBet_ = defaultButtons.isFold;
    toggleCheck_ = defaultButtons.isCheck;
    toggleCallAny_ = defaultButtons.isCall;
    toggleSitOutNextHand_ = defaultButtons.sitOutNextHand;
    toggleSitOutNextBigBlind_ = defaultButtons.sitOutNextBigBlind;
    emit changed();
}

void PreBetButtonsPanel::ResetToggles()
{
    toggleCheck_ = false;
    toggleCallAny_ = false;
    toggleFoldToAnyBet_ = false;
    emit changed();
}

void PreBetButtonsPanel::TurnOffSitOutToggles()
{
    toggleSitOutNextHand_ = false;
    toggleSitOutNextBigBlind_ = false;
    emit changed();
}

void PreBetButtonsPanel::SetSitOutTogglesShown(bool shown)
{
    // Hiding leaves both sit-out choices as they are; it only blocks the player's changes to them.
    if (sitOutTogglesShown_ == shown)
        return;
    sitOutTogglesShown_ = shown;
    emit changed();
}
