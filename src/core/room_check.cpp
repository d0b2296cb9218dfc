#include "core/room_check.h"

#include <QJsonObject>

namespace RoomCheck {

bool Passes(Rule rule, const QJsonValue& roomId, const QString& room)
{
    if (roomId.isUndefined() || roomId.isNull())
        return rule != Rule::Same;
    if (!roomId.isString())
        return false;
    const QString id = roomId.toString();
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

} // namespace RoomCheck
