#pragma once
// LobbyPanel: the home screen of a logged-in player.
//
// Header (name, chips, date, clock), three tabs (cash tables, scheduled tournaments, Sit-n-Go)
// with their filters and list requests, the cash-table rows with their 15-second refresh, the
// content panels of the menu, and logout. Entering a table from a row is TableEntry's; the
// running-games strip and popup are RunningGames'. The QML view (LobbyScreen.qml) binds to the
// properties and calls the Q_INVOKABLE operations on taps.
#include "core/json/args.h"
#include "core/records/room.h"
#include "core/vocabulary.h"
#include "lobby/lobby_interfaces.h"
#include "lobby/running_games.h"
#include "lobby/table_entry.h"
#include "lobby/table_data.h"
#include "shell/screen.h"

#include <QJsonArray>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class UIManager;

class LobbyPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int SelectedGames READ SelectedGames NOTIFY stateChanged)
    Q_PROPERTY(QString txtUsername READ txtUsername NOTIFY stateChanged)
    Q_PROPERTY(QString txtChips READ txtChips NOTIFY stateChanged)
    Q_PROPERTY(QString txtDate READ txtDate NOTIFY stateChanged)
    Q_PROPERTY(QString txtClock READ txtClock NOTIFY clockChanged)
    Q_PROPERTY(bool speedFilterVisible READ speedFilterVisible NOTIFY stateChanged)
    Q_PROPERTY(bool limitFilterVisible READ limitFilterVisible NOTIFY stateChanged)
    Q_PROPERTY(bool seatsFilterVisible READ seatsFilterVisible NOTIFY stateChanged)
    Q_PROPERTY(QStringList speedOptions READ speedOptions CONSTANT)
    Q_PROPERTY(QStringList limitOptions READ limitOptions CONSTANT)
    Q_PROPERTY(QStringList seatsOptions READ seatsOptions CONSTANT)
    Q_PROPERTY(QStringList gameTypeOptions READ gameTypeOptions CONSTANT)
    Q_PROPERTY(QStringList stakeOptions READ stakeOptions NOTIFY stateChanged)
    Q_PROPERTY(int speedIndex READ speedIndex NOTIFY stateChanged)
    Q_PROPERTY(int limitIndex READ limitIndex NOTIFY stateChanged)
    Q_PROPERTY(int gameTypeIndex READ gameTypeIndex NOTIFY stateChanged)
    Q_PROPERTY(int seatsIndex READ seatsIndex NOTIFY stateChanged)
    Q_PROPERTY(int stakeIndex READ stakeIndex NOTIFY stateChanged)
    Q_PROPERTY(bool tableListVisible READ tableListVisible NOTIFY stateChanged)
    Q_PROPERTY(bool homeButtonVisible READ homeButtonVisible NOTIFY stateChanged)
    Q_PROPERTY(QString txtContentTitle READ txtContentTitle NOTIFY stateChanged)
    Q_PROPERTY(QString openPanel READ openPanel NOTIFY stateChanged)
    Q_PROPERTY(bool refreshRunning READ refreshRunning NOTIFY stateChanged)
    Q_PROPERTY(TableDataModel* cashRows READ cashRows CONSTANT)
    Q_PROPERTY(RunningGames* runningGames READ runningGames CONSTANT)
    Q_PROPERTY(PrivateTablePasswordPopup* passwordPopup READ passwordPopup CONSTANT)

public:
    // The content panels the menu opens; openPanel names the one on view ("" for the list).
    static inline const QString kAccountPanel = QStringLiteral("account");
    static inline const QString kNewsPanel = QStringLiteral("news");
    static inline const QString kSettingsPanel = QStringLiteral("settings");
    static inline const QString kMyTourneysPanel = QStringLiteral("myTourneys");
    // Where the mini-table strip stands over the lobby, in logical units: right of the tabs,
    // clear of the player's name and balance in the header and of the list.
    static constexpr double kMiniTableStripLeft = 660;
    static constexpr double kMiniTableStripTop = 110;

    LobbyPanel(UIManager& ui, LobbyTables& tables, LobbyLocation& location, TournamentTabs& tournaments,
               const LocalClock& clock, QObject* parent = nullptr);
    ~LobbyPanel() override;

    UIManager& ui() const { return ui_; }
    LobbyTables& tables() const { return tables_; }
    LobbyLocation& location() const { return location_; }

    // --- State -----------------------------------------------------------------------------
    int SelectedGames() const { return selectedGames_; }
    // The game-selection screen picks the tab before the lobby is shown.
    void SetSelectedGames(int tab);
    LimitType limitType() const { return limitType_; }
    PokerGameType pokerGameType() const { return pokerGameType_; }
    const QString& SelectedPlayerPerTable() const { return selectedPlayerPerTable_; }
    const QString& SelectedStack() const { return selectedStack_; }
    const QString& gametype() const { return gametype_; }

    QString txtUsername() const { return txtUsername_; }
    QString txtChips() const { return txtChips_; }
    QString txtDate() const { return txtDate_; }
    QString txtClock() const { return txtClock_; }
    bool speedFilterVisible() const { return selectedGames_ == 1; }
    bool limitFilterVisible() const { return selectedGames_ != 1; }
    bool seatsFilterVisible() const { return selectedGames_ != 1; }
    QStringList speedOptions() const;
    QStringList limitOptions() const;
    QStringList seatsOptions() const;
    QStringList gameTypeOptions() const;
    QStringList stakeOptions() const { return stakeOptions_; }
    int speedIndex() const;
    int limitIndex() const { return int(limitType_); }
    int gameTypeIndex() const { return int(pokerGameType_); }
    int seatsIndex() const;
    int stakeIndex() const;
    bool tableListVisible() const { return tableListVisible_; }
    bool homeButtonVisible() const { return homeButtonVisible_; }
    QString txtContentTitle() const { return txtContentTitle_; }
    QString openPanel() const { return openPanel_; }
    bool refreshRunning() const;
    TableDataModel* cashRows() { return &cashRows_; }
    RunningGames* runningGames() const { return runningGames_.get(); }
    PrivateTablePasswordPopup* passwordPopup() const;
    TableEntry& tableEntry() const { return *tableEntry_; }

    // --- Tabs and filters ------------------------------------------------------------------
    Q_INVOKABLE void OnCashGameButtonTap() { SelectTab(0); }
    Q_INVOKABLE void OnTournamentsButtonTap() { SelectTab(1); }
    Q_INVOKABLE void OnSitNGoButtonTap() { SelectTab(2); }
    // Option indices: speed 0..2, limit 0..3, game type 0..2; others leave the state as it is.
    Q_INVOKABLE void GameSpeedValueChanged(int option);
    Q_INVOKABLE void LimitValueChanged(int option);
    Q_INVOKABLE void PokerGameTypeValueChanged(int option);
    // Stakes and seats take the chosen option's text.
    Q_INVOKABLE void StakeValueChanged(const QString& optionText);
    Q_INVOKABLE void playerPerTableValueChanged(const QString& optionText);

    // --- Lists -----------------------------------------------------------------------------
    Q_INVOKABLE void CallTableListAPI();
    Q_INVOKABLE void RefreshTable(bool displayLoader);
    void OnTableListReceived(const Json::Args& ack);
    void DestroyAllTournamentTables();

    // A tap on cash row `row` (the join checks).
    Q_INVOKABLE void OnGameButtonTap(int row);

    // --- Content panels --------------------------------------------------------------------
    Q_INVOKABLE void MyaccountPanelButtonTap();
    Q_INVOKABLE void PanelNewsButtonTap();
    Q_INVOKABLE void PanelSettingsButtonTap();
    Q_INVOKABLE void PanelMyTournaryButtonTap();
    Q_INVOKABLE void HomeButtonTap();
    Q_INVOKABLE void BackToLobbyButtonTap();

    // --- Header ----------------------------------------------------------------------------
    void SetUsername(const QString& name);
    void SetChips(double chips);
    void GetProfileEventCall();
    void GetStacksData();

    // --- Logout ----------------------------------------------------------------------------
    Q_INVOKABLE void LogOutButtonTap();
    void OnLogOutDone();

    // The periodic refresh: every start is a stop followed by a start; it runs only while shown.
    void StartRefresh();
    void StopRefresh();

signals:
    void stateChanged();
    void clockChanged();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void SelectTab(int tab);
    void OnStacksReceived(const QJsonArray& ack);
    void OnProfileReceived(const QJsonArray& ack);
    void OpenContentPanel(const QString& panel, const QString& title);
    void CloseContentPanels();
    void UpdateClock();
    QDateTime Now() const;

    UIManager& ui_;
    LobbyTables& tables_;
    LobbyLocation& location_;
    TournamentTabs& tournaments_;
    const LocalClock& clock_;

    int selectedGames_ = 0;
    LimitType limitType_ = LimitType::All;
    PokerGameType pokerGameType_ = PokerGameType::all;
    QString gametype_;
    QString selectedPlayerPerTable_;
    QString selectedStack_;
    QStringList stakeOptions_{QStringLiteral("All")};

    QString txtUsername_, txtChips_, txtDate_, txtClock_, txtContentTitle_, openPanel_;
    bool tableListVisible_ = true;
    bool homeButtonVisible_ = false;

    TableDataModel cashRows_;
    std::unique_ptr<RunningGames> runningGames_;
    std::unique_ptr<TableEntry> tableEntry_;
    Scheduler::Id refreshId_ = 0;
    int logoutOwner_ = 0; // its address owns the deferred reset, which outlives the hiding
};
