#pragma once
// Whether a pushed record is meant for a room, by its `roomId`: the one rule every table
// listener applies (the table screen's gate, the seats, the seat views, the mini tables, the
// buy-in dialog).
//
//   Same           the record names this room
//   SameOrEmpty    it names this room, or has no room id ("", or no key)
//   SameIfPresent  it has no `roomId` key, or names this room
//
// A `roomId` key holding null counts as no key; one holding anything but text (a number, an
// object) is never this room's, whatever the rule. A decoded record cannot tell an absent key
// from "" (both decode to ""): for a decoded room id "" counts as no key.
#include "core/json/args.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

namespace RoomCheck {

enum class Rule {
    Same,
    SameOrEmpty,
    SameIfPresent
};

// By the record's own `roomId` value (undefined when the key is absent).
bool Passes(Rule rule, const QJsonValue& roomId, const QString& room);
// By a decoded record's room id.
bool Passes(Rule rule, const QString& roomId, const QString& room);
// By the record of a pushed packet (its last element); a packet without an object there is for
// no room.
bool PassesPacket(Rule rule, const QJsonArray& packet, const QString& room);
// The same from the packet's text (nothing else of the record is decoded).
bool PassesPacket(Rule rule, const Json::Args& packet, const QString& room);

} // namespace RoomCheck
