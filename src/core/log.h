#pragma once
// The debug log: one facility for the whole app.
//
// Every line goes to the current sink (by default the "quillmark" logging category, so Qt's
// QT_LOGGING_RULES can silence it). Tests install their own sink to read what was written.
//
// Request lines are "Emit <event> : <payload>", with every secret value masked (passwords and
// the session token that resumes a login): the
// request layer builds its payload and hands the text to Request(), which masks before writing.
#include <QString>
#include <QStringView>
#include <functional>

namespace Log {

using Sink = std::function<void(const QString& line)>;

// Replaces the sink; returns the previous one. An empty sink restores the default.
Sink SetSink(Sink sink);

// Writes one line.
void Debug(const QString& line);

// "Error at !! <operation>", for a handler that caught a failure.
void Error(QStringView operation);
void Error(QStringView operation, const QString& detail);

// One line per request: "Emit <event> : <payload with secrets masked>".
void Request(QStringView event, const QString& payloadJson);

// One line per received packet: "Receive <event> : <packet text>".
void Received(QStringView event, const QString& packetText);

// The mask written in place of a secret value.
inline constexpr char16_t kSecretMask[] = u"******";

// True for the payload keys whose values are secrets and never reach a log line.
bool IsSecretKey(QStringView key);

// Returns JSON text with the string value of every secret key, at any depth, replaced by the
// mask. Text that is not valid JSON is masked by key as well, so a malformed payload cannot
// leak a password either.
QString MaskSecrets(const QString& jsonText);

} // namespace Log
