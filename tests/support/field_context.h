/*
 * Stands in for the app wherever code asks a RequestContext for its surroundings. Each request
 * looks at the matching std::function member at that moment and calls it on the caller's thread,
 * so a test may set or swap an answer between two requests. Whatever a function captures by
 * reference must live as long as the context can still be asked.
 */
#pragma once
// A request context a test answers from functions it sets; a function left empty gives the
// context's default (empty text, 0/0, reachable, no message).
#include "net/socket_game_manager.h"

#include <functional>

namespace qm::test {

struct FieldContext final : RequestContext {
    std::function<QString()> playerId;
    std::function<QString()> fcmRegistrationToken;
    std::function<QString()> deviceId;
    std::function<QString()> timezone;
    std::function<std::pair<double, double>()> location;
    std::function<QString()> tableNamespace;
    std::function<QString()> tableId;
    std::function<bool()> networkReachable;
    std::function<void(const QString&)> showMessage;
    QString productName = QStringLiteral(QM_PRODUCT_NAME);

    QString PlayerId() const override { return playerId ? playerId() : QString(); }
    QString FcmRegistrationToken() const override { return fcmRegistrationToken ? fcmRegistrationToken() : QString(); }
    QString DeviceId() const override { return deviceId ? deviceId() : QString(); }
    QString Timezone() const override { return timezone ? timezone() : QString(); }
    std::pair<double, double> Location() const override
    {
        // The fallback spells out its type because a bare {0, 0} cannot be an operand of the
        // conditional operator.
        return location ? location() : std::pair<double, double>{0, 0};
    }
    QString TableNamespace() const override { return tableNamespace ? tableNamespace() : QString(); }
    QString TableId() const override { return tableId ? tableId() : QString(); }
    // An unset function means online, so a test of the offline path must set one that returns
    // false.
    bool NetworkReachable() const override { return networkReachable ? networkReachable() : true; }
    void ShowMessage(const QString& message) override
    {
        if (showMessage)
            showMessage(message);
    }
    QString ProductName() const override { return productName; }
};

} // namespace qm::test
