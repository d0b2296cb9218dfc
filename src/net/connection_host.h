#pragma once
// What the connection asks of the app around it: which screen is on view, the login screen's
// loader counter, what to redo after the connection came back or the login ended, and the
// custom server address. Every call has a default that does nothing (nothing on view, a zero
// counter, no address), so a screen not built yet, or a test, answers only what it needs.
#include <QString>

namespace sio {
class Socket;
}

class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;

    virtual bool LoginScreenShown() const { return false; }
    virtual bool TableScreenShown() const { return false; }
    // The game type chosen in the lobby, for the rejoin's log line.
    virtual QString SelectedGameType() const { return {}; }
    // The login screen's loader counter: while it is above zero the login screen's own request
    // shows the loader, and the connection's life events show none and count it down.
    virtual int LoginLoaderCount() const { return 0; }
    virtual void SetLoginLoaderCount(int) {}

    // Every screen hidden and the login screen shown (the shell's reset).
    virtual void ResetToLogin() {}
    // The table screen's seats and pots emptied before the table is replayed.
    virtual void ReconnectResetData() {}
    virtual void ReSubscribeMiniTables() {}
    virtual void RemoveAllMiniTables() {}
    // Tells the server the device's address again, with the reason ("reconnect").
    virtual void ReportIpAddress(const QString&) {}
    // Binds the tournament invitations on the root socket of a new connection.
    virtual void BindTournamentInvitations(sio::Socket*) {}

    // The "CUSTOM_URL" preference, read at each connection (the Custom server choice).
    virtual QString CustomUrl() const { return {}; }
};
