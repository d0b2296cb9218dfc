/*
 * Runs the table screen for one room at a time: it takes the room over, listens to the table's
 * socket events while shown, and puts everything back when hidden. OnShown() clears what is left
 * of the last room, registers the listeners and only then schedules the subscription, whose answer
 * arrives as an event carrying the room snapshot. Events pass through Dispatch(), which checks the
 * room and hands them to the seats, the buy-in panel or a registered handler; the seat views also
 * have listeners of their own. The table state is shared by all of these, and its signals refresh
 * the labels. Leaving sends a request first and hides the screen one frame after the answer.
 */
#include "table/game_panel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/json/decode_text.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "core/room_check.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"
#include "table/table_layout.h"

namespace {
// The seat views follow these events themselves, each while it is shown.
const QString kSeatEvents[] = {QStringLiteral("PlayerCards"), QStringLiteral("RoundComplete"),
                               QStringLiteral("GameFinished"), QStringLiteral("ResetGame"),
                               QStringLiteral("GameStarted")};

// The comparison is exact, so an unknown, empty or differently cased format such as "SNG" counts
// as a cash game.
GameType GameTypeOfFormat(const QString& format)
{
    if (format == u"tournament")
        return GameType::Touranment;
    if (format == u"sng")
        return GameType::sng;
    return GameType::cash;
}
} // namespace

// An event missing here never reaches Dispatch(), because OnShown() registers one listener per
// name. The names are matched as strings, so the spelling must stay as it is on the wire. When
// adding one, raise the array size as well; a size larger than the list would leave empty names at
// its end.
const std::array<QString, 35>& GamePanel::TableEvents()
{
    static const std::array<QString, 35> events = {
        QStringLiteral("OnSubscribeRoom"),
        QStringLiteral("playerInfoList"),
        QStringLiteral("TableCards"),
        QStringLiteral("PlayerAction"),
        QStringLiteral("PlayerLeft"),
        QStringLiteral("NewRoundStarted"),
        QStringLiteral("GameStarted"),
        QStringLiteral("PlayerCards"),
        QStringLiteral("RoundComplete"),
        QStringLiteral("GameFinished"),
        QStringLiteral("ResetGame"),
        QStringLiteral("OnTurnTimer"),
        QStringLiteral("RevertPoint"),
        QStringLiteral("RevertPointFolded"),
        QStringLiteral("OnGameStartWait"),
        QStringLiteral("SngTournamentFinished"),
        QStringLiteral("OnSwitchRoom"),
        QStringLiteral("RegularTournamentFinished"),
        QStringLiteral("OnBreak"),
        QStringLiteral("OnTournamentTableBreakMessage"),
        QStringLiteral("OnBlindLevelsRaised"),
        QStringLiteral("OnBlindLevels"),
        QStringLiteral("Chat"),
        QStringLiteral("onIdealPlayer"),
        QStringLiteral("OnGameBoot"),
        QStringLiteral("OnPlayerCards"),
        QStringLiteral("OnPlayersCardsDistribution"),
        QStringLiteral("GameFinishedPlayersCards"),
        QStringLiteral("OnSubscibePlayersCards"),
        QStringLiteral("OnOpenBuyInPanel"),
        QStringLiteral("DisplayShowCardButton"),
        QStringLiteral("ShowCardResult"),
        QStringLiteral("GamePopupNotification"),
        QStringLiteral("OnReBuyIn"),
        QStringLiteral("OnCloseReBuyIn"),
    };
    return events;
}

// Gives the strictness of the room check for an event. A name not mentioned falls through to
// SameOrEmpty, so a new event is checked against the room unless it is exempted here.
GamePanel::EventCheck GamePanel::RoomCheckOf(const QString& event)
{
    static const QStringList none = {QStringLiteral("TableCards"), QStringLiteral("NewRoundStarted"),
                                     QStringLiteral("PlayerCards"), QStringLiteral("OnGameStartWait"),
                                     QStringLiteral("OnCloseReBuyIn")};
    if (none.contains(event))
        return EventCheck::None;
    if (event == u"OnSubscribeRoom" || event == u"RoundComplete")
        return EventCheck::Same;
    if (event == u"PlayerLeft" || event == u"GameStarted")
        return EventCheck::SameIfPresent;
    if (event == u"Chat")
        return EventCheck::Chat;
    return EventCheck::SameOrEmpty;
}

GamePanel::GamePanel(UIManager& ui, Lobby& connection, SocketGamemanager& requests, TableState& state, Wallet& wallet,
                     MiniTableRow& tiles, TurnControls& turn, Pictures& pictures, TableVideo& video,
                     QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), connection_(connection), requests_(requests), state_(state),
      wallet_(wallet), tiles_(tiles), turn_(turn), pictures_(pictures), video_(video),
      transient_(std::make_unique<TransientObjects>(ui.scheduler()))
{
    for (auto& card : TableCards) {
        card = std::make_unique<PokerCard>(ui.scheduler(), this); // parented: QML must not own it
        card->SetShown(false);
    }
    // The screen's labels (room, blinds, hand numbers, total pot) follow the table's state.
    connect(&state_, &TableState::roomChanged, this, &GamePanel::changed);
    // These are signal-to-signal connections: one changed() makes the view read the labels again,
    // whichever part of the state moved.
    connect(&state_, &TableState::gameChanged, this, &GamePanel::changed);
    connect(&state_, &TableState::totalPotChanged, this, &GamePanel::changed);

    seats_ = std::make_unique<TableSeats>(ui.scheduler(), kMaxSeatCount, kMaxSeatCount, state_, wallet_, pictures_,
                                          video_, static_cast<SeatsScreen&>(*this));
    connect(seats_.get(), &TableSeats::changed, this, &GamePanel::changed);
    // The layout is applied before the signal is passed on, so whoever reacts to the new seat
    // count finds the seats' side flags already set.
    connect(seats_.get(), &TableSeats::seatCountChanged, this, [this] {
        ApplySeatLayout();
        emit seatCountChanged();
    });

    buyin_ = std::make_unique<BuyinPanel>(ui_, state_, turn_, video_, wallet_);
    connect(&state_, &TableState::joinedChanged, this, &GamePanel::Notify);
    // The dialog opens under the finger that tapped a seat: the next tap waits a moment.
    ui_.WatchForTapGuard(buyin_.get());

    // Must be sized before the seats are connected, since SeatShownChanged() indexes it by slot.
    seatListeners_.resize(size_t(kMaxSeatCount));
    ApplySeatLayout();
    for (int slot = 0; slot < kMaxSeatCount; ++slot) {
        PokerPlayer* seat = seats_->GamePlayers[size_t(slot)].get();
        // A seat can appear or vanish at any time while the table is open; its socket listeners
        // follow through this signal.
        connect(seat, &PokerPlayer::shownChanged, this, [this, slot] { SeatShownChanged(slot); });
        seat->pictureKey = QString::number(slot);
        connect(seat, &PokerPlayer::avatarTapped, this, [this, seat] { CallFoldedCardAPI(*seat); });
    }
}

// The listeners capture this object, so they must be off the socket before it is gone. After a
// normal hide socket_ is null and nothing is left to remove.
GamePanel::~GamePanel()
{
    RemoveSeatListeners();
    if (socket_)
        for (auto id : tableListeners_)
            socket_->off(id);
}

// --- Handing a room over -----------------------------------------------------------------------

void GamePanel::SetRoomDataAndPlay(const RoomsListing::Room& room)
{
    if (room.roomId != state_.room().roomId && shown())
        ClearRoomState(); // another room while shown: nothing of the last one may stay drawn
    state_.SetRoom(room);
    // The seat count signal also runs ApplySeatLayout(), so the seats are laid out for this room's
    // size.
    seats_->SetSeatCount(SeatCountOf(room));
    state_.SetTableId(room.roomId);
    connection_.SetSocketNamespace(room.namespaceString);
    // Both are set from the room's format. The leave requests and the table switch test in
    // OnUnSubscribeRoomDone() read selectedGameType.
    ui_.gameType = ui_.selectedGameType = GameTypeOfFormat(room.pokerGameFormat);
    // A room that already has a tile gets no second one when the player returns to it.
    if (ui_.IsMultipleTableAllowed && !tiles_.PlayingTables().contains(room.roomId)) {
        tiles_.DeselectAllTableSelection();
        tiles_.AddMiniTable(room);
    }
    // Clearing every selection first leaves this room's tile as the only highlighted one.
    tiles_.DeselectAllTableSelection();
    tiles_.HighlightMiniTable(room.roomId);
    Notify();
}

// --- Showing and hiding ------------------------------------------------------------------------

void GamePanel::OnShown()
{
    // The version text is read and the video toggles are registered on the first showing only;
    // later showings skip both.
    if (firstShowing_) {
        firstShowing_ = false;
        appVersion_ = Utility::Instance().GetApplicationVersionWithOS();
        video_.RegisterToggles();
    }
    video_.HideToggles();
    if (ui_.GameSelectionScreen)
        ui_.GameSelectionScreen->Hide();

    DestroyInstantiatedObjects();
    // Drops timers left from an earlier showing. It has to stay above the After() call further
    // down, or it would cancel the new subscription too.
    scheduler().CancelOwner(this);
    ClearRoomState();

    minimiseShown_ = ui_.IsMultipleTableAllowed;
    state_.SetPots({});
    Switchingtable = false;
    SetGameName(QString());

    seats_->ForgetOwnSeat();
    SetIAmBackShown(false);

    ResetData(false);
    ResetTableCards();
    DestoryStuff();

    chatInteractable_ = false;
    rebuyShown_ = false;
    showCardsShown_ = false;
    buyin_->Hide();
    turn_.HideBetPanel();
    turn_.HidePreBetPanel();

    // The table's listeners first; the seat views that are shown add theirs after them.
    socket_ = connection_.CashSocket();
    // The ids returned by on() are the only handle for removing these listeners, so OnHidden() and
    // the destructor depend on this list.
    tableListeners_.clear();
    // Without a socket the screen still opens, but no event can reach it.
    if (socket_) {
        for (const QString& event : TableEvents())
            tableListeners_.push_back(socket_->on(event, [this, event](const Json::Args& packet) { Dispatch(event, packet); }));
    }
    // Covers seats that are already shown; seats that appear later bind themselves through
    // shownChanged.
    BindSeatListeners();

    ui_.HideLoader();
    seats_->ResetSeatIndexForOwnPlayer(0);

    WaitForBigBlindCheckbox = false;
    turn_.SetSitOutTogglesShown(false);

    // Sent after the listeners are in place, because the snapshot comes back as an
    // "OnSubscribeRoom" event and would otherwise be missed. The timer belongs to this screen, so
    // hiding it within the delay sends nothing.
    scheduler().After(this, kSubscribeDelaySeconds, [this] { SendSubscribeRoom(); });

    tiles_.MiniTablePosition(0, 0);
    tiles_.ShowAddTableButton();
    Notify();
}

void GamePanel::OnHidden()
{
    SetIAmBackShown(false);
    // The removals need socket_, so they come before it is set to null. Seats that hide further
    // down then find their lists empty and SeatShownChanged() returns at once.
    RemoveSeatListeners();
    if (socket_)
        for (auto id : tableListeners_)
            socket_->off(id);
    tableListeners_.clear();
    socket_ = nullptr;

    turn_.HideBetPanel();
    turn_.HidePreBetPanel();

    state_.SetTableId(QString());

    // Must run before ClearRoomState(), which clears the seats. A stack of 1250 with a balance of
    // 4000 gives 5250, and setting the stack to zero keeps it from being added twice.
    if (PokerPlayer* own = seats_->GetOwnPlayer()) {
        wallet_.AddToBalance(own->BuyInAmount());
        own->SetBuyInAmount(0);
    }

    for (auto& button : seats_->Seats)
        button.shown = false;
    // The shown flags of the seat buttons are plain fields without a signal of their own, so the
    // view is told here.
    emit seats_->changed();
    DestoryStuff();
    DestroyInstantiatedObjects();
    // The stack went back to the balance above; nothing of this room stays for the next
    // (the game identifiers, the pots and the turn flag among it).
    ClearRoomState();

    ui_.HidemessagePanelInfoPopup();
    // The add-table button adds a table beside this one: without the screen it would be left on
    // whatever is shown next (the login screen after a forced logout) and do nothing there.
    tiles_.HideAddTableButton();
    video_.Leave();
    Notify();
}

// --- Seat views' listeners ---------------------------------------------------------------------

void GamePanel::BindSeatListeners()
{
    for (int slot = 0; slot < kMaxSeatCount; ++slot)
        SeatShownChanged(slot);
}

// Brings one seat's listeners in line with whether it is shown. It can be called at any time and
// any number of times.
void GamePanel::SeatShownChanged(int slot)
{
    PokerPlayer* seat = seats_->GamePlayers[size_t(slot)].get();
    auto& ids = seatListeners_[size_t(slot)];
    const bool want = seat->shown() && socket_ && shown();
    // A non-empty list means the seat is bound. If that already matches what is wanted nothing
    // happens, so a seat is not registered twice for the same event.
    if (want == !ids.empty())
        return;
    if (!want) {
        if (socket_)
            for (auto id : ids)
                socket_->off(id);
        ids.clear();
        return;
    }
    QPointer<PokerPlayer> guard(seat);
    // This helper is used only inside this call, so capturing by reference is fine; the handler
    // itself is copied into the stored listener, which outlives the call.
    auto on = [&](const QString& event, auto handler) {
        ids.push_back(socket_->on(event, [this, guard, handler](const Json::Args& packet) {
            if (guard && shown())
                handler(*guard, packet);
        }));
    };
    // The index ties each handler to its name in kSeatEvents, so the two orders must stay the
    // same. These events do not pass through Dispatch() and its room check; the seat gets the
    // state or the room along with the packet instead.
    on(kSeatEvents[0], [this](PokerPlayer& p, const QJsonArray& a) { p.OnPlayerCardsReceived(a, state_); });
    on(kSeatEvents[1], [this](PokerPlayer& p, const QJsonArray& a) { p.OnRoundCompleteReceived(a, state_.room()); });
    on(kSeatEvents[2], [this](PokerPlayer& p, const QJsonArray& a) { p.OnGameFinishedReceived(a, state_.room()); });
    on(kSeatEvents[3], [this](PokerPlayer& p, const QJsonArray& a) { p.OnResetGameReceived(a, state_.room()); });
    on(kSeatEvents[4], [this](PokerPlayer& p, const QJsonArray& a) { p.OnGameStartedReceived(a, state_.room()); });
}

// The inner lists are emptied but the outer one keeps its size, so SeatShownChanged() can bind the
// same slots again on the next showing.
void GamePanel::RemoveSeatListeners()
{
    for (auto& ids : seatListeners_) {
        if (socket_)
            for (auto id : ids)
                socket_->off(id);
        ids.clear();
    }
}

// --- The gate ----------------------------------------------------------------------------------

bool GamePanel::PassesRoomCheck(const QString& event, const Json::Args& packet) const
{
    const QString& own = state_.room().roomId;
    using ::RoomCheck::PassesPacket;
    using Rule = ::RoomCheck::Rule;
    // The default rule stands after the switch rather than in a default label, so the compiler can
    // still warn about a new enumerator without a case.
    switch (RoomCheckOf(event)) {
    case EventCheck::None: return true;
    case EventCheck::Same: return PassesPacket(Rule::Same, packet, own);
    case EventCheck::SameIfPresent: return PassesPacket(Rule::SameIfPresent, packet, own);
    case EventCheck::Chat:
        // A chat line must also name the table the requests go to.
        return PassesPacket(Rule::SameOrEmpty, packet, own) && PassesPacket(Rule::Same, packet, state_.TableId());
    case EventCheck::SameOrEmpty: break;
    }
    return PassesPacket(Rule::SameOrEmpty, packet, own);
}

// A later call for the same event replaces the earlier handler, and an empty function lets
// Dispatch() go on to its own handling. The player list, "PlayerLeft" and the buy-in events are
// matched before the handlers are looked up, and "OnSubscribeRoom" earlier still, so a handler set
// for one of those is not called.
void GamePanel::SetEventHandler(const QString& event, std::function<void(const Json::Args&)> handler)
{
    handlers_[event] = std::move(handler);
}

void GamePanel::Dispatch(const QString& event, const Json::Args& packet)
{
    // An event can still come in around the moment of hiding; it must not draw on a cleared table.
    if (!shown())
        return;
    if (event == u"OnSubscribeRoom") { // hides the loader whatever the room
        OnSubscribeRoomReceived(packet);
        return;
    }
    // The only room check for the events below.
    if (!PassesRoomCheck(event, packet))
        return;
    if (event == u"playerInfoList")
        seats_->OnPlayerInfoListReceived(packet);
    else if (event == u"PlayerLeft")
        seats_->OnPlayerLeft(packet);
    else if (event == u"OnOpenBuyInPanel")
        buyin_->OnOpenBuyInPanelReceived(packet);
    else if (event == u"OnReBuyIn")
        buyin_->OnReBuyIn(packet);
    else if (event == u"OnCloseReBuyIn")
        buyin_->OnCloseReBuyIn(packet);
    else if (auto it = handlers_.find(event); it != handlers_.end() && it->second)
        it->second(packet);
    else if (event == u"onIdealPlayer")
        OnIAmBackReceived(packet);
    else if (event == u"GamePopupNotification")
        OnGamePopupNotificationReceived(packet);
    else if (event == u"OnGameStartWait")
        Log::Debug(QStringLiteral("OnGameStartWait"));
}

// --- The room snapshot -------------------------------------------------------------------------

void GamePanel::OnSubscribeRoomReceived(const Json::Args& packet)
{
    const auto decoded = Json::DecodePacketText<PokerGameHistory>(packet);
    ui_.HideLoader();
    if (!decoded.ok()) {
        Log::Error(QStringLiteral("OnSubscribeRoom: ") + decoded.error());
        return;
    }
    const PokerGameHistory& snapshot = decoded.value();
    // This event skipped the check in Dispatch() so that the loader goes away in any case. The
    // room is compared here instead, before anything is written to the state.
    if (snapshot.roomId != state_.room().roomId)
        return;

    state_.SetBetPanelOpened(false);
    state_.SetBlinds(snapshot.smallBlindChips, snapshot.bigBlindChips);
    SetTournamentBreakTableMessage(snapshot.tournamentTableWaitMessage);
    // Hiding the screen empties the table id. Until it is set again, chat lines fail their second
    // room check and joins have no table to name.
    state_.SetTableId(snapshot.roomId);
    state_.SetGameId(snapshot.gameId);
    state_.SetTableNumber(snapshot.tableNumber);
    SetGameName(snapshot.tableNumber);
    state_.SetPreviousGame(snapshot.previousGameId, snapshot.previousGameNumber);
    state_.SetOldPlayerBuyIn(snapshot.oldPlayerBuyIn);
    state_.SetPots(snapshot.gameHistory.PlayerSidePot);
    state_.SetTotalPot(snapshot.gameHistory.totalTablePotAmount);

    const QStringList& cards = snapshot.gameHistory.cards;
    // Cards beyond the places on the table are ignored. They were dealt before the player arrived,
    // so they are placed without animation.
    for (int i = 0; i < cards.size() && i < int(TableCards.size()); ++i) {
        PokerCard& view = *TableCards[size_t(i)];
        view.SetShown(true);
        // A code that cannot be shown is logged and the loop goes on, so one bad card does not
        // cost the others.
        if (!view.DisplayCardWithoutAnimation(cards[i]))
            Log::Error(QStringLiteral("OnSubscribeRoom: bad card code ") + cards[i]);
    }

    turn_.SetPrebetOptions(snapshot.defaultButtons);

    if (snapshot.roomIdChanged) {
        tiles_.ReplaceMiniTableRoomId(state_.room().roomId, snapshot.roomId);
        state_.SetRoomId(snapshot.roomId);
        SendSubscribeRoom();
        tiles_.ReSubscribeMiniTables(snapshot.roomId);
    }
    ui_.HideLoader();
    Notify();
}

void GamePanel::SendSubscribeRoom()
{
    // The acknowledgement is ignored, since the room's content arrives separately and is handled
    // in OnSubscribeRoomReceived().
    requests_.SubscribeRoom([](const QJsonArray&) {});
}

// --- Leaving -----------------------------------------------------------------------------------

void GamePanel::LobbyButtonTap()
{
    // The question may stay open for long; if the screen is gone by the time it is answered,
    // nothing is sent.
    QPointer<GamePanel> self(this);
    ui_.DisplayConfirmationPanel(kLeaveQuestion, [self] {
        if (self)
            self->OnLobbyDone();
    });
}

void GamePanel::OnLobbyDone()
{
    ui_.DisplayLoader(QString());
    tiles_.DeselectAllTableSelection();
    tiles_.RemoveMiniTable(state_.room().roomId);
    QPointer<GamePanel> self(this);
    bool sent;
    // A seated player leaves the room, a mere watcher only ends the subscription. Each request has
    // its own answer method, because only the second can be part of a table switch.
    if (state_.Joined())
        sent = requests_.LeaveRoom(ui_.selectedGameType, [self](const QJsonArray& ack) {
            if (self)
                self->OnLeaveRoomDone(ack);
        });
    else
        sent = requests_.UnSubscribeRoom(ui_.selectedGameType, [self](const QJsonArray& ack) {
            if (self)
                self->OnUnSubscribeRoomDone(ack);
        });
    // No answer will come for a request that was not sent, so the loader would stay up.
    if (!sent)
        ui_.HideLoader();
}

// The part both leaving answers share: nothing unless the screen is shown, the loader goes, and
// a refusal shows the server's message. True for "success".
bool GamePanel::LeaveAnswerAccepted(const QJsonArray& ack)
{
    // An answer that arrives after the screen was hidden is dropped, and the loader is left alone
    // since it may belong to another screen by then.
    if (!shown())
        return false;
    ui_.HideLoader();
    const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
    if (!answer.ok() || !answer.value().isSuccess()) {
        ui_.DisplayMessagePanel(answer.ok() ? answer.value().message : QString());
        return false;
    }
    return true;
}

void GamePanel::OnLeaveRoomDone(const QJsonArray& ack)
{
    if (!LeaveAnswerAccepted(ack))
        return;
    // NextScreen() only schedules the change, so the two lines below run while this screen is
    // still shown.
    NextScreen(0);
    state_.SetJoined(false);
    Notify();
}

void GamePanel::OnUnSubscribeRoomDone(const QJsonArray& ack)
{
    if (!LeaveAnswerAccepted(ack))
        return;
    // During a tournament table switch the old room's unsubscription is one step of the move, not
    // a wish to leave. The flag is used up here, so the next answer leaves normally.
    if (ui_.selectedGameType != GameType::cash && Switchingtable) {
        Switchingtable = false; // a tournament table switch: the screen stays
        return;
    }
    NextScreen(0);
    state_.SetJoined(false);
    Notify();
}

// Goes to the lobby without sending a leave request and without touching the joined state, so the
// player keeps the seat.
void GamePanel::BackButtonTap()
{
    tiles_.DeselectAllTableSelection();
    NextScreen(0);
}

void GamePanel::OnCloseButtonTap()
{
    ui_.HidePopup();
}

void GamePanel::NextScreen(int)
{
    ui_.DisplayLoader(QString());
    // Owned by the shell, not by this screen: hiding the screen cancels its own timers.
    QPointer<GamePanel> self(this);
    // The pointer is passed as a parameter because a coroutine copies its parameters into its
    // frame. A capture would live in the temporary lambda, which is gone by the time the coroutine
    // resumes.
    scheduler().Run(&ui_, [](QPointer<GamePanel> self) -> Scheduler::Sequence {
        co_await Scheduler::NextFrame{};
        // Checked after the wait, since the screen may have been destroyed in between.
        if (!self)
            co_return;
        self->Hide();
        if (self->ui_.LobbyScreeen)
            self->ui_.LobbyScreeen->Show();
    }(self));
}

void GamePanel::OnIAmBackButtonTap()
{
    if (!iAmBackShown_)
        return; // a second tap before the answer: the request is already out
    // Hidden before sending, so the button itself serves as the "already sent" flag that the test
    // above reads.
    SetIAmBackShown(false);
    QPointer<GamePanel> self(this);
    const bool sent = requests_.SendPlayerOnline([self](const QJsonArray& ack) {
        Log::Debug(QStringLiteral("OnSendPlayerOnline  : ") + QString::fromUtf8(QJsonDocument(ack).toJson(QJsonDocument::Compact)));
        // The player's video is joined again once the server has answered, whatever the answer
        // says; it is only logged.
        if (self)
            self->video_.Join();
    });
    if (!sent)
        SetIAmBackShown(true); // nothing went out (no network): the player can try again
}

void GamePanel::OnIAmBackReceived(const QJsonArray& packet)
{
    const auto decoded = Json::DecodePacket<IAmBack>(packet);
    if (!decoded.ok()) {
        Log::Error(u"OnIAmBackReceived", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    const IAmBack& record = decoded.value();
    PokerPlayer* seat = seats_->GetPlayerById(record.playerId);
    if (!seat)
        return;
    const QString own = wallet_.OwnPlayerId();
    // Without the test for an empty id, a record with no player id would match while the own id is
    // still unknown.
    const bool isOwn = !own.isEmpty() && record.playerId == own;
    if (record.status) {
        if (isOwn) {
            SetIAmBackShown(true);
            buyin_->Hide();
            turn_.HideBetPanel();
            turn_.HidePreBetPanel();
            turn_.SetSitOutTogglesShown(false);
        }
        seat->SetOpacity(Constants::Poker::FoldCanvasAlpha);
    } else {
        if (isOwn) {
            turn_.HideBetPanel();
            SetIAmBackShown(false);
            turn_.TurnOffSitOutToggles();
        }
        seat->SetOpacity(1);
    }
}

void GamePanel::OnGamePopupNotificationReceived(const QJsonArray& packet)
{
    if (packet.isEmpty() || !packet.last().isObject())
        return; // errors are ignored
    // A missing "message", or one that is not text, becomes an empty string here rather than an
    // error.
    ui_.DisplayMessagePanel(packet.last().toObject().value(QStringLiteral("message")).toString());
}

void GamePanel::CallFoldedCardAPI(PokerPlayer& seat)
{
    const QString own = wallet_.OwnPlayerId();
    const QString gameId = state_.GameId();
    // Only a tap on the own avatar counts, and only while a game id is known. The empty test
    // matters because two empty ids would compare equal.
    if (seat.PlayerId().isEmpty() || seat.PlayerId() != own || gameId.isEmpty())
        return;
    QPointer<GamePanel> self(this);
    QPointer<PokerPlayer> target(&seat);
    const QString playerId = seat.PlayerId();
    requests_.ShowFoldedPlayerCards(gameId, [self, target, playerId](const QJsonArray& ack) {
        // The seat object outlives its player. If someone else has sat down in the meantime, the
        // cards must not be opened there.
        if (!self || !target || target->PlayerId() != playerId)
            return;
        const auto answer = Json::DecodePacket<PokerEventResponse<PlayerCards>>(ack);
        if (!answer.ok() || !answer.value().isSuccess())
            return;
        const PlayerCards& cards = answer.value().result;
        // The screen may have moved to another room since the request, so the answer is checked
        // against the room on view now.
        if (!::RoomCheck::Passes(::RoomCheck::Rule::SameOrEmpty, cards.roomId, self->state_.room().roomId))
            return;
        target->OpenShowCards(cards.cards, 2);
    });
}

// --- Resets ------------------------------------------------------------------------------------

void GamePanel::ResetData(bool isPlayerOnly)
{
    // With false, only seats whose status is None or Waiting lose their labels, so players in the
    // hand keep theirs. With true every seat is cleared.
    SetTournamentBreakTableMessage(QString());
    state_.SetBetPanelOpened(false);
    for (auto& seat : seats_->GamePlayers) {
        const PlayerStatus status = seat->status();
        if (isPlayerOnly || status == PlayerStatus::None || status == PlayerStatus::Waiting)
            seat->ClearLabels();
    }
}

void GamePanel::ResetTableCards()
{
    for (auto& card : TableCards) {
        card->SetShown(false);
        card->ResetImage();
    }
}

void GamePanel::DestoryStuff()
{
    transient_->Clear();
}

void GamePanel::DestroyInstantiatedObjects()
{
    transient_->Clear();
}

// Shared by opening, hiding and changing rooms while shown. The fields are assigned directly
// rather than through their setters, so the view is told once at the end and not after each one.
// It leaves the socket listeners alone; those belong to OnShown() and OnHidden().
void GamePanel::ClearRoomState()
{
    seats_->ClearRoom();
    ResetTableCards();
    state_.Clear();
    gameName_.clear();
    tournamentBreakTableMessage_.clear();
    rebuyShown_ = false;
    iAmBackShown_ = false;
    showCardsShown_ = false;
    WaitForBigBlindCheckbox = false;
    WaitForBigBlindCheckboxValue = false;
    transient_->Clear();
    emit seats_->changed();
    Notify();
}

// A lighter reset than ClearRoomState(): the seats, the total pot and the open panels go, while
// the room, the game name and the listeners stay.
void GamePanel::reconnectResetData()
{
    SetTournamentBreakTableMessage(QString());
    turn_.HideBetPanel();
    state_.SetTotalPot(0);
    buyin_->Hide();
    state_.SetBetPanelOpened(false);
    for (auto& seat : seats_->GamePlayers) {
        seat->ClearLabels();
        seat->Empty();
    }
    Notify();
}

// --- View state --------------------------------------------------------------------------------

QPointF GamePanel::seatPoint(int slot) const { return TableLayout::SeatCentre(slot, seatCount()); }
// The positions depend on the seat count as well as the slot, so the view has to read them again
// after seatCountChanged.
QPointF GamePanel::betPoint(int slot) const { return TableLayout::BetMarker(slot, seatCount()); }
QPointF GamePanel::dealerPoint(int slot) const { return TableLayout::DealerButton(slot, seatCount()); }
QPointF GamePanel::sidePotPoint(int slot) const { return TableLayout::SidePot(slot, seatCount()); }
QPointF GamePanel::cardPoint(int i) const { return TableLayout::CommunityCard(i); }
bool GamePanel::seatCardsOnLeft(int slot) const { return TableLayout::IsLeftProfilePanel(slot, seatCount()); }

int GamePanel::SeatCountOf(const RoomsListing::Room& room)
{
    // A record without a usable size is drawn with every seat the layout has.
    if (room.maxPlayers <= 0 || room.maxPlayers > kMaxSeatCount)
        return kMaxSeatCount;
    return room.maxPlayers;
}

void GamePanel::ApplySeatLayout()
{
    const int n = seatCount();
    // Runs over every slot the layout has, not just those in use, so no seat keeps a side flag
    // from a larger or smaller table.
    for (int slot = 0; slot < kMaxSeatCount; ++slot)
        seats_->GamePlayers[size_t(slot)]->isLeftProfilePanel = TableLayout::IsLeftProfilePanel(slot, n);
}

QString GamePanel::blindsText() const
{
    const RoomsListing::Room& room = state_.room();
    // Empty only when neither blind is set. Blinds of 25 and 50 give "Blinds 25/50", and a single
    // missing blind is still written as a number.
    if (room.smallBlind <= 0 && room.bigBlind <= 0)
        return {};
    return QStringLiteral("Blinds ") + MyExtension::ConvertToCommaSeparatedValue(room.smallBlind) + QStringLiteral("/") + MyExtension::ConvertToCommaSeparatedValue(room.bigBlind);
}

QString GamePanel::potText() const
{
    // Written so that a value that is not a number hides the label as well as 0 does.
    if (!(state_.TotalPot() > 0))
        return {};
    return QStringLiteral("Pot: ") + MyExtension::ConvertToCommaSeparatedValue(state_.TotalPot());
}

void GamePanel::SetWaitForBigBlind(bool offered, std::optional<bool> value)
{
    // While the toggle is offered the sit-out choices make no sense: the player is not dealt in yet.
    if (offered)
        turn_.SetSitOutTogglesShown(false);
    // Without a value the stored choice is kept: with the box ticked, a call with offered false
    // takes the toggle away but remembers the tick. The sit-out toggles were already hidden above,
    // even when nothing changes here.
    const bool newValue = value.value_or(WaitForBigBlindCheckboxValue);
    if (WaitForBigBlindCheckbox == offered && WaitForBigBlindCheckboxValue == newValue)
        return;
    WaitForBigBlindCheckbox = offered;
    WaitForBigBlindCheckboxValue = newValue;
    Notify();
}

void GamePanel::SetGameName(const QString& text)
{
    gameName_ = text;
    Notify();
}


void GamePanel::SetTournamentBreakTableMessage(const QString& text)
{
    tournamentBreakTableMessage_ = text;
    Notify();
}

// --- What the seats change on the rest of the screen ---------------------------------------------

GameType GamePanel::SelectedGameType() const { return ui_.selectedGameType; }

void GamePanel::HideTurnPanels()
{
    turn_.HideBetPanel();
    buyin_->Hide();
    turn_.HidePreBetPanel();
}

void GamePanel::OwnPlayerLeft()
{
    buyin_->Hide();
    SetIAmBackShown(false);
}

void GamePanel::ShowMessage(const QString& text) { ui_.DisplayMessagePanel(text); }

// Takes a seat with a given amount and no dialog. The answer only ends the loader and reports a
// refusal; the joined state and the balance are not changed here.
void GamePanel::JoinRoom(int seat, double chips)
{
    ui_.DisplayLoader(QString());
    QPointer<GamePanel> self(this);
    const bool sent = requests_.JoinRoom(state_.TableId(), chips, seat, [self](const QJsonArray& ack) {
        if (!self)
            return;
        self->ui_.HideLoader();
        const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
        if (!answer.ok() || !answer.value().isSuccess())
            self->ui_.DisplayMessagePanel(answer.ok() ? answer.value().message : QString());
    });
    if (!sent)
        ui_.HideLoader();
}

void GamePanel::SetOwnTurnOpen(bool open)
{
    if (state_.OwnTurnOpen() == open)
        return;
    state_.SetOwnTurnOpen(open);
    // Only a top-up gives way to the turn; a first buy-in dialog stays. The flag is set before
    // this, so OpenReBuyinPanel() already refuses to open the dialog again.
    if (open && buyin_->shown() && buyin_->isRebuyIn())
        buyin_->Hide();
    Notify();
}

// Every player list sets these two again: the screen's labels are re-read only when one changed.
void GamePanel::SetRebuyShown(bool shown)
{
    if (rebuyShown_ == shown)
        return;
    rebuyShown_ = shown;
    Notify();
}

void GamePanel::SetIAmBackShown(bool shown)
{
    // Repeated calls are harmless, which lets opening, hiding and the seats all turn the button
    // off without checking first.
    if (iAmBackShown_ == shown)
        return;
    iAmBackShown_ = shown;
    Notify();
}

void GamePanel::SetShowCardsShown(bool shown)
{
    // Unlike the two setters above, this one notifies even when the value stays the same.
    showCardsShown_ = shown;
    Notify();
}
