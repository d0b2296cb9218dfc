/*
 * Both packet overloads pull out the last element's `roomId` and hand it to the QJsonValue
 * overload of Passes. The decoded-text overload repeats the rules on its own, so a change to a
 * rule belongs in both.
 */
#include "core/room_check.h"

#include "core/json/peek.h"

#include <QJsonObject>

namespace RoomCheck {

bool Passes(Rule rule, const QJsonValue& roomId, const QString& room)
{
    if (roomId.isUndefined() || roomId.isNull())
        return rule != Rule::Same;
    if (!roomId.isString())
        return false;
    const QString id = roomId.toString();
    // Under SameIfPresent "" is a present id: it goes on to the comparison and fails for room
    // "r1".
    if (rule == Rule::SameOrEmpty && id.isEmpty())
        return true;
    return id == room;
}

bool Passes(Rule rule, const QString& roomId, const QString& room)
{
    if (roomId.isEmpty())
        return rule != Rule::Same;
    return roomId == room;
}

bool PassesPacket(Rule rule, const QJsonArray& packet, const QString& room)
{
    if (packet.isEmpty() || !packet.last().isObject())
        return false;
    return Passes(rule, packet.last().toObject().value(QStringLiteral("roomId")), room);
}

bool PassesPacket(Rule rule, const Json::Args& packet, const QString& room)
{
    using Kind = Json::MemberPeek::Kind;
    const Json::MemberPeek roomId = Json::PeekLastMember(packet.text(), "roomId");
    if (!roomId.lastIsObject)
        return false;
    // Rebuilds a QJsonValue, keeping absent, null and text distinct, so both packet forms give the
    // same answer.
    switch (roomId.kind) {
    case Kind::Absent: return Passes(rule, QJsonValue(QJsonValue::Undefined), room);
    case Kind::Null: return Passes(rule, QJsonValue(QJsonValue::Null), room);
    case Kind::Text: return Passes(rule, QJsonValue(roomId.text), room);
    case Kind::Object:
    case Kind::Other: break;
    }
    return false;
}

} // namespace RoomCheck
