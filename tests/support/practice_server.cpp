#include "support/practice_server.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace qm::test {

PracticeServer::~PracticeServer()
{
    Stop();
}

bool PracticeServer::Start(const QStringList& extraArgs, const QStringList& environment)
{
    Stop();
    const QString dir = QStringLiteral(QM_SOURCE_DIR "/server");
    if (!QFile::exists(dir + QStringLiteral("/node_modules/socket.io"))) {
        error_ = QStringLiteral("server/node_modules is missing: run scripts/bootstrap.sh");
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process_->setProcessEnvironment(env);
    // The server goes with the test process, also when that one crashes or is killed.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_->start(QStringLiteral("node"), QStringList{QStringLiteral("src/index.js"), QStringLiteral("--port"),
                                                        QStringLiteral("0"), QStringLiteral("--db"),
                                                        QStringLiteral(":memory:")} + extraArgs);
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("node did not start: ") + process_->errorString();
        return false;
    }
    static const QByteArray ready = "practice server listening on ";
    QByteArray out;
    const bool ok = QTest::qWaitFor([&] {
        out += process_->readAllStandardOutput();
        stderr_ += process_->readAllStandardError();
        return out.contains('\n') || process_->state() != QProcess::Running;
    }, 30000);
    const int at = out.indexOf(ready);
    if (!ok || at < 0) {
        error_ = QStringLiteral("no ready line: ") + QString::fromUtf8(out + stderr_);
        return false;
    }
    baseUrl_ = QString::fromUtf8(out.mid(at + ready.size(), out.indexOf('\n', at) - at - ready.size())).trimmed();
    return true;
}

void PracticeServer::Stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate(); // SIGTERM: the server settles its tables and stops
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    process_.reset();
}

QString PracticeServer::Log()
{
    if (process_)
        stderr_ += process_->readAllStandardError();
    return QString::fromUtf8(stderr_);
}

} // namespace qm::test
