/*
 * Runs a Node script as a child process, learns its port from its output, and collects log lines
 * through the log sink. start() ends any earlier child, checks that the packages are installed,
 * launches node and keeps the event loop turning until a line arrives or the child ends. url() is
 * of use only once start() has returned true, since the port comes from that line.
 */
#include "support/node_peer.h"

#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>

namespace sio::test {

QString PeersDir()
{
    return QStringLiteral(QM_SOURCE_DIR "/tests/peers");
}

NodePeer::~NodePeer()
{
    kill();
}

bool NodePeer::start(const QString& script, const QStringList& args)
{
    kill();
    if (!QFile::exists(PeersDir() + QStringLiteral("/node_modules/socket.io"))) {
        error_ = QStringLiteral("tests/peers/node_modules is missing: run scripts/bootstrap.sh");
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(PeersDir());
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(QStringLiteral("node"), QStringList{script} + args);
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("node did not start: ") + process_->errorString();
        return false;
    }
    // One read may bring half a line, so the output is gathered across polls until a line break is
    // in it.
    QByteArray out;
    const bool ok = QTest::qWaitFor([&] {
        out += process_->readAllStandardOutput();
        return out.contains('\n') || process_->state() != QProcess::Running;
    },
                                    20000);
    const int at = out.indexOf("PORT ");
    if (!ok || at < 0) {
        error_ = QStringLiteral("no port from %1: %2 %3").arg(script, QString::fromUtf8(out), QString::fromUtf8(process_->readAllStandardError()));
        return false;
    }
    // For "PORT 40123\n" at is 0 and the line break is at 10, so five characters from 5 on are
    // taken. Text that is no number becomes 0 and fails the start.
    port_ = out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().toInt();
    return port_ > 0;
}

void NodePeer::kill()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        ::kill(pid_t(process_->processId()), SIGCONT);
        process_->kill();
        process_->waitForFinished(10000);
    }
    process_.reset();
}

void NodePeer::pause()
{
    if (process_)
        ::kill(pid_t(process_->processId()), SIGSTOP);
}

void NodePeer::resume()
{
    if (process_)
        ::kill(pid_t(process_->processId()), SIGCONT);
}

QUrl NodePeer::url(const QString& scheme) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port_));
}

LogCapture::LogCapture()
{
    // The sink holds a pointer to this object, so the destructor must take it out before lines is
    // gone.
    Log::SetSink([this](const QString& line) { lines << line; });
}

LogCapture::~LogCapture()
{
    Log::SetSink({});
}

bool LogCapture::contains(const QString& text) const
{
    for (const QString& line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace sio::test
