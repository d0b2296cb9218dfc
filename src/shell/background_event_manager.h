#pragma once
// BackgroundEventManager: refreshes the player's chips and user name from the server every
// 12 seconds while the player is logged in and is neither at a table nor on the login screen,
// since chips change outside the player's view (other tables, transfers, purchases). The
// screens that show the chips and the user name (game selection, lobby, profile tab) follow its
// signals.
#include <QJsonArray>
#include <QObject>
#include <QString>

class ConnectionState;
class UIManager;

class BackgroundEventManager : public QObject {
    Q_OBJECT
public:
    static constexpr double kIntervalSeconds = 12;

    // `connection` is asked before every round: nothing is asked while it is not open.
    BackgroundEventManager(UIManager& ui, const ConnectionState& connection, QObject* parent = nullptr);
    ~BackgroundEventManager() override;

    // Starts the loop (once, when the shell starts): the first check happens at once.
    void Start();
    // One round now, under the same conditions, besides the 12-second rhythm: after something
    // the player did changed the balance (a chip transfer).
    void RefreshNow() { Round(); }

signals:
    // Every answer: the chips as the server has them.
    void chipsChanged(double chips);
    // An answer with another user name than the saved one.
    void usernameChanged(const QString& username);

private:
    void Round();
    void OnGetProfileDone(const QJsonArray& args);

    UIManager& ui_;
    const ConnectionState& connection_;
    bool started_ = false;
};
