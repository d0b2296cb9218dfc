#pragma once
// The narrow interfaces between the table screen and the rest of the app, and between the
// table screen's own presenters. Each says who answers it; the compiler checks that they do.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

#include "core/records/player_info.h"
#include "core/records/room.h"

class PokerPlayer;
struct DefaultButtons;
struct OnTurnTimer;

// The logged-in player's id and balance (LoginSaved), with every place that shows the balance.
// Answered by the app's wallet (src/app).
class Wallet {
public:
    virtual ~Wallet() = default;
    virtual QString OwnPlayerId() const = 0;
    virtual double Balance() const = 0;
    // Chips back from a table (or taken to one, negative): the balance and its views.
    virtual void AddToBalance(double chips) = 0;
    // The balance as the server reports it (the buy-in dialog's answer): the balance and its views.
    virtual void SetBalance(double chips) = 0;
};

// The players' pictures: the server's base address (picture paths are resolved against it) and
// a download. Answered by the app's picture source (the shell's ImageDownloader).
class Pictures {
public:
    virtual ~Pictures() = default;
    virtual QString ServerBaseUrl() const = 0;
    // `done` receives the picture; nothing is called when the download fails.
    virtual void DownloadImage(const QUrl& url, std::function<void(const QImage&)> done) = 0;
};

// The sounds of the table (SoundManager's play operations of the same names) and the
// vibration, each subject to the player's settings. Answered by the app's sound player.
enum class HandSound {
    Attention,    // AttentionSoundOnce
    CardDealt,    // Card_DealtClickOnce
    Check,        // CheckClickOnce
    Call,         // CallClickOnce
    Raise,        // RaiseClickOnce
    Fold,         // FoldClickOnce
    ChipsToPot,   // chips_moved_to_potClickOnce
    ChipsFromPot, // chips_moved_from_potClickOnce
};
class TableSounds {
public:
    virtual ~TableSounds() = default;
    virtual void Play(HandSound sound) = 0;
    virtual void Vibrate() = 0;
};

// The row of mini tables, as the table screen uses it. Answered by TableManager.
class MiniTableRow {
public:
    virtual ~MiniTableRow() = default;
    virtual QStringList PlayingTables() const = 0;
    virtual void AddMiniTable(const RoomsListing::Room& room) = 0;
    virtual void RemoveMiniTable(const QString& roomId) = 0;
    virtual void DeselectAllTableSelection() = 0;
    virtual void HighlightMiniTable(const QString& roomId) = 0;
    virtual void MiniTablePosition(double x, double y) = 0;
    virtual void ShowAddTableButton() = 0;
    // The add-table button belongs to the table screen: hidden when the screen is.
    virtual void HideAddTableButton() = 0;
    virtual void ReplaceMiniTableRoomId(const QString& roomId, const QString& newRoomId) = 0;
    virtual void ReSubscribeMiniTables(const QString& roomId) = 0;
};

// The table's video call, as the table screen drives it. Every operation does nothing here: a
// table without a video call uses this class as it is; the video layer overrides what it does.
class TableVideo {
public:
    virtual ~TableVideo() = default;
    // The camera and microphone toggles: registered on the screen's first showing, hidden on
    // every showing (they show once the call is joined).
    virtual void RegisterToggles() {}
    virtual void HideToggles() {}
    // Joined after a first buy-in and after coming back from sitting out; left on hiding.
    virtual void Join() {}
    virtual void Leave() {}
    // The logged-in player's entry found in a player list (its `videoCallStatus` sets the
    // toggles), and each seat's video state from its entry (`videoCallStatus`, `uid`).
    virtual void OwnPlayerFound(const PlayerInfoList::PlayerInfos& own) { (void)own; }
    virtual void SetSeatVideo(int slot, const PlayerInfoList::PlayerInfos& entry)
    {
        (void)slot;
        (void)entry;
    }
};

// The logged-in player's seat at the table in front, or null. Answered by TableSeats.
class OwnSeat {
public:
    virtual ~OwnSeat() = default;
    virtual PokerPlayer* GetOwnPlayer() = 0;
};

// The controls of the player's own turn, the betting panel and the pre-action panel, as the
// table screen and the hand drive them. Answered by the table screen unit (TableScreen), which
// owns both panels.
class TurnControls {
public:
    virtual ~TurnControls() = default;
    // The betting panel: opened with exactly the server's offers, hidden, whether it is shown,
    // and its pre-selection flags cleared.
    virtual void OpenBetPanel(const OnTurnTimer& turn) = 0;
    virtual void HideBetPanel() = 0;
    virtual bool BetPanelShown() const = 0;
    virtual void ClearPreSelections() = 0;
    // The pre-action panel: shown, hidden, its toggles reset, the server's defaults, and its
    // sit-out-next-hand and sit-out-next-big-blind toggles shown, hidden or switched off.
    virtual void ShowPreBetPanel() = 0;
    virtual void HidePreBetPanel() = 0;
    virtual void ResetToggles() = 0;
    virtual void SetPrebetOptions(const DefaultButtons& defaults) = 0;
    virtual void SetSitOutTogglesShown(bool shown) = 0;
    virtual void TurnOffSitOutToggles() = 0;
};

// The table screen as the rest of the app uses it: the multi-table switch, the lobby's table
// entry and the connection's reconnect. Answered by TableScreen.
class TableInFront {
public:
    virtual ~TableInFront() = default;
    virtual bool Shown() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The room of the table screen's current room record (kept while it is hidden behind the
    // lobby).
    virtual QString RoomId() const = 0;
    // Names the table in front (Poker.TableId).
    virtual void SetTableId(const QString& roomId) = 0;
    // A fresh empty room record (before the switch hands another room over).
    virtual void ClearRoomData() = 0;
    virtual void SetRoomDataAndPlay(const RoomsListing::Room& room) = 0;
    // After a reconnect: the seats cleared, the table kept (the server's pushes rebuild it).
    virtual void reconnectResetData() = 0;
};

struct GameHistory;

// The replay sheet of the hand history, as the table screen's previous-hand button uses it.
// Answered by the app over the sheet (FullGameHistoryPanel).
class PreviousHandSheet {
public:
    virtual ~PreviousHandSheet() = default;
    virtual void ShowPreviousHand(const GameHistory& record) = 0;
    virtual void ClosePreviousHand() = 0;
};
