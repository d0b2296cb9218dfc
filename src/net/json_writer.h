#pragma once
// An ordered JSON object writer for request payloads.
//
// The server's requests list their keys in a fixed order, and a QJsonObject would sort them,
// so payloads are written here key by key, compactly: {"playerId":"p1","chips":"1500"}.
// Value kinds follow the wire conventions of the request layer:
//   Text    a JSON string, escaped as JSON requires
//   Int     a JSON number without fraction
//   Bool    true / false
//   Number  a JSON number in the plain-number form (at most 15 significant digits)
//   Amount  a JSON string holding the plain-number form of a double ("1500", "12.5")
#include <QByteArray>
#include <QString>
#include <QStringView>

class JsonObjectWriter {
public:
    JsonObjectWriter& Text(QStringView key, QStringView value);
    JsonObjectWriter& Int(QStringView key, qint64 value);
    JsonObjectWriter& Bool(QStringView key, bool value);
    JsonObjectWriter& Number(QStringView key, double value);
    JsonObjectWriter& Amount(QStringView key, double value);

    // The object's text: "{...}".
    QByteArray Json() const { return body_ + '}'; }
    bool IsEmpty() const { return body_.size() <= 1; }

    // Appends `text` to `out` as a JSON string literal.
    static void AppendString(QByteArray& out, QStringView text);
    // The JSON number text of a double; non-finite values (which JSON cannot hold) become 0.
    static QByteArray NumberText(double value);

private:
    void Key(QStringView key);
    QByteArray body_ = QByteArrayLiteral("{");
};
