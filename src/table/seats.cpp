/*
 * Turns the server's player lists and leave events into seat views and seat buttons. A list is
 * decoded, checked against the room and stored; GeneratePlayers then finds the logged-in player,
 * rotates the table around that seat and fills one view per entry. The slot arithmetic reads the
 * stored list and ownPlayerSeatIndex, so a list must be stored before it is applied. Methods
 * change the `shown` flags freely and then call AnnounceButtons, which tells the view only about a
 * real difference.
 */
#include "table/seats.h"

#include <QJsonObject>
#include <QPointer>

#include <algorithm>

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/json/decode_text.h"
#include "core/json/peek.h"
#include "core/log.h"
#include "core/room_check.h"
#include "shell/image_download.h"

namespace {
// The picture a seat shows until its player's own picture arrives.
constexpr int kDefaultAvatar = 0;
} // namespace

TableSeats::TableSeats(Scheduler& scheduler, int maxSeats, int seatCount, TableState& state, Wallet& wallet,
                       Pictures& pictures, TableVideo& video, SeatsScreen& screen, QObject* parent)
    : QObject(parent),
      scheduler_(scheduler),
      state_(state),
      wallet_(wallet),
      pictures_(pictures),
      video_(video),
      screen_(screen)
{
    // At least one view must exist: slot 0 is read without a check when the buttons are re-bound,
    // and the clamp in SetSeatCount needs an upper bound of 1 or more.
    const int max = std::max(maxSeats, 1);
    for (int i = 0; i < max; ++i)
        GamePlayers.push_back(std::make_unique<PokerPlayer>(scheduler_, this));
    Seats.resize(size_t(max));
    // All false matches the freshly made buttons, so nothing is announced until a button is first
    // offered.
    announcedButtons_.assign(size_t(max), false);
    // Whoever announces a change of the buttons (the table screen does too, after changing them
    // itself), the view has read them as they are now.
    connect(this, &TableSeats::changed, this, [this] { announcedButtons_ = ButtonsShown(); });
    // count_ is still 0 here and the clamped size is at least 1, so this call gets past the "same
    // size" return and builds the default order.
    SetSeatCount(seatCount);
}

TableSeats::~TableSeats() = default;

void TableSeats::SetSeatCount(int n)
{
    n = std::clamp(n, 1, MaxSeatCount());
    // The same size again leaves the players on their seats.
    if (n == count_)
        return;
    count_ = n;
    // Players drawn for another table size would stand at the wrong places.
    ClearSeats();
    for (auto& button : Seats)
        button = {};
    // The old own seat may not exist at the new size; 0 is in range for every N and is what a
    // watcher uses.
    ownPlayerSeatIndex = 0;
    std::vector<int> order;
    // For N = 5 this gives slots 0, 4, 3, 2, 1. The button at slot 4 then requests seat own + 1,
    // which is also the seat GetSeatIndexForPlayer draws at slot 4.
    for (int k = 0; k < n; ++k)
        order.push_back((n - k) % n);
    SeatsByOrder.clear();
    SetSeatsByOrder(std::move(order));
    emit seatCountChanged();
}

// --- Arithmetic ------------------------------------------------------------------------------

int TableSeats::GetSeatIndexForPlayer(int s)
{
    const int n = SeatCount();
    const QString own = OwnId();
    // The own seat is refreshed even when `s` turns out to be invalid. With no matching entry the
    // earlier value stays, so the table does not turn when a list lacks the own player.
    for (const auto& entry : AllPokerPlayerInfo.playerInfo) {
        // A seat number outside the table cannot be the own seat: taking it would shift every
        // other player off the table.
        if (!own.isEmpty() && entry.id == own && entry.seatIndex >= 0 && entry.seatIndex < n)
            ownPlayerSeatIndex = entry.seatIndex;
    }
    if (s < 0 || s >= n)
        return -1;
    // With N = 9 and own = 3, seat 3 gives 9 and wraps to slot 0, seat 1 gives 11 and wraps to 2,
    // and seat 5 gives 7. The sum stays within 1..2N-1, so subtracting N once is enough.
    int v = n + ownPlayerSeatIndex - s;
    if (v > n - 1)
        v -= n;
    return v;
}

// Changes only what the buttons request; ownPlayerSeatIndex is set elsewhere. An own seat off the
// table, or an order that does not fit N, leaves the bindings as they are.
void TableSeats::ResetSeatIndexForOwnPlayer(int own)
{
    const int n = SeatCount();
    if (own < 0 || own >= n || int(SeatsByOrder.size()) != n)
        return;
    // If slot 0 does not show the own player yet, the seats are about to turn, and cards or chips
    // in flight would head for the wrong places.
    if (GamePlayers[0]->PlayerId() != OwnId())
        screen_.DestroyTransientObjects();
    for (int k = 0; k < n; ++k)
        Seats[size_t(SeatsByOrder[size_t(k)])].seat = (own + k) % n;
    AnnounceButtons();
}

void TableSeats::SetSeatsByOrder(std::vector<int> order)
{
    const int n = SeatCount();
    // Keep only a true permutation of the slots; anything else would leave buttons unbound.
    std::vector<bool> seen(size_t(n), false);
    // A wrong length fails at the first slot. With N = 4, {0, 3, 2, 1} passes, while {0, 1, 1, 2}
    // fails at the second 1. A rejected order leaves the previous one in force.
    bool valid = int(order.size()) == n;
    for (int slot : order) {
        if (!valid || slot < 0 || slot >= n || seen[size_t(slot)]) {
            valid = false;
            break;
        }
        seen[size_t(slot)] = true;
    }
    if (!valid)
        return;
    SeatsByOrder = std::move(order);
    for (int k = 0; k < n; ++k)
        Seats[size_t(SeatsByOrder[size_t(k)])].seat = (ownPlayerSeatIndex + k) % n;
    AnnounceButtons();
}

// --- Events ----------------------------------------------------------------------------------

void TableSeats::OnPlayerInfoListReceived(const Json::Args& packet)
{
    auto decoded = Json::DecodePacketText<PlayerInfoList>(packet);
    if (!decoded) {
        Log::Debug(QStringLiteral("OnPlayerInfoReceived -> Exception  : ") + decoded.error());
        return;
    }
    if (!RoomCheck::Passes(RoomCheck::Rule::SameOrEmpty, decoded->roomId, state_.room().roomId))
        return;
    // Stored before GeneratePlayers runs, because GetSeatIndexForPlayer looks up the own seat in
    // this member. The reference passed on is the member itself, so it must not be replaced while
    // the entries are being walked.
    AllPokerPlayerInfo = std::move(decoded).value();
    const PlayerInfoList& list = AllPokerPlayerInfo;
    GeneratePlayers(list);
    // The decoded record cannot tell a missing member from a default one, so the raw text is
    // asked. A list without pots leaves those on the table alone.
    if (Json::PeekLastMember(packet.text(), "PlayerSidePot").kind != Json::MemberPeek::Kind::Absent)
        state_.SetPots(list.PlayerSidePot);
    // Has to follow GeneratePlayers, which may have just marked the player as joined and settles
    // which views are taken.
    if (!state_.Joined() && !state_.room().isTournament)
        ShowButtonsAtFreeSlots();
    AnnounceButtons();
}

// Works in two passes, since the own seat decides where everyone else is drawn. An entry whose
// seat is off the table is logged and skipped without stopping the rest.
void TableSeats::GeneratePlayers(const PlayerInfoList& list)
{
    const int n = SeatCount();
    const QString own = OwnId();

    // First pass: the logged-in player's seat binds the seat buttons.
    bool ownFound = false;
    for (const auto& entry : list.playerInfo) {
        const int v = GetSeatIndexForPlayer(entry.seatIndex);
        if (own.isEmpty() || entry.id != own || v < 0)
            continue;
        GamePlayers[size_t(v)]->SetDefaultVideoPicture(entry.avatar);
        ResetSeatIndexForOwnPlayer(entry.seatIndex);
        video_.OwnPlayerFound(entry);
        ownFound = true;
        break;
    }
    // Reset before the second pass, so that the entries are filled into the restarted table. The
    // second pass sets Joined, which keeps the next list from resetting again.
    if (ownFound && !state_.Joined()) {
        screen_.ResetTable();
    }

    // Second pass: every entry onto its seat view.
    for (PlayerInfoList::PlayerInfos entry : list.playerInfo) {
        const int v = GetSeatIndexForPlayer(entry.seatIndex);
        if (v < 0) {
            Log::Debug(QStringLiteral("OnPlayerInfoReceived -> seat %1 of %2 outside the table")
                           .arg(entry.seatIndex)
                           .arg(entry.id));
            continue;
        }
        // `entry` is a copy because its status text may be rewritten below; the stored list keeps
        // the server's text.
        PokerPlayer& seat = *GamePlayers[size_t(v)];
        // The whole entry lands on the seat as one change.
        const PokerPlayer::Changes changes(seat);
        // Runs only when a view goes from hidden to shown. For a view already on display the list
        // refreshes the fields further down, but not its status or picture.
        if (!seat.shown()) {
            seat.Show(IsTexas());
            // An unknown status text shows the seat without a status rather than dropping the
            // rest of the list.
            PlayerStatus status =
                MyExtension::ToEnum<PlayerStatus>(entry.status).value_or(PlayerStatus::None);
            seat.SetPlayerId(entry.id); // before the picture, which checks whose seat it is
            SetPicture(v, entry);
            seat.SetDealer(list.dealerPlayerId == entry.id);
            Seats[size_t(v)].shown = false;
            // Waiting outranks both flags. Fold is tested after all-in, so an entry carrying both
            // ends as Fold. The text is changed along with the enum because SetPlayerInfo below
            // receives the entry.
            if (status != PlayerStatus::Waiting) {
                if (entry.allIn) {
                    status = PlayerStatus::Allin;
                    entry.status = QStringLiteral("Allin");
                }
                if (entry.folded) {
                    status = PlayerStatus::Fold;
                    entry.status = QStringLiteral("Fold");
                }
            }
            seat.SetStatus(status);
        }
        seat.SetSeatIndex(entry.seatIndex);
        seat.SetUsernameText(Utility::Instance().GetShortenName(entry.username));
        seat.SetBuyInAmount(entry.chips);
        seat.SetBetAmount(entry.betAmount);
        seat.SetPlayerInfo(entry);
        seat.SetPlayerId(entry.id);
        if (entry.idealPlayer)
            seat.SetOpacity(Constants::Poker::FoldCanvasAlpha);

        if (!own.isEmpty() && entry.id == own) {
            screen_.SetIAmBackShown(entry.idealPlayer);
            if (entry.idealPlayer)
                screen_.HideTurnPanels();
            // Set inside the loop, so the button rule below already applies to this entry and to
            // those after it.
            state_.SetJoined(true);
            screen_.SetRebuyShown(!state_.room().isTournament);
            if (!state_.room().isTournament) {
                const auto& wait = entry.waitForBigBlindData;
                // When the toggle is not offered, no value is passed, so its state is not
                // dictated.
                screen_.SetWaitForBigBlind(
                    wait.waitForBigBlindCheckbox,
                    wait.waitForBigBlindCheckbox
                        ? std::optional<bool>(wait.waitForBigBlindCheckboxValue)
                        : std::nullopt);
            }
        }
        // A seated cash player is offered no other seat.
        if (state_.Joined() && !state_.room().isTournament) {
            for (auto& button : Seats)
                button.shown = false;
        }
        // This loop only ever hides buttons, at taken slots or everywhere outside cash games.
        // Offering them is left to ShowButtonsAtFreeSlots and RemovePlayer.
        const bool cash = IsCashSelected();
        for (int i = 0; i < n; ++i) {
            if (!cash || GamePlayers[size_t(i)]->shown())
                Seats[size_t(i)].shown = false;
        }
        video_.SetSeatVideo(v, entry);
        // Set for every entry of every list, so the marker leaves the old dealer's seat and
        // appears at the new one.
        seat.SetDealerShown(list.dealerPlayerId == entry.id);
    }
    AnnounceButtons();
}

void TableSeats::OnPlayerLeft(const QJsonArray& packet)
{
    if (!RoomCheck::PassesPacket(RoomCheck::Rule::SameIfPresent, packet, state_.room().roomId))
        return;
    const QJsonObject record = packet.last().toObject();
    const QString playerId = record.value(QStringLiteral("playerId")).toString();
    // Comes first: it empties the seat and clears Joined, so the freed slot counts as free when
    // the buttons are offered below.
    RemovePlayer(playerId);
    const QString own = OwnId();
    if (!own.isEmpty() && playerId == own && !state_.room().isTournament) {
        ShowButtonsAtFreeSlots();
        screen_.SetRebuyShown(false);
        screen_.HideSitOutToggles();
        screen_.SetWaitForBigBlind(false, std::nullopt);
    }
    AnnounceButtons();
}

// An id that no view holds changes nothing. ownPlayerSeatIndex is kept even when the own player
// leaves, so the remaining players stay where they are drawn.
void TableSeats::RemovePlayer(const QString& playerId)
{
    const int i = GetPlayerIndexByPlayerId(playerId);
    if (i < 0)
        return;
    PokerPlayer& seat = *GamePlayers[size_t(i)];
    const QString own = OwnId();
    if (!own.isEmpty() && playerId == own) {
        screen_.OwnPlayerLeft();
        // The chips left on the seat go back to the balance, and must be read before the amount is
        // zeroed and the seat emptied.
        wallet_.AddToBalance(seat.BuyInAmount());
        seat.SetBuyInAmount(0);
        state_.SetJoined(false);
        for (auto& view : GamePlayers) {
            view->CloseAllOpenCards();
            view->CloseAllHiddenCards();
        }
    } else if (!state_.Joined() && !state_.room().isTournament && IsCashSelected()) {
        // Someone only watching a cash table is offered the freed seat at once.
        Seats[size_t(i)].shown = true;
    }
    seat.Empty();
    AnnounceButtons();
}

void TableSeats::OnSeatButtonTap(int slot)
{
    if (slot < 0 || slot >= SeatCount() || !Seats[size_t(slot)].shown)
        return;
    const int seat = Seats[size_t(slot)].seat;
    const auto message = [this](const QString& text) { screen_.ShowMessage(text); };
    // With maxPlayers 6, the sixth shown player already closes the table to a tap.
    if (GetActivePlayerCount() >= state_.room().maxPlayers) {
        message(QStringLiteral("Maximum ") + QString::number(state_.room().maxPlayers) + QStringLiteral(" players are allowed to play on this table"));
        return;
    }
    const double balance = wallet_.Balance();
    if (balance < state_.room().minBuyIn) {
        message(QStringLiteral("You do not have enough chips to play in this table."));
        return;
    }
    // A limit of 0 or less counts as not set; the whole balance then becomes the upper limit,
    // before either way of joining.
    if (state_.room().maxBuyIn <= 0)
        state_.SetMaxBuyIn(balance);
    const double oldBuyIn = state_.OldPlayerBuyIn();
    // An earlier buy-in skips the dialog and is used as the amount for the rejoin.
    if (oldBuyIn > 0) {
        screen_.JoinRoom(seat, oldBuyIn);
        return;
    }
    screen_.RequestBuyIn(seat);
}

// Empties the views past SeatCount() too. The buttons' flags are not touched; callers that want
// them hidden do so themselves.
void TableSeats::ClearSeats()
{
    for (auto& view : GamePlayers)
        view->Empty();
    AnnounceButtons();
}

// --- Queries ---------------------------------------------------------------------------------

PokerPlayer* TableSeats::GetOwnPlayer()
{
    const QString own = OwnId();
    PokerPlayer* found = nullptr;
    // Without this, an empty own id would match any view whose id is empty.
    if (own.isEmpty())
        return nullptr;
    for (auto& view : GamePlayers) {
        if (view->PlayerId() == own)
            found = view.get();
    }
    return found;
}

PokerPlayer* TableSeats::GetPlayerById(const QString& playerId)
{
    // Hidden views are passed over, unlike in GetOwnPlayer and GetPlayerIndexByPlayerId, which
    // compare ids alone.
    PokerPlayer* found = nullptr;
    for (auto& view : GamePlayers) {
        if (view->shown() && view->PlayerId() == playerId)
            found = view.get();
    }
    return found;
}

// Searches slots 0..N-1 and returns the first match, or -1. Views with an empty id are skipped, so
// an empty `playerId` finds nobody.
int TableSeats::GetPlayerIndexByPlayerId(const QString& playerId) const
{
    for (int i = 0; i < SeatCount(); ++i) {
        const QString& id = GamePlayers[size_t(i)]->PlayerId();
        if (!id.isEmpty() && id == playerId)
            return i;
    }
    return -1;
}

int TableSeats::GetActivePlayerCount() const
{
    int count = 0;
    for (const auto& view : GamePlayers)
        count += view->shown() ? 1 : 0;
    return count;
}

// --- Helpers ---------------------------------------------------------------------------------

bool TableSeats::IsTexas() const
{
    return state_.room().pokerGameType == ToServerText(PokerGameType::texas);
}

bool TableSeats::IsCashSelected() const
{
    return screen_.SelectedGameType() == GameType::cash;
}

// Only switches buttons on and raises no signal; the caller announces once its own changes are
// done.
void TableSeats::ShowButtonsAtFreeSlots()
{
    for (int i = 0; i < SeatCount(); ++i) {
        if (!GamePlayers[size_t(i)]->shown())
            Seats[size_t(i)].shown = true;
    }
}

void TableSeats::SetPicture(int slot, const PlayerInfoList::PlayerInfos& entry)
{
    PokerPlayer& seat = *GamePlayers[size_t(slot)];
    if (entry.profilePicUrl.isEmpty()) {
        seat.SetAvatar(entry.avatar);
        seat.SetDefaultVideoPicture(entry.avatar);
        return;
    }
    // The default goes up first, so a slow, failed or refused download never leaves the previous
    // player's picture on the seat.
    seat.SetAvatar(kDefaultAvatar);
    seat.SetDefaultVideoPicture(kDefaultAvatar);
    const auto url = ResolveServerPicture(pictures_.ServerBaseUrl(), entry.profilePicUrl);
    if (!url)
        return; // a path that leaves the server keeps the default picture
    // The picture lands only if the seat still shows the player it was asked for: a player
    // who left before it arrived must not put a picture on the next player's seat.
    QPointer<PokerPlayer> target(&seat);
    const QString playerId = entry.id;
    // The answer may come after the view is destroyed, which turns `target` null, and after
    // `entry` is gone, hence the copied id. A null image keeps the default.
    pictures_.DownloadImage(*url, [target, playerId](const QImage& picture) {
        if (target && target->shown() && target->PlayerId() == playerId && !picture.isNull())
            target->SetPicture(picture);
    });
}

std::vector<bool> TableSeats::ButtonsShown() const
{
    std::vector<bool> shown;
    shown.reserve(Seats.size());
    for (const SeatButton& button : Seats)
        shown.push_back(button.shown);
    return shown;
}

// announcedButtons_ is not updated here: raising `changed` runs the constructor's handler, which
// takes the new snapshot. A `changed` raised from elsewhere keeps it in step the same way.
void TableSeats::AnnounceButtons()
{
    // A player list usually repeats the buttons on offer: the view re-reads them only when one
    // appeared or went.
    if (ButtonsShown() != announcedButtons_)
        emit changed();
}

// Leaves the buttons bound to the old rotation; ClearRoom re-binds them straight afterwards.
void TableSeats::ForgetOwnSeat()
{
    ownPlayerSeatIndex = 0;
    state_.SetJoined(false);
}

void TableSeats::ClearRoom()
{
    for (auto& seat : GamePlayers) {
        seat->ClearLabels();
        seat->Empty();
        // GeneratePlayers dims some seats, and the next room's players must not inherit that.
        seat->SetOpacity(1);
    }
    for (auto& button : Seats)
        button.shown = false;
    // A list left here would let GetSeatIndexForPlayer find the old own seat again and undo the
    // reset below.
    AllPokerPlayerInfo = {};
    ForgetOwnSeat();
    ResetSeatIndexForOwnPlayer(0);
}
