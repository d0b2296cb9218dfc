#include "core/log.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

// Debug lines are for developers: a release build writes them only when switched on.
#ifdef NDEBUG
Q_LOGGING_CATEGORY(lcQuillmark, "quillmark", QtInfoMsg)
#else
Q_LOGGING_CATEGORY(lcQuillmark, "quillmark")
#endif

namespace Log {
namespace {

Sink& CurrentSink()
{
    static Sink sink;
    return sink;
}

// Read once: the switch is for a whole run.
bool SwitchedOn()
{
    static const bool on = qEnvironmentVariableIntValue("QUILLMARK_DEBUG_LOG") != 0;
    return on;
}

// Whether the sink is set, kept beside it so that Enabled() does not look at the std::function.
bool g_haveSink = false;

// The payload keys whose values are secrets: the passwords of every request that carries one and
// the session token that resumes a login. The one list, for IsSecretKey and MaskSecrets alike.
constexpr QStringView kSecretKeys[] = {u"password", u"oldPassword", u"newPassword", u"verifyNewPassword",
                                       u"sessionToken"};

// A secret key (at any depth) followed by a string, number, literal or anything up to the next
// separator. The string alternative honours backslash escapes so an escaped quote inside a
// password does not end the match early.
QRegularExpression SecretValuePattern()
{
    QStringList keys;
    for (QStringView key : kSecretKeys)
        keys << QRegularExpression::escape(key);
    return QRegularExpression(QStringLiteral(R"RX(("(?:%1)"\s*:\s*)(?:"(?:[^"\\]|\\.)*"?|[^,}\]\s]*))RX")
                                  .arg(keys.join(u'|')));
}

} // namespace

Sink SetSink(Sink sink)
{
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    g_haveSink = bool(CurrentSink());
    return previous;
}

bool Enabled()
{
    return g_haveSink || lcQuillmark().isDebugEnabled() || SwitchedOn();
}

void Debug(const QString& line)
{
    if (g_haveSink) {
        CurrentSink()(line);
        return;
    }
    if (!lcQuillmark().isDebugEnabled() && !SwitchedOn())
        return;
    // Written whatever the category says once the switch is on.
    QMessageLogger(nullptr, 0, nullptr, lcQuillmark().categoryName()).debug().noquote() << line;
}

namespace {

// A failure is worth a line in every build: without a sink it is a warning of the category,
// which a release build writes as well.
void WriteError(const QString& line)
{
    if (g_haveSink)
        CurrentSink()(line);
    else
        qCWarning(lcQuillmark).noquote() << line;
}

} // namespace

void Error(QStringView operation)
{
    WriteError(QStringLiteral("Error at !! ") + operation.toString());
}

void Error(QStringView operation, const QString& detail)
{
    WriteError(QStringLiteral("Error at !! ") + operation.toString() + QStringLiteral(" : ") + detail);
}

void Request(QStringView event, const QString& payloadJson)
{
    if (!Enabled())
        return;
    Debug(QStringLiteral("Emit ") + event.toString() + QStringLiteral(" : ") + MaskSecrets(payloadJson));
}

void Received(QStringView event, const QString& packetText)
{
    if (!Enabled())
        return;
    Debug(QStringLiteral("Receive ") + event.toString() + QStringLiteral(" : ") + MaskSecrets(packetText));
}

bool IsSecretKey(QStringView key)
{
    return std::find(std::begin(kSecretKeys), std::end(kSecretKeys), key) != std::end(kSecretKeys);
}

QString MaskSecrets(const QString& jsonText)
{
    static const QRegularExpression secret = SecretValuePattern();
    QString masked = jsonText;
    masked.replace(secret, QStringLiteral("\\1\"") + QString::fromUtf16(kSecretMask) + QStringLiteral("\""));
    return masked;
}

} // namespace Log
