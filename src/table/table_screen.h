#pragma once
// TableScreen: the table screen as one unit. It owns what the screen knows of the table in
// front (TableState) and the presenters that show it: the screen itself (GamePanel, with its
// seats and buy-in dialog), the betting and pre-action panels, the hand (TableHand), the chat
// (TableChat) and what goes on around the hand (TableExtras: shown cards, waiting for the big
// blind).
//
// It is the one place the presenters are joined: the panels of the own turn are reached by the
// screen and the hand only through TurnControls, which this class answers; the rest of the app
// uses the table only through TableInFront. What the unit needs from outside comes in as narrow
// interfaces (table_interfaces.h): the wallet, the pictures, the sounds, the video call and the
// mini tables. The mini tables are the one late-bound part (their manager is built with the
// table in front, and the two name each other); until UseMiniTables() they are an empty row.
//
// Ownership and order: the state first, then the panels that read it, the screen, the betting
// panel (which reads the screen's seats), the hand, and last the chat and the extras around the
// hand (these three register their handlers with the screen). They go in the reverse order.
#include <QObject>

#include <memory>

#include "table/bet_panel.h"
#include "table/game_panel.h"
#include "table/prebet_panel.h"
#include "table/table_chat.h"
#include "table/table_extras.h"
#include "table/table_hand.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

class Lobby;
class Scheduler;
class SocketGamemanager;
class UIManager;

class TableScreen : public QObject, public TurnControls, public TableInFront, private MiniTableRow {
    Q_OBJECT
public:
    TableScreen(UIManager& ui, Scheduler& scheduler, Lobby& connection, SocketGamemanager& requests,
                Wallet& wallet, Pictures& pictures, TableSounds& sounds, TableVideo& video,
                QObject* parent = nullptr);
    ~TableScreen() override;

    // The row of mini tables the screen adds its table to and highlights.
    void UseMiniTables(MiniTableRow* tiles) { tiles_ = tiles; }

    TableState& state() { return state_; }
    const TableState& state() const { return state_; }
    GamePanel& game() { return *game_; }
    BetPanel& bet() { return *bet_; }
    PreBetButtonsPanel& preBet() { return *preBet_; }
    TableHand& hand() { return *hand_; }
    TableChat& chat() { return *chat_; }
    TableExtras& extras() { return *extras_; }

    // --- TurnControls --------------------------------------------------------------------------
    void OpenBetPanel(const OnTurnTimer& turn) override { bet_->OpenBetPanelTurn(turn); }
    void HideBetPanel() override { bet_->Hide(); }
    bool BetPanelShown() const override { return bet_->shown(); }
    void ClearPreSelections() override { bet_->ClearPreSelections(); }
    void ShowPreBetPanel() override { preBet_->Show(); }
    void HidePreBetPanel() override { preBet_->Hide(); }
    void ResetToggles() override { preBet_->ResetToggles(); }
    void SetPrebetOptions(const DefaultButtons& defaults) override { preBet_->SetPrebetOptions(defaults); }
    void SetSitOutTogglesShown(bool shown) override { preBet_->SetSitOutTogglesShown(shown); }
    void TurnOffSitOutToggles() override { preBet_->TurnOffSitOutToggles(); }

    // --- TableInFront --------------------------------------------------------------------------
    bool Shown() const override { return game_->shown(); }
    void Show() override { game_->Show(); }
    void Hide() override { game_->Hide(); }
    QString RoomId() const override { return state_.room().roomId; }
    void SetTableId(const QString& roomId) override { state_.SetTableId(roomId); }
    void ClearRoomData() override { game_->ClearRoomData(); }
    void SetRoomDataAndPlay(const RoomsListing::Room& room) override { game_->SetRoomDataAndPlay(room); }
    void reconnectResetData() override { game_->reconnectResetData(); }

private:
    // --- MiniTableRow, forwarded to the row once it is known ------------------------------------
    QStringList PlayingTables() const override { return tiles_ ? tiles_->PlayingTables() : QStringList(); }
    void AddMiniTable(const RoomsListing::Room& room) override
    {
        if (tiles_)
            tiles_->AddMiniTable(room);
    }
    void RemoveMiniTable(const QString& roomId) override
    {
        if (tiles_)
            tiles_->RemoveMiniTable(roomId);
    }
    void DeselectAllTableSelection() override
    {
        if (tiles_)
            tiles_->DeselectAllTableSelection();
    }
    void HighlightMiniTable(const QString& roomId) override
    {
        if (tiles_)
            tiles_->HighlightMiniTable(roomId);
    }
    void MiniTablePosition(double x, double y) override
    {
        if (tiles_)
            tiles_->MiniTablePosition(x, y);
    }
    void ShowAddTableButton() override
    {
        if (tiles_)
            tiles_->ShowAddTableButton();
    }
    void HideAddTableButton() override
    {
        if (tiles_)
            tiles_->HideAddTableButton();
    }
    void ReplaceMiniTableRoomId(const QString& roomId, const QString& newRoomId) override
    {
        if (tiles_)
            tiles_->ReplaceMiniTableRoomId(roomId, newRoomId);
    }
    void ReSubscribeMiniTables(const QString& roomId) override
    {
        if (tiles_)
            tiles_->ReSubscribeMiniTables(roomId);
    }

    MiniTableRow* tiles_ = nullptr;
    TableState state_;
    std::unique_ptr<PreBetButtonsPanel> preBet_;
    std::unique_ptr<GamePanel> game_;
    std::unique_ptr<BetPanel> bet_;
    std::unique_ptr<TableHand> hand_;
    std::unique_ptr<TableChat> chat_;
    std::unique_ptr<TableExtras> extras_;
};
