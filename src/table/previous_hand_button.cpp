/*
 * Fetches the previous game's record and passes it to the sheet, with the loader up while the
 * answer is pending. A tap, the answer and the screen's hiding are tied together by serial_ and
 * waiting_: the first tells whether an answer is still wanted, the second whether this button has
 * a loader to take down.
 */
#include "table/previous_hand_button.h"

#include "core/constants.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "core/records/history.h"
#include "net/socket_game_manager.h"
#include "shell/screen.h"
#include "shell/ui_manager.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

#include <QPointer>

PreviousHandButton::PreviousHandButton(UIManager& ui, TableState& state, Screen& screen, PreviousHandSheet& sheet,
                                       QObject* parent)
    : QObject(parent), ui_(ui), state_(state), screen_(screen), sheet_(sheet)
{
    connect(&state_, &TableState::gameChanged, this, &PreviousHandButton::FollowState);
    connect(&screen_, &Screen::shownChanged, this, &PreviousHandButton::FollowScreen);
    // The signal reports later changes only, so the starting state is read once here.
    FollowState();
}

void PreviousHandButton::FollowState()
{
    const bool available = !state_.PreviousGameId().isEmpty();
    if (available == available_)
        return;
    available_ = available;
    emit availableChanged();
}

void PreviousHandButton::FollowScreen()
{
    if (screen_.shown())
        return;
    // The table screen hid: its sheet goes with it, and so does an answer on its way.
    ++serial_;
    // Raising serial_ makes OnGameHistoryDone return before its HideLoader, so a pending loader
    // has to be taken down here.
    if (waiting_) {
        waiting_ = false;
        ui_.HideLoader();
    }
    sheet_.ClosePreviousHand();
}

void PreviousHandButton::OnPreviousHandButtonTap()
{
    const QString gameId = state_.PreviousGameId();
    if (gameId.isEmpty() || !ui_.SocketGameManager)
        return;
    ui_.DisplayLoader(QString());
    waiting_ = true;
    // If two taps take serials 1 and 2, the answer carrying 1 is dropped and the loader stays for
    // 2.
    const quint64 serial = ++serial_;
    // The button may be destroyed before the answer arrives; the guarded pointer then reads null.
    QPointer<PreviousHandButton> self(this);
    ui_.SocketGameManager->GameHistory(gameId, [self, serial](const QJsonArray& args) {
        if (self)
            self->OnGameHistoryDone(args, serial);
    });
}

void PreviousHandButton::OnGameHistoryDone(const QJsonArray& args, quint64 serial)
{
    if (serial != serial_)
        return;
    // Ends the wait before decoding, so the failure returns below also leave no loader behind.
    waiting_ = false;
    ui_.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<FullGameHistoryResult>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnPreviousHandButtonTap", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    if (!decoded->isSuccess()) {
        ui_.DisplayMessagePanel(decoded->message);
        return;
    }
    sheet_.ShowPreviousHand(decoded->result.gameHistory);
}
