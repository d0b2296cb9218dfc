/*
 * Drives the show-cards button, the cards that players reveal and the wait-for-big-blind choice at
 * the table. Pushed records come in through handlers set on the table screen, are decoded, and end
 * in the button's flags, a remembered hand id or cards on a seat. Taps go the other way: the local
 * state changes first, the request follows, and a request that could not be sent puts the state
 * back. Timed hides are scheduled with this object as owner, so they can be cancelled together.
 */
#include "table/table_extras.h"

#include <QJsonDocument>
#include <QPointer>

#include "core/log.h"
#include "core/records/envelope.h"
#include "core/records/hand.h"
#include "net/socket_game_manager.h"
#include "shell/scheduler.h"
#include "shell/ui_manager.h"
#include "table/game_panel.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

namespace {
QString PacketText(const QJsonArray& packet)
{
    return QString::fromUtf8(QJsonDocument(packet).toJson(QJsonDocument::Compact));
}
} // namespace

TableExtras::TableExtras(UIManager& ui, Scheduler& scheduler, GamePanel& screen, TableState& state, Wallet& wallet,
                         SocketGamemanager& requests, QObject* parent)
    : QObject(parent), ui_(ui), scheduler_(scheduler), screen_(screen), state_(state), wallet_(wallet),
      requests_(requests)
{
    screen_.SetEventHandler(QStringLiteral("DisplayShowCardButton"),
                            [this](const QJsonArray& packet) { OnDisplayShowCardButtonReceived(packet); });
    screen_.SetEventHandler(QStringLiteral("ShowCardResult"),
                            [this](const QJsonArray& packet) { OnShowCardResultReceived(packet); });
    // A new showing (or leaving the table) starts without the button and its pending hides.
    connect(&screen_, &Screen::shownChanged, this, [this] {
        scheduler_.CancelOwner(this);
        SetShowCards(false, false);
    });
}

// The scheduled hides capture this object, so they have to be gone before it is destroyed.
TableExtras::~TableExtras() { scheduler_.CancelOwner(this); }

void TableExtras::SetShowCards(bool shown, bool interactable)
{
    // Both flags share one signal: it is emitted once when either changes, and not at all when the
    // pair stays the same, as on a repeated hide.
    if (showCardsShown_ == shown && showCardsInteractable_ == interactable)
        return;
    showCardsShown_ = shown;
    showCardsInteractable_ = interactable;
    emit showCardsChanged();
}

// --- Showing the own cards -----------------------------------------------------------------------

void TableExtras::OnDisplayShowCardButtonReceived(const QJsonArray& packet)
{
    const auto decoded = Json::DecodePacket<DisplayShowCardResult>(packet);
    if (!decoded.ok()) {
        Log::Error(u"OnDisplayShowCardButtonReceived", decoded.error());
        return;
    }
    const DisplayShowCardResult& offer = decoded.value();
    const QString own = wallet_.OwnPlayerId();
    if (own.isEmpty() || !offer.playerIdList.contains(own))
        return;
    // OnShowCardButtonTap reads this id back, so it is stored before the button becomes tappable.
    state_.SetPreviousGameId(offer.gameId);
    SetShowCards(true, true);
    // Each offer brings its own hide; an earlier one still pending is kept.
    scheduler_.After(this, double(offer.buttonActiveTime), [this] { HideShowCard(); });
}

// Only the visibility changes. A button that a tap has turned off goes from (true, false) to
// (false, false), and the next offer sets both flags again.
void TableExtras::HideShowCard() { SetShowCards(false, showCardsInteractable_); }

void TableExtras::OnShowCardButtonTap()
{
    const QString gameId = state_.PreviousGameId();
    if (gameId.isEmpty() || !showCardsShown_ || !showCardsInteractable_)
        return;
    // The button goes off before the request leaves, so a second tap stops at the test above while
    // the first is unanswered.
    SetShowCards(true, false);
    QPointer<TableExtras> self(this);
    const bool sent = requests_.ShowMyCards(gameId, [self](const QJsonArray& ack) {
        if (self)
            self->OnShowMyCardsDone(ack);
    });
    if (!sent)
        SetShowCards(true, true); // nothing went out: the player can try again
}

void TableExtras::OnShowMyCardsDone(const QJsonArray& ack)
{
    // An answer that arrives after the screen was hidden must not change the flags, which the
    // shownChanged handler has already reset.
    if (!screen_.shown())
        return;
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (!answer.ok()) {
        Log::Error(u"OnShowMyCardsDone", answer.error());
        return;
    }
    // The server says whether the cards were shown in `result`; the button stays off otherwise
    // until its timed hide.
    if (answer.value().result == u"success")
        SetShowCards(false, true);
}

// --- Cards shown by a player ---------------------------------------------------------------------

void TableExtras::OnShowCardResultReceived(const QJsonArray& packet)
{
    const auto decoded = Json::DecodePacket<PlayerCards>(packet);
    if (!decoded.ok())
        return; // a record that does not read shows nothing
    const PlayerCards& shown = decoded.value();
    if (PokerPlayer* seat = screen_.seats()->GetPlayerById(shown.playerId))
        seat->OpenShowCards(shown.cards, double(shown.cardActiveTime));
}

// --- Waiting for the big blind -------------------------------------------------------------------

void TableExtras::WaitForBigBlindCheckboxTap(bool checked)
{
    if (!screen_.WaitForBigBlindCheckbox)
        return; // not offered: nothing to choose
    // Kept for the case that nothing is sent: a tap from false to true shows true at once and goes
    // back to false when the request does not go out.
    const bool before = screen_.WaitForBigBlindCheckboxValue;
    screen_.SetWaitForBigBlind(true, checked);
    QPointer<TableExtras> self(this);
    const bool sent = requests_.WaitForBigBlindEvent(state_.TableId(), checked, [self](const QJsonArray& ack) {
        Log::Debug(QStringLiteral("WaitForBigBlindEvent : ") + PacketText(ack));
        if (!self)
            return;
        const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
        if (!answer.ok()) {
            Log::Error(u"WaitForBigBlindCheckboxTap", answer.error());
            return;
        }
        if (!answer.value().isSuccess())
            self->ui_.DisplayMessagePanel(answer.value().message);
    });
    if (!sent)
        screen_.SetWaitForBigBlind(true, before); // the server still holds the earlier choice
}
