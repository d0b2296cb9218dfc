/*
 * Turns a QtPositioning source into a status that can be polled and a last fix. Start builds a
 * source with the factory and moves to Initializing; a valid position then gives Running, an error
 * gives Failed and Stop gives Stopped. Errors and Stop also release the source, so the next Start
 * calls the factory again. CreateLocationSource chooses between a named log, the device and a
 * source that is never enabled.
 */
#include "shell/platform/location_source.h"

#include "core/log.h"

#include <QFile>
#include <QFileInfo>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

#include <cmath>

// Repeated positions while Running signal nothing new. The field is set before the signal, so a
// slot that reads status() sees the new value.
void LocationSource::SetStatus(Status status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged(status);
}

void LocationSource::SetFix(double latitude, double longitude)
{
    hasFix_ = true;
    // Between 128 and 180 degrees neighbouring floats are 2^-16 apart, about 0.000015 degrees or
    // 1.7 m at the equator.
    latitude_ = float(latitude);
    longitude_ = float(longitude);
}

UnavailableLocationSource::UnavailableLocationSource(QString reason, QObject* parent)
    : LocationSource(parent), reason_(std::move(reason))
{
}

// --- GeoLocationSource ------------------------------------------------------------------------

GeoLocationSource::GeoLocationSource(QString description, Factory factory, QObject* parent)
    : LocationSource(parent), description_(std::move(description)), factory_(std::move(factory))
{
}

GeoLocationSource::~GeoLocationSource()
{
    // The factory is called without a parent, so this object owns the source; after a release the
    // pointer is null and nothing happens.
    delete source_;
}

bool GeoLocationSource::IsEnabledByUser() const
{
    if (source_)
        return source_->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
    // Not started: ask a throw-away instance. A source that can position by no method (no
    // location service reachable, or the player turned it off) counts as disabled.
    std::unique_ptr<QGeoPositionInfoSource> probe(factory_(nullptr));
    return probe && probe->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

void GeoLocationSource::Start()
{
    // A set pointer means started. A failure clears it, so calling Start again after Failed tries
    // a new source.
    if (source_)
        return;
    source_ = factory_(nullptr);
    if (!source_) {
        Log::Debug(QStringLiteral("Location: %1 could not be started").arg(description_));
        SetStatus(Status::Failed);
        return;
    }
    // The connections and the Initializing status must come before startUpdates(): a fix delivered
    // inside that call would otherwise be missed, or its Running overwritten.
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &GeoLocationSource::OnPosition);
    connect(source_, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error e) { OnError(int(e)); });
    SetStatus(Status::Initializing);
    // An NMEA log delivers its first fix inside this call, so the status may already be
    // Running when it returns.
    source_->startUpdates();
}

// The fix is left untouched, so after a restart hasFix() can still be true from an earlier run;
// Running marks a new position.
void GeoLocationSource::Stop()
{
    Release();
    SetStatus(Status::Stopped);
}

void GeoLocationSource::Release()
{
    if (!source_)
        return;
    // Cleared first, so a nested call finds no source. Disconnecting before stopUpdates() keeps
    // late signals from changing the status.
    QGeoPositionInfoSource* s = std::exchange(source_, nullptr);
    s->disconnect(this);
    s->stopUpdates();
    // Stop() may be reached from inside one of the source's own signals.
    s->deleteLater();
}

void GeoLocationSource::OnPosition(const QGeoPositionInfo& info)
{
    const QGeoCoordinate c = info.coordinate();
    if (!info.isValid() || !c.isValid() || !std::isfinite(c.latitude()) || !std::isfinite(c.longitude()))
        return;
    // Stored before the status changes, so a slot reacting to Running reads the new coordinates.
    SetFix(c.latitude(), c.longitude());
    SetStatus(Status::Running);
}

void GeoLocationSource::OnError(int error)
{
    // A timeout only says that no update came for a while; the check bounds the wait itself.
    if (error == QGeoPositionInfoSource::UpdateTimeoutError || error == QGeoPositionInfoSource::NoError)
        return;
    Log::Debug(QStringLiteral("Location: %1 failed with error %2").arg(description_).arg(error));
    // Released before the signal, so a slot that answers Failed with Start gets a fresh source.
    Release();
    SetStatus(Status::Failed);
}

std::unique_ptr<LocationSource> GeoLocationSource::Desktop()
{
    // This instance only shows that a default source exists and supplies its name; the factory
    // makes its own later.
    std::unique_ptr<QGeoPositionInfoSource> probe(QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!probe)
        return nullptr;
    const QString name = probe->sourceName();
    return std::make_unique<GeoLocationSource>(
        name, [](QObject* p) { return QGeoPositionInfoSource::createDefaultSource(p); });
}

std::unique_ptr<LocationSource> GeoLocationSource::NmeaFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return nullptr;
    const QString file = info.absoluteFilePath();
    auto factory = [file](QObject* p) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, p);
        auto* device = new QFile(file, source); // deleted with the source
        // The file may have vanished since the check above. Null here becomes Failed in Start and
        // disabled in IsEnabledByUser.
        if (!device->open(QIODevice::ReadOnly)) {
            delete source;
            return nullptr;
        }
        source->setDevice(device);
        return source;
    };
    return std::make_unique<GeoLocationSource>(QStringLiteral("NMEA log ") + file, std::move(factory));
}

// --- Choosing the source ------------------------------------------------------------------------

QCommandLineOption LocationSourceOptions::NmeaOption()
{
    return QCommandLineOption(QStringLiteral("nmea"),
                              QStringLiteral("Replay the NMEA log <file> as the device location."),
                              QStringLiteral("file"));
}

QString LocationSourceOptions::ChooseNmeaFile(const QString& optionValue)
{
    if (!optionValue.isEmpty())
        return optionValue;
    return qEnvironmentVariable(kNmeaEnvironment);
}

std::unique_ptr<LocationSource> CreateLocationSource(const QString& nmeaFile)
{
    if (!nmeaFile.isEmpty()) {
        if (auto source = GeoLocationSource::NmeaFile(nmeaFile)) {
            Log::Debug(QStringLiteral("Location: replaying ") + source->Description());
            return source;
        }
        const QString reason = QStringLiteral("Location: cannot read the NMEA log ") + nmeaFile + QStringLiteral("; no location available");
        Log::Debug(reason);
        return std::make_unique<UnavailableLocationSource>(reason);
    }
    if (auto source = GeoLocationSource::Desktop()) {
        Log::Debug(QStringLiteral("Location: device source ") + source->Description());
        // This only logs: the source is returned anyway, because IsEnabledByUser asks afresh at
        // each call and the service may come up later.
        if (!source->IsEnabledByUser())
            Log::Debug(QStringLiteral("Location: ") + source->Description() + QStringLiteral(" offers no positioning method now (its service is not running or "
                                                                                             "location is turned off); checks report the location service as disabled"));
        return source;
    }
    const QString reason = QStringLiteral("Location: this device has no location source; no location available");
    Log::Debug(reason);
    return std::make_unique<UnavailableLocationSource>(reason);
}
