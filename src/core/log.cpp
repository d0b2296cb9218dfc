#include "core/log.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

Q_LOGGING_CATEGORY(lcQuillmark, "quillmark")

namespace Log {
namespace {

Sink& CurrentSink()
{
    static Sink sink;
    return sink;
}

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
