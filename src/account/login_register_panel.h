#pragma once
// The login/register screen: the first screen after start and the one every shell reset
// returns to. It holds three pages, one shown at a time: login (the default), registration and
// password recovery. A successful login fills the saved login data, writes the save file,
// reports the IP address and hands over to the game-selection screen; registration creates an
// account and returns to the login page; recovery asks the server to mail the player.
//
// Remembered credentials only fill the login fields; the player always taps the login button.
//
// The presenters hold what the QML view shows (field texts, validation lines, which page is on
// view) and run every rule; the view binds to their properties and calls their taps.
#include "account/account_services.h"
#include "shell/screen.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class UIManager;
class SaveLoad;
class LoginRegisterPanel;

// The e-mail test of registration and recovery: the whole text matches
// ^([\w\.\-]+)@([\w\-]+)((\.(\w){2,3})+)$ where a word character is a letter or digit of any
// script or "_". The empty text fails.
bool IsValidEmail(const QString& email);

// Lower-cases the whole text of a user-name field.
QString LowerCapsFunction(const QString& text);

// The login page.
class LoginPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString LoginUsername READ LoginUsername WRITE setLoginUsername NOTIFY changed)
    Q_PROPERTY(QString LoginPassword READ LoginPassword WRITE setLoginPassword NOTIFY changed)
    Q_PROPERTY(bool RememberMe READ RememberMe WRITE setRememberMe NOTIFY changed)
    Q_PROPERTY(QString txtMessage READ txtMessage NOTIFY changed)
    Q_PROPERTY(QString txtNewToPokerText READ txtNewToPokerText CONSTANT)

public:
    explicit LoginPanel(LoginRegisterPanel& owner);

    QString LoginUsername() const { return username_; }
    QString LoginPassword() const { return password_; }
    bool RememberMe() const { return rememberMe_; }
    QString txtMessage() const { return txtMessage_; }
    QString txtNewToPokerText() const { return txtNewToPokerText_; }

    // An edit of the user-name field: the whole text is lower-cased.
    void setLoginUsername(const QString& text);
    void setLoginPassword(const QString& text);
    void setRememberMe(bool on);

    Q_INVOKABLE void OnLoginButtonTap() { LoginButtonTap(false); }
    Q_INVOKABLE void OnRegisterButtonTap();
    Q_INVOKABLE void OnForgotPasswordButtonTap();
    // The platform back key (the view's Keys.onBackPressed, or the hook polled each frame).
    // The platform's back key: unless the loader is shown, the loader with an empty text, then
    // on the next frame the app quits.
    Q_INVOKABLE void OnBackKeyPressed();

    // Validates the fields, then sends "LoginPlayer". forceLogin takes over a session that is
    // open on another device. While a login is waiting for its answer a tap does nothing.
    void LoginButtonTap(bool forceLogin);
    // Each showing: clears the validation line and fills the fields from the saved login data
    // (remember-me on) or empties them; hides the loader.
    void ResetData();

signals:
    void changed();

protected:
    void OnShown() override;

private:
    void OnLoginDone(const QJsonArray& args);
    void SetMessage(const QString& text);

    LoginRegisterPanel& owner_;
    QString username_, password_;
    bool rememberMe_ = false;
    QString txtMessage_;
    QString txtNewToPokerText_;
    bool loginInFlight_ = false; // sent, no answer yet (cleared again when the page is shown)
};

// The registration page.
class RegisterPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString inputFieldName READ inputFieldName WRITE setInputFieldName NOTIFY changed)
    Q_PROPERTY(QString inputFieldUsername READ inputFieldUsername WRITE setInputFieldUsername NOTIFY changed)
    Q_PROPERTY(QString inputFieldEmail READ inputFieldEmail WRITE setInputFieldEmail NOTIFY changed)
    Q_PROPERTY(QString inputFieldPassword READ inputFieldPassword WRITE setInputFieldPassword NOTIFY changed)
    Q_PROPERTY(QString inputFieldConfirmPassword READ inputFieldConfirmPassword WRITE setInputFieldConfirmPassword NOTIFY changed)
    Q_PROPERTY(QString TxtError READ TxtError NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)

public:
    static constexpr double kErrorSeconds = 1.3;

    explicit RegisterPanel(LoginRegisterPanel& owner);

    QString inputFieldName() const { return name_; }
    QString inputFieldUsername() const { return username_; }
    QString inputFieldEmail() const { return email_; }
    QString inputFieldPassword() const { return password_; }
    QString inputFieldConfirmPassword() const { return confirm_; }
    QString TxtError() const { return txtError_; }
    double scale() const { return scale_; }

    void setInputFieldName(const QString& t) { Set(name_, t); }
    // An edit of the user-name field: the whole text is lower-cased.
    void setInputFieldUsername(const QString& t) { Set(username_, LowerCapsFunction(t)); }
    void setInputFieldEmail(const QString& t) { Set(email_, t); }
    void setInputFieldPassword(const QString& t) { Set(password_, t); }
    void setInputFieldConfirmPassword(const QString& t) { Set(confirm_, t); }

    // Validates in order and sends "RegisterPlayer"; the first failure shows for 1.3 s. While a
    // registration is waiting for its answer a tap does nothing.
    Q_INVOKABLE void OnRegisterButtonTap();
    Q_INVOKABLE void OnCancelButtonTap();

signals:
    void changed();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void Set(QString& field, const QString& text);
    void ShowError(const QString& text);
    void OnRegisterDone(const QJsonArray& args);

    LoginRegisterPanel& owner_;
    QString name_, username_, email_, password_, confirm_;
    QString txtError_;
    double scale_ = 1;
    Scheduler::Id clearError_ = 0;
    bool registerInFlight_ = false;
};

// The password-recovery page.
class forgetPasswordPanel : public Screen {
    Q_OBJECT
    QML_NAMED_ELEMENT(ForgetPasswordPanel)
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString ValidEmail READ ValidEmail WRITE setValidEmail NOTIFY changed)
    Q_PROPERTY(QString ErrorText READ ErrorText NOTIFY changed)

public:
    static constexpr double kErrorSeconds = 1.3;

    explicit forgetPasswordPanel(LoginRegisterPanel& owner);

    QString ValidEmail() const { return email_; }
    QString ErrorText() const { return errorText_; }
    void setValidEmail(const QString& t);

    // Tests the e-mail and sends "playerForgotPassword" (no loader). While the request is
    // waiting for its answer a tap does nothing.
    Q_INVOKABLE void OnSubmitButtonTap();
    Q_INVOKABLE void OnCancelButtonTap();

signals:
    void changed();

protected:
    void OnHidden() override;

private:
    void SetError(const QString& text);
    void OnForgotPasswordDone(const QJsonArray& args);

    LoginRegisterPanel& owner_;
    QString email_;
    QString errorText_;
    Scheduler::Id clearError_ = 0;
    bool submitInFlight_ = false;
};

class LoginRegisterPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(LoginPanel* LoginScreen READ loginScreen CONSTANT)
    Q_PROPERTY(RegisterPanel* RegisterScreen READ registerScreen CONSTANT)
    Q_PROPERTY(forgetPasswordPanel* Forgotpassword READ forgotpassword CONSTANT)
    Q_PROPERTY(QString txtAppVersion READ txtAppVersion CONSTANT)
    Q_PROPERTY(bool txtAppVersionVisible READ txtAppVersionVisible NOTIFY changed)
    Q_PROPERTY(QString backgroundImage READ backgroundImage NOTIFY changed)

public:
    // `ui` gives the dialogs, the loader, the request layer (ui.SocketGameManager), the saved
    // login data and the next screen; `saveLoad` writes the save file (null: nothing written);
    // `services` is the rest of the app a login and the version check reach.
    LoginRegisterPanel(UIManager& ui, SaveLoad* saveLoad, AccountServices& services, QObject* parent = nullptr);
    ~LoginRegisterPanel() override;

    LoginPanel* loginScreen() { return &login_; }
    RegisterPanel* registerScreen() { return &register_; }
    forgetPasswordPanel* forgotpassword() { return &forgot_; }
    QString txtAppVersion() const { return txtAppVersion_; }
    bool txtAppVersionVisible() const { return txtAppVersionVisible_; }
    QString backgroundImage() const { return backgroundImage_; }
    // The screen's configured background picture (a QML image source).
    void SetConfiguredBackground(const QString& source) { configuredBackground_ = source; }

    // The cancel buttons of registration and recovery: back to the login page.
    Q_INVOKABLE void OnCommonCancelButtonTap();
    // The connection shows its loader only while this counter is 0 or less.
    bool ShowLoader() const { return loginPageFocusCounter <= 0; }
    int loginPageFocusCounter = 0;

    UIManager& ui() const { return ui_; }
    SaveLoad* saveLoad() const { return saveLoad_; }
    AccountServices& services() const { return services_; }

    // Moves from one page to another.
    void ShowPage(Screen& page);

signals:
    void changed();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    UIManager& ui_;
    SaveLoad* saveLoad_;
    AccountServices& services_;
    LoginPanel login_;
    RegisterPanel register_;
    forgetPasswordPanel forgot_;
    QString txtAppVersion_;
    bool txtAppVersionVisible_ = false;
    QString configuredBackground_;
    QString backgroundImage_;
};
