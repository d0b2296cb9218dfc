#pragma once
// What a login and the version check ask of the rest of the app, as one interface the compiler
// checks. Answered by the app (src/app) over the shell, the location service and the device.
#include <QString>

class AccountServices {
public:
    virtual ~AccountServices() = default;
    // Reports the device's IP address to the server with a reason ("login" after a login).
    virtual void ReportIpAddress(const QString& reason) = 0;
    // Shows built-in profile picture number `v` everywhere.
    virtual void SetProfilePic(int v) = 0;
    // Shows the picture spinners, downloads the player's own picture from `url` (already
    // checked to be on the server) and, when it arrives, makes it the profile picture and hides
    // the spinners. Must not block: the login goes on without waiting.
    virtual void DownloadProfilePicture(const QString& url) = 0;
    // Puts the currency symbol of the shell's currencyType into every currency picture.
    virtual void SetCurrencyImages() = 0;
    // Opens an address in the platform's browser or store.
    virtual void OpenUrl(const QString& url) = 0;
    // Ends the application.
    virtual void QuitApplication() = 0;
};
