#include "core/log.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcQuillmark, "quillmark")

namespace Log {
namespace {

Sink& CurrentSink()
{
    static Sink sink;
    return sink;
}

} // namespace

Sink SetSink(Sink sink)
{
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Debug(const QString& line)
{
    if (const Sink& sink = CurrentSink())
        sink(line);
    else
        qCDebug(lcQuillmark).noquote() << line;
}

void Error(QStringView operation)
{
    Debug(QStringLiteral("Error at !! ") + operation.toString());
}

void Error(QStringView operation, const QString& detail)
{
    Debug(QStringLiteral("Error at !! ") + operation.toString() + QStringLiteral(" : ") + detail);
}

void Request(QStringView event, const QString& payloadJson)
{
    Debug(QStringLiteral("Emit ") + event.toString() + QStringLiteral(" : ") + MaskSecrets(payloadJson));
}

void Received(QStringView event, const QString& packetText)
{
    Debug(QStringLiteral("Receive ") + event.toString() + QStringLiteral(" : ") + MaskSecrets(packetText));
}

bool IsSecretKey(QStringView key)
{
    return key == u"password" || key == u"oldPassword" || key == u"newPassword"
        || key == u"verifyNewPassword" || key == u"sessionToken";
}

QString MaskSecrets(const QString& jsonText)
{
    // A secret key (possibly escaped, at any depth) followed by a string, number, literal or
    // anything up to the next separator. The string alternative honours backslash escapes so
    // an escaped quote inside a password does not end the match early.
    static const QRegularExpression secret(QStringLiteral(
        R"RX(("(?:password|oldPassword|newPassword|verifyNewPassword|sessionToken)"\s*:\s*)(?:"(?:[^"\\]|\\.)*"?|[^,}\]\s]*))RX"));
    QString masked = jsonText;
    masked.replace(secret, QStringLiteral("\\1\"") + QString::fromUtf16(kSecretMask) + QStringLiteral("\""));
    return masked;
}

} // namespace Log
