#pragma once
// The lobby's location check over the shell's location service: whether location is on, one
// device fix (the service's 20 one-second waits run on the clock entries of the owner given,
// the lobby, so hiding the lobby ends them), and storing a validated fix as the last known
// location.
#include "lobby/lobby_interfaces.h"

#include <QPointer>

class IPLocationService;

class LobbyDeviceLocation final : public LobbyLocation {
public:
    explicit LobbyDeviceLocation(IPLocationService& service);
    bool Enabled() const override;
    void Request(QObject* owner, Done done) override;
    void Store(double latitude, double longitude) override;

private:
    QPointer<IPLocationService> service_;
};
