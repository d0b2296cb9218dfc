/*
 * Fills the lobby's three location hooks with lambdas that forward to the location service and
 * turn its outcomes into LocationResult values. They hold the service by guarded pointer: once it
 * is gone, location reads as off, a request fails at once and a store does nothing.
 */
#include "lobby/location_hooks.h"

#include "lobby/lobby_panel.h"
#include "shell/location/location_service.h"

#include <QPointer>

void UseLocationService(LobbyPanel& lobby, IPLocationService& service)
{
    QPointer<IPLocationService> svc(&service);
    LobbyPanel* owner = &lobby;
    auto& hooks = lobby.hooks();
    hooks.locationServiceEnabled = [svc] { return svc && svc->IsLocationServiceEnabled(); };
    hooks.requestLocation = [svc, owner](std::function<void(double, double, LocationResult)> done) {
        if (!svc) {
            done(0, 0, LocationResult::Failed);
            return;
        }
        svc->RequestDeviceLocation(owner, [done](const IPLocationService::Fix& fix) {
            // Every outcome but Fixed passes 0, 0 as coordinates, so the receiver must look at the
            // result before using them.
            switch (fix.outcome) {
            case IPLocationService::FixOutcome::Fixed:
                done(fix.coordinates.latitude, fix.coordinates.longitude, LocationResult::Ok);
                return;
            case IPLocationService::FixOutcome::TimedOut:
                done(0, 0, LocationResult::TimedOut);
                return;
            case IPLocationService::FixOutcome::Disabled: // switched off meanwhile
            case IPLocationService::FixOutcome::Failed:
                done(0, 0, LocationResult::Failed);
                return;
            }
        });
    };
    hooks.storeLocation = [svc](double latitude, double longitude) {
        if (svc)
            svc->locationCordinates = {latitude, longitude};
    };
}
