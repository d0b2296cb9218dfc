/*
 * Runs a Node server as a child process and reports where it listens. Start remembers the
 * arguments and environment, and Launch spawns the process and reads address and port from its
 * ready line. Both survive Stop and Kill, so Restart can bring the server back in the same place.
 * Standard error gathers in one buffer over all launches, drained before a process object is
 * dropped.
 */
#include "support/practice_server.h"

#include <QFile>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>

namespace qm::test {

namespace {

QString ServerDir()
{
    return QStringLiteral(QM_SOURCE_DIR "/server");
}

} // namespace

PracticeServer::~PracticeServer()
{
    Stop();
}

bool PracticeServer::Start(const QStringList& extraArgs, const QStringList& environment)
{
    // Ends a server left from an earlier Start, so one object never holds two.
    Stop();
    args_ = QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"), QStringLiteral(":memory:")}
            + extraArgs;
    environment_ = environment;
    return Launch(args_);
}

bool PracticeServer::Restart()
{
    // A process that ended by itself needs no kill; Launch replaces its object.
    if (Running())
        Kill();
    if (port_ <= 0) {
        error_ = QStringLiteral("never started");
        return false;
    }
    // The last --port wins: the port the first start was given or picked.
    return Launch(args_ + QStringList{QStringLiteral("--port"), QString::number(port_)});
}

bool PracticeServer::Launch(const QStringList& args)
{
    const QString dir = ServerDir();
    if (!QFile::exists(dir + QStringLiteral("/node_modules/socket.io"))) {
        error_ = QStringLiteral("server/node_modules is missing: run scripts/bootstrap.sh");
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Splits at the first equals sign only: "A=b=c" sets A to "b=c". An entry replaces an
    // inherited variable of the same name.
    for (const QString& entry : environment_)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process_->setProcessEnvironment(env);
    // The server goes with the test process, also when that one crashes or is killed.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_->start(QStringLiteral("node"), QStringList{QStringLiteral("src/index.js")} + args);
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("node did not start: ") + process_->errorString();
        return false;
    }
    static const QByteArray ready = "practice server listening on ";
    QByteArray out;
    // qWaitFor keeps the event loop running while it polls. Each read empties the pipe, so the
    // pieces must be appended. An early exit also ends the wait, so a server that fails at once
    // does not cost the full 30 seconds.
    const bool ok = QTest::qWaitFor([&] {
        out += process_->readAllStandardOutput();
        stderr_ += process_->readAllStandardError();
        return out.contains('\n') || process_->state() != QProcess::Running;
    },
                                    30000);
    const int at = out.indexOf(ready);
    if (!ok || at < 0) {
        error_ = QStringLiteral("no ready line: ") + QString::fromUtf8(out + stderr_);
        return false;
    }
    baseUrl_ = QString::fromUtf8(out.mid(at + ready.size(), out.indexOf('\n', at) - at - ready.size())).trimmed();
    port_ = QUrl(baseUrl_).port();
    return true;
}

void PracticeServer::Stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        ::kill(pid_t(process_->processId()), SIGCONT); // a frozen server cannot settle
        process_->terminate();                         // SIGTERM: the server settles its tables and stops
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    // Unread output goes with the QProcess, so it is saved before the reset.
    stderr_ += process_->readAllStandardError();
    process_.reset();
}

void PracticeServer::Kill()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // SIGKILL also ends a frozen process, so no SIGCONT is needed here.
        process_->kill();
        process_->waitForFinished(10000);
    }
    stderr_ += process_->readAllStandardError();
    process_.reset();
}

void PracticeServer::Freeze()
{
    // The check matters: processId() is 0 without a process, and kill(0, ...) would stop the
    // test's own process group.
    if (Running())
        ::kill(pid_t(process_->processId()), SIGSTOP);
}

void PracticeServer::Thaw()
{
    if (Running())
        ::kill(pid_t(process_->processId()), SIGCONT);
}

bool PracticeServer::Running() const
{
    return process_ && process_->state() == QProcess::Running;
}

QString PracticeServer::Log()
{
    if (process_)
        stderr_ += process_->readAllStandardError();
    return QString::fromUtf8(stderr_);
}

// Asks a short Node script, run in the server's folder so that require finds the driver there.
// COALESCE turns the NULL sum of a player without seats into 0; otherwise the whole total would be
// NULL.
std::optional<double> PracticeServer::StoredChips(const QString& databaseFile, const QString& username)
{
    if (!QFile::exists(databaseFile))
        return std::nullopt;
    // The server's own SQLite driver reads the file, committed transactions in its log included.
    static const char* script =
        "const Database = require('better-sqlite3');"
        "const db = new Database(process.argv[1], { fileMustExist: true });"
        "const row = db.prepare('SELECT p.chips + COALESCE((SELECT SUM(s.chips) FROM seats s WHERE s.player_id = p.id), 0) AS units"
        " FROM players p WHERE p.username = ?').get(process.argv[2]);"
        "process.stdout.write(row ? String(row.units) : '');"
        "db.close();";
    QProcess node;
    node.setWorkingDirectory(ServerDir());
    node.start(QStringLiteral("node"), {QStringLiteral("-e"), QString::fromLatin1(script), databaseFile, username});
    if (!node.waitForFinished(20000) || node.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    // An unknown player prints nothing, which fails to parse and gives nullopt, unlike a player
    // who owns 0. A balance of 1500 with 250 on a seat prints 1750, which returns 17.5.
    const qint64 units = node.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return double(units) / 100; // the server counts hundredths of a chip
}

} // namespace qm::test
