#pragma once
// The statistics tab of the account panel: the player's game counts and rank, and the
// leaderboard of top players, asked of the server each time the tab is shown. Its own tabs
// show one part at a time: 0 the player's counts, 1 the leaderboard.
#include "shell/row_model.h"
#include "shell/screen.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class UIManager;

// One leaderboard row.
class LeaderboardRowObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtPosition READ txtPosition CONSTANT)
    Q_PROPERTY(QString txtPlayer READ txtPlayer CONSTANT)
    Q_PROPERTY(QString txtAmount READ txtAmount CONSTANT)

public:
    LeaderboardRowObject(int position, QString player, double amount);

    QString txtPosition() const { return txtPosition_; }
    QString txtPlayer() const { return txtPlayer_; }
    QString txtAmount() const { return txtAmount_; }

private:
    QString txtPosition_, txtPlayer_, txtAmount_;
};

class StatisticsPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY tabChanged)
    Q_PROPERTY(RowObjectModel* leaderboard READ leaderboard CONSTANT)
    // The counters; they keep their values when the server refuses.
    Q_PROPERTY(int gamePlayed READ gamePlayed NOTIFY countersChanged)
    Q_PROPERTY(int won READ won NOTIFY countersChanged)
    Q_PROPERTY(int lost READ lost NOTIFY countersChanged)
    Q_PROPERTY(int rank READ rank NOTIFY countersChanged)

public:
    static constexpr int kCountsTab = 0;
    static constexpr int kLeaderboardTab = 1;
    static constexpr int kTabCount = 2;

    explicit StatisticsPanel(UIManager& ui, QObject* parent = nullptr);

    int selectedTab() const { return selectedTab_; }
    RowObjectModel* leaderboard() { return &rows_; }
    const RowList<LeaderboardRowObject>& rows() const { return rows_; }
    int gamePlayed() const { return gamePlayed_; }
    int won() const { return won_; }
    int lost() const { return lost_; }
    int rank() const { return rank_; }

    // Shows only tab i's highlight and part; a number outside the tabs shows none.
    Q_INVOKABLE void SelectedOptionButtonTap(int i);
    // The two tab buttons.
    Q_INVOKABLE void CountsTabButtonTap() { SelectedOptionButtonTap(kCountsTab); }
    Q_INVOKABLE void LeaderboardTabButtonTap() { SelectedOptionButtonTap(kLeaderboardTab); }

signals:
    void tabChanged();
    void countersChanged();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void OnLeaderboardDone(const QJsonArray& args, quint64 showing);

    UIManager& ui_;
    int selectedTab_ = -1;
    RowList<LeaderboardRowObject> rows_;
    int gamePlayed_ = 0, won_ = 0, lost_ = 0, rank_ = 0;
    // Each showing and each hiding moves it on: an answer asked for by an earlier showing finds
    // another number and is dropped.
    quint64 showing_ = 0;
};
