// Entry point of the journey suites: a private X server first, then the QGuiApplication on the
// xcb platform, so that the app's window gets real input events. Listing the tests (CTest's
// discovery) needs no X server and starts none.
#include "support/x_display.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    std::string error;
    if (!qm::test::StartPrivateXServer(&error)) {
        std::fprintf(stderr, "play tests: no X server: %s\n", error.c_str());
        return 1;
    }
    // Outside the private session of scripts/test.sh there is no session bus: the credential
    // store would then start one through this X server, and its unlock prompt would open a
    // window over the app. Without a bus the app simply does not remember passwords.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "play tests: no session bus; the credential store is off\n");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillmark-play-tests");
    }
    // The window draws with OpenGL (llvmpipe on a machine without a GPU), as on a desktop.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
    int rc = 0;
    {
        QGuiApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    } // the app lets go of the display before the server goes (at exit)
    return rc;
}
