#pragma once
// GamePanel: the table screen. One long-lived screen that follows one table at a time.
//
// The lobby, the mini tables and the tournament screens hand it a room (SetRoomDataAndPlay)
// and show it. Showing resets the table, registers the table's pushed events on the table
// socket (in a fixed order; seat views register their own after it) and subscribes to the
// room after 0.25 s; the server answers with the room snapshot ("OnSubscribeRoom") and the
// player list, from which the seats are built (TableSeats). Hiding removes every listener and
// gives the seated player's stack back to the balance shown in the lobby.
//
// What the screen knows of the table lives in the shared TableState; the rest of the app is
// reached through Wallet, MiniTableRow, Pictures and TableVideo, and the own turn's panels
// through TurnControls (table_interfaces.h).
//
// Pushed events go through one gate: nothing happens while the screen is hidden, and a record
// for another room is ignored (RoomCheck, by the record's `roomId`). Events
// handled here are the snapshot; the player list, a player leaving and the buy-in events go to
// the seats and the buy-in dialog; every other event is handed, after the gate, to the handler
// registered for it with SetEventHandler (the hand, the turn, chat and tournament handlers
// live in presenters of their own). An event without a handler is logged and dropped.
#include <QJsonArray>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/json/args.h"
#include "core/records/player_info.h"
#include "core/records/pots.h"
#include "core/records/room.h"
#include "core/records/snapshot.h"
#include "net/socketio/socket.h"
#include "shell/screen.h"
#include "table/buyin_panel.h"
#include "table/poker_card.h"
#include "table/seats.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"
#include "table/transient_objects.h"

class Lobby;
class SocketGamemanager;
class UIManager;

class GamePanel : public Screen, private SeatsScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(TableSeats* seats READ seats CONSTANT)
    Q_PROPERTY(BuyinPanel* buyin READ buyin CONSTANT)
    Q_PROPERTY(TransientObjects* transient READ transient CONSTANT)
    Q_PROPERTY(int seatCount READ seatCount NOTIFY seatCountChanged)
    Q_PROPERTY(QString roomId READ roomId NOTIFY changed)
    Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
    Q_PROPERTY(QString blindsText READ blindsText NOTIFY changed)
    Q_PROPERTY(QString gameName READ gameName NOTIFY changed)
    Q_PROPERTY(bool gameNameShown READ gameNameShown NOTIFY changed)
    Q_PROPERTY(QString previousGameNumber READ previousGameNumber NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)
    Q_PROPERTY(QString tournamentBreakTableMessage READ tournamentBreakTableMessage NOTIFY changed)
    Q_PROPERTY(bool minimiseShown READ minimiseShown NOTIFY changed)
    Q_PROPERTY(bool chatInteractable READ chatInteractable NOTIFY changed)
    Q_PROPERTY(bool rebuyShown READ rebuyShown NOTIFY changed)
    Q_PROPERTY(bool rebuyInteractable READ rebuyInteractable NOTIFY changed)
    Q_PROPERTY(bool iAmBackShown READ iAmBackShown NOTIFY changed)
    Q_PROPERTY(bool showCardsShown READ showCardsShown NOTIFY changed)
    Q_PROPERTY(bool waitForBigBlindShown READ waitForBigBlindShown NOTIFY changed)
    Q_PROPERTY(bool waitForBigBlindValue READ waitForBigBlindValue NOTIFY changed)
    Q_PROPERTY(QString background READ background NOTIFY changed)
    Q_PROPERTY(QString potText READ potText NOTIFY changed)
    Q_PROPERTY(bool hasJoin READ hasJoin NOTIFY changed)

public:
    // The most seats a table has; a table is drawn with exactly its own number of seats
    // (`maxPlayers` of its room, seatCount()).
    static constexpr int kMaxSeatCount = 9;
    static int SeatCountOf(const RoomsListing::Room& room);
    static constexpr double kSubscribeDelaySeconds = 0.25;
    static inline const QString kLeaveQuestion = QStringLiteral("Are you sure you want to leave Game? ");

    // The pushed events of the table, in the order they are registered.
    static const std::array<QString, 35>& TableEvents();
    // Which room check (RoomCheck::Rule) an event's record passes before its handler; Chat is
    // "same room or empty" and also the table the requests go to.
    enum class EventCheck {
        None,
        Same,
        SameOrEmpty,
        SameIfPresent,
        Chat
    };
    static EventCheck RoomCheckOf(const QString& event);

    GamePanel(UIManager& ui, Lobby& connection, SocketGamemanager& requests, TableState& state, Wallet& wallet,
              MiniTableRow& tiles, TurnControls& turn, Pictures& pictures, TableVideo& video,
              QObject* parent = nullptr);
    ~GamePanel() override;

    // --- Handing a room over -------------------------------------------------------------------
    void SetRoomDataAndPlay(const RoomsListing::Room& room);
    // Back to an empty room record (the mini tables' switch does this before handing a room).
    void ClearRoomData()
    {
        state_.SetRoom({});
        Notify();
    }

    // --- Leaving -------------------------------------------------------------------------------
    Q_INVOKABLE void LobbyButtonTap();
    void OnLobbyDone();
    Q_INVOKABLE void BackButtonTap();
    // The mini-table row's add-table button: back to the lobby to pick another table, keeping
    // this seat (as the back button); nothing while the screen is hidden.
    Q_INVOKABLE void AddTableButtonTap()
    {
        if (shown())
            BackButtonTap();
    }
    Q_INVOKABLE void OnCloseButtonTap();
    void OnLeaveRoomDone(const QJsonArray& ack);
    void OnUnSubscribeRoomDone(const QJsonArray& ack);
    // NextScreen(0): the loader, then on the next frame this screen hides and the lobby shows.
    void NextScreen(int screen);

    // The re-buy button: asks for the top-up limits and opens the dialog. Not during the
    // player's own turn, which the dialog would cover until it ran out.
    Q_INVOKABLE void GetPlayerReBuyInChips()
    {
        if (rebuyInteractable())
            buyin_->GetPlayerReBuyInChips();
    }
    // The betting panel opened or closed for the player's own turn. Opening closes a top-up
    // dialog left open, so that the turn is never played behind it.
    void SetOwnTurnOpen(bool open);
    // The I-am-back button: hidden at once and "PlayerOnline" sent; the seat comes back to
    // full opacity when the server's "onIdealPlayer" says so.
    Q_INVOKABLE void OnIAmBackButtonTap();
    // "onIdealPlayer": a player sits out (status true: the seat is dimmed, and for the
    // logged-in player the I-am-back button replaces the betting controls) or is back.
    void OnIAmBackReceived(const QJsonArray& packet);
    // "GamePopupNotification": the server's notice in the message dialog.
    void OnGamePopupNotificationReceived(const QJsonArray& packet);
    // The seat's folded-card review: the logged-in player's own seat shows the cards of the
    // running hand again for 2 s.
    void CallFoldedCardAPI(PokerPlayer& seat);


    // --- Resets --------------------------------------------------------------------------------
    void ResetData(bool isPlayerOnly);
    void ResetTableCards();
    void DestoryStuff();
    void DestroyInstantiatedObjects();
    void reconnectResetData();

    // --- Events --------------------------------------------------------------------------------
    // Handles one pushed table event as the socket delivers it: the gate (shown, room check),
    // then the handler. Public so that a replayed stream can be fed without a socket.
    void Dispatch(const QString& event, const Json::Args& packet);
    // Registers the handler of a table event not handled here (it runs after the gate).
    void SetEventHandler(const QString& event, std::function<void(const Json::Args& packet)> handler);
    void OnSubscribeRoomReceived(const Json::Args& packet);

    // --- State ---------------------------------------------------------------------------------
    TableState& state() const { return state_; }
    // The screen's copy of the room in front.
    const RoomsListing::Room& currentRoomData() const { return state_.room(); }
    TableSeats* seats() const { return seats_.get(); }
    BuyinPanel* buyin() const { return buyin_.get(); }
    TransientObjects* transient() const { return transient_.get(); }
    int seatCount() const { return seats_->SeatCount(); }
    // The community cards.
    std::array<std::unique_ptr<PokerCard>, 5> TableCards;
    Q_INVOKABLE PokerCard* tableCard(int i) const
    {
        return i >= 0 && i < 5 ? TableCards[size_t(i)].get() : nullptr;
    }
    // Layout points for the view, in table units.
    Q_INVOKABLE QPointF seatPoint(int slot) const;
    Q_INVOKABLE QPointF betPoint(int slot) const;
    Q_INVOKABLE QPointF dealerPoint(int slot) const;
    Q_INVOKABLE QPointF sidePotPoint(int slot) const;
    Q_INVOKABLE QPointF cardPoint(int i) const;
    Q_INVOKABLE bool seatCardsOnLeft(int slot) const;

    bool Switchingtable = false;
    bool hasJoin() const { return state_.Joined(); }

    QString roomId() const { return state_.room().roomId; }
    QString roomName() const { return state_.room().roomName; }
    QString blindsText() const;
    QString gameName() const { return gameName_; }
    bool gameNameShown() const { return !gameName_.isEmpty(); }
    void SetGameName(const QString& text);
    QString previousGameNumber() const { return state_.PreviousGameNumber(); }
    QString appVersion() const { return appVersion_; }
    QString tournamentBreakTableMessage() const { return tournamentBreakTableMessage_; }
    void SetTournamentBreakTableMessage(const QString& text);
    bool minimiseShown() const { return minimiseShown_; }
    bool chatInteractable() const { return chatInteractable_; }
    bool rebuyShown() const { return rebuyShown_; }
    bool rebuyInteractable() const { return rebuyShown_ && !state_.OwnTurnOpen(); }
    void SetRebuyShown(bool shown) override;
    bool iAmBackShown() const { return iAmBackShown_; }
    void SetIAmBackShown(bool shown) override;
    bool showCardsShown() const { return showCardsShown_; }
    void SetShowCardsShown(bool shown);
    bool waitForBigBlindShown() const { return WaitForBigBlindCheckbox; }
    bool waitForBigBlindValue() const { return WaitForBigBlindCheckboxValue; }
    // The wait-for-big-blind toggle offered or not, and its value when the server gives one.
    void SetWaitForBigBlind(bool offered, std::optional<bool> value = std::nullopt) override;
    bool WaitForBigBlindCheckbox = false;
    bool WaitForBigBlindCheckboxValue = false;
    QString background() const { return background_; }
    QString potText() const;
    // The socket the listeners are on while shown (null while hidden).
    sio::Socket* listeningSocket() const { return socket_; }

signals:
    void changed();
    void seatCountChanged();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    // SeatsScreen: what a player list or a seat tap changes on the rest of the screen.
    GameType SelectedGameType() const override;
    void ResetTable() override { ResetData(true); }
    void DestroyTransientObjects() override { DestroyInstantiatedObjects(); }
    void HideTurnPanels() override;
    void HideSitOutToggles() override { turn_.SetSitOutTogglesShown(false); }
    void OwnPlayerLeft() override;
    void ShowMessage(const QString& text) override;
    void JoinRoom(int seat, double chips) override;
    void RequestBuyIn(int seat) override { buyin_->GetBuyinsAndPlayerchips(seat); }

    void Notify() { emit changed(); }
    // Forgets everything of the room on screen: seats, seat buttons, the player list, cards,
    // pots, hand ids and labels, the own seat's buttons and the flying objects.
    void ClearRoomState();
    void ApplySeatLayout();
    bool PassesRoomCheck(const QString& event, const Json::Args& packet) const;
    void BindSeatListeners();
    void SeatShownChanged(int slot);
    void RemoveSeatListeners();
    void SendSubscribeRoom();
    bool LeaveAnswerAccepted(const QJsonArray& ack);

    UIManager& ui_;
    Lobby& connection_;
    SocketGamemanager& requests_;
    TableState& state_;
    Wallet& wallet_;
    MiniTableRow& tiles_;
    TurnControls& turn_;
    Pictures& pictures_;
    TableVideo& video_;
    std::unique_ptr<TableSeats> seats_;
    std::unique_ptr<BuyinPanel> buyin_;
    std::unique_ptr<TransientObjects> transient_;
    std::map<QString, std::function<void(const Json::Args&)>> handlers_;

    sio::Socket* socket_ = nullptr;
    std::vector<sio::Socket::ListenerId> tableListeners_;
    std::vector<std::vector<sio::Socket::ListenerId>> seatListeners_; // by view slot
    bool firstShowing_ = true;

    QString gameName_;
    QString appVersion_;
    QString tournamentBreakTableMessage_;
    bool minimiseShown_ = false;
    bool chatInteractable_ = false;
    bool rebuyShown_ = false;
    bool iAmBackShown_ = false;
    bool showCardsShown_ = false;
    QString background_;
};
