/*
 * Reports the player's public address to the game server and takes device location fixes. The
 * report is a chain: an HTTP lookup, checks on its answer, the time zone saved to the preferences,
 * then the address sent over the socket. A fix runs as a scheduler coroutine that polls the
 * location source, and overlapping fixes share that source through a user count. The GPS check is
 * built on such a fix and turns its outcome into a message panel, plus a signal on success.
 */
#include "shell/location/location_service.h"

#include "core/format.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "net/connection_ui.h"
#include "net/socket_game_manager.h"
#include "shell/platform/location_source.h"
#include "shell/storage/preferences.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr char16_t kReportOperation[] = u"SendIPAddress";

// A time-zone name as lookup services write them ("Europe/Berlin", "America/Argentina/
// Buenos_Aires", "Etc/GMT+5", "UTC"). Anything else is not stored: the value travels on to the
// game server with every tournament request.
bool IsPlausibleTimezone(const QString& zone)
{
    if (zone.isEmpty() || zone.size() > 64)
        return false;
    for (QChar c : zone) {
        const char16_t u = c.unicode();
        // Plain ranges rather than isLetter(), so that only ASCII passes: "Etc/GMT+5" is accepted,
        // while a space, a quote or an accented letter is not.
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '/' || u == '_' || u == '-' || u == '+' || u == ':';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// Keeps the location source started while a fix routine needs it; the last user stops it.
struct IPLocationService::SourceUse {
    IPLocationService* service;
    explicit SourceUse(IPLocationService& s) : service(&s) { service->AcquireSource(); }
    ~SourceUse() { Release(); }
    void Release()
    {
        // The pointer is cleared before the call, so an explicit Release() followed by the
        // destructor lowers the count once, not twice.
        if (service)
            std::exchange(service, nullptr)->ReleaseSource();
    }
    // A copy would release a second time for a single acquire and stop the source under another
    // user.
    SourceUse(const SourceUse&) = delete;
    SourceUse& operator=(const SourceUse&) = delete;
};

QString IPLocationService::DefaultFindIPAddressAPI(const QString& serverBaseUrl)
{
    // The environment setting wins and is returned as written; SendIPAddress checks its scheme and
    // host before use.
    const QString configured = qEnvironmentVariable(kFindIPAddressAPIEnvironment);
    if (!configured.isEmpty())
        return configured;
    QString base = serverBaseUrl;
    // A base address gives the same result with or without trailing slashes.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1String(kLookupPath);
}

bool IPLocationService::IsAllowedLookupAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

IPLocationService::IPLocationService(QString findIPAddressAPI, SocketGamemanager& requests,
                                     Preferences& preferences, LocationSource& source,
                                     Scheduler& scheduler, ConnectionUi& ui, QObject* parent)
    : QObject(parent),
      FindIPAddressAPI(std::move(findIPAddressAPI)),
      requests_(requests),
      preferences_(preferences),
      source_(source),
      scheduler_(scheduler),
      ui_(ui),
      network_(new QNetworkAccessManager(this))
{
}

IPLocationService::~IPLocationService()
{
    scheduler_.CancelOwner(this);
    // Fixes can belong to other owners, whom CancelOwner(this) does not reach, yet their
    // coroutines use this service and its source. They are cancelled by id while the members are
    // still there for SourceUse to release.
    for (Scheduler::Id id : routines_)
        scheduler_.Cancel(id);
    // Pending lookups are aborted while this object is still whole (their handlers run and
    // find an aborted reply), not later among the children.
    delete network_;
    network_ = nullptr;
}

// --- IP report ----------------------------------------------------------------------------------

void IPLocationService::SendIPAddress(const QString& eventName)
{
    const QUrl url(FindIPAddressAPI, QUrl::StrictMode);
    if (!IsAllowedLookupAddress(url)) {
        Log::Error(kReportOperation, QStringLiteral("the lookup address is not an http(s) address: ") + FindIPAddressAPI);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kLookupTimeoutMs);
    // A redirect may not send the lookup to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = network_->get(request);
    // An abort here also ends in OnLookupFinished, where it is logged as a failed lookup.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxAnswerBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, eventName] { OnLookupFinished(reply, eventName); });
}

// Each failed check logs and returns, so the game server is sent an address only after a
// well-formed answer. The steps go from transport to HTTP status, size, JSON and record, each
// relying on the one before.
void IPLocationService::OnLookupFinished(QNetworkReply* reply, const QString& eventName)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        Log::Error(kReportOperation, QStringLiteral("lookup failed: ") + reply->errorString());
        return;
    }
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without a status attribute converts to 0 and is refused here as well.
    if (httpStatus < 200 || httpStatus > 299) {
        Log::Error(kReportOperation, QStringLiteral("lookup answered HTTP %1").arg(httpStatus));
        return;
    }
    // Asks for one byte over the limit: an answer of exactly the limit passes, and a longer one
    // shows by its size without being read whole.
    const QByteArray body = reply->read(kMaxAnswerBytes + 1);
    if (body.size() > kMaxAnswerBytes) {
        Log::Error(kReportOperation, QStringLiteral("lookup answer too large"));
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        Log::Error(kReportOperation, QStringLiteral("lookup answer is not a JSON object"));
        return;
    }
    const auto decoded = Json::Decode<IPLocationAnswer>(doc.object());
    if (!decoded) {
        Log::Error(kReportOperation, QStringLiteral("lookup answer: ") + decoded.error());
        return;
    }
    const IPLocationAnswer& answer = decoded.value();

    // An empty value names no address, so it counts as absent.
    const QString address = !answer.ip.isEmpty()      ? answer.ip
                            : !answer.query.isEmpty() ? answer.query
                                                      : QString::fromLatin1(kUnknownAddress);
    // The time zone is optional. If it is missing or implausible, the stored one stays and the
    // address is still reported.
    if (!answer.timezone.isEmpty()) {
        if (IsPlausibleTimezone(answer.timezone))
            preferences_.SetTimezone(answer.timezone);
        else
            Log::Debug(QStringLiteral("SendIPAddress: time zone not stored, not a zone name"));
    }

    // The callback captures nothing, so it does not depend on this service still existing when the
    // acknowledgement comes.
    requests_.SendIPAddress(eventName, address, [](const QJsonArray& args) {
        const auto ack = Json::DecodePacket<PokerEventResponse<>>(args);
        if (!ack)
            Log::Error(u"OnSendIPAddressDone", ack.error());
    });
}

// --- Device location ----------------------------------------------------------------------------

bool IPLocationService::IsLocationServiceEnabled() const
{
    return source_.IsEnabledByUser();
}

void IPLocationService::AcquireSource()
{
    // Only the step from 0 to 1 starts the source, and only the step from 1 to 0 stops it. Two
    // overlapping fixes thus cause one start and one stop, whichever ends first.
    if (sourceUsers_++ == 0)
        source_.Start();
}

void IPLocationService::ReleaseSource()
{
    if (--sourceUsers_ == 0)
        source_.Stop();
}

Scheduler::Id IPLocationService::RequestDeviceLocation(Scheduler::Owner owner, FixDone done)
{
    // With location disabled, the callback runs before this method returns, and the result 0
    // stands for no routine. Otherwise the outcome comes from the coroutine later.
    if (!IsLocationServiceEnabled()) {
        if (done)
            done(Fix{FixOutcome::Disabled, {}});
        return 0;
    }
    // Ids of ended routines are dropped at each new request, which keeps the list from growing
    // with every fix ever taken.
    std::erase_if(routines_, [this](Scheduler::Id id) { return !scheduler_.IsActive(id); });
    const Scheduler::Id id = scheduler_.Run(owner, FixRoutine(std::move(done)));
    if (scheduler_.IsActive(id))
        routines_.push_back(id);
    return id;
}

// The callback is taken by value so that it lives in the coroutine's frame across the waits; a
// reference could dangle once the requester returned.
Scheduler::Sequence IPLocationService::FixRoutine(FixDone done)
{
    SourceUse use(*this); // stops the source at every end, cancellation included
    // The outcome never reaches the caller inside RequestDeviceLocation, even when the source
    // has its fix at once.
    co_await Scheduler::NextFrame{};
    // The loop ends as soon as the source leaves Initializing, or after kMaxWaits waits of
    // kWaitSeconds each. The status is then read afresh, so a source still initializing at that
    // point means a timeout.
    int waits = kMaxWaits;
    while (source_.status() == LocationSource::Status::Initializing && waits > 0) {
        co_await Scheduler::Wait{kWaitSeconds};
        --waits;
        Log::Debug(QStringLiteral("maxWait: ") + QString::number(waits));
    }
    Fix fix;
    switch (source_.status()) {
    case LocationSource::Status::Initializing:
        fix.outcome = FixOutcome::TimedOut;
        break;
    case LocationSource::Status::Running:
        if (source_.hasFix()) {
            fix.outcome = FixOutcome::Fixed;
            fix.coordinates.latitude = MyExtension::floatToDouble(source_.lastLatitude());
            fix.coordinates.longitude = MyExtension::floatToDouble(source_.lastLongitude());
            break;
        }
        // Running without a fix counts as a failure, like the remaining states.
        [[fallthrough]];
    default:
        fix.outcome = FixOutcome::Failed;
        break;
    }
    use.Release(); // stopped before `done`, which may start a new fix
    if (done)
        done(fix);
}

bool IPLocationService::IsCheckingGPSLocation() const
{
    // The id alone is not enough: a cancelled routine ends without running its callback, which
    // leaves gpsCheck_ set. Asking the scheduler keeps such a stale id from blocking later checks.
    return gpsCheck_ != 0 && scheduler_.IsActive(gpsCheck_);
}

void IPLocationService::CheckGPSLocationFunction()
{
    if (IsCheckingGPSLocation()) {
        Log::Debug(QStringLiteral("CheckGPSLocation: a fix is already being taken"));
        return;
    }
    if (!IsLocationServiceEnabled()) {
        ui_.DisplayMessagePanel(QString::fromLatin1(kDisabledText));
        return;
    }
    // The callback resets the id on a later frame, after this assignment. If location was switched
    // off since the test above, it runs at once and the assignment stores 0, so no check is left
    // marked as running either way.
    gpsCheck_ = RequestDeviceLocation(this, [this](const Fix& fix) {
        // Cleared first, so that code reached from the panel or the signal below can already start
        // another check.
        gpsCheck_ = 0;
        switch (fix.outcome) {
        case FixOutcome::Disabled:
            ui_.DisplayMessagePanel(QString::fromLatin1(kDisabledText));
            return;
        case FixOutcome::TimedOut:
            Log::Debug(QStringLiteral("Timed out"));
            ui_.DisplayMessagePanel(QString::fromLatin1(kTimedOutText));
            return;
        case FixOutcome::Failed:
            Log::Debug(QStringLiteral("Unable to determine device location"));
            ui_.DisplayMessagePanel(QString::fromLatin1(kFailedText));
            return;
        case FixOutcome::Fixed:
            // Stored before onGPSCollect, so that its slots can read the new coordinates. The
            // other outcomes keep the previous coordinates and emit nothing.
            locationCordinates = fix.coordinates;
            ui_.DisplayMessagePanel(QStringLiteral("GPS:") + MyExtension::PlainNumber(fix.coordinates.latitude) + QStringLiteral(",") + MyExtension::PlainNumber(fix.coordinates.longitude));
            emit onGPSCollect(true);
            return;
        }
    });
}
