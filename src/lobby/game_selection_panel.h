#pragma once
// GameSelectionPanel: the screen that can precede the lobby, where the player picks cash
// tables, scheduled tournaments or Sit-n-Go. It shows the player's name and chips and offers
// a logout that also forgets the remembered login.
#include <QtQml/qqmlregistration.h>

#include "shell/screen.h"

class LobbyPanel;
class SaveLoad;
class UIManager;

class GameSelectionPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtUsername READ txtUsername NOTIFY stateChanged)
    Q_PROPERTY(QString txtChips READ txtChips NOTIFY stateChanged)

public:
    // `save` is the save file the logout forgets the remembered login in; null: none.
    GameSelectionPanel(UIManager& ui, LobbyPanel& lobby, SaveLoad* save, QObject* parent = nullptr);
    ~GameSelectionPanel() override;

    QString txtUsername() const { return txtUsername_; }
    QString txtChips() const { return txtChips_; }

    // 0 cash tables, 1 scheduled tournaments, 2 Sit-n-Go; other ids are ignored.
    Q_INVOKABLE void OnGameSelected(int id);
    // The three cards of the screen.
    Q_INVOKABLE void OnCashGameButtonTap() { OnGameSelected(0); }
    Q_INVOKABLE void OnTournamentsButtonTap() { OnGameSelected(1); }
    Q_INVOKABLE void OnSitNGoButtonTap() { OnGameSelected(2); }
    void SetUsername(const QString& name);
    void SetChips(double chips);

    Q_INVOKABLE void LogOutButtonTap();
    void OnLogOutDone();

signals:
    void stateChanged();

protected:
    void OnShown() override;

private:
    UIManager& ui_;
    LobbyPanel& lobby_;
    SaveLoad* save_;
    QString txtUsername_, txtChips_;
    int resetOwner_ = 0; // its address owns the deferred reset, which outlives the hiding
};
