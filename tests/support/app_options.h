#pragma once
// The options of an app started by a test: its save file and preferences in `data`, the given
// server, no sound player, and a credential-store entry of its own (a fresh app removes an
// entry left by an earlier installation, which must never be another test's).
#include "app/app_context.h"

#include <QTemporaryDir>

namespace qm::test {

inline AppContext::Options AppOptions(const QTemporaryDir& data, const QString& serverUrl, const QString& name)
{
    AppContext::Options options;
    options.dataFolder = data.filePath(QStringLiteral("app"));
    options.preferencesFile = data.filePath(QStringLiteral("preferences.ini"));
    options.serverUrl = serverUrl;
    options.sound = false;
    options.credentialService = QStringLiteral("Quillmark-test-") + name;
    return options;
}

} // namespace qm::test
