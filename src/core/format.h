#pragma once
// Text forms of chip amounts and names, and the identity texts sent to the server.
#include <QString>

class Utility {
public:
    static Utility& Instance()
    {
        static Utility instance;
        return instance;
    }
    QString GetApplicationVersion() const { return QStringLiteral(QM_APP_VERSION); }
    QString GetApplicationVersionWithOS() const
    {
        return QStringLiteral("v") + GetApplicationVersion() + QStringLiteral("a");
    }
};
