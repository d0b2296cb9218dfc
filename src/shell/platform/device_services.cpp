/*
 * Answers the shell's platform questions on a desktop through Qt. The constructor settles once
 * whether reachability can be asked, and NetworkReachable builds on that answer. The device
 * identifier is worked out on first use and then served from memory, while the two setters change
 * nothing but their own log-once flags.
 */
#include "shell/platform/device_services.h"

#include "core/log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QNetworkInformation>
#include <QSettings>
#include <QSysInfo>
#include <QUuid>

DesktopDeviceServices::DesktopDeviceServices()
{
    backendLoaded_ = QNetworkInformation::loadDefaultBackend();
    if (!backendLoaded_)
        Log::Debug(QStringLiteral("Network reachability is not reported on this system; requests are always tried"));
}

QString DesktopDeviceServices::DeviceUniqueIdentifier()
{
    if (!deviceId_.isEmpty())
        return deviceId_;
    // The machine id is hashed so that the raw system identifier never leaves the device.
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!machine.isEmpty()) {
        // SHA-256 gives 64 hex characters and the first 32 are kept, the same length as the Id128
        // form below. Changing the suffix or the cut would give these devices a new identifier.
        deviceId_ = QString::fromLatin1(
            QCryptographicHash::hash(machine + QByteArrayLiteral("quillmark"), QCryptographicHash::Sha256)
                .toHex()
                .left(32));
    } else {
        // No machine id: a random one, kept in the app's settings so it stays the same.
        QSettings settings;
        deviceId_ = settings.value(QStringLiteral("deviceId")).toString();
        if (deviceId_.isEmpty()) {
            deviceId_ = QUuid::createUuid().toString(QUuid::Id128);
            settings.setValue(QStringLiteral("deviceId"), deviceId_);
        }
    }
    return deviceId_;
}

bool DesktopDeviceServices::NetworkReachable() const
{
    QNetworkInformation* info = backendLoaded_ ? QNetworkInformation::instance() : nullptr;
    // Not knowing counts as online; below, only a definite Disconnected gives false.
    if (!info)
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void DesktopDeviceServices::SetKeepScreenAwake(bool on)
{
    if (on && !keepAwakeLogged_) {
        keepAwakeLogged_ = true;
        Log::Debug(QStringLiteral("Keep-awake: the desktop build cannot hold the screen on; the system's power settings apply"));
    }
}

void DesktopDeviceServices::SetRunInBackground(bool on)
{
    if (on && !backgroundLogged_) {
        backgroundLogged_ = true;
        Log::Debug(QStringLiteral("Run in background: a desktop window keeps running when it loses focus"));
    }
}

void DesktopDeviceServices::OpenUrl(const QUrl& url)
{
    // Only web addresses are opened: a server-given text must not start a local program.
    if (url.scheme() != u"https" && url.scheme() != u"http") {
        Log::Error(u"OpenUrl", QStringLiteral("not a web address: ") + url.toString());
        return;
    }
    QDesktopServices::openUrl(url);
}

void DesktopDeviceServices::Quit()
{
    QCoreApplication::quit();
}
