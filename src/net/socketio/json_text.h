#pragma once
// Compact JSON text of Qt's JSON values written straight into a byte array: the same bytes as
// QJsonDocument::toJson(QJsonDocument::Compact) gives for them (objects in their key order,
// strings escaped the same way, whole numbers and doubles in the same forms), a good deal faster,
// for the events the client sends.
#include <QByteArray>
#include <QJsonValue>

namespace sio {

// Appends the text of `value` to `out`; false, with `out` as it was, for what is left to Qt's own
// writer (a string holding an unpaired surrogate).
bool AppendCompactJson(QByteArray& out, const QJsonValue& value);
// The same for an element of an array or an object, read where it stands.
bool AppendCompactJson(QByteArray& out, QJsonValueConstRef value);

} // namespace sio
