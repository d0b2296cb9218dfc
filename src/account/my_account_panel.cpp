/*
 * Switches between the account tabs, which are members of the panel and are reached by index
 * through Tab(). Showing the panel and tapping a tab both go through SelectedOptionButtonTap,
 * which keeps the visible tab, the stored index and the signal in step. Hiding the panel hides its
 * tabs and puts the index back to -1.
 */
#include "account/my_account_panel.h"

#include "shell/ui_manager.h"

#include <QQmlEngine>

MyAccountPanel::MyAccountPanel(UIManager& ui, SaveLoad* saveLoad, ImagePicker& picker, LobbyHeader& header,
                               ProfileRefresh& refresh, QObject* parent)
    : Screen(ui.scheduler(), parent),
      profile_(ui, saveLoad, picker, header, refresh),
      statistics_(ui),
      purchaseHistory_(ui)
{
    ui.RegisterScreen(this);
    // The tabs are members: QML must never take them over.
    for (int i = 0; i < kTabCount; ++i) {
        QQmlEngine::setObjectOwnership(Tab(i), QQmlEngine::CppOwnership);
        ui.WatchForTapGuard(Tab(i));
    }
}

MyAccountPanel::~MyAccountPanel() = default;

Screen* MyAccountPanel::Tab(int i)
{
    switch (i) {
    case kProfileTab: return &profile_;
    case kStatisticsTab: return &statistics_;
    case kPurchaseHistoryTab: return &purchaseHistory_;
    default: return nullptr;
    }
}

void MyAccountPanel::HideTabs()
{
    for (int i = 0; i < kTabCount; ++i)
        Tab(i)->Hide();
}

void MyAccountPanel::SelectedOptionButtonTap(int i)
{
    HideTabs();
    // An index outside the tabs becomes -1: a call with 7 hides all three, stores -1 and shows
    // nothing.
    const int tab = Tab(i) ? i : -1;
    if (tab != selectedTab_) {
        selectedTab_ = tab;
        emit tabChanged();
    }
    if (Screen* shown = Tab(tab))
        shown->Show();
}

void MyAccountPanel::OnShown()
{
    SelectedOptionButtonTap(kProfileTab);
}

void MyAccountPanel::OnHidden()
{
    HideTabs();
    if (selectedTab_ != -1) {
        selectedTab_ = -1;
        emit tabChanged();
    }
}
