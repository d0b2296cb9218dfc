/*
 * Plays a poker hand on the table from the server's records: handlers decode them and update the
 * seats, pots and turn controls, while dealing, moving chips and paying winners run as scheduled
 * coroutines. Such a coroutine puts a moving copy into the screen's transient list, awaits Flight
 * and then removes the copy. The table can be reset, or a seat given to someone else, while a
 * coroutine sleeps, so reset guards and StillSeated are consulted after the waits. Pot amounts
 * live in TableState; handlers set them there, and DrawPots turns them into labels when
 * potsChanged comes.
 */
#include "table/table_hand.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

#include "core/cards.h"
#include "core/constants.h"
#include "core/format.h"
#include "core/json/peek.h"
#include "core/log.h"
#include "core/room_check.h"
#include "core/vocabulary.h"
#include "shell/ui_manager.h"
#include "table/table_layout.h"

namespace {

// The dealer picture's rotation (start of every dealt card) and the rotation of a seat's card
// views as they land, in degrees.
constexpr double kDealerCardAngle = 180.0;
// One angle for each card view of a seat. CardViewOf caps the index at 3, so the array needs its
// four entries.
constexpr std::array<double, 4> kSeatCardAngles = {-6.0, 6.0, -6.0, 6.0};
// The chips label sits under the avatar of a seat.
constexpr QPointF kChipsLabelOffset{0, 38};
// The total pot label, under the community cards.
constexpr QPointF kTotalPotPoint{640, 392};

QString Compact(const QJsonArray& packet)
{
    return QString::fromUtf8(QJsonDocument(packet).toJson(QJsonDocument::Compact));
}

// A flight's landing changes a seat only while the player it was meant for still sits there: a
// seat view emptied and given to another player meanwhile keeps that player's stack.
bool StillSeated(const QPointer<PokerPlayer>& seat, const QString& playerId)
{
    // All three tests are needed: the QPointer is null once the view is destroyed, an emptied view
    // can still exist, and a view in use may by now carry another player's id.
    return seat && seat->shown() && seat->PlayerId() == playerId;
}

// A dealt card lands in view r+1 (r of 3 or more: view 4).
int CardViewOf(int r) { return std::min(r, 3); }

} // namespace

// The list repeats the names registered in the constructor, so a new event has to be added in both
// places. The spelling OnSubscibePlayersCards is the same in both.
const QStringList& TableHand::Events()
{
    static const QStringList events = {
        QStringLiteral("GameStarted"),
        QStringLiteral("OnGameBoot"),
        QStringLiteral("OnPlayersCardsDistribution"),
        QStringLiteral("OnPlayerCards"),
        QStringLiteral("OnSubscibePlayersCards"),
        QStringLiteral("PlayerAction"),
        QStringLiteral("RoundComplete"),
        QStringLiteral("GameFinished"),
        QStringLiteral("GameFinishedPlayersCards"),
        QStringLiteral("ResetGame"),
        QStringLiteral("RevertPoint"),
        QStringLiteral("RevertPointFolded"),
        QStringLiteral("OnTurnTimer"),
    };
    return events;
}

TableHand::TableHand(GamePanel& panel, TableState& state, Scheduler& scheduler, TurnControls& turn,
                     TableSounds& sounds, UIManager& ui, QObject* parent)
    : QObject(parent), panel_(panel), state_(state), scheduler_(scheduler), turn_(turn), sounds_(sounds), ui_(ui)
{
    Register(QStringLiteral("GameStarted"), &TableHand::OnGameStarted);
    Register(QStringLiteral("OnGameBoot"), &TableHand::OnGameBootReceived);
    Register(QStringLiteral("OnPlayersCardsDistribution"), &TableHand::OnPlayersCardsDistributionReceived);
    Register(QStringLiteral("OnPlayerCards"), &TableHand::OnPlayerCardsReceived);
    Register(QStringLiteral("OnSubscibePlayersCards"), &TableHand::OnSubscibePlayersCardsReceived);
    Register(QStringLiteral("PlayerAction"), &TableHand::OnPlayerActionReceived);
    Register(QStringLiteral("RoundComplete"), &TableHand::OnRoundComplete);
    Register(QStringLiteral("GameFinished"), &TableHand::OnGameFinished);
    Register(QStringLiteral("GameFinishedPlayersCards"), &TableHand::OnGameFinishedPlayersCardsReceived);
    Register(QStringLiteral("ResetGame"), &TableHand::OnPokerResetGame);
    Register(QStringLiteral("RevertPoint"), &TableHand::OnRevertPointReceived);
    Register(QStringLiteral("RevertPointFolded"), &TableHand::OnRevertPointFoldedReceived);
    Register(QStringLiteral("OnTurnTimer"), &TableHand::OnTurnTimerRecieved);

    // Each seat view sends its bet into the pot through this table's flight.
    for (auto& seat : panel_.seats()->GamePlayers) {
        // The lambda takes the view pointer by value, since the loop variable is gone when the
        // signal comes. The view is also the sender, so the connection ends when the view is
        // destroyed.
        PokerPlayer* view = seat.get();
        connect(view, &PokerPlayer::betGoesToPot, this,
                [this, view](double total) { TransferBetAmountToPot(*view, total); });
    }

    // Every pots record the table screen takes (the room snapshot, the player list, a round,
    // the emptied record when it is shown) is drawn when it is set.
    connect(&state_, &TableState::potsChanged, this, &TableHand::DrawPots);
    // This runs on showing and on hiding alike, so the winners of an earlier visit are not seen on
    // return.
    connect(&panel_, &Screen::shownChanged, this, [this] { SetWinnersText(QString()); });
    connect(&state_, &TableState::totalPotChanged, this, &TableHand::totalPotChanged);
    // The side pots stand at the seats: another table size moves them.
    connect(&panel_, &GamePanel::seatCountChanged, this, &TableHand::sidePotsChanged);
    // potsChanged reports only changes from here on, so the pots already in the state are drawn
    // once directly.
    DrawPots();
}

TableHand::~TableHand() = default;

// The screen keeps the wrapped function, not the member pointer alone. The QPointer makes an event
// that arrives after this object is gone do nothing.
void TableHand::Register(const QString& event, void (TableHand::*handler)(const QJsonArray&))
{
    QPointer<TableHand> self(this);
    panel_.SetEventHandler(event, [self, handler](const QJsonArray& packet) {
        if (self)
            (self->*handler)(packet);
    });
}

// The same wrapping for handlers that take Json::Args. That form also gives access to the packet's
// text, which OnPlayerActionReceived needs.
void TableHand::Register(const QString& event, void (TableHand::*handler)(const Json::Args&))
{
    QPointer<TableHand> self(this);
    panel_.SetEventHandler(event, [self, handler](const Json::Args& packet) {
        if (self)
            (self->*handler)(packet);
    });
}

// The detail goes to the log and the player sees only the general message. Handlers that call
// Json::DecodePacketText themselves do not come through here when a record is unreadable.
void TableHand::Failed(const QString& operation, const QString& detail)
{
    Log::Error(operation, detail);
    ui_.DisplayMessagePanel(kSomethingWentWrong);
}

void TableHand::Play(HandSound sound)
{
    sounds_.Play(sound);
}

// The slot is the view's position in GamePlayers, the index that the TableLayout functions are
// given here. A view that is not in the list gives -1, which must not be passed on to the layout.
int TableHand::SlotOf(const PokerPlayer* seat) const
{
    const auto& seats = panel_.seats()->GamePlayers;
    for (size_t i = 0; i < seats.size(); ++i)
        if (seats[i].get() == seat)
            return int(i);
    return -1;
}

// The empty id is refused before the lookup because an unoccupied seat has an empty id too and
// could otherwise be taken for a match.
PokerPlayer* TableHand::ShownSeat(const QString& playerId) const
{
    if (playerId.isEmpty())
        return nullptr;
    return panel_.seats()->GetPlayerById(playerId);
}

bool TableHand::IsTexas() const { return state_.room().pokerGameType == u"texas"; }
bool TableHand::IsOmaha() const { return state_.room().pokerGameType == u"omaha"; }

// One of the three signs is enough, so a room without the flag but with the format "sng" counts as
// well. The dealing of cards and the sit-out toggles depend on the answer.
bool TableHand::IsTournament() const
{
    const auto& room = state_.room();
    return room.isTournament || room.pokerGameFormat == u"tournament" || room.pokerGameFormat == u"sng";
}

void TableHand::HidePanels()
{
    turn_.HideBetPanel();
    turn_.HidePreBetPanel();
}

void TableHand::ClearPreSelections()
{
    turn_.ClearPreSelections();
}

// The table's y grows downwards: for a seat centre at (100, 200) the label is at (100, 238). Bets
// start their flight here, and shares and returned chips end here.
QPointF TableHand::ChipsLabelPoint(int slot) const
{
    return TableLayout::SeatCentre(slot, panel_.seatCount()) + kChipsLabelOffset;
}

// Own cards and covered cards have separate layouts on the seat. Because the sign of y is turned,
// a card at local (10, 20) on a seat centred at (100, 200) lands at (110, 180). A slot without a
// view gives the seat centre.
QPointF TableHand::SeatCardPoint(int slot, int i, bool own) const
{
    const PokerPlayer* seat = panel_.seats()->seatView(slot);
    const QPointF centre = TableLayout::SeatCentre(slot, panel_.seatCount());
    if (!seat)
        return centre;
    // The seat's card layout is in its own units with y upwards.
    const QPointF local = own ? seat->cardPoint(i) : seat->hiddenCardPoint(i);
    return centre + QPointF(local.x(), -local.y());
}

QPointF TableHand::mainPotPoint() const { return TableLayout::kMainPot; }
QPointF TableHand::totalPotPoint() const { return kTotalPotPoint; }

// --- New hand, dealer and blinds -----------------------------------------------------------------

void TableHand::OnGameStarted(const QJsonArray& packet)
{
    // Read by key; an unreadable record is ignored.
    if (packet.isEmpty() || !packet.last().isObject())
        return;
    const QJsonObject record = packet.last().toObject();
    const auto text = [&record](const char* key) { return record.value(QLatin1String(key)); };
    const QString gameNumber = text("gameNumber").toString();
    // A gameId that is missing or not a string keeps the current id, while such a gameNumber
    // becomes empty. The previous game's fields below are taken over only when they are strings.
    state_.SetGame(text("gameId").isString() ? text("gameId").toString() : state_.GameId(), gameNumber);
    state_.SetBetPanelOpened(false);
    SetWinnersText(QString());
    panel_.SetGameName(gameNumber);
    if (text("previousGameId").isString())
        state_.SetPreviousGameId(text("previousGameId").toString());
    if (text("previousGameNumber").isString())
        state_.SetPreviousGameNumber(text("previousGameNumber").toString());
}

void TableHand::OnGameBootReceived(const Json::Args& packet)
{
    const auto decoded = Decode<GameBoot>(QStringLiteral("OnGameBootReceived"), packet);
    if (!decoded)
        return;
    const GameBoot& boot = decoded.value();
    state_.SetTotalPot(boot.totalTablePotAmount);
    for (auto& seat : panel_.seats()->GamePlayers) {
        // Empty seats are skipped before the comparisons, since an empty id would equal a dealer
        // or blind id that the record leaves empty.
        if (seat->PlayerId().isEmpty())
            continue;
        const PokerPlayer::Changes changes(*seat);
        // The three roles are tested independently because one player can hold two of them: with
        // two players in the hand, the dealer also posts the small blind.
        const bool dealer = seat->PlayerId() == boot.dealerPlayerId;
        seat->SetDealer(dealer);
        seat->SetDealerShown(dealer);
        if (seat->PlayerId() == boot.smallBlindPlayerId) {
            seat->SetBetAmount(boot.smallBlindChips);
            seat->SetBuyInAmount(boot.smallBlindPlayerChips);
        }
        if (seat->PlayerId() == boot.bigBlindPlayerId) {
            seat->SetBetAmount(boot.bigBlindChips);
            seat->SetBuyInAmount(boot.bigBlindPlayerChips);
        }
    }
    const PokerPlayer* own = panel_.seats()->GetOwnPlayer();
    // The list is applied after the blinds, so a player named in both ends with the amounts from
    // the list.
    for (const auto& entry : boot.bigBlindPlayerList) {
        if (PokerPlayer* seat = ShownSeat(entry.playerId)) {
            seat->SetBetAmount(entry.chips);
            seat->SetBuyInAmount(entry.playerChips);
        }
        if (own && entry.playerId == own->PlayerId()) {
            // The player has a big blind in front of the seat now, so there is nothing left to
            // wait for and the choice is withdrawn.
            panel_.SetWaitForBigBlind(false);
        }
    }
}

// --- Dealing -----------------------------------------------------------------------------------

void TableHand::OnPlayersCardsDistributionReceived(const Json::Args& packet)
{
    const auto decoded = Decode<PlayerCardsAll>(QStringLiteral("OnPlayersCardsDistributionReceived"), packet);
    if (!decoded)
        return;
    for (const auto& entry : decoded.value().playersCards) {
        PokerPlayer* seat = ShownSeat(entry.playerId);
        if (!seat)
            continue;
        const PokerPlayer::Changes changes(*seat);
        // DealSequence passes over seats that are not Playing, so the status has to be set before
        // the deal is started below.
        seat->SetStatus(PlayerStatus::Playing);
        // The status is held twice, as the enum and as text in the player info. Both are written
        // here so that they agree.
        auto info = seat->playerInfo();
        info.status = QStringLiteral("Playing");
        seat->SetPlayerInfo(info);
        seat->SetCards(entry.cards);
        seat->ResetImageAllHiddenCards();
        // The views are closed for the deal; each opens again in DealtCardFlight when its own card
        // lands.
        seat->CloseAllHiddenCards();
        seat->CloseAllOpenCards();
    }
    DistributeCards(decoded.value().playersCards);
}

// Straight motion by progress `a`: 0 gives `from`, 1 gives `to`, and 0.25 on the way from x 100 to
// x 200 gives 125. Only the position is written, so angle and scale keep their values. The points
// are captured by value because the function is used after this call has returned.
TableHand::Place TableHand::Along(QPointF from, QPointF to)
{
    return [from, to](TransientObjects::Item& item, double a) { item.pos = from + (to - from) * a; };
}

// Moves a transient object and tells through `landed` whether it arrived. That becomes true only
// if the full time passed with the object still present and the table not cleared. The object is
// not removed here; that is left to the caller. The bool behind `landed` must outlive the flight,
// which callers ensure by awaiting it in the coroutine that holds the bool.
Scheduler::Sequence TableHand::Flight(int id, double seconds, Place place, ResetGuard guard, bool* landed)
{
    TransientObjects& objects = *panel_.transient();
    *landed = false;
    if (!objects.Exists(id) || guard.Cleared())
        co_return;
    const double begin = scheduler_.Now();
    TransientObjects::Item target = objects.Get(id);
    place(target, 1.0);
    // The view is given the whole motion at once; here only its end is awaited, asleep until
    // the landing time (or the object's removal, which a reset does too, on the way).
    objects.Animate(id, target, seconds);
    const Scheduler::Id self = co_await Scheduler::Self{};
    objects.WakeOnRemoval(id, self);
    // A wake-up before the end sends the flight back to sleep for the rest: woken after 0.2 of 0.5
    // seconds, it waits another 0.3. If the wake-up came from a removal, the test inside ends the
    // flight without a landing.
    while (TransientObjects::Progress(scheduler_.Now(), begin, seconds) < 1.0) {
        co_await Scheduler::Wait{begin + seconds - scheduler_.Now()};
        if (!objects.Exists(id) || guard.Cleared())
            co_return;
    }
    *landed = true;
}

void TableHand::DistributeCards(const QList<PlayerCards>& playersCards)
{
    scheduler_.Run(&panel_, DealSequence(playersCards));
}

// Deals in rounds, one card to each player before anyone gets the next. The list is taken by value
// because the coroutine goes on after the handler's decoded record is gone.
Scheduler::Sequence TableHand::DealSequence(QList<PlayerCards> playersCards)
{
    // The guard is taken before the first wait, so a reset during that wait already stops the
    // deal.
    const ResetGuard guard = Guard();
    co_await Scheduler::NextFrame{};
    const int cardsPerPlayer = IsTexas() ? 2 : 4;
    // The id stays empty when there is no own seat; the cards then fly to the covered positions at
    // each seat.
    const QString ownId = [this] {
        const PokerPlayer* own = panel_.seats()->GetOwnPlayer();
        return own ? own->PlayerId() : QString();
    }();
    for (int r = 0; r < cardsPerPlayer; ++r) {
        for (const auto& entry : playersCards) {
            if (guard.Cleared())
                co_return; // the table was cleared: deal nothing more
            // The seat is looked up again for each card, because the deal pauses between cards and
            // a player may leave or fold in that time.
            PokerPlayer* seat = ShownSeat(entry.playerId);
            if (!seat || seat->status() != PlayerStatus::Playing)
                continue;
            // Players flagged idealPlayer are dealt cards only in a tournament.
            if (seat->playerInfo().idealPlayer && !IsTournament())
                continue;
            const int slot = SlotOf(seat);
            const bool own = !ownId.isEmpty() && seat->PlayerId() == ownId;
            const int view = CardViewOf(r);
            TransientObjects::Item card;
            card.kind = TransientObjects::Kind::Card;
            card.pos = TableLayout::kDealer;
            card.source = Cards::ImageSource(CardImage{});
            card.angle = kDealerCardAngle;
            const int id = panel_.transient()->Add(card);
            // The flight belongs to the transient list: a reset removes the card and stops it.
            scheduler_.Run(panel_.transient(), DealtCardFlight(QPointer<PokerPlayer>(seat), seat->PlayerId(), id, r,
                                                               SeatCardPoint(slot, view, own),
                                                               kSeatCardAngles[size_t(view)]));
            Play(HandSound::CardDealt);
            // The gap counts from the start of a flight, not from its landing, so more than one
            // card can be in the air. Seats passed over above cost no gap.
            co_await Scheduler::Wait{kDealGapSeconds};
        }
    }
}

// Flies one card from the dealer to a seat and opens the matching card view once it has landed.
// Position and angle change together: halfway from 180 to -6 degrees the card stands at 87. The
// player id is carried along because the view may belong to someone else by then.
Scheduler::Sequence TableHand::DealtCardFlight(QPointer<PokerPlayer> seat, QString playerId, int card, int r, QPointF to,
                                               double toAngle)
{
    TransientObjects& objects = *panel_.transient();
    const TransientObjects::Item start = objects.Get(card);
    bool landed = false;
    Scheduler::Sequence flight = Flight(
        card, kDealFlightSeconds, [start, to, toAngle](TransientObjects::Item& item, double a) {
            item.pos = start.pos + (to - start.pos) * a;
            item.angle = start.angle + (toAngle - start.angle) * a;
        },
        Guard(), &landed);
    co_await std::move(flight);
    if (!landed)
        co_return;
    // The flying copy goes before the seat is examined, so it does not stay on the table when the
    // player has left.
    objects.Remove(card);
    if (!StillSeated(seat, playerId))
        co_return;
    if (seat->status() == PlayerStatus::Waiting) {
        // The player left the hand while the card was in the air.
        seat->CloseAllOpenCards();
        seat->CloseAllHiddenCards();
        seat->CloseShowCards();
        co_return;
    }
    // A seat has views for cards 0 to 3. DealSequence stays within them; a longer deal would fly
    // its extra cards to the last view and open nothing for them.
    if (r > 3)
        co_return;
    const PokerPlayer* own = panel_.seats()->GetOwnPlayer();
    // The own seat opens a face view and the others a covered one. The face itself is drawn by
    // OnPlayerCardsReceived, which brings the card codes.
    PokerCard& view = own == seat.data() ? seat->Card(r) : seat->HiddenCard(r);
    view.SetShown(true);
}

void TableHand::OnPlayerCardsReceived(const Json::Args& packet)
{
    const auto decoded = Decode<PlayerCards>(QStringLiteral("OnPlayerCardsReceived"), packet);
    if (!decoded)
        return;
    const PlayerCards& record = decoded.value();
    PokerPlayer* own = panel_.seats()->GetOwnPlayer();
    // The record counts only for the own seat. One for another player, or one without cards,
    // leaves the seat as it is.
    if (!own || own->PlayerId().isEmpty() || record.playerId != own->PlayerId() || record.cards.isEmpty())
        return;
    own->SetCards(record.cards);
    own->CloseAllHiddenCards();
    const int views = IsOmaha() ? 4 : 2;
    // The loop ends at the shorter of the views and the codes: three codes in an Omaha room open
    // three views.
    for (int i = 0; i < views && i < record.cards.size(); ++i) {
        PokerCard& view = own->Card(i);
        view.SetShown(true);
        const bool drawn = record.flipAnimation ? view.PlayAnimation(record.cards[i])
                                                : view.DisplayCardWithoutAnimation(record.cards[i]);
        if (!drawn) {
            Failed(QStringLiteral("OnPlayerCardsReceived"), QStringLiteral("bad card code ") + record.cards[i]);
            return;
        }
    }
}

// Puts covered cards straight onto the listed seats, without flights, and marks their players as
// Playing. The seats' card lists are emptied, so no codes from an earlier record stay behind.
void TableHand::OnSubscibePlayersCardsReceived(const Json::Args& packet)
{
    const auto decoded = Decode<PlayerCardsAll>(QStringLiteral("OnSubscibePlayersCardsReceived"), packet);
    if (!decoded)
        return;
    const int views = IsOmaha() ? 4 : 2;
    for (const auto& entry : decoded.value().playersCards) {
        PokerPlayer* seat = ShownSeat(entry.playerId);
        if (!seat)
            continue;
        const PokerPlayer::Changes changes(*seat);
        seat->SetStatus(PlayerStatus::Playing);
        auto info = seat->playerInfo();
        info.status = QStringLiteral("Playing");
        seat->SetPlayerInfo(info);
        seat->SetCards({});
        seat->ResetImageAllHiddenCards();
        for (int i = 0; i < views; ++i)
            seat->HiddenCard(i).SetShown(true);
        seat->CloseAllOpenCards();
    }
}

// --- Actions -----------------------------------------------------------------------------------

void TableHand::OnPlayerActionReceived(const Json::Args& packet)
{
    const auto decoded = Json::DecodePacketText<PlayerAction>(packet);
    if (!decoded.ok())
        return; // an unreadable action is ignored
    const PlayerAction& record = decoded.value();
    // A record without an action still decodes, with the action's default values. The packet's
    // text is therefore asked whether "action" is really an object, so that a default action is
    // not played on a seat.
    const bool hasAction = Json::PeekLastMember(packet.text(), "action").kind == Json::MemberPeek::Kind::Object;
    // OnTurnTimerRecieved opens the bet panel only while this flag is false, so it is cleared here
    // for the next own turn.
    state_.SetBetPanelOpened(false);
    PerformPlayerAction(record, hasAction);
    // Set here and not in PerformPlayerAction, which returns early without an action or a shown
    // seat. The total is right for the table in those cases too.
    state_.SetTotalPot(record.totalTablePotAmount);
    const PokerPlayer* own = panel_.seats()->GetOwnPlayer();
    // The own player has acted, so what was selected for that turn must not carry over to the next
    // one.
    if (own && !own->PlayerId().isEmpty() && record.action.playerId == own->PlayerId())
        turn_.ResetToggles();
}

void TableHand::PerformPlayerAction(const PlayerAction& record, bool hasAction)
{
    if (!hasAction)
        return;
    const PlayerAction::PA& action = record.action;
    PokerPlayer* seat = ShownSeat(action.playerId);
    if (!seat)
        return;
    const int slot = SlotOf(seat);
    // The action lands on the seat as one change (label, bet, stack, ring, status).
    const PokerPlayer::Changes changes(*seat);

    // Chips fly from the stack to the bet marker only when the seat already has a bet.
    if (seat->BetAmount() > 0 && action.betAmount > 0) {
        // The seat's bet still has its old value here, as SetBetAmount comes further down. With 50
        // already in front and a betAmount of 100, chips labelled 100 fly; a first bet on a seat
        // sends none.
        TransientObjects::Item chips;
        chips.kind = TransientObjects::Kind::Chips;
        chips.pos = ChipsLabelPoint(slot);
        chips.text = MyExtension::ConvertToCommaSeparatedValue(action.betAmount);
        const int id = panel_.transient()->Add(chips);
        scheduler_.Run(panel_.transient(), BetChipsFlight(id, TableLayout::BetMarker(slot, panel_.seatCount())));
    }

    // A code without a case shows no label and plays no sound, but the bet, the stack and the last
    // action below are still taken over.
    switch (PokerPlayerAction(action.action)) {
    case PokerPlayerAction::SmallBlind: seat->PlayerActionAnimation(QStringLiteral("SMALL BLIND")); break;
    case PokerPlayerAction::BigBlind: seat->PlayerActionAnimation(QStringLiteral("BIG BLIND")); break;
    case PokerPlayerAction::Check:
        seat->PlayerActionAnimation(QStringLiteral("CHECK"));
        Play(HandSound::Check);
        break;
    case PokerPlayerAction::Bet:
        // A bet of 0 or less is neither announced nor heard.
        if (action.betAmount > 0) {
            seat->PlayerActionAnimation(QStringLiteral("RAISE"));
            Play(HandSound::Raise);
        }
        break;
    case PokerPlayerAction::Call:
        if (action.betAmount != 0) {
            seat->PlayerActionAnimation(QStringLiteral("CALL"));
            Play(HandSound::Call);
        } else {
            // A call that costs nothing puts no chips in, so the table announces it as a check.
            seat->PlayerActionAnimation(QStringLiteral("CHECK"));
            Play(HandSound::Check);
        }
        break;
    case PokerPlayerAction::Fold:
        seat->PlayerActionAnimation(QStringLiteral("FOLD"));
        Play(HandSound::Fold);
        break;
    case PokerPlayerAction::Allin: seat->PlayerActionAnimation(QStringLiteral("ALL IN")); break;
    default: break;
    }

    // The marker takes totalBetAmount, while the flying chips and the last action take betAmount.
    // With 50 and 30 in the record, the marker shows 50 and the chips say 30.
    seat->SetBetAmount(action.totalBetAmount);
    seat->SetBuyInAmount(record.playerBuyIn);
    seat->SetLastActionPerformed(action.action, action.betAmount, action.hasRaised);

    auto info = seat->playerInfo();
    // Only going all in and folding change the player's status; the other actions leave it as it
    // was.
    if (action.action == int(PokerPlayerAction::Allin)) {
        seat->SetStatus(PlayerStatus::Allin);
        info.status = QStringLiteral("Allin");
        seat->SetPlayerInfo(info);
    } else if (action.action == int(PokerPlayerAction::Fold)) {
        seat->PlayerActionAnimation(QStringLiteral("Fold"));
        info.status = QStringLiteral("Fold");
        seat->SetPlayerInfo(info);
        seat->SetStatus(PlayerStatus::Fold);
        seat->MoveCardsToDealer();
    }
}

// The result of the flight is not used, because PerformPlayerAction has already set the seat's
// bet. All that remains here is to take the copy away after its rest.
Scheduler::Sequence TableHand::BetChipsFlight(int chips, QPointF to)
{
    TransientObjects& objects = *panel_.transient();
    bool landed = false;
    Scheduler::Sequence flight = Flight(chips, kBetChipsFlightSeconds, Along(objects.Get(chips).pos, to), Guard(), &landed);
    co_await std::move(flight);
    // The chips rest a moment where they landed, then the seat's bet marker shows the bet.
    co_await Scheduler::Wait{kBetChipsLifeSeconds - kBetChipsFlightSeconds};
    objects.Remove(chips);
}

// --- Rounds ------------------------------------------------------------------------------------

void TableHand::OnRoundComplete(const Json::Args& packet)
{
    const auto decoded = Json::DecodePacketText<RoundComplete>(packet);
    if (!decoded.ok())
        return; // an unreadable round end is ignored
    const RoundComplete& record = decoded.value();
    // Only this room: an empty room id does not pass here.
    if (!RoomCheck::Passes(RoomCheck::Rule::Same, record.roomId, state_.room().roomId))
        return;
    turn_.HidePreBetPanel();
    DistributeTableCards(record.cards);
    state_.SetBetPanelOpened(false);
    ClearPreSelections();
    HidePanels();
    // Copied, since the decoded record is gone by the time the delayed redraw runs.
    const PlayerSidePot pots = record.PlayerSidePot;
    QPointer<TableHand> self(this);
    scheduler_.After(&panel_, kPotRedrawDelaySeconds, [self, pots] {
        if (self)
            self->SetSidePotAmountNew(pots);
    });
}

void TableHand::DistributeTableCards(const QStringList& cards)
{
    scheduler_.Run(&panel_, TableCardsSequence(cards));
}

// Cards already on the table are drawn in place, and new ones fly in. With four codes the first
// three views are opened beforehand, so only the fourth card flies; with five codes only the fifth
// does. With three codes each card flies, unless its view is already shown.
Scheduler::Sequence TableHand::TableCardsSequence(QStringList cards)
{
    const ResetGuard guard = Guard();
    // Codes beyond the number of card views on the table are ignored.
    const int n = int(std::min<qsizetype>(cards.size(), qsizetype(panel_.TableCards.size())));
    const int atOnce = cards.size() == 4 ? 3 : cards.size() == 5 ? 4
                                                                 : 0;
    for (int i = 0; i < atOnce; ++i)
        panel_.TableCards[size_t(i)]->SetShown(true);

    TransientObjects& objects = *panel_.transient();
    for (int i = 0; i < n; ++i) {
        PokerCard& view = *panel_.TableCards[size_t(i)];
        if (view.shown()) {
            if (!view.DisplayCardWithoutAnimation(cards[i]))
                Log::Error(u"DistributeTableCards", QStringLiteral("bad card code ") + cards[i]);
            continue;
        }
        TransientObjects::Item card;
        card.kind = TransientObjects::Kind::Card;
        card.pos = TableLayout::kDealer;
        card.source = Cards::ImageSource(CardImage{});
        // The card starts at no size and grows as it flies: a quarter of the way along its scale
        // is 0.25.
        card.scale = 0;
        const int id = objects.Add(card);
        const QPointF to = TableLayout::CommunityCard(i);
        bool landed = false;
        Scheduler::Sequence flight = Flight(
            id, kCommunityFlightSeconds, [to](TransientObjects::Item& item, double a) {
                item.pos = TableLayout::kDealer + (to - TableLayout::kDealer) * a;
                item.scale = a;
            },
            guard, &landed);
        // Each flight is awaited before the next card starts, unlike the overlapping deal to the
        // players, so the cards open in order.
        co_await std::move(flight);
        if (!landed)
            co_return; // the table was cleared meanwhile
        objects.Remove(id);
        Play(HandSound::CardDealt);
        view.SetShown(true);
        if (!view.PlayAnimation(cards[i]))
            Log::Error(u"DistributeTableCards", QStringLiteral("bad card code ") + cards[i]);
    }
}

// Takes the bet off the seat and lets a chips copy carry it to the pot. `totalPotAmount` is what
// the main pot will hold afterwards, not this seat's part: with 100 in the pot and bets of 20 and
// 30, GatherBetsIntoPot passes 150 for both seats.
void TableHand::TransferBetAmountToPot(PokerPlayer& seat, double totalPotAmount)
{
    const int slot = SlotOf(&seat);
    // A view outside the seat list has no marker position to start from, so its bet is cleared
    // without a flight.
    if (slot < 0) {
        seat.SetBetAmount(0);
        return;
    }
    TransientObjects::Item chips;
    chips.kind = TransientObjects::Kind::Chips;
    chips.pos = TableLayout::BetMarker(slot, panel_.seatCount());
    // The label has to be made before the bet is set to zero below.
    chips.text = MyExtension::ConvertToCommaSeparatedValue(seat.BetAmount());
    const int id = panel_.transient()->Add(chips);
    seat.SetBetAmount(0);
    scheduler_.Run(&panel_, BetToPotFlight(id, TableLayout::kMainPot, totalPotAmount));
}

Scheduler::Sequence TableHand::BetToPotFlight(int chips, QPointF to, double totalPotAmount)
{
    const ResetGuard guard = Guard();
    TransientObjects& objects = *panel_.transient();
    bool landed = false;
    Scheduler::Sequence flight = Flight(chips, kPotFlightSeconds, Along(objects.Get(chips).pos, to), guard, &landed);
    co_await std::move(flight);
    // The guard decides here and not `landed`: if only the copy was removed on the way, the pot
    // amount still has to be noted.
    if (guard.Cleared())
        co_return; // the table was cleared: this pot is gone
    Play(HandSound::ChipsToPot);
    // The main pot is noted without a redraw: the round's pot record follows shortly.
    state_.NoteMainPot(totalPotAmount);
    // The copy may have been removed during the flight, so it is looked up before it is shrunk.
    if (objects.Exists(chips)) {
        TransientObjects::Item item = objects.Get(chips);
        item.scale = 0;
        objects.Update(chips, item);
    }
    co_await Scheduler::Wait{kBetToPotShrinkSeconds};
    objects.Remove(chips);
}

// --- End of the hand ---------------------------------------------------------------------------

void TableHand::OnGameFinished(const Json::Args& packet)
{
    const auto decoded = Json::DecodePacketText<PokerGameWinner>(packet);
    if (!decoded.ok())
        return; // an unreadable result is ignored
    const PokerGameWinner& record = decoded.value();
    HidePanels();
    // Made from the record as it came. WinnersSequence later blanks repeated winning types, but in
    // a copy of its own.
    SetWinnersText(WinnersText(record));
    // A hand won without a showdown still has its last bets in front of the seats: they go
    // into the pot, and the shares fly once they have landed.
    const bool gathered = GatherBetsIntoPot();
    scheduler_.Run(&panel_, WinnersSequence(record, gathered ? kPotFlightSeconds + kBetToPotShrinkSeconds
                                                             : kWinnersStartSeconds));
    ClearPreSelections();
    state_.SetPreviousGame(record.previousGameId, record.previousGameNumber);
}

void TableHand::OnGameFinishedPlayersCardsReceived(const Json::Args& packet)
{
    const auto decoded = Decode<PlayerCardsAll>(QStringLiteral("OnGameFinishedPlayersCardsReceived"), packet);
    if (!decoded)
        return;
    const int views = IsOmaha() ? 4 : 2;
    for (const auto& entry : decoded.value().playersCards) {
        PokerPlayer* seat = ShownSeat(entry.playerId);
        if (!seat)
            continue;
        seat->SetCards(entry.cards);
        seat->CloseAllHiddenCards();
        // Limited by the views in use and by the codes received, so a short list opens only the
        // cards it names.
        for (int i = 0; i < views && i < entry.cards.size(); ++i) {
            PokerCard& view = seat->Card(i);
            view.SetShown(true);
            if (!view.PlayAnimation(entry.cards[i])) {
                Failed(QStringLiteral("OnGameFinishedPlayersCardsReceived"),
                       QStringLiteral("bad card code ") + entry.cards[i]);
                return;
            }
        }
    }
}

// Takes `amount` from the bet in front of the seat first and only the rest from the main pot, and
// returns the part that came from the bet. With 50 to give back, a bet of 80 drops to 30 and the
// pot stays; a bet of 30 is emptied, the pot loses 20 and the result is 30. Without a seat the pot
// gives all of it; an amount of 0 or less changes nothing.
double TableHand::TakeBackUncalled(PokerPlayer* seat, double amount)
{
    // The inner max keeps the upper bound from falling below 0, since std::clamp requires its
    // bounds in order.
    const double fromBet = seat ? std::clamp(seat->BetAmount(), 0.0, std::max(amount, 0.0)) : 0.0;
    if (fromBet > 0)
        seat->SetBetAmount(seat->BetAmount() - fromBet);
    if (amount - fromBet > 0) {
        PlayerSidePot pots = state_.Pots();
        pots.mainPot -= amount - fromBet;
        SetSidePotAmountNew(pots);
    }
    return fromBet;
}

void TableHand::OnRevertPointReceived(const Json::Args& packet)
{
    ui_.HideLoader();
    const auto decoded = Decode<PokerGameWinner::Wnr>(QStringLiteral("OnRevertPointReceived"), packet);
    if (!decoded)
        return;
    const auto& record = decoded.value();
    PokerPlayer* seat = ShownSeat(record.playerId);
    if (!seat)
        return;
    // The uncalled part of a bet is still in front of the seat (the round has not been
    // gathered yet): it goes back from there, and the pot keeps what it had.
    TakeBackUncalled(seat, record.amount);
    // The total falls by the whole amount, whether the chips came from the bet or from the pot.
    state_.SetTotalPot(state_.TotalPot() - record.amount);
    // The stack is set to the server's figure rather than raised by the amount, so a repeated
    // record does not add twice here.
    seat->SetBuyInAmount(record.chips);
}

void TableHand::OnRevertPointFoldedReceived(const Json::Args& packet)
{
    ui_.HideLoader();
    const auto decoded = Decode<PokerGameWinner::Wnr>(QStringLiteral("OnRevertPointFoldedReceived"), packet);
    if (!decoded)
        return;
    const auto& record = decoded.value();
    PokerPlayer* seat = ShownSeat(record.playerId);
    const int slot = seat ? SlotOf(seat) : -1;
    // Called even when no seat is shown, because the pot has to give up the amount although nobody
    // is there to receive it on screen. The total below is cleared for the same case.
    const double fromBet = TakeBackUncalled(seat, record.amount);
    state_.SetTotalPot(0);
    if (!seat)
        return;
    TransientObjects::Item chips;
    chips.kind = TransientObjects::Kind::Chips;
    // The chips start where the money lay: at the bet marker when any part came from the bet,
    // otherwise at the main pot.
    chips.pos = fromBet > 0 ? TableLayout::BetMarker(slot, panel_.seatCount()) : TableLayout::kMainPot;
    chips.text = MyExtension::PlainNumber(record.amount);
    const int id = panel_.transient()->Add(chips);
    Play(HandSound::ChipsFromPot);
    scheduler_.Run(&panel_, ReturnedPotFlight(QPointer<PokerPlayer>(seat), record.playerId, id,
                                              ChipsLabelPoint(slot), record.chips));
}

// The stack is set whether or not the chips landed, because `chipsAfter` is the server's figure
// and not a result of the flight. What counts is that the same player still sits there.
Scheduler::Sequence TableHand::ReturnedPotFlight(QPointer<PokerPlayer> seat, QString playerId, int chips, QPointF to,
                                                 double chipsAfter)
{
    TransientObjects& objects = *panel_.transient();
    bool landed = false;
    Scheduler::Sequence flight = Flight(chips, kPotFlightSeconds, Along(objects.Get(chips).pos, to), Guard(), &landed);
    co_await std::move(flight);
    objects.Remove(chips);
    if (StillSeated(seat, playerId))
        seat->SetBuyInAmount(chipsAfter);
}

void TableHand::OnPokerResetGame(const Json::Args& packet)
{
    // Errors here are ignored silently: the next hand's events rebuild the table anyway.
    const auto decoded = Json::DecodePacketText<ResetGame>(packet);
    if (!decoded.ok())
        return;
    // This count marks the reset for coroutines that are still waiting. It goes up before the
    // objects are destroyed, since a removal wakes the flights, and whoever resumes then has to
    // find the table cleared.
    ++resets_;
    SetWinnersText(QString());
    panel_.DestroyInstantiatedObjects();
    panel_.ResetTableCards();
    ResetPots();
    turn_.ResetToggles();
    turn_.HidePreBetPanel();
}

void TableHand::ResetMatchedTableCards()
{
    for (auto& card : panel_.TableCards)
        card->SetOpacity(1);
}

// --- Turns -------------------------------------------------------------------------------------

void TableHand::OnTurnTimerRecieved(const Json::Args& packet)
{
    const auto decoded = Json::DecodePacketText<OnTurnTimer>(packet);
    if (!decoded.ok()) {
        Log::Error(u"OnTurnTimerRecieved", decoded.error()); // nothing is shown to the player
        return;
    }
    const OnTurnTimer& turn = decoded.value();
    PokerPlayer* seat = ShownSeat(turn.playerId);
    if (!seat)
        return;
    seat->OpenTimer();
    seat->StartTimer(turn.timer, turn.maxTimer);

    PokerPlayer* own = panel_.seats()->GetOwnPlayer();
    // `seat` is not null at this point, so equality also means that there is an own seat.
    if (own == seat) {
        if (turn.timer <= kAttentionSeconds)
            Play(HandSound::Attention);
        // Further timer records can come within one turn; the flag lets only the first open the
        // panel. A new hand, an action or the end of a round clears it.
        if (!state_.BetPanelOpened()) {
            if (Log::Enabled())
                Log::Debug(QStringLiteral("---------- OnTurnTimerRecieved ---------- ") + Compact(packet));
            state_.SetBetPanelOpened(true);
            turn_.OpenBetPanel(turn);
        }
    } else {
        turn_.HideBetPanel();
        // Choosing ahead makes sense only for a player who is still to act. One who has folded, is
        // all in or waits gets no panel, nor does one who is being offered the way back into the
        // game.
        if (own && own->status() == PlayerStatus::Playing && !panel_.iAmBackShown())
            turn_.ShowPreBetPanel();
    }
    // Comes last because the rule asks whether the bet panel is shown, which the branches above
    // may have changed.
    ApplySitOutRule();
}

void TableHand::ApplySitOutRule()
{
    const bool betPanelShown = turn_.BetPanelShown();
    // A single reason is enough to hide the toggles; they show only when none of the four holds.
    const bool hide = !panel_.state().Joined() || IsTournament() || betPanelShown || panel_.WaitForBigBlindCheckbox;
    turn_.SetSitOutTogglesShown(!hide);
}

// --- Pots --------------------------------------------------------------------------------------

double TableHand::RoundPotAmount(double amount)
{
    // Infinite and not-a-number amounts pass through as they are. Others are brought to two
    // decimals: 12.346 becomes 12.35, and 0.125 becomes 0.12 because 12.5 lies halfway and goes to
    // the even 12.
    if (!std::isfinite(amount))
        return amount;
    // The default rounding mode rounds halves to the even neighbour.
    return std::nearbyint(amount * 100.0) / 100.0;
}

void TableHand::SetSidePotAmountNew(const PlayerSidePot& pots)
{
    state_.SetPots(pots); // drawn on the table state's potsChanged
}

void TableHand::ResetPots()
{
    state_.SetTotalPot(0);
    SetSidePotAmountNew(PlayerSidePot{});
}

// Works the labels out anew from the pots record and compares them with their earlier look, so a
// signal goes out only when something drawn has changed. It runs on potsChanged, and so it writes
// the rounded amounts back with NotePots: SetPots would start it again.
void TableHand::DrawPots()
{
    const auto sideBefore = sideLabels_;
    const int nextZBefore = nextZ_;
    const QString mainTextBefore = mainPotText_;
    const bool mainShownBefore = mainPotShown_;
    // The amounts are drawn rounded, and the record keeps them so (without a second redraw).
    PlayerSidePot pots = state_.Pots();
    if (!pots.sidePot.isEmpty()) {
        for (auto& entry : pots.sidePot) {
            entry.sidePotAmount = RoundPotAmount(entry.sidePotAmount);
            const int slot = entry.sidePotPlayerSeatIndex;
            if (slot < 0 || slot >= int(sideLabels_.size()))
                continue; // not a view slot: not drawn
            SidePotLabel& label = sideLabels_[size_t(slot)];
            // Written as a negated comparison so that an amount that is not a number is hidden
            // too.
            if (!(entry.sidePotAmount > 0)) {
                label.text = QStringLiteral("0");
                label.shown = false;
            } else {
                // Amounts below one, such as 0.5, are written by PlainNumber; from 1 upwards the
                // US number format is used.
                label.text = entry.sidePotAmount < 1 ? MyExtension::PlainNumber(entry.sidePotAmount)
                                                     : MyExtension::FormatNumberUS(entry.sidePotAmount);
                // Each label drawn takes the next stacking value, so of two in one record the
                // later entry lies on top.
                label.z = nextZ_++;
                label.shown = true;
            }
        }
    } else {
        for (auto& label : sideLabels_) {
            label.text = QStringLiteral("0");
            label.shown = false;
        }
    }
    // The main pot is drawn from every record, whether or not it lists side pots: a record
    // without side pots must not leave an earlier hand's main pot on the table.
    if (pots.mainPot == 0) {
        mainPotText_ = QStringLiteral("0");
        mainPotShown_ = false;
    } else {
        mainPotText_ = MyExtension::PlainNumber(pots.mainPot);
        // A negative amount keeps its text but is not shown.
        mainPotShown_ = pots.mainPot > 0;
    }
    state_.NotePots(pots);
    if (mainPotText_ != mainTextBefore || mainPotShown_ != mainShownBefore)
        emit mainPotChanged();
    const bool sideSame = std::equal(sideLabels_.begin(), sideLabels_.end(), sideBefore.begin(),
                                     [](const SidePotLabel& a, const SidePotLabel& b) { return a.SameLook(b); });
    if (sideSame) {
        // Nothing drawn changed: the labels keep their stacking as the view has it.
        sideLabels_ = sideBefore;
        // The counter goes back together with the labels; otherwise identical records would keep
        // raising it although nothing new is drawn.
        nextZ_ = nextZBefore;
    } else {
        emit sidePotsChanged();
    }
}

// Turns a seat slot into a position in the record's side pot list, which need not be in slot
// order. The result is also 0 when the list is empty, so a caller has to test the list before
// using it.
int TableHand::getPotIndexFromPlayerIndex(int i) const
{
    const auto& list = state_.Pots().sidePot;
    for (qsizetype k = 0; k < list.size(); ++k)
        if (list[k].sidePotPlayerSeatIndex == i)
            return int(k);
    return 0;
}

// Leaves the winning type on a player's first entry only, so someone who wins two pots gets one
// hand label. For the winners A, B, A the third entry loses its type, while its amount and its
// place in the list stay.
void TableHand::RemoveDuplicateGameWinType(PokerGameWinner& winners)
{
    auto& list = winners.winners;
    for (qsizetype k = 1; k < list.size(); ++k)
        for (qsizetype j = 0; j < k; ++j)
            if (list[j].playerId == list[k].playerId) {
                list[k].winningType.clear();
                break;
            }
}

// Has an entry for each slot, hidden ones included, so an entry's position equals its slot. The
// coordinates are worked out from the seat count at the time of the call, which is why a change of
// that count emits sidePotsChanged.
QVariantList TableHand::sidePots() const
{
    QVariantList out;
    for (size_t slot = 0; slot < sideLabels_.size(); ++slot) {
        const SidePotLabel& label = sideLabels_[slot];
        const QPointF at = TableLayout::SidePot(int(slot), panel_.seatCount());
        out.append(QVariantMap{{QStringLiteral("slot"), int(slot)},
                               {QStringLiteral("x"), at.x()},
                               {QStringLiteral("y"), at.y()},
                               {QStringLiteral("text"), label.text},
                               {QStringLiteral("shown"), label.shown},
                               {QStringLiteral("z"), label.z}});
    }
    return out;
}

QString TableHand::totalPotText() const { return panel_.potText(); }
bool TableHand::totalPotShown() const { return state_.TotalPot() > 0; }

// A slot outside the labels gives an empty text instead of reading past the array; sidePotShown
// answers false for it.
QString TableHand::sidePotText(int slot) const
{
    return slot >= 0 && slot < int(sideLabels_.size()) ? sideLabels_[size_t(slot)].text : QString();
}

bool TableHand::sidePotShown(int slot) const
{
    return slot >= 0 && slot < int(sideLabels_.size()) && sideLabels_[size_t(slot)].shown;
}

// --- Winners -----------------------------------------------------------------------------------

void TableHand::DisplayWinningAnimation(const PokerGameWinner& winners)
{
    scheduler_.Run(&panel_, WinnersSequence(winners, kWinnersStartSeconds));
}

bool TableHand::GatherBetsIntoPot()
{
    double bets = 0;
    for (auto& seat : panel_.seats()->GamePlayers)
        if (seat->shown() && seat->BetAmount() > 0)
            bets += seat->BetAmount();
    if (!(bets > 0))
        return false;
    // Summed up before any seat is emptied, since TransferBetAmountToPot sets each bet to zero.
    const double pot = state_.Pots().mainPot + bets;
    for (auto& seat : panel_.seats()->GamePlayers)
        if (seat->shown() && seat->BetAmount() > 0)
            TransferBetAmountToPot(*seat, pot);
    // The record is set at once, while the chips are still flying; each landing then notes the
    // same amount again. The winners' delay in OnGameFinished covers the flight, so a landing does
    // not bring back a share already taken out.
    PlayerSidePot pots = state_.Pots();
    pots.mainPot = pot;
    SetSidePotAmountNew(pots);
    return true;
}

// Merges a player's shares into one line: 300 from the main pot and 50 from a side pot are
// announced as 350. Lines follow the order in which the players first appear, and the hand comes
// from the first share that names one.
QString TableHand::WinnersText(const PokerGameWinner& winners)
{
    struct Line {
        QString id, name, hand;
        double amount = 0;
    };
    QList<Line> lines;
    for (const auto& w : winners.winners) {
        auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.id == w.playerId; });
        if (it == lines.end()) {
            // A new line starts at 0 because the amount is added below, for new and known players
            // alike.
            lines.append({w.playerId, Utility::Instance().GetShortenName(w.playerName), w.winningType, 0});
            // Appending can move the list's storage, so the iterator has to be taken again.
            it = lines.end() - 1;
        }
        it->amount += w.amount;
        if (it->hand.isEmpty())
            it->hand = w.winningType;
    }
    QStringList out;
    for (const Line& l : lines) {
        QString text = l.name + QStringLiteral(" wins ") + MyExtension::ConvertToCommaSeparatedValue(l.amount);
        if (!l.hand.isEmpty())
            text += QStringLiteral(" with ") + l.hand;
        out << text;
    }
    return out.join(QLatin1Char('\n'));
}

void TableHand::SetWinnersText(const QString& text)
{
    if (winnersText_ == text)
        return;
    winnersText_ = text;
    emit winnersChanged();
}

// Pays the shares one after another: each leaves its pot, flies to the seat and ends in the
// server's stack figure before the next begins. The winners are taken by value, because the
// coroutine goes on after the record is gone and edits its own copy.
Scheduler::Sequence TableHand::WinnersSequence(PokerGameWinner winners, double startSeconds)
{
    RemoveDuplicateGameWinType(winners);
    // Taken before the start delay, so a reset during that delay already counts as clearing this
    // hand.
    const ResetGuard guard = Guard();
    co_await Scheduler::Wait{startSeconds};
    state_.SetTotalPot(0);
    TransientObjects& objects = *panel_.transient();

    for (const auto& w : winners.winners) {
        // Looked up when the share's turn comes, since the earlier flights take time and a player
        // may leave meanwhile.
        QPointer<PokerPlayer> seat = ShownSeat(w.playerId);
        if (!seat)
            continue; // left the table: the next share follows at once
        Play(HandSound::ChipsFromPot);
        seat->IsAnimationOn(true);
        const int slot = SlotOf(seat);

        // Once the table has been cleared the remaining shares only set the stacks: their pots
        // are gone and the next hand's pots must not be touched.
        const bool cleared = guard.Cleared();
        bool flies = false;
        QPointF from = TableLayout::kMainPot;
        bool fromMainPot = false;
        // An index of -1 marks a share of the main pot. Other values name the slot at which the
        // side pot stands.
        if (!cleared && w.sidePotPlayerIndex == -1) {
            flies = true;
            fromMainPot = true;
        } else if (!cleared) {
            const int k = getPotIndexFromPlayerIndex(w.sidePotPlayerIndex);
            const auto& list = state_.Pots().sidePot;
            // Chips fly only from a side pot that still holds something. Otherwise the share moves
            // nothing on the table, and only the stack is set at the end of the loop.
            if (!list.isEmpty() && k < list.size() && list[k].sidePotAmount > 0) {
                flies = true;
                // The slot decides just the starting point here. One outside the current table
                // leaves `from` at the main pot.
                if (w.sidePotPlayerIndex >= 0 && w.sidePotPlayerIndex < panel_.seatCount())
                    from = TableLayout::SidePot(w.sidePotPlayerIndex, panel_.seatCount());
                else
                    Log::Debug(QStringLiteral("Exception  : ") + QStringLiteral("no view slot %1 for a side pot").arg(w.sidePotPlayerIndex));
            }
        }

        if (flies) {
            TransientObjects::Item chips;
            chips.kind = TransientObjects::Kind::Chips;
            chips.pos = from;
            chips.text = MyExtension::PlainNumber(w.amount);
            const int id = objects.Add(chips);

            // The pot shrinks as the chips leave it, not when they land: from 300 with a share of
            // 120, the table shows 180 while the 120 are in the air.
            PlayerSidePot pots = state_.Pots();
            if (fromMainPot) {
                pots.mainPot -= w.amount;
            } else {
                const int k = getPotIndexFromPlayerIndex(w.sidePotPlayerIndex);
                pots.sidePot[k].sidePotAmount -= w.amount;
            }
            SetSidePotAmountNew(pots);

            // Stays 0 when the share has no winning type, and then no removal is scheduled below.
            int label = 0;
            if (!w.winningType.isEmpty()) {
                TransientObjects::Item text;
                text.kind = TransientObjects::Kind::Label;
                text.pos = TableLayout::SeatCentre(slot, panel_.seatCount());
                text.text = w.winningType;
                label = objects.Add(text);
                // This motion is not awaited, so the label rises while the chips fly.
                objects.StartFlight(label, text.pos - QPointF(0, kWinningLabelRise), kWinningLabelRiseSeconds);
            }

            bool landed = false;
            Scheduler::Sequence flight = Flight(id, kPotFlightSeconds, Along(from, ChipsLabelPoint(slot)), guard, &landed);
            co_await std::move(flight);

            // Cleared while the share flew: its copy and label are already gone, and the pots
            // are the next hand's.
            const bool clearedInFlight = guard.Cleared();
            if (fromMainPot && !clearedInFlight) {
                SetSidePotAmountNew(PlayerSidePot{});
                if (StillSeated(seat, w.playerId))
                    seat->SetBuyInAmount(seat->BuyInAmount() + w.amount);
            } else if (!clearedInFlight && StillSeated(seat, w.playerId)) {
                seat->SetBuyInAmount(w.chips);
            }
            objects.Remove(id);
            if (label) {
                // The removal is scheduled instead of awaited, so the next share can start while
                // the label lingers. The QPointer covers a list that is destroyed before then.
                QPointer<TransientObjects> list(&objects);
                scheduler_.After(&panel_, kWinningLabelLingerSeconds, [list, label] {
                    if (list)
                        list->Remove(label);
                });
            }
        }
        // Whatever the display did, the stack is the server's.
        if (StillSeated(seat, w.playerId))
            seat->SetBuyInAmount(w.chips);
    }

    // The result stays on the table for this time before the community cards get their full
    // opacity back.
    co_await Scheduler::Wait{kWinnersEndSeconds};
    ResetMatchedTableCards();
    co_await Scheduler::NextFrame{};
}
