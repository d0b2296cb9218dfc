#include "table/game_panel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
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

GameType GameTypeOfFormat(const QString& format)
{
    if (format == u"tournament")
        return GameType::Touranment;
    if (format == u"sng")
        return GameType::sng;
    return GameType::cash;
}
} // namespace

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

GamePanel::GamePanel(UIManager& ui, Lobby& connection, SocketGamemanager& requests, GamePanelHooks hooks,
                     QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), connection_(connection), requests_(requests),
      hooks_(std::move(hooks)), transient_(std::make_unique<TransientObjects>(ui.scheduler()))
{
    for (auto& card : TableCards) {
        card = std::make_unique<PokerCard>(ui.scheduler(), this); // parented: QML must not own it
        card->SetShown(false);
    }

    TableSeats::Hooks seatHooks;
    seatHooks.ownPlayerId = hooks_.ownPlayerId;
    seatHooks.selectedGameType = [this] { return ui_.selectedGameType; };
    seatHooks.serverBaseUrl = hooks_.serverBaseUrl;
    seatHooks.downloadImage = hooks_.downloadImage;
    seatHooks.resetTable = [this] { ResetData(true); };
    seatHooks.destroyTransientObjects = [this] { DestroyInstantiatedObjects(); };
    seatHooks.ownPlayerFound = hooks_.ownPlayerFound;
    seatHooks.setSeatVideo = hooks_.setSeatVideo;
    seatHooks.setIAmBackShown = [this](bool shown) { SetIAmBackShown(shown); };
    seatHooks.hideTurnPanels = [this] {
        if (hooks_.hideBetPanel)
            hooks_.hideBetPanel();
        buyin_->Hide();
        if (hooks_.hidePreBetPanel)
            hooks_.hidePreBetPanel();
    };
    seatHooks.setRebuyShown = [this](bool shown) { SetRebuyShown(shown); };
    seatHooks.setWaitForBigBlind = [this](bool offered, std::optional<bool> value) {
        WaitForBigBlindCheckbox = offered;
        if (value)
            WaitForBigBlindCheckboxValue = *value;
        Notify();
    };
    seatHooks.hideSitOutToggles = hooks_.hideSitOutToggles;
    seatHooks.ownPlayerLeft = [this] {
        buyin_->Hide();
        SetIAmBackShown(false);
    };
    seatHooks.addToBalance = hooks_.addToBalance;
    seatHooks.setSidePot = [this](const PlayerSidePot& pots) { SetSidePotAmountNew(pots); };
    seatHooks.balance = hooks_.balance;
    seatHooks.oldPlayerBuyIn = [this] { return OldPlayerBuyIn; };
    seatHooks.showMessage = [this](const QString& text) { ui_.DisplayMessagePanel(text); };
    seatHooks.joinRoom = [this](int seat, double chips) {
        ui_.DisplayLoader(QString());
        QPointer<GamePanel> self(this);
        const bool sent = requests_.JoinRoom(Constants::Poker::TableId, chips, seat, [self](const QJsonArray& ack) {
            if (!self)
                return;
            self->ui_.HideLoader();
            const auto answer = Json::DecodePacket<PokerEventResponse<>>(ack);
            if (answer.ok() && answer.value().isSuccess()) {
                if (self->hooks_.joinVideoCall)
                    self->hooks_.joinVideoCall();
            } else {
                self->ui_.DisplayMessagePanel(answer.ok() ? answer.value().message : QString());
            }
        });
        if (!sent)
            ui_.HideLoader();
    };
    seatHooks.requestBuyIn = [this](int seat) { buyin_->GetBuyinsAndPlayerchips(seat); };
    seats_ = std::make_unique<TableSeats>(ui.scheduler(), kMaxSeatCount, kMaxSeatCount, currentRoomData, seatHooks);
    connect(seats_.get(), &TableSeats::changed, this, &GamePanel::changed);
    connect(seats_.get(), &TableSeats::seatCountChanged, this, [this] {
        ApplySeatLayout();
        emit seatCountChanged();
    });

    BuyinPanelHooks buyinHooks;
    buyinHooks.currentRoom = [this] { return currentRoomData; };
    buyinHooks.setHasJoin = [this](bool joined) {
        seats_->HasJoin = joined;
        Notify();
    };
    buyinHooks.turnOffSitOutToggles = hooks_.turnOffSitOutToggles;
    buyinHooks.joinVideoCall = hooks_.joinVideoCall;
    buyinHooks.ownTurnOpen = [this] { return ownTurnOpen_; };
    buyin_ = std::make_unique<BuyinPanel>(ui_, buyinHooks);
    // The dialog opens under the finger that tapped a seat: the next tap waits a moment.
    ui_.WatchForTapGuard(buyin_.get());

    seatListeners_.resize(size_t(kMaxSeatCount));
    ApplySeatLayout();
    for (int slot = 0; slot < kMaxSeatCount; ++slot) {
        PokerPlayer* seat = seats_->GamePlayers[size_t(slot)].get();
        connect(seat, &PokerPlayer::changed, this, [this, slot] { SeatShownChanged(slot); });
        seat->pictureKey = QString::number(slot);
        seat->onAvatarTap = [this](PokerPlayer& p) { CallFoldedCardAPI(p); };
    }
}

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
    if (room.roomId != currentRoomData.roomId && shown())
        ClearRoomState(); // another room while shown: nothing of the last one may stay drawn
    currentRoomData = room;
    seats_->SetSeatCount(SeatCountOf(room));
    Constants::Poker::TableId = room.roomId;
    connection_.SetSocketNamespace(room.namespaceString);
    ui_.gameType = ui_.selectedGameType = GameTypeOfFormat(room.pokerGameFormat);
    const bool listed = hooks_.playingTables && hooks_.playingTables().contains(room.roomId);
    if (ui_.IsMultipleTableAllowed && !listed) {
        if (hooks_.deselectAllMiniTables)
            hooks_.deselectAllMiniTables();
        if (hooks_.addMiniTable)
            hooks_.addMiniTable(room);
    }
    if (hooks_.deselectAllMiniTables)
        hooks_.deselectAllMiniTables();
    if (hooks_.highlightMiniTable)
        hooks_.highlightMiniTable(room.roomId);
    Notify();
}

// --- Showing and hiding ------------------------------------------------------------------------

void GamePanel::OnShown()
{
    if (firstShowing_) {
        firstShowing_ = false;
        appVersion_ = Utility::Instance().GetApplicationVersionWithOS();
        if (hooks_.registerVideoToggles)
            hooks_.registerVideoToggles();
    }
    if (hooks_.hideVideoToggles)
        hooks_.hideVideoToggles();
    if (hooks_.closeGameSelection)
        hooks_.closeGameSelection();

    DestroyInstantiatedObjects();
    scheduler().CancelOwner(this);
    ClearRoomState();

    minimiseShown_ = ui_.IsMultipleTableAllowed;
    background_ = hooks_.tableBackground ? hooks_.tableBackground() : QString();
    SetSidePotAmountNew({});
    Switchingtable = false;
    if (hooks_.setBlindLevelData)
        hooks_.setBlindLevelData({});
    SetGameName(QString());

    seats_->HasJoin = false;
    seats_->ownPlayerSeatIndex = 0;
    SetIAmBackShown(false);

    ResetData(false);
    ResetTableCards();
    DestoryStuff();

    chatInteractable_ = false;
    rebuyShown_ = false;
    showCardsShown_ = false;
    buyin_->Hide();
    if (hooks_.hideBetPanel)
        hooks_.hideBetPanel();
    if (hooks_.hidePreBetPanel)
        hooks_.hidePreBetPanel();

    // The table's listeners first; the seat views that are shown add theirs after them.
    socket_ = connection_.CashSocket();
    tableListeners_.clear();
    if (socket_) {
        for (const QString& event : TableEvents())
            tableListeners_.push_back(socket_->on(event, [this, event](const QJsonArray& packet) { Dispatch(event, packet); }));
    }
    BindSeatListeners();

    ui_.HideLoader();
    seats_->ResetSeatIndexForOwnPlayer(0);

    WaitForBigBlindCheckbox = false;
    if (hooks_.hideSitOutToggles)
        hooks_.hideSitOutToggles();

    scheduler().After(this, kSubscribeDelaySeconds, [this] { SendSubscribeRoom(); });

    if (hooks_.miniTablePosition)
        hooks_.miniTablePosition(0);
    if (hooks_.showAddTableButton)
        hooks_.showAddTableButton();
    Notify();
}

void GamePanel::OnHidden()
{
    SetIAmBackShown(false);
    RemoveSeatListeners();
    if (socket_)
        for (auto id : tableListeners_)
            socket_->off(id);
    tableListeners_.clear();
    socket_ = nullptr;

    if (hooks_.hideBetPanel)
        hooks_.hideBetPanel();
    if (hooks_.hidePreBetPanel)
        hooks_.hidePreBetPanel();

    Constants::Poker::TableId.clear();
    Constants::Poker::GameId.clear();
    Constants::Poker::TableNumber.clear();
    Constants::Poker::GameNumber.clear();

    if (hooks_.hideHistoryPanel)
        hooks_.hideHistoryPanel();

    if (PokerPlayer* own = seats_->GetOwnPlayer()) {
        if (hooks_.addToBalance)
            hooks_.addToBalance(own->BuyInAmount());
        own->SetBuyInAmount(0);
    }

    for (auto& button : seats_->Seats)
        button.shown = false;
    emit seats_->changed();
    DestoryStuff();
    if (hooks_.hideBreakTimer)
        hooks_.hideBreakTimer();
    SetTotalTablePotAmount(0);
    showBetPanel = false;
    DestroyInstantiatedObjects();
    // The stack went back to the balance above; nothing of this room stays for the next.
    ClearRoomState();

    ui_.HidemessagePanelInfoPopup();
    if (hooks_.leaveVideoCall)
        hooks_.leaveVideoCall();
    Notify();
}

// --- Seat views' listeners ---------------------------------------------------------------------

void GamePanel::BindSeatListeners()
{
    for (int slot = 0; slot < kMaxSeatCount; ++slot)
        SeatShownChanged(slot);
}

void GamePanel::SeatShownChanged(int slot)
{
    PokerPlayer* seat = seats_->GamePlayers[size_t(slot)].get();
    auto& ids = seatListeners_[size_t(slot)];
    const bool want = seat->shown() && socket_ && shown();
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
    auto on = [&](const QString& event, auto handler) {
        ids.push_back(socket_->on(event, [this, guard, handler](const QJsonArray& packet) {
            if (guard && shown())
                handler(*guard, packet);
        }));
    };
    on(kSeatEvents[0], [this](PokerPlayer& p, const QJsonArray& a) { p.OnPlayerCardsReceived(a, currentRoomData); });
    on(kSeatEvents[1], [this](PokerPlayer& p, const QJsonArray& a) { p.OnRoundCompleteReceived(a, currentRoomData); });
    on(kSeatEvents[2], [this](PokerPlayer& p, const QJsonArray& a) { p.OnGameFinishedReceived(a, currentRoomData); });
    on(kSeatEvents[3], [this](PokerPlayer& p, const QJsonArray& a) { p.OnResetGameReceived(a, currentRoomData); });
    on(kSeatEvents[4], [this](PokerPlayer& p, const QJsonArray& a) { p.OnGameStartedReceived(a, currentRoomData); });
}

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

bool GamePanel::PassesRoomCheck(const QString& event, const QJsonArray& packet) const
{
    const QString& own = currentRoomData.roomId;
    using ::RoomCheck::PassesPacket;
    using Rule = ::RoomCheck::Rule;
    switch (RoomCheckOf(event)) {
    case EventCheck::None: return true;
    case EventCheck::Same: return PassesPacket(Rule::Same, packet, own);
    case EventCheck::SameIfPresent: return PassesPacket(Rule::SameIfPresent, packet, own);
    case EventCheck::Chat:
        // A chat line must also name the table the requests go to.
        return PassesPacket(Rule::SameOrEmpty, packet, own) && PassesPacket(Rule::Same, packet, Constants::Poker::TableId);
    case EventCheck::SameOrEmpty: break;
    }
    return PassesPacket(Rule::SameOrEmpty, packet, own);
}

void GamePanel::SetEventHandler(const QString& event, std::function<void(const QJsonArray&)> handler)
{
    handlers_[event] = std::move(handler);
}

void GamePanel::Dispatch(const QString& event, const QJsonArray& packet)
{
    if (!shown())
        return;
    if (event == u"OnSubscribeRoom") { // hides the loader whatever the room
        OnSubscribeRoomReceived(packet);
        return;
    }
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

void GamePanel::OnSubscribeRoomReceived(const QJsonArray& packet)
{
    const auto decoded = Json::DecodePacket<PokerGameHistory>(packet);
    ui_.HideLoader();
    if (!decoded.ok()) {
        Log::Error(QStringLiteral("OnSubscribeRoom: ") + decoded.error());
        return;
    }
    const PokerGameHistory& snapshot = decoded.value();
    if (snapshot.roomId != currentRoomData.roomId)
        return;

    showBetPanel = false;
    currentRoomData.smallBlind = snapshot.smallBlindChips;
    currentRoomData.bigBlind = snapshot.bigBlindChips;
    SetTournamentBreakTableMessage(snapshot.tournamentTableWaitMessage);
    Constants::Poker::roomId = snapshot.roomId;
    Constants::Poker::TableId = snapshot.roomId;
    GameId = snapshot.gameId;
    Constants::Poker::TableNumber = snapshot.tableNumber;
    SetGameName(snapshot.tableNumber);
    SetPreviousGameNumber(snapshot.previousGameNumber);
    PreviousGameId = snapshot.previousGameId;
    OldPlayerBuyIn = snapshot.oldPlayerBuyIn;
    SetSidePotAmountNew(snapshot.gameHistory.PlayerSidePot);
    SetTotalTablePotAmount(snapshot.gameHistory.totalTablePotAmount);

    const QStringList& cards = snapshot.gameHistory.cards;
    for (int i = 0; i < cards.size() && i < int(TableCards.size()); ++i) {
        PokerCard& view = *TableCards[size_t(i)];
        view.SetShown(true);
        if (!view.DisplayCardWithoutAnimation(cards[i]))
            Log::Error(QStringLiteral("OnSubscribeRoom: bad card code ") + cards[i]);
    }

    if (hooks_.setBlindLevelData)
        hooks_.setBlindLevelData(snapshot.blindLevelsData);
    if (hooks_.setPrebetOptions)
        hooks_.setPrebetOptions(snapshot.defaultButtons);

    if (snapshot.roomIdChanged) {
        if (hooks_.replaceMiniTableRoomId)
            hooks_.replaceMiniTableRoomId(currentRoomData.roomId, snapshot.roomId);
        currentRoomData.roomId = snapshot.roomId;
        SendSubscribeRoom();
        if (hooks_.reSubscribeMiniTables)
            hooks_.reSubscribeMiniTables(snapshot.roomId);
    }
    ui_.HideLoader();
    Notify();
}

void GamePanel::SendSubscribeRoom()
{
    requests_.SubscribeRoom([](const QJsonArray&) {});
}

// --- Leaving -----------------------------------------------------------------------------------

void GamePanel::LobbyButtonTap()
{
    QPointer<GamePanel> self(this);
    ui_.DisplayConfirmationPanel(kLeaveQuestion, [self] {
        if (self)
            self->OnLobbyDone();
    });
}

void GamePanel::OnLobbyDone()
{
    ui_.DisplayLoader(QString());
    if (hooks_.deselectAllMiniTables)
        hooks_.deselectAllMiniTables();
    if (hooks_.removeMiniTable)
        hooks_.removeMiniTable(currentRoomData.roomId);
    QPointer<GamePanel> self(this);
    bool sent;
    if (seats_->HasJoin)
        sent = requests_.LeaveRoom(ui_.selectedGameType, [self](const QJsonArray& ack) {
            if (self)
                self->OnLeaveRoomDone(ack);
        });
    else
        sent = requests_.UnSubscribeRoom(ui_.selectedGameType, [self](const QJsonArray& ack) {
            if (self)
                self->OnUnSubscribeRoomDone(ack);
        });
    if (!sent)
        ui_.HideLoader();
}

// The part both leaving answers share: nothing unless the screen is shown, the loader goes, and
// a refusal shows the server's message. True for "success".
bool GamePanel::LeaveAnswerAccepted(const QJsonArray& ack)
{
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
    NextScreen(0);
    seats_->HasJoin = false;
    Notify();
}

void GamePanel::OnUnSubscribeRoomDone(const QJsonArray& ack)
{
    if (!LeaveAnswerAccepted(ack))
        return;
    if (ui_.selectedGameType != GameType::cash && Switchingtable) {
        Switchingtable = false; // a tournament table switch: the screen stays
        return;
    }
    NextScreen(0);
    seats_->HasJoin = false;
    Notify();
}

void GamePanel::BackButtonTap()
{
    if (hooks_.deselectAllMiniTables)
        hooks_.deselectAllMiniTables();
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
    scheduler().Run(&ui_, [](QPointer<GamePanel> self) -> Scheduler::Sequence {
        co_await Scheduler::NextFrame{};
        if (!self)
            co_return;
        self->Hide();
        if (self->hooks_.showLobby)
            self->hooks_.showLobby();
    }(self));
}

void GamePanel::OnIAmBackButtonTap()
{
    if (!iAmBackShown_)
        return; // a second tap before the answer: the request is already out
    SetIAmBackShown(false);
    QPointer<GamePanel> self(this);
    const bool sent = requests_.SendPlayerOnline([self](const QJsonArray& ack) {
        Log::Debug(QStringLiteral("OnSendPlayerOnline  : ") +
                   QString::fromUtf8(QJsonDocument(ack).toJson(QJsonDocument::Compact)));
        if (self && self->hooks_.joinVideoCall)
            self->hooks_.joinVideoCall();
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
    const QString own = hooks_.ownPlayerId ? hooks_.ownPlayerId() : QString();
    const bool isOwn = !own.isEmpty() && record.playerId == own;
    if (record.status) {
        if (isOwn) {
            SetIAmBackShown(true);
            buyin_->Hide();
            if (hooks_.hideBetPanel)
                hooks_.hideBetPanel();
            if (hooks_.hidePreBetPanel)
                hooks_.hidePreBetPanel();
            if (hooks_.hideSitOutToggles)
                hooks_.hideSitOutToggles();
        }
        seat->SetOpacity(Constants::Poker::FoldCanvasAlpha);
    } else {
        if (isOwn) {
            if (hooks_.hideBetPanel)
                hooks_.hideBetPanel();
            SetIAmBackShown(false);
            if (hooks_.turnOffSitOutToggles)
                hooks_.turnOffSitOutToggles();
        }
        seat->SetOpacity(1);
    }
}

void GamePanel::OnGamePopupNotificationReceived(const QJsonArray& packet)
{
    if (packet.isEmpty() || !packet.last().isObject())
        return; // errors are ignored
    ui_.DisplayMessagePanel(packet.last().toObject().value(QStringLiteral("message")).toString());
}

void GamePanel::SetSidePotAmountNew(const PlayerSidePot& pots)
{
    SidePotAmountNew = pots;
    emit potsChanged();
}

void GamePanel::CallFoldedCardAPI(PokerPlayer& seat)
{
    const QString own = hooks_.ownPlayerId ? hooks_.ownPlayerId() : QString();
    if (seat.PlayerId().isEmpty() || seat.PlayerId() != own || GameId.isEmpty())
        return;
    QPointer<GamePanel> self(this);
    QPointer<PokerPlayer> target(&seat);
    const QString playerId = seat.PlayerId();
    requests_.ShowFoldedPlayerCards(GameId, [self, target, playerId](const QJsonArray& ack) {
        if (!self || !target || target->PlayerId() != playerId)
            return;
        const auto answer = Json::DecodePacket<PokerEventResponse<PlayerCards>>(ack);
        if (!answer.ok() || !answer.value().isSuccess())
            return;
        const PlayerCards& cards = answer.value().result;
        if (!::RoomCheck::Passes(::RoomCheck::Rule::SameOrEmpty, cards.roomId, self->currentRoomData.roomId))
            return;
        target->OpenShowCards(cards.cards, 2);
    });
}

// --- Resets ------------------------------------------------------------------------------------

void GamePanel::ResetData(bool isPlayerOnly)
{
    SetTournamentBreakTableMessage(QString());
    showBetPanel = false;
    for (auto& seat : seats_->GamePlayers) {
        const PlayerStatus status = seat->status();
        if (isPlayerOnly || status == PlayerStatus::None || status == PlayerStatus::Waiting)
            seat->ClearLabels();
    }
    if (!isPlayerOnly && hooks_.hideBreakTimer)
        hooks_.hideBreakTimer();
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
    if (hooks_.destroyChat)
        hooks_.destroyChat();
    transient_->Clear();
}

void GamePanel::DestroyInstantiatedObjects()
{
    transient_->Clear();
}

void GamePanel::ClearRoomState()
{
    for (auto& seat : seats_->GamePlayers) {
        seat->ClearLabels();
        seat->Empty();
        seat->SetOpacity(1);
    }
    for (auto& button : seats_->Seats)
        button.shown = false;
    seats_->AllPokerPlayerInfo = {};
    seats_->HasJoin = false;
    seats_->ownPlayerSeatIndex = 0;
    seats_->ResetSeatIndexForOwnPlayer(0);
    ResetTableCards();
    SetSidePotAmountNew({});
    TotalTablePotAmount = 0;
    showBetPanel = false;
    OldPlayerBuyIn = 0;
    GameId.clear();
    PreviousGameId.clear();
    gameName_.clear();
    previousGameNumber_.clear();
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

void GamePanel::reconnectResetData()
{
    SetTournamentBreakTableMessage(QString());
    if (hooks_.hideBetPanel)
        hooks_.hideBetPanel();
    SetTotalTablePotAmount(0);
    buyin_->Hide();
    showBetPanel = false;
    for (auto& seat : seats_->GamePlayers) {
        seat->ClearLabels();
        seat->Empty();
    }
    if (hooks_.hideBreakTimer)
        hooks_.hideBreakTimer();
    Notify();
}

// --- View state --------------------------------------------------------------------------------

QPointF GamePanel::seatPoint(int slot) const { return TableLayout::SeatCentre(slot, seatCount()); }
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
    for (int slot = 0; slot < kMaxSeatCount; ++slot)
        seats_->GamePlayers[size_t(slot)]->isLeftProfilePanel = TableLayout::IsLeftProfilePanel(slot, n);
}

void GamePanel::SetTotalTablePotAmount(double amount)
{
    TotalTablePotAmount = amount;
    Notify();
}

QString GamePanel::blindsText() const
{
    if (currentRoomData.smallBlind <= 0 && currentRoomData.bigBlind <= 0)
        return {};
    return QStringLiteral("Blinds ") + MyExtension::ConvertToCommaSeparatedValue(currentRoomData.smallBlind) +
           QStringLiteral("/") + MyExtension::ConvertToCommaSeparatedValue(currentRoomData.bigBlind);
}

QString GamePanel::potText() const
{
    if (!(TotalTablePotAmount > 0))
        return {};
    return QStringLiteral("Pot: ") + MyExtension::ConvertToCommaSeparatedValue(TotalTablePotAmount);
}

void GamePanel::SetGameName(const QString& text)
{
    gameName_ = text;
    Notify();
}

void GamePanel::SetPreviousGameNumber(const QString& text)
{
    previousGameNumber_ = text;
    Notify();
}

void GamePanel::SetTournamentBreakTableMessage(const QString& text)
{
    tournamentBreakTableMessage_ = text;
    Notify();
}

void GamePanel::SetOwnTurnOpen(bool open)
{
    if (ownTurnOpen_ == open)
        return;
    ownTurnOpen_ = open;
    if (open && buyin_->shown() && buyin_->isRebuyIn())
        buyin_->Hide();
    Notify();
}

void GamePanel::SetRebuyShown(bool shown)
{
    rebuyShown_ = shown;
    Notify();
}

void GamePanel::SetIAmBackShown(bool shown)
{
    iAmBackShown_ = shown;
    Notify();
}

void GamePanel::SetShowCardsShown(bool shown)
{
    showCardsShown_ = shown;
    Notify();
}
