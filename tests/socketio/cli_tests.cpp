// quillmark-sio, the built executable, against the scripted socket.io server.
#include "support/node_peer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#ifdef QM_SIO_TOOL
using sio::test::NodePeer;

namespace {

// What one run of the tool left behind. The exit code stays -1 if the run did not finish, which
// matches none of the codes the tests expect.
struct ToolRun {
    int exitCode = -1;
    QStringList lines; // standard output
    QString err;
};

// Runs the tool to its end and collects its output, blocking the caller meanwhile; a test that
// must act during the run needs its own QProcess.
ToolRun Tool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QM_SIO_TOOL), args);
    ToolRun run;
    // Also false when the executable cannot be started, so that case is reported as "did not
    // finish" as well.
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it is
        // still running.
        p.waitForFinished();
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = p.exitCode();
    // Skipping empty parts drops the piece after the last newline, so each entry is a printed
    // line.
    run.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

TEST(QuillmarkSio, StepsPrintOneJsonObjectPerLine)
{
    NodePeer server;
    ASSERT_TRUE(server.start(QStringLiteral("server.js"))) << server.errorText().toStdString();
    // Options come first, then the address, then the steps, each with its own arguments. The space
    // in "d 1" is there to show the encoding: the server reports it back as d%201.
    const ToolRun run = Tool({QStringLiteral("--query"), QStringLiteral("device_id=d 1"), QStringLiteral("--query"), QStringLiteral("os=linux"),
                              QStringLiteral("--timeout"), QStringLiteral("2"), server.url().toString(),
                              QStringLiteral("listen"), QStringLiteral("/t"), QStringLiteral("tick"),
                              QStringLiteral("emit"), QStringLiteral("/t"), QStringLiteral("push"), QStringLiteral("2"),
                              QStringLiteral("send"), QStringLiteral("/"), QStringLiteral("echo"), QStringLiteral("{\"a\":[1,\"ü\"]}"),
                              QStringLiteral("emit"), QStringLiteral("/"), QStringLiteral("query"), QStringLiteral("null"),
                              QStringLiteral("wait"), QStringLiteral("0.1"),
                              QStringLiteral("emit"), QStringLiteral("/refused"), QStringLiteral("echo"), QStringLiteral("1")});
    // A refused namespace and an unsent event are printed as lines and do not change the exit
    // code.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString& line : run.lines) {
        QJsonParseError error{};
        QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    }
    // The three namespaces join in any order; the rest follows the steps.
    QStringList joins = run.lines.mid(0, 3);
    // Sorting gives a fixed order to compare: a quote sorts before an underscore, so "connect"
    // lines precede "connect_error", and "/" precedes "/t".
    joins.sort();
    EXPECT_EQ(joins, (QStringList{QStringLiteral("{\"type\":\"connect\",\"ns\":\"/\"}"),
                                  QStringLiteral("{\"type\":\"connect\",\"ns\":\"/t\"}"),
                                  QStringLiteral("{\"type\":\"connect_error\",\"ns\":\"/refused\",\"message\":\"namespace refused\"}")}));
    // The push of 2 yields ticks 0 and 1 ahead of its acknowledgement. The send step leaves no
    // line, whereas each emit ends in an acknowledgement or an error.
    EXPECT_EQ(run.lines.mid(3), (QStringList{
                                    QStringLiteral("{\"type\":\"event\",\"ns\":\"/t\",\"event\":\"tick\",\"args\":[0]}"),
                                    QStringLiteral("{\"type\":\"event\",\"ns\":\"/t\",\"event\":\"tick\",\"args\":[1]}"),
                                    QStringLiteral("{\"type\":\"ack\",\"ns\":\"/t\",\"event\":\"push\",\"args\":[2]}"),
                                    QStringLiteral("{\"type\":\"ack\",\"ns\":\"/\",\"event\":\"query\",\"args\":[\"EIO=4&transport=websocket&device_id=d%201&os=linux\"]}"),
                                    QStringLiteral("{\"type\":\"error\",\"message\":\"/refused is not connected; echo not sent\"}")}));
}

TEST(QuillmarkSio, ReportsLostConnectionAndGivesUpAfterTheAttempts)
{
    NodePeer server;
    ASSERT_TRUE(server.start(QStringLiteral("server.js"))) << server.errorText().toStdString();
    QProcess p;
    // The 30 s wait step keeps the tool running while the server is killed under it.
    p.start(QStringLiteral(QM_SIO_TOOL), {QStringLiteral("--reconnection-attempts"), QStringLiteral("1"), QStringLiteral("--timeout"),
                                          QStringLiteral("3"), server.url().toString(), QStringLiteral("wait"), QStringLiteral("30")});
    QByteArray out;
    // Each read empties the process's buffer, so the pieces are added up in out and the whole text
    // is searched.
    ASSERT_TRUE(QTest::qWaitFor([&] { out += p.readAllStandardOutput(); return out.contains("connect"); }, 15000));
    server.kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { out += p.readAllStandardOutput(); return out.contains("reconnect_failed"); }, 20000));
    p.kill();
    p.waitForFinished();
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("{\"type\":\"disconnect\",\"ns\":\"/\",\"reason\":\"transport close\"}"));
    EXPECT_EQ(lines[2], QStringLiteral("{\"type\":\"reconnect_attempt\",\"attempt\":1}"));
    // Only the start is compared, leaving the wording of the connection error open.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("{\"type\":\"error\",\"message\":"))) << lines[3].toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("{\"type\":\"reconnect_failed\"}"));
}

TEST(QuillmarkSio, ExitCodes)
{
    // Listening briefly lets the system pick a free port; once closed, it gives an address where
    // connections are refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();

    // A well-formed command that cannot connect ends with 1, as opposed to 2 for wrong arguments.
    const ToolRun down = Tool({QStringLiteral("--timeout"), QStringLiteral("0.5"), closed, QStringLiteral("wait"), QStringLiteral("0")});
    EXPECT_EQ(down.exitCode, 1);
    ASSERT_FALSE(down.lines.isEmpty());
    EXPECT_EQ(down.lines.last(), QStringLiteral("{\"type\":\"error\",\"message\":\"could not connect to %1\"}").arg(closed));

    // Each row breaks the command line in one way, such as a missing value, a zero timeout, a
    // namespace without its slash or a reserved event name. Most use the closed port, so a tool
    // that tried to connect before checking its arguments would end with 1 instead of 2.
    const QList<QStringList> bad = {
        {},
        {QStringLiteral("--timeout")},
        {QStringLiteral("--timeout"), QStringLiteral("soon"), closed},
        {QStringLiteral("--timeout"), QStringLiteral("0"), closed},
        {QStringLiteral("--query"), QStringLiteral("novalue"), closed},
        {QStringLiteral("--reconnection-attempts"), QStringLiteral("-1"), closed},
        {QStringLiteral("--colour"), QStringLiteral("x"), closed},
        {QStringLiteral("ftp://example.org")},
        {closed, QStringLiteral("emit"), QStringLiteral("/"), QStringLiteral("e")},
        {closed, QStringLiteral("emit"), QStringLiteral("/"), QStringLiteral("e"), QStringLiteral("{broken")},
        {closed, QStringLiteral("send"), QStringLiteral("nslash"), QStringLiteral("e"), QStringLiteral("1")},
        {closed, QStringLiteral("emit"), QStringLiteral("/"), QStringLiteral("disconnect"), QStringLiteral("1")},
        {closed, QStringLiteral("listen"), QStringLiteral("/")},
        {closed, QStringLiteral("wait"), QStringLiteral("-1")},
        {closed, QStringLiteral("jump")},
    };
    for (const QStringList& args : bad) {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: quillmark-sio"))) << args.join(u' ').toStdString();
        // The usage text belongs on standard error; standard output stays empty for programs that
        // read it as JSON lines.
        EXPECT_TRUE(run.lines.isEmpty());
    }
}

} // namespace
#endif
