#pragma once
// BackgroundEventManager: refreshes the player's chips and user name from the server every
// 12 seconds while the player is logged in and is neither at a table nor on the login screen,
// since chips change outside the player's view (other tables, transfers, purchases).
#include <QJsonArray>
#include <QObject>
#include <QString>

#include <functional>

class UIManager;

class BackgroundEventManager : public QObject {
    Q_OBJECT
public:
    static constexpr double kIntervalSeconds = 12;

    struct Hooks {
        std::function<bool()> connectionOpen; // the connection exists and its root socket is open
        // The screens that show the chips and the user name (game selection, lobby, profile tab).
        std::function<void(double chips)> showChips;
        std::function<void(const QString& username)> showUsername;
    };

    BackgroundEventManager(UIManager& ui, Hooks hooks, QObject* parent = nullptr);
    ~BackgroundEventManager() override;

    // Starts the loop (once, when the shell starts): the first check happens at once.
    void Start();

private:
    void Round();
    void OnGetProfileDone(const QJsonArray& args);

    UIManager& ui_;
    Hooks hooks_;
    bool started_ = false;
};
