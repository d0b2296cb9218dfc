#pragma once
// The profile tab of the account panel: the player's name, e-mail, balance and picture, fresh
// from the server each time the tab is shown, and the four dialogs it opens (picture chooser,
// password change, user-name change, chip transfer).
//
// The background profile refresh writes the balance and the name through SetChips and
// SetUsername. The tab's picture follows the shell's profile picture.
#include "account/account_dialogs.h"
#include "account/selected_avatar_panel.h"
#include "shell/screen.h"

#include <QJsonArray>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ImagePicker;
class LobbyHeader;
class ProfileRefresh;
class SaveLoad;
class UIManager;

class ProfileScreenPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // What the tab shows of the player; changes together when an answer arrives.
    Q_PROPERTY(QString txtUsername READ txtUsername NOTIFY profileChanged)
    Q_PROPERTY(QString txtEmail READ txtEmail NOTIFY profileChanged)
    Q_PROPERTY(bool emailRowVisible READ emailRowVisible NOTIFY profileChanged)
    Q_PROPERTY(QString txtBalance READ txtBalance NOTIFY profileChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY profileChanged)
    // The two buttons that depend on the player's rights; set each time the tab is shown.
    Q_PROPERTY(bool addChipsButtonVisible READ addChipsButtonVisible NOTIFY buttonsChanged)
    Q_PROPERTY(bool transferChipsButtonVisible READ transferChipsButtonVisible NOTIFY buttonsChanged)
    // One of the four dialogs is open (the view dims everything behind it).
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogOpenChanged)
    // The dialogs, each shown or not (its `shown`).
    Q_PROPERTY(SelectedAvatarPnel* avatarPanel READ avatarPanel CONSTANT)
    Q_PROPERTY(ChangePasswordPanel* passwordPanel READ passwordPanel CONSTANT)
    Q_PROPERTY(ChangeUsernamePanel* usernamePanel READ usernamePanel CONSTANT)
    Q_PROPERTY(TransferChipsPanel* transferPanel READ transferPanel CONSTANT)

public:
    // "Balance : " and the amount with thousands separators.
    static QString BalanceText(double chips);

    // `saveLoad` writes the save file (null: nothing written); the others must outlive the tab.
    ProfileScreenPanel(UIManager& ui, SaveLoad* saveLoad, ImagePicker& picker, LobbyHeader& header,
                       ProfileRefresh& refresh, QObject* parent = nullptr);
    ~ProfileScreenPanel() override;

    UIManager& ui() const { return ui_; }
    SaveLoad* saveLoad() const { return saveLoad_; }
    LobbyHeader& header() const { return header_; }

    QString txtUsername() const { return txtUsername_; }
    QString txtEmail() const { return txtEmail_; }
    bool emailRowVisible() const { return emailRowVisible_; }
    QString txtBalance() const { return txtBalance_; }
    QString pictureSource() const { return pictureSource_; }
    bool addChipsButtonVisible() const { return addChipsVisible_; }
    bool transferChipsButtonVisible() const { return transferVisible_; }
    bool dialogOpen() const { return dialogOpen_; }
    SelectedAvatarPnel* avatarPanel() { return &avatar_; }
    ChangePasswordPanel* passwordPanel() { return &password_; }
    ChangeUsernamePanel* usernamePanel() { return &username_; }
    TransferChipsPanel* transferPanel() { return &transfer_; }

    // Open (true) or close (false) one dialog. The picture chooser opens and closes only while
    // the shell's profile picture is in place (not while the login's download runs); the
    // transfer opens only while the player may transfer chips.
    Q_INVOKABLE void ChangeAvatarBtnTap(bool isOpen);
    Q_INVOKABLE void ChangePasswordBtnTap(bool isOpen);
    Q_INVOKABLE void ChangeUsernameBtnTap(bool isOpen);
    Q_INVOKABLE void TransferChips(bool isOpen);

    // The balance and name texts (the profile refresh, a user-name change).
    void SetChips(double chips);
    void SetUsername(const QString& username);

signals:
    void profileChanged();
    void buttonsChanged();
    void dialogOpenChanged();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void CloseDialogs();
    void FollowDialogs();
    void OnProfileDone(const QJsonArray& args);
    void FollowShellPicture();
    void SetProfile(const QString& username, const QString& email, bool emailRow, const QString& balance,
                    const QString& picture);

    UIManager& ui_;
    SaveLoad* saveLoad_;
    LobbyHeader& header_;
    SelectedAvatarPnel avatar_;
    ChangePasswordPanel password_;
    ChangeUsernamePanel username_;
    TransferChipsPanel transfer_;

    QString txtUsername_, txtEmail_, txtBalance_, pictureSource_;
    bool emailRowVisible_ = false;
    bool addChipsVisible_ = false;
    bool transferVisible_ = false;
    bool dialogOpen_ = false;
};
