/*
 * Builds the table screen's presenters in dependency order, handing each the shared state or the
 * presenters built before it, then keeps the screen told whether the betting panel is shown.
 */
#include "table/table_screen.h"

#include "shell/ui_manager.h"

TableScreen::TableScreen(UIManager& ui, Scheduler& scheduler, Lobby& connection, SocketGamemanager& requests,
                         Wallet& wallet, Pictures& pictures, TableSounds& sounds, TableVideo& video,
                         QObject* parent)
    : QObject(parent)
{
    preBet_ = std::make_unique<PreBetButtonsPanel>(ui, state_);
    MiniTableRow& row = *this; // the late-bound row, forwarded
    // bet_ is still null while GamePanel is constructed, so its constructor may keep this
    // reference but must not call the betting operations through it.
    TurnControls& turn = *this;
    game_ = std::make_unique<GamePanel>(ui, connection, requests, state_, wallet, row, turn, pictures, video);
    bet_ = std::make_unique<BetPanel>(ui, state_, *game_->seats(), *preBet_, sounds);
    hand_ = std::make_unique<TableHand>(*game_, state_, scheduler, turn, sounds, ui);
    chat_ = std::make_unique<TableChat>(ui, *game_, state_, requests);
    extras_ = std::make_unique<TableExtras>(ui, scheduler, *game_, state_, wallet, requests);
    // A top-up dialog never stays over the player's own turn.
    connect(bet_.get(), &Screen::shownChanged, game_.get(), [this] { game_->SetOwnTurnOpen(bet_->shown()); });
}

TableScreen::~TableScreen() = default;
