#pragma once
// The debug log: one facility for the whole app.
//
// Every line goes to the current sink: by default the debug output of the "quillmark" logging
// category, which is off in release builds (NDEBUG) and on in debug builds. The switch for a
// release build is the environment variable QUILLMARK_DEBUG_LOG=1 (or Qt's own
// QT_LOGGING_RULES="quillmark.debug=true"; "quillmark.debug=false" silences a debug build).
// Tests install their own sink to read what was written; with a sink installed every line is
// written to it.
//
// A line costs nothing while the log is off when its caller asks first:
//
//     if (Log::Enabled())
//         Log::Received(event, PacketText(packet)); // the packet is formatted only when read
//
// Debug() itself drops its line at once when the log is off, but its argument is built by then.
//
// Request lines are "Emit <event> : <payload>", with every secret value masked (passwords and
// the session token that resumes a login): the
// request layer builds its payload and hands the text to Request(), which masks before writing.
#include <QString>
#include <QStringView>
#include <functional>

namespace Log {

using Sink = std::function<void(const QString& line)>;

// True when a line written now is read: a sink is installed, or the category's debug output is on
// (or the environment switch is set).
bool Enabled();

// Replaces the sink; returns the previous one. An empty sink restores the default.
Sink SetSink(Sink sink);

// Writes one line.
void Debug(const QString& line);

// "Error at !! <operation>", for a handler that caught a failure; written in every build (a
// warning of the category when no sink is installed).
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
