#pragma once
// The account panel, opened from the lobby menu: a set of tabs, one shown at a time (0 the
// profile, 1 the statistics and leaderboard, 2 the purchase history). Showing a tab asks the
// server for its data; hiding it drops its rows.
#include "account/profile_screen_panel.h"
#include "account/purchase_history_panel.h"
#include "account/statistics_panel.h"
#include "shell/screen.h"

#include <QtQml/qqmlregistration.h>

class ImagePicker;
class LobbyHeader;
class ProfileRefresh;
class SaveLoad;
class UIManager;

class MyAccountPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // The tab whose highlight and container are shown; -1 while none is.
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY tabChanged)
    Q_PROPERTY(ProfileScreenPanel* profile READ profile CONSTANT)
    Q_PROPERTY(StatisticsPanel* statistics READ statistics CONSTANT)
    Q_PROPERTY(PurchaseHistoryPanel* purchaseHistory READ purchaseHistory CONSTANT)

public:
    static constexpr int kProfileTab = 0;
    static constexpr int kStatisticsTab = 1;
    static constexpr int kPurchaseHistoryTab = 2;
    static constexpr int kTabCount = 3;

    // As ProfileScreenPanel takes them; all must outlive the panel.
    MyAccountPanel(UIManager& ui, SaveLoad* saveLoad, ImagePicker& picker, LobbyHeader& header,
                   ProfileRefresh& refresh, QObject* parent = nullptr);
    ~MyAccountPanel() override;

    int selectedTab() const { return selectedTab_; }
    ProfileScreenPanel* profile() { return &profile_; }
    StatisticsPanel* statistics() { return &statistics_; }
    PurchaseHistoryPanel* purchaseHistory() { return &purchaseHistory_; }

    // Hides every tab, then shows tab i (a number outside the tabs shows none). Selecting the
    // tab on view shows it afresh, which asks the server again.
    Q_INVOKABLE void SelectedOptionButtonTap(int i);
    // The three tab buttons.
    Q_INVOKABLE void ProfileTabButtonTap() { SelectedOptionButtonTap(kProfileTab); }
    Q_INVOKABLE void StatisticsTabButtonTap() { SelectedOptionButtonTap(kStatisticsTab); }
    Q_INVOKABLE void PurchaseHistoryTabButtonTap() { SelectedOptionButtonTap(kPurchaseHistoryTab); }

signals:
    void tabChanged();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    Screen* Tab(int i);
    void HideTabs();

    ProfileScreenPanel profile_;
    StatisticsPanel statistics_;
    PurchaseHistoryPanel purchaseHistory_;
    int selectedTab_ = -1;
};
