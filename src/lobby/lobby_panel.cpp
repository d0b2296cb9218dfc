/*
 * Showing the lobby wipes what an earlier visit left, then asks for the profile, the running games
 * and the stakes. The stakes answer is what sets the table list going: it selects the current tab
 * again, which starts the periodic refresh and sends the first list request. From then on tabs,
 * filters and the timer all end in CallTableListAPI, which reads the stored choices. List answers
 * are checked on arrival against the shown state and the current tab, because either may have
 * changed while the request was out. Timed work belongs to the screen and ends with hiding, except
 * the reset after logout.
 */
#include "lobby/lobby_panel.h"

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/json/decode_text.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "core/records/profile.h"
#include "lobby/running_games.h"
#include "lobby/table_entry.h"
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QLocale>
#include <QPointer>

namespace {
const QString kAll = QStringLiteral("all");
const QString kLoading = QStringLiteral("Loading...");
const QString kLogoutQuestion = QStringLiteral("Are you sure you want to Logout? ");
// The clock is brought up to date this long after each second begins (its text changes once a
// second; waking more often would only redraw the same text).
constexpr double kClockLag = 0.005;

// Lower-case "all" is not matched here; seatsIndex and stakeIndex test for it separately, since
// CallTableListAPI writes that form back into the stored choices.
bool IsAllWord(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("All") || text == QLatin1String("ALL");
}
} // namespace

LobbyPanel::LobbyPanel(UIManager& ui, LobbyTables& tables, LobbyLocation& location, TournamentTabs& tournaments,
                       const LocalClock& clock, QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), tables_(tables), location_(location), tournaments_(tournaments),
      clock_(clock),
      runningGames_(std::make_unique<RunningGames>(*this)),
      tableEntry_(std::make_unique<TableEntry>(*this))
{
}

LobbyPanel::~LobbyPanel()
{
    // The deferred reset is filed under the address of logoutOwner_, not under this screen, so it
    // has to be cancelled by hand before that address goes away.
    scheduler().CancelOwner(&logoutOwner_);
}

PrivateTablePasswordPopup* LobbyPanel::passwordPopup() const
{
    // The popup belongs to tableEntry_, so the pointer is good only as long as this panel lives.
    return &tableEntry_->passwordPopup();
}

void LobbyPanel::SetSelectedGames(int tab)
{
    // Only the choice is stored and no list is requested: once the lobby is shown, the stakes
    // answer selects whichever tab is stored here.
    if (tab < 0 || tab > 2 || tab == selectedGames_)
        return;
    selectedGames_ = tab;
    emit stateChanged();
}

QStringList LobbyPanel::speedOptions() const
{
    // The order matters: GameSpeedValueChanged casts the position in this list straight to
    // GameSpeed, and speedIndex casts it back. The limit and game type lists are tied to their
    // enums in the same way.
    return {QStringLiteral("Regular"), QStringLiteral("Turbo"), QStringLiteral("Hyper Turbo")};
}
QStringList LobbyPanel::limitOptions() const
{
    return {QStringLiteral("All"), QStringLiteral("Limit"), QStringLiteral("No Limit"),
            QStringLiteral("Pot Limit")};
}
QStringList LobbyPanel::seatsOptions() const
{
    // Unlike speed and limit, seats are kept as text and found again by searching this list, so
    // the entries can be reordered as long as "All" stays first.
    return {QStringLiteral("All"), QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("9")};
}
QStringList LobbyPanel::gameTypeOptions() const
{
    return {QStringLiteral("All"), QStringLiteral("Texas"), QStringLiteral("Omaha")};
}

int LobbyPanel::speedIndex() const
{
    return int(ui_.selectedGameSpeed);
}

int LobbyPanel::seatsIndex() const
{
    if (IsAllWord(selectedPlayerPerTable_) || selectedPlayerPerTable_ == kAll)
        return 0;
    // With "6" chosen the search gives 2. A text that is not in the list gives -1, which is raised
    // to 0, so the view falls back to "All".
    return std::max(0, int(seatsOptions().indexOf(selectedPlayerPerTable_)));
}

int LobbyPanel::stakeIndex() const
{
    if (IsAllWord(selectedStack_) || selectedStack_ == kAll)
        return 0;
    // The options are replaced by each successful stakes answer, so an earlier choice may be
    // missing from them; the index then shows "All" while selectedStack_ keeps its text.
    return std::max(0, int(stakeOptions_.indexOf(selectedStack_)));
}

bool LobbyPanel::refreshRunning() const
{
    // A nonzero id is not proof enough, because the scheduler can drop the entry by itself; it is
    // asked as well.
    return refreshId_ != 0 && scheduler().IsActive(refreshId_);
}

// --- Showing and hiding ------------------------------------------------------------------------

void LobbyPanel::OnShown()
{
    // Everything left from the last visit goes before the new state is set and the requests are
    // sent, so no old row, popup or timer shows under the new header.
    runningGames_->Forget();
    DestroyAllTournamentTables();
    CloseContentPanels();
    if (tournaments_.DetailsOpen())
        tournaments_.CloseDetails();
    tableEntry_->passwordPopup().Close();
    StopRefresh();

    tableListVisible_ = true;
    homeButtonVisible_ = false;
    txtContentTitle_.clear();

    txtUsername_ = ui_.assetOfGame.SavedLoginData.Username;
    // This placeholder stays until OnProfileReceived puts the real balance in its place.
    txtChips_ = kLoading;
    txtDate_ = Now().date().toString(QStringLiteral("dd/MM/yyyy"));
    UpdateClock();
    emit stateChanged();

    ui_.HideLoader();

    GetProfileEventCall();
    runningGames_->GetRunningGameList();
    // No list request is made here; OnStacksReceived makes it through SelectTab once the stakes
    // are known.
    GetStacksData();

    tables_.PlaceMiniTableStrip(kMiniTableStripLeft, kMiniTableStripTop);
}

void LobbyPanel::OnHidden()
{
    CloseContentPanels();
    tableEntry_->passwordPopup().Close();
    tableEntry_->Cancel();
    runningGames_->Forget();
    DestroyAllTournamentTables();
    refreshId_ = 0; // the scheduler drops every entry of this screen right after
    // The next showing starts on the cash tab unless SetSelectedGames picks another one first.
    selectedGames_ = 0;
    emit stateChanged();
}

QDateTime LobbyPanel::Now() const
{
    return clock_.Now();
}

void LobbyPanel::UpdateClock()
{
    const QTime now = Now().time();
    // The next tick is booked before the text is compared, since the early return below would
    // otherwise stop the clock. At 250 ms into a second the wait is 1 - 0.25 + 0.005 = 0.755 s,
    // landing just after the next second begins. Working from the current time on each tick keeps
    // delays from adding up.
    scheduler().After(this, 1.0 - now.msec() / 1000.0 + kClockLag, [this] { UpdateClock(); });
    const QString text = QLocale().toString(now, QLocale::LongFormat);
    if (text == txtClock_)
        return;
    txtClock_ = text;
    emit clockChanged();
}

// --- Tabs, filters and the list request -------------------------------------------------------

void LobbyPanel::SelectTab(int tab)
{
    // The tab is stored first because CallTableListAPI picks the request by it. Old rows are
    // cleared at once, so the new tab never shows the previous tab's list while it waits.
    selectedGames_ = tab;
    DestroyAllTournamentTables();
    StartRefresh();
    emit stateChanged();
    CallTableListAPI();
}

void LobbyPanel::GameSpeedValueChanged(int option)
{
    // An index out of range keeps the old speed, but the signal and the request below still go
    // out. The limit and game type handlers behave alike.
    if (option >= 0 && option <= 2)
        ui_.selectedGameSpeed = static_cast<GameSpeed>(option);
    emit stateChanged();
    CallTableListAPI();
}

void LobbyPanel::LimitValueChanged(int option)
{
    if (option >= 0 && option <= 3)
        limitType_ = static_cast<LimitType>(option);
    emit stateChanged();
    CallTableListAPI();
}

void LobbyPanel::PokerGameTypeValueChanged(int option)
{
    if (option >= 0 && option <= 2)
        pokerGameType_ = static_cast<PokerGameType>(option);
    emit stateChanged();
    CallTableListAPI();
}

void LobbyPanel::StakeValueChanged(const QString& optionText)
{
    selectedStack_ = optionText.trimmed();
    emit stateChanged();
    CallTableListAPI();
}

void LobbyPanel::playerPerTableValueChanged(const QString& optionText)
{
    selectedPlayerPerTable_ = optionText.trimmed();
    emit stateChanged();
    CallTableListAPI();
}

void LobbyPanel::CallTableListAPI()
{
    gametype_ = QStringLiteral("texas");
    // The normalised word is stored back in the member as well as sent, so an untouched filter
    // reads "all" from the first request on.
    if (selectedPlayerPerTable_.isEmpty() || selectedPlayerPerTable_ == QLatin1String("All"))
        selectedPlayerPerTable_ = kAll;
    if (IsAllWord(selectedStack_))
        selectedStack_ = kAll;
    // The limit travels as its enum name, with any spelling of "all" that IsAllWord knows turned
    // into the lower-case word.
    QString game = MyExtension::EnumName(limitType_);
    if (IsAllWord(game))
        game = kAll;

    SocketGamemanager* requests = ui_.SocketGameManager;
    if (!requests)
        return;
    const QString pokerGameType = ToServerText(pokerGameType_);
    const QString speed = ToServerText(ui_.selectedGameSpeed);
    // The answer may come after the panel is destroyed; the guarded pointer turns it into nothing
    // then.
    QPointer<LobbyPanel> self(this);
    switch (selectedGames_) {
    case 0:
        requests->SearchLobby(pokerGameType, speed, {}, {}, gametype_, game, selectedStack_,
                              selectedPlayerPerTable_, ToServerText(ui_.currencyType),
                              [self](const Json::Args& ack) {
                                  if (self)
                                      self->OnTableListReceived(ack);
                              });
        break;
    case 1:
        // The tournament and Sit-n-Go tabs also set the shell's game types, before their request
        // goes out.
        ui_.gameType = ui_.selectedGameType = GameType::Touranment;
        requests->SearchTournamentLobby(pokerGameType, speed, {}, {}, gametype_, game, selectedStack_,
                                        selectedPlayerPerTable_, [self](const QJsonArray& ack) {
                                            // If the player moves from tab 1 to tab 2 before this
                                            // answer arrives, selectedGames_ is 2 and the rows are
                                            // dropped instead of landing in the wrong list.
                                            if (self && self->shown() && self->selectedGames_ == 1)
                                                self->tournaments_.ListReceived(1, ack);
                                        });
        break;
    case 2:
        ui_.gameType = ui_.selectedGameType = GameType::sng;
        requests->SearchSngLobby(pokerGameType, speed, {}, {}, gametype_, game, selectedStack_,
                                 selectedPlayerPerTable_, [self](const QJsonArray& ack) {
                                     if (self && self->shown() && self->selectedGames_ == 2)
                                         self->tournaments_.ListReceived(2, ack);
                                 });
        break;
    default:
        break;
    }
}

void LobbyPanel::RefreshTable(bool displayLoader)
{
    // Without the flag the old rows stay on view until the answer replaces them.
    if (displayLoader)
        DestroyAllTournamentTables();
    CallTableListAPI();
}

void LobbyPanel::OnTableListReceived(const Json::Args& ack)
{
    // An answer that arrives after the lobby was left, or after another tab was chosen, belongs
    // to a list no longer on view: cash rows go only into the cash tab of a shown lobby.
    if (!shown() || selectedGames_ != 0)
        return;
    auto listing = Json::DecodePacketText<RoomsListing>(ack);
    // A failed decode or an unsuccessful answer leaves the present rows alone; only a good listing
    // reaches cashRows_.
    if (!listing.ok()) {
        Log::Error(u"OnTableListReceived", listing.error());
        return;
    }
    if (!listing->isSuccess()) {
        ui_.DisplayMessagePanel(listing->message);
        return;
    }
    cashRows_.Apply(std::move(listing).value().result);
}

void LobbyPanel::DestroyAllTournamentTables()
{
    // Despite the name, the cash rows are cleared too, so this empties the lists of all three
    // tabs.
    cashRows_.Clear();
    tournaments_.ClearRows();
}

void LobbyPanel::OnGameButtonTap(int row)
{
    // The index comes from the view, and a refresh may have shortened the list since, so it is
    // checked before use.
    if (row < 0 || row >= cashRows_.count())
        return;
    tableEntry_->OnGameButtonTap(cashRows_.at(row));
}

// --- Periodic refresh ---------------------------------------------------------------------------

void LobbyPanel::StartRefresh()
{
    // Stopping first keeps it to one timer at a time, and a restart also begins a full new
    // interval. For a hidden lobby the result is simply a stopped refresh.
    StopRefresh();
    if (!shown())
        return;
    refreshId_ = scheduler().Every(this, Constants::Poker::RefreshTableInterval, [this] {
        CallTableListAPI();
        // With tournament details open, the timer sends this one request and then ends itself;
        // BackToLobbyButtonTap starts it again.
        if (tournaments_.DetailsOpen())
            StopRefresh();
    });
    emit stateChanged();
}

void LobbyPanel::StopRefresh()
{
    // Stopping a refresh that is not running does nothing and emits nothing, so callers need not
    // check first.
    if (refreshId_ == 0)
        return;
    scheduler().Cancel(refreshId_);
    refreshId_ = 0;
    emit stateChanged();
}

// --- Content panels -----------------------------------------------------------------------------

void LobbyPanel::CloseContentPanels()
{
    // No signal is sent from here; each caller emits stateChanged once its other fields are set
    // too.
    openPanel_.clear();
}

void LobbyPanel::OpenContentPanel(const QString& panel, const QString& title)
{
    CloseContentPanels();
    // The list is out of view behind a panel, so its polling stops; HomeButtonTap brings both
    // back.
    StopRefresh();
    tableListVisible_ = false;
    homeButtonVisible_ = true;
    openPanel_ = panel;
    txtContentTitle_ = title;
    emit stateChanged();
}

void LobbyPanel::MyaccountPanelButtonTap()
{
    OpenContentPanel(kAccountPanel, QStringLiteral("My Account"));
}
void LobbyPanel::PanelNewsButtonTap()
{
    OpenContentPanel(kNewsPanel, QStringLiteral("News"));
}
void LobbyPanel::PanelSettingsButtonTap()
{
    OpenContentPanel(kSettingsPanel, QStringLiteral("My Settings"));
}
void LobbyPanel::PanelMyTournaryButtonTap()
{
    OpenContentPanel(kMyTourneysPanel, QStringLiteral("My Tourneys"));
}

void LobbyPanel::HomeButtonTap()
{
    txtContentTitle_.clear();
    CloseContentPanels();
    tableListVisible_ = true;
    homeButtonVisible_ = false;
    StartRefresh();
    emit stateChanged();
    // The timer first fires after a whole interval, so the list is requested now as well.
    CallTableListAPI();
}

void LobbyPanel::BackToLobbyButtonTap()
{
    tournaments_.CloseDetails();
    tableListVisible_ = true;
    StartRefresh();
    emit stateChanged();
    CallTableListAPI();
}

// --- Header -------------------------------------------------------------------------------------

void LobbyPanel::SetUsername(const QString& name)
{
    txtUsername_ = name;
    emit stateChanged();
}

void LobbyPanel::SetChips(double chips)
{
    txtChips_ = MyExtension::ConvertToCommaSeparatedValue(chips);
    emit stateChanged();
}

void LobbyPanel::GetProfileEventCall()
{
    if (!ui_.SocketGameManager)
        return;
    QPointer<LobbyPanel> self(this);
    ui_.SocketGameManager->GetProfile([self](const QJsonArray& ack) {
        if (self)
            self->OnProfileReceived(ack);
    });
}

void LobbyPanel::OnProfileReceived(const QJsonArray& ack)
{
    const auto profile = Json::DecodePacket<PokerEventResponse<Profile>>(ack);
    // A bad answer is passed over silently: the header keeps its present text and the saved
    // balance is unchanged.
    if (!profile.ok() || !profile->isSuccess())
        return;
    ui_.assetOfGame.SavedLoginData.chips = profile->result.chips;
    SetChips(profile->result.chips);
}

void LobbyPanel::GetStacksData()
{
    if (!ui_.SocketGameManager)
        return;
    QPointer<LobbyPanel> self(this);
    ui_.SocketGameManager->GetStacks([self](const QJsonArray& ack) {
        if (self)
            self->OnStacksReceived(ack);
    });
}

void LobbyPanel::OnStacksReceived(const QJsonArray& ack)
{
    // The stakes answer restarts the list and its refresh; neither runs for a hidden lobby.
    if (!shown())
        return;
    const auto stacks = Json::DecodePacket<StacksUpdate>(ack);
    if (!stacks.ok()) {
        Log::Error(u"OnStacksReceived", stacks.error());
        return;
    }
    if (!stacks->isSuccess()) {
        QPointer<LobbyPanel> self(this);
        // Closing the message asks for the stakes again, so the lobby keeps trying until an answer
        // succeeds and the list can start.
        ui_.DisplayMessagePanel(stacks->message, [self] {
            if (!self)
                return;
            self->ui_.HidePopup();
            self->GetStacksData();
        });
        return;
    }
    // The list is rebuilt rather than extended, so repeated answers add no duplicates, and "All"
    // stays at index 0, where stakeIndex falls back to.
    stakeOptions_ = QStringList{QStringLiteral("All")};
    // Each range becomes its minimum, a slash and its maximum; the chosen text is later sent to
    // the server as it is.
    for (const auto& range : stacks->result)
        stakeOptions_ << MyExtension::PlainNumber(range.minStack) + u'/' + MyExtension::PlainNumber(range.maxStack);
    SelectTab(selectedGames_);
}

// --- Logout -------------------------------------------------------------------------------------

void LobbyPanel::LogOutButtonTap()
{
    QPointer<LobbyPanel> self(this);
    ui_.DisplayConfirmationPanel(kLogoutQuestion, [self] {
        if (self)
            self->OnLogOutDone();
    });
}

void LobbyPanel::OnLogOutDone()
{
    ui_.assetOfGame.SavedLoginData.PlayerId.clear();
    // The flag is set before the connection closes, so code that runs during the closing already
    // sees a logout.
    ui_.isLogOut = true;
    if (ui_.connection)
        ui_.connection->Close();
    ui_.DisplayLoader(QString());
    if (ui_.connection)
        ui_.connection->ConnectToSocket();
    tables_.RemoveAllMiniTables();
    // The reset captures the shell and not this panel, and runs under logoutOwner_, so hiding the
    // lobby in the meantime does not cancel it.
    UIManager* ui = &ui_;
    scheduler().After(&logoutOwner_, 0, [ui] { ui->Reset(); });
}
