#pragma once
// The profile tab's three text dialogs: the password change, the user-name change and the chip
// transfer to another player. Each is opened and closed by the profile tab (ProfileScreenPanel);
// opening clears its fields and its message line. A validation failure is shown in the dialog's
// own message line and sends nothing; the server's answer is shown in the shell's message
// dialog, and the player's saved data changes only after a "success".
//
// The view binds the fields (two-way), the message line and the dialog's place, and calls the
// confirm tap; the keyboard calls move the dialog clear of the on-screen keyboard.
#include "shell/screen.h"

#include <QJsonArray>
#include <QString>

#include <optional>
#include <QtQml/qqmlregistration.h>

class ProfileScreenPanel;
class ProfileRefresh;
class UIManager;

// What the three dialogs share: the owner, the message line and the keyboard moves.
class AccountDialog : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtMessage READ txtMessage NOTIFY messageChanged)
    Q_PROPERTY(double dialogX READ dialogX CONSTANT)
    Q_PROPERTY(double dialogY READ dialogY NOTIFY positionChanged)

public:
    // Where the dialog stands in its parent's coordinates while the keyboard is down.
    static constexpr double kDialogX = 96;

    explicit AccountDialog(ProfileScreenPanel& owner);

    QString txtMessage() const { return txtMessage_; }
    double dialogX() const { return kDialogX; }
    double dialogY() const { return dialogY_; }

    // The on-screen keyboard opened: the dialog moves to (96, positionY); closed: back to (96, 0).
    Q_INVOKABLE void KeyboardOpen(double positionY);
    Q_INVOKABLE void KeyboardClose();

signals:
    void messageChanged();
    void positionChanged();

protected:
    void SetMessage(const QString& text);
    // The answer could not be read: logged, and the player is told something went wrong.
    void ShowUnreadable(QStringView operation, const QString& error);
    UIManager& ui() const;

    ProfileScreenPanel& owner_;

private:
    QString txtMessage_;
    double dialogY_ = 0;
};

// Changes the password: the current one, the new one and its confirmation.
class ChangePasswordPanel : public AccountDialog {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString oldPassword READ oldPassword WRITE setOldPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY fieldsChanged)

public:
    explicit ChangePasswordPanel(ProfileScreenPanel& owner) : AccountDialog(owner) {}

    QString oldPassword() const { return old_; }
    QString newPassword() const { return new_; }
    QString confirmPassword() const { return confirm_; }
    void setOldPassword(const QString& text) { Set(old_, text); }
    void setNewPassword(const QString& text) { Set(new_, text); }
    void setConfirmPassword(const QString& text) { Set(confirm_, text); }

    // Checks, in order: current empty, new empty, confirmation empty, new or confirmation shorter
    // than 6 characters; whether new and confirmation agree is the server's to say. Then sends
    // "playerChangePassword". While a change waits for its answer a tap sends nothing: a second
    // request would carry the current password the first one has just replaced, be refused as a
    // wrong password (counted toward the server's failed-login lock) and show that refusal over
    // the success.
    Q_INVOKABLE void UpdatePasswordBtnTap();

signals:
    void fieldsChanged();

protected:
    void OnShown() override;

private:
    void Set(QString& field, const QString& text);
    void OnChangePasswordDone(const QJsonArray& args, const QString& confirmation);

    QString old_, new_, confirm_;
    bool inFlight_ = false;
};

// Changes the user name.
class ChangeUsernamePanel : public AccountDialog {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString newUsername READ newUsername WRITE setNewUsername NOTIFY fieldsChanged)

public:
    explicit ChangeUsernamePanel(ProfileScreenPanel& owner) : AccountDialog(owner) {}

    QString newUsername() const { return name_; }
    // An edit of the field: the whole text is lower-cased.
    void setNewUsername(const QString& text);
    // The field's edit as a tap of its own (the view may call either).
    Q_INVOKABLE void LowerCapsFunction() { setNewUsername(name_); }

    // An empty field is refused; the current name closes the dialog without a request;
    // otherwise "ChangeUsername" is sent.
    Q_INVOKABLE void UpdateUsernameBtnTap();

signals:
    void fieldsChanged();

protected:
    void OnShown() override;

private:
    void OnChangeUsernameDone(const QJsonArray& args, const QString& username);

    QString name_;
};

// Sends chips to another player.
class TransferChipsPanel : public AccountDialog {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString receiver READ receiver WRITE setReceiver NOTIFY fieldsChanged)
    Q_PROPERTY(QString chipsAmount READ chipsAmount WRITE setChipsAmount NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)

public:
    TransferChipsPanel(ProfileScreenPanel& owner, ProfileRefresh& refresh)
        : AccountDialog(owner), refresh_(refresh)
    {
    }

    QString receiver() const { return receiver_; }
    QString chipsAmount() const { return amount_; }
    QString password() const { return password_; }
    // An edit of the receiver field: the whole text is lower-cased.
    void setReceiver(const QString& text);
    void setChipsAmount(const QString& text);
    void setPassword(const QString& text);
    Q_INVOKABLE void LowerCapsFunction() { setReceiver(receiver_); }

    // The amount as sent: a finite decimal number ("12.5"); nothing for any other text.
    static std::optional<double> ReadAmount(const QString& text);

    // Checks, in order: receiver empty, amount empty, amount not a number, amount not above 0,
    // password shorter than 6 characters, receiver equal to the player's own saved name (exact
    // comparison); then clears the message line, shows the loader and sends "TransferChips".
    // While a transfer waits for its answer a tap sends nothing: a second request would move the
    // amount a second time.
    Q_INVOKABLE void SubmitButtonTap();

signals:
    void fieldsChanged();

protected:
    void OnShown() override;

private:
    void Set(QString& field, const QString& text);
    void OnTransferChipsDone(const QJsonArray& args);

    ProfileRefresh& refresh_;
    QString receiver_, amount_, password_;
    bool inFlight_ = false;
};
