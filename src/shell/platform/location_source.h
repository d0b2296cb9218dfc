#pragma once
// The device's location service behind a small interface.
//
// The location check needs only this of the platform: is location enabled at all, start,
// a status (stopped, initialising, running, failed), the last fix's latitude and longitude,
// and stop. Three implementations:
//   - GeoLocationSource::Desktop(): the platform's default QtPositioning source;
//   - GeoLocationSource::NmeaFile(path): an NMEA log (RMC and GGA sentences) replayed as live
//     positions by QNmeaPositionInfoSource in SimulationMode, for machines without a receiver;
//   - UnavailableLocationSource: no location on this device; reports "not enabled".
// CreateLocationSource() picks one from the command-line option --nmea FILE or the
// environment variable QUILLMARK_NMEA_FILE.
//
// An NMEA log replays in real time, paced by the sentences' own timestamps: the first fix
// arrives while Start() runs, each later epoch one timestamp step after the previous one.
// Epochs without a fix (RMC status V, GGA quality 0) do not count as positions. When the log
// ends the last fix stays.
//
// Everything runs on the main thread. A status change is signalled; the checks poll status().
#include <QCommandLineOption>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

class LocationSource : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Stopped,
        Initializing,
        Running,
        Failed
    };
    Q_ENUM(Status)

    using QObject::QObject;

    // True when the device can give a location at all (the player has not turned it off and a
    // positioning service is reachable).
    virtual bool IsEnabledByUser() const = 0;
    // Starts the service: Initializing until the first fix (Running) or a failure (Failed).
    // Starting a started source changes nothing.
    virtual void Start() = 0;
    // Stops the service (Stopped). The last fix is kept.
    virtual void Stop() = 0;
    // What the log says about this source ("NMEA log /path", "geoclue2", ...).
    virtual QString Description() const = 0;

    Status status() const { return status_; }
    // The last fix, in degrees, with the single precision that device services report.
    bool hasFix() const { return hasFix_; }
    float lastLatitude() const { return latitude_; }
    float lastLongitude() const { return longitude_; }

signals:
    void statusChanged(LocationSource::Status status);

protected:
    void SetStatus(Status status);
    void SetFix(double latitude, double longitude);

private:
    Status status_ = Status::Stopped;
    bool hasFix_ = false;
    float latitude_ = 0;
    float longitude_ = 0;
};

// No location service on this device: never enabled, never starts.
class UnavailableLocationSource final : public LocationSource {
    Q_OBJECT
public:
    explicit UnavailableLocationSource(QString reason, QObject* parent = nullptr);
    bool IsEnabledByUser() const override { return false; }
    void Start() override {}
    void Stop() override {}
    QString Description() const override { return reason_; }

private:
    QString reason_;
};

// A QtPositioning source. The underlying QGeoPositionInfoSource is created afresh at each
// Start(), so an NMEA log replays from its first sentence every time the check runs.
class GeoLocationSource final : public LocationSource {
    Q_OBJECT
public:
    using Factory = std::function<QGeoPositionInfoSource*(QObject* parent)>;

    // The platform's default source (geoclue2 on a Linux desktop), or nullptr when the
    // platform has none.
    static std::unique_ptr<LocationSource> Desktop();
    // An NMEA log file replayed in simulation mode; nullptr when the file cannot be read.
    static std::unique_ptr<LocationSource> NmeaFile(const QString& path);

    GeoLocationSource(QString description, Factory factory, QObject* parent = nullptr);
    ~GeoLocationSource() override;

    bool IsEnabledByUser() const override;
    void Start() override;
    void Stop() override;
    QString Description() const override { return description_; }

private:
    void OnPosition(const QGeoPositionInfo& info);
    void OnError(int error);
    void Release();

    QString description_;
    Factory factory_;
    QGeoPositionInfoSource* source_ = nullptr; // while started
};

namespace LocationSourceOptions {
inline constexpr char kNmeaEnvironment[] = "QUILLMARK_NMEA_FILE";

// "--nmea FILE": replay this NMEA log as the device location.
QCommandLineOption NmeaOption();
// The NMEA log to replay: the option's value when given, else QUILLMARK_NMEA_FILE, else empty.
QString ChooseNmeaFile(const QString& optionValue);
} // namespace LocationSourceOptions

// The source for this run: the NMEA log when one is named (an unreadable log gives the
// unavailable source, never a silent fall-back to the real device), else the platform's
// default source, else the unavailable source. Logs which one was chosen.
std::unique_ptr<LocationSource> CreateLocationSource(const QString& nmeaFile);
