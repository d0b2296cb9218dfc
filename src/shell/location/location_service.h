#pragma once
// IPLocationService: the player's public address, time zone and device location.
//
// - SendIPAddress(reason) looks the public address up with an HTTP GET of FindIPAddressAPI and
//   reports it to the game server ("SendIPAddress") with the reason ("login", "reconnect");
//   the answer's time zone replaces the "timezone" preference.
// - The device location: up to 20 one-second waits on the shell's Scheduler for the location
//   source to leave its initialising state; a fix is kept in locationCordinates.
//
// FindIPAddressAPI is a deployment setting (DefaultFindIPAddressAPI); nothing the server or the
// lookup answer sends can change it. Only http and https addresses are fetched, redirects must
// stay on the same host, and the answer is bounded in size and time.
//
// One instance lives as long as the shell. Main thread only.
#include "core/json/decode.h"
#include "shell/scheduler.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <tuple>
#include <vector>

class ConnectionUi;
class LocationSource;
class Preferences;
class QNetworkAccessManager;
class QNetworkReply;
class SocketGamemanager;

struct LocationCordinates {
    double latitude = 0;
    double longitude = 0;
};

// The IP-geolocation answer: the keys read from the service's JSON object.
struct IPLocationAnswer {
    QString ip;       // the public address
    QString query;    // the same, from services that name it so
    QString timezone; // a time-zone name, e.g. "Europe/Berlin"

    static constexpr auto fields = std::tuple{
        Json::Field{"ip", &IPLocationAnswer::ip},
        Json::Field{"query", &IPLocationAnswer::query},
        Json::Field{"timezone", &IPLocationAnswer::timezone},
    };
};

class IPLocationService : public QObject {
    Q_OBJECT
public:
    // The path of the practice server's IP-geolocation answer.
    static constexpr char kLookupPath[] = "/ip-location";
    // Environment variable that overrides the lookup address for a deployment.
    static constexpr char kFindIPAddressAPIEnvironment[] = "QUILLMARK_FIND_IP_ADDRESS_API";
    static constexpr int kMaxWaits = 20;
    static constexpr double kWaitSeconds = 1;
    // Bounds of one lookup: the answer is a small JSON object.
    static constexpr int kLookupTimeoutMs = 15000;
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;
    // The address sent when the answer names none.
    static constexpr char kUnknownAddress[] = "NA";

    // Texts of the location fix.
    static constexpr char kDisabledText[] = "Location service is disabled.";
    static constexpr char kTimedOutText[] = "Timed out.";
    static constexpr char kFailedText[] = "Unable to determine device location.";

    // The lookup address: QUILLMARK_FIND_IP_ADDRESS_API when set, else the server base URL
    // (a deployment setting, or the custom address the player typed) followed by kLookupPath.
    static QString DefaultFindIPAddressAPI(const QString& serverBaseUrl);
    // True for an address the lookup may fetch: an absolute http or https URL with a host.
    static bool IsAllowedLookupAddress(const QUrl& url);

    IPLocationService(QString findIPAddressAPI, SocketGamemanager& requests, Preferences& preferences,
                      LocationSource& source, Scheduler& scheduler, ConnectionUi& ui,
                      QObject* parent = nullptr);
    ~IPLocationService() override;

    // Address of the IP-geolocation service; a deployment setting.
    QString FindIPAddressAPI;
    // The last known device location; 0, 0 until a fix is stored. Written by the location fix
    // here and by the lobby's location check.
    LocationCordinates locationCordinates;

    // Looks up the public address and reports it with `eventName`. A failed lookup (no answer,
    // an HTTP error, an answer that is not a JSON object) sends nothing, keeps the time zone
    // and writes the reason to the log.
    void SendIPAddress(const QString& eventName);

    // Takes one device location fix and tells the player the outcome in the message dialog;
    // a fix is stored in locationCordinates and announced with onGPSCollect(true). A call while
    // an earlier fix is still being taken is ignored.
    void CheckGPSLocationFunction();
    bool IsCheckingGPSLocation() const;

    // --- The device location routine, shared with the lobby's location check ----------------
    enum class FixOutcome {
        Disabled,
        TimedOut,
        Failed,
        Fixed
    };
    struct Fix {
        FixOutcome outcome = FixOutcome::Disabled;
        LocationCordinates coordinates; // Fixed only; each reading through floatToDouble
    };
    using FixDone = std::function<void(const Fix&)>;

    // True when the device can give a location at all.
    bool IsLocationServiceEnabled() const;
    // Starts the location source and waits for a fix: while the source is initialising and
    // waits remain, one more one-second wait (logged as "maxWait: " and the number left).
    // Ends with Fixed, Failed, or TimedOut when the source is still initialising after the
    // last wait; the source is stopped at every end and when the owner's work is cancelled
    // (Scheduler::CancelOwner), in which case `done` is not called.
    // With the service disabled, `done` gets Disabled at once and 0 is returned; otherwise
    // `done` is called from the scheduler, never before this call returns.
    Scheduler::Id RequestDeviceLocation(Scheduler::Owner owner, FixDone done);

signals:
    // Called with true when a location fix has been stored in locationCordinates.
    void onGPSCollect(bool collected);

private:
    struct SourceUse;
    Scheduler::Sequence FixRoutine(FixDone done);
    void OnLookupFinished(QNetworkReply* reply, const QString& eventName);
    void AcquireSource();
    void ReleaseSource();

    SocketGamemanager& requests_;
    Preferences& preferences_;
    LocationSource& source_;
    Scheduler& scheduler_;
    ConnectionUi& ui_;
    QNetworkAccessManager* network_;
    int sourceUsers_ = 0;
    Scheduler::Id gpsCheck_ = 0;
    std::vector<Scheduler::Id> routines_; // fix routines of every owner, cancelled with the service
};
