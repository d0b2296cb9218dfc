// The real quillmark executable in a real X window (an Xvfb of the test's own, Mesa's llvmpipe on
// a machine without a GPU): it draws with the software renderer unless the user chose a renderer,
// and draws its login screen either way.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Xvfb on a free display (it names the one it took); stopped with the object.
class PrivateX {
public:
    bool Start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return false;
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1280x720x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        if (!server_.waitForStarted(5000) || !server_.waitForReadyRead(10000))
            return false;
        display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine().trimmed());
        return display_.size() > 1;
    }
    ~PrivateX()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    QString display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

// Under AddressSanitizer with its full-stack unwinder, an app that rasterises OpenGL on the CPU
// (llvmpipe) does not draw its first frame within a minute; that case only checks that the
// user's choice is kept, so the sanitizer build leaves it to the plain build.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QM_UNDER_ASAN 1
#endif

TEST(RendererChoice, TheSoftwareRendererOnACpuRasteriserUnlessTheUserChose)
{
    const QString exe = QStringLiteral(QM_BINARY_DIR "/src/app/quillmark");
    ASSERT_TRUE(QFileInfo::exists(exe)) << "build the quillmark target first";
    PrivateX x;
    if (!x.Start())
        GTEST_SKIP() << "no Xvfb on this machine";
    struct Case {
        const char* name;
        const char* variable; // set for the run, or null
        const char* value;
        const char* renderer; // the start of what the app reports
    };
    const Case cases[] = {
        {"its own choice", nullptr, nullptr, "software ("},
        {"QT_QUICK_BACKEND", "QT_QUICK_BACKEND", "software", "as configured (QT_QUICK_BACKEND=software set"},
        {"OpenGL asked for", "QSG_RHI_BACKEND", "opengl", "as configured (QSG_RHI_BACKEND=opengl set"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef QM_UNDER_ASAN
        if (c.variable && QByteArray(c.variable) == "QSG_RHI_BACKEND")
            continue;
#endif
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QMLSCENE_DEVICE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1")); // llvmpipe even beside a GPU
        if (c.variable)
            env.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
        const QString shot = dir.filePath(QStringLiteral("%1.png").arg(QString::fromLatin1(c.name).replace(u' ', u'_')));
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(exe, {QStringLiteral("--report-startup"), QStringLiteral("--screenshot"), shot, QStringLiteral("--server"),
                        QStringLiteral("http://127.0.0.1:9")});
        ASSERT_TRUE(app.waitForFinished(60000)) << "the app did not quit after its first frame";
        const QString out = QString::fromUtf8(app.readAllStandardOutput());
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("renderer: ") + QLatin1String(c.renderer))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("login form drawn after"))) << out.toStdString();
        // The login button's gold is on screen, whichever renderer drew it.
        const QImage image(shot);
        ASSERT_FALSE(image.isNull());
        int gold = 0;
        for (int y = 490; y < 535; y += 2)
            for (int x2 = 700; x2 < 1120; x2 += 4) {
                const QRgb p = image.pixel(x2, y);
                gold += qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 120;
            }
        EXPECT_GT(gold, 100) << "no login button drawn";
    }
}

} // namespace
