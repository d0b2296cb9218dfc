#pragma once
// The arguments of one received event or acknowledgement: the JSON text of their array, as the
// frame brought it, and the QJsonArray of the same arguments built from that text only when a
// listener asks for it.
//
//     socket->on("PlayerAction", [](const Json::Args& packet) {
//         auto action = Json::DecodePacketText<PlayerActionRecord>(packet); // from the text
//     });
//     socket->on("OnChat", [](const QJsonArray& packet) { ... });         // built once, on demand
//
// A listener written for `const QJsonArray&` takes an Args as it is (the conversion below), so
// handlers of both forms can listen to the same event; the array is parsed at most once per
// received packet, however many listeners read it (they are all handed the same Args). Copies
// share the text and, once built, the array.
//
// The text is the whole array "[...]" (UTF-8) and must be valid JSON: the packet codec has read
// all of it before it hands an Args on. Arguments made in the app itself (the connection's own
// events, tests) start from a QJsonArray instead, and their text is written when first asked for.
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>

namespace Json {

class Args {
public:
    Args();
    // The array's JSON text, from `offset` to the end of `buffer` (shared, not copied).
    explicit Args(QByteArray buffer, qsizetype offset = 0);
    // Arguments made in the app.
    Args(QJsonArray array); // NOLINT(google-explicit-constructor): old-form callers pass arrays

    // The JSON text of the array, "[...]".
    QByteArrayView text() const;
    // The arguments as a QJsonArray, parsed from the text the first time it is asked for.
    const QJsonArray& array() const;
    operator const QJsonArray&() const { return array(); } // NOLINT(google-explicit-constructor)

    // True once the array has been built (from the text, or given).
    bool arrayBuilt() const;

private:
    mutable QByteArray buffer_;
    mutable qsizetype offset_ = 0;
    mutable QJsonArray array_;
    mutable bool haveText_ = false;
    mutable bool haveArray_ = false;
};

} // namespace Json
