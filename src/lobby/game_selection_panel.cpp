/*
 * Fills the game choice screen from the saved login data and carries out its two exits. Choosing a
 * game records the choice in the lobby, then swaps the screens in a scheduled call. Logging out
 * asks for confirmation, clears the login, reconnects and schedules a reset of the whole UI.
 */
#include "lobby/game_selection_panel.h"

#include "core/format.h"
#include "lobby/lobby_panel.h"
#include "net/lobby.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"

#include <QPointer>

GameSelectionPanel::GameSelectionPanel(UIManager& ui, LobbyPanel& lobby, SaveLoad* save, QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), lobby_(lobby), save_(save)
{
}

GameSelectionPanel::~GameSelectionPanel()
{
    // Drops a reset that is still pending when the panel is destroyed.
    scheduler().CancelOwner(&resetOwner_);
}

void GameSelectionPanel::OnShown()
{
    ui_.HideLoader();
    txtUsername_ = ui_.assetOfGame.SavedLoginData.Username;
    txtChips_ = MyExtension::ConvertToCommaSeparatedValue(ui_.assetOfGame.SavedLoginData.chips);
    emit stateChanged();
}

void GameSelectionPanel::OnGameSelected(int id)
{
    if (id < 0 || id > 2)
        return;
    lobby_.SetSelectedGames(id);
    ui_.DisplayLoader(QString());
    LobbyPanel* lobby = &lobby_;
    scheduler().After(this, 0, [this, lobby] {
        Hide();
        lobby->Show();
    });
}

void GameSelectionPanel::SetUsername(const QString& name)
{
    txtUsername_ = name;
    emit stateChanged();
}

void GameSelectionPanel::SetChips(double chips)
{
    txtChips_ = MyExtension::ConvertToCommaSeparatedValue(chips);
    emit stateChanged();
}

void GameSelectionPanel::LogOutButtonTap()
{
    // The confirmation can be answered after this panel is gone; the QPointer is then null and the
    // answer does nothing.
    QPointer<GameSelectionPanel> self(this);
    ui_.DisplayConfirmationPanel(QStringLiteral("Are you sure you want to Logout? "), [self] {
        if (self)
            self->OnLogOutDone();
    });
}

void GameSelectionPanel::OnLogOutDone()
{
    LoginSaved& login = ui_.assetOfGame.SavedLoginData;
    login.PlayerId.clear();
    // This logout forgets the remembered login as well, on disk and in the credential store.
    login.isRememberMe = false;
    login.Username.clear();
    login.password.clear();
    if (save_)
        save_->Save({QString(), QString(), false});
    // Set before Close, so code reacting to the closing connection already sees a logout.
    ui_.isLogOut = true;

    if (ui_.connection)
        ui_.connection->Close();
    ui_.DisplayLoader(QString());
    if (ui_.connection)
        ui_.connection->ConnectToSocket();
    // The task captures the UI manager rather than this panel, so it touches no panel member while
    // the reset runs.
    UIManager* ui = &ui_;
    scheduler().After(&resetOwner_, 0, [ui] { ui->Reset(); });
}
