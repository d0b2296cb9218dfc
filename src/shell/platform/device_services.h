#pragma once
// Device services the shell needs from the platform: the unique device identifier, network
// reachability, keeping the screen awake and running in the background, opening an address
// in the browser or store, and quitting. The desktop implementation does what a desktop
// allows and says once in the log what it cannot; phone implementations slot in later.
#include <QString>
#include <QUrl>

#include "shell/platform/network_reachability.h"

class DeviceServices : public NetworkReachability {
public:
    virtual QString DeviceUniqueIdentifier() = 0;
    virtual void SetKeepScreenAwake(bool on) = 0;
    virtual void SetRunInBackground(bool on) = 0;
    virtual void OpenUrl(const QUrl& url) = 0;
    virtual void Quit() = 0;
};

class DesktopDeviceServices : public DeviceServices {
public:
    DesktopDeviceServices();
    QString DeviceUniqueIdentifier() override;
    bool NetworkReachable() const override;
    void SetKeepScreenAwake(bool on) override;
    void SetRunInBackground(bool on) override;
    void OpenUrl(const QUrl& url) override;
    void Quit() override;

private:
    QString deviceId_;
    bool backendLoaded_ = false;
    bool keepAwakeLogged_ = false;
    bool backgroundLogged_ = false;
};
