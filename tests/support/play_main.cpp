// Entry point of the journey suites: a private X server first, then the QGuiApplication on the
// xcb platform, so that the app's window gets real input events. Listing the tests (CTest's
// discovery) needs no X server and starts none.
#include "shell/render_backend.h"
#include "support/x_display.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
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
    // The window draws with the renderer the app chooses on this machine: Qt Quick's software
    // renderer where OpenGL would rasterise on the CPU (llvmpipe), OpenGL on a real GPU.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QUICK_BACKEND");
    int rc = 0;
    {
        QGuiApplication app(argc, argv);
        const RenderBackend::Decision renderer = RenderBackend::ChooseForThisProcess();
        if (renderer.choice == RenderBackend::Choice::Software)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        std::fprintf(stderr, "play tests: renderer %s (%s)\n", renderer.choice == RenderBackend::Choice::Software ? "software" : "as configured",
                     renderer.reason.constData());
        rc = RUN_ALL_TESTS();
    } // the app lets go of the display before the server goes (at exit)
    return rc;
}
