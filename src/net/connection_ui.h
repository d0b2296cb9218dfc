#pragma once
// The shell services that the connection and the request layer use: the loader and the
// message dialog. The shell (UIManager) implements them; net code stays below the shell.
#include <QString>

#include <functional>

class ConnectionUi {
public:
    virtual ~ConnectionUi() = default;
    virtual void DisplayLoader(const QString& message) = 0;
    virtual void HideLoader() = 0;
    // An empty message shows nothing; without an action OK closes the dialog.
    virtual void DisplayMessagePanel(const QString& message, std::function<void()> action = {}) = 0;
    virtual void HidePopup() = 0;
    // True with network reachability; otherwise shows "Internet connection not available."
    virtual bool HasInternetConnection() = 0;
};
