// Starts the real quillmark executable offscreen and checks the first frame it draws.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(AppWindow, OpensAPhoneLandscapeWindowWithTheVersionLabel)
{
    const QString exe = QStringLiteral(QM_BINARY_DIR "/src/app/quillmark");
    ASSERT_TRUE(QFileInfo::exists(exe)) << "build the quillmark target first";
    const QString dir = QStringLiteral(QM_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    const QString shot = dir + QStringLiteral("/start.png");
    QFile::remove(shot);

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    app.setProcessEnvironment(env);
    app.start(exe, {QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(app.waitForFinished(60000)) << "the app did not quit after its first frame";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1280, 720));
    // The version label sits in the lower right corner: light text on the dark felt.
    int light = 0;
    for (int y = 680; y < 712; ++y)
        for (int x = 1100; x < 1272; ++x)
            light += qGray(image.pixel(x, y)) > 150;
    EXPECT_GT(light, 20) << "no version label drawn";
}

} // namespace
