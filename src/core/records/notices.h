#pragma once
// Server notices pushed on the root namespace: maintenance and administrator messages.
#include "core/json/decode.h"

#include <QString>

// "maintenanceServer"
struct MaintenaceResponse {
    QString message;

    static constexpr auto fields = std::tuple{
        Json::Field{"message", &MaintenaceResponse::message},
    };
};

// "adminNotification"
struct AdminNotificationResponse {
    QString message;

    static constexpr auto fields = std::tuple{
        Json::Field{"message", &AdminNotificationResponse::message},
    };
};
