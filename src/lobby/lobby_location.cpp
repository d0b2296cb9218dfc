/*
 * Adapts the shell's location service to the lobby's location interface, translating each fix
 * outcome into a LocationResult.
 */
#include "lobby/lobby_location.h"

#include "shell/location/location_service.h"

LobbyDeviceLocation::LobbyDeviceLocation(IPLocationService& service) : service_(&service) {}

bool LobbyDeviceLocation::Enabled() const { return service_ && service_->IsLocationServiceEnabled(); }

void LobbyDeviceLocation::Request(QObject* owner, Done done)
{
    if (!service_) {
        // Without a service, `done` runs before Request returns, so callers must be ready for an
        // immediate answer.
        done(0, 0, LocationResult::Failed);
        return;
    }
    service_->RequestDeviceLocation(owner, [done](const IPLocationService::Fix& fix) {
        switch (fix.outcome) {
        case IPLocationService::FixOutcome::Fixed:
            done(fix.coordinates.latitude, fix.coordinates.longitude, LocationResult::Ok);
            return;
        case IPLocationService::FixOutcome::TimedOut:
            // The zeros only fill the arguments; coordinates have meaning with Ok alone.
            done(0, 0, LocationResult::TimedOut);
            return;
        // The lobby's result has no separate value for a disabled service, so it is reported as
        // Failed.
        case IPLocationService::FixOutcome::Disabled: // switched off meanwhile
        case IPLocationService::FixOutcome::Failed:
            done(0, 0, LocationResult::Failed);
            return;
        }
    });
}

void LobbyDeviceLocation::Store(double latitude, double longitude)
{
    if (service_)
        service_->locationCordinates = {latitude, longitude};
}
