#pragma once
// The logged-in player's record, in memory only. It starts empty at each run; the save file
// fills Username, password and isRememberMe at start (SaveLoad::LoadGame), the login fills the
// rest, the logout clears it.
#include <QString>

struct LoginSaved {
    QString Username;                    // the player's user name
    QString password;                    // the remembered password (kept on disk only in the credential store)
    bool isRememberMe = false;           // fill the login fields at the next showing
    bool isCash = false;                 // the player plays for cash
    bool isInAppPurchaseAllowed = false; // the player may buy chips
    QString PlayerId;                    // sent as playerId by every request; empty when logged out
    double chips = 0;                    // the player's chip total
    int SelectedAvatar = 0;              // -1 for the player's own picture, else a built-in picture number
    QString fcmRegistrationToken;        // push-registration token slot, sent as fcmId at login (always empty)
    QString userUuid;                    // the player's id with a partner service

    bool operator==(const LoginSaved&) const = default;
};
