#pragma once
// What the account panels (profile, picture, password, user name, chip transfer, settings,
// news, statistics, purchase history) need of the parts of the app they do not own, as
// interfaces the compiler checks. The shell (UIManager: dialogs, loader, saved login data, the
// profile picture), the save file, the preferences and the image picker are used as they are.
#include <QString>

// The lobby header, which shows the player's user name. Answered by the app over the lobby.
class LobbyHeader {
public:
    virtual ~LobbyHeader() = default;
    virtual void ShowUsername(const QString& username) = 0;
};

// The background profile refresh, asked for one round at once (after a chip transfer, so that
// every screen showing the balance follows). Answered by the app over the profile refresher.
class ProfileRefresh {
public:
    virtual ~ProfileRefresh() = default;
    virtual void RefreshNow() = 0;
};
