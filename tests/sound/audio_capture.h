#pragma once
// What the audio output really plays, heard on a PulseAudio server (scripts/test.sh runs the
// suites against one).
//
// Each test loads a null sink of its own (PrivateSink), plays into it and records its monitor
// with parecord (AudioCapture). Other test processes playing at the same time, and a
// developer's own speakers, are left out by construction.
//
// Waits are event-driven with generous limits: they pump the Qt event loop until the capture
// holds what they wait for, so a slow machine takes longer but does not fail.
#include <QAudioDevice>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Runs pactl; the exit code (-1 when it could not run or hung) and what it printed.
inline int Pactl(const QStringList& arguments, QByteArray* output = nullptr,
                 QString* error = nullptr)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    // waitForFinished() also says false when the process has already finished: ask its state.
    if (!pactl.waitForFinished(30000) && pactl.state() != QProcess::NotRunning) {
        pactl.kill();
        pactl.waitForFinished(5000);
        return -1;
    }
    if (pactl.error() == QProcess::FailedToStart || pactl.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = pactl.readAllStandardOutput().trimmed();
    if (error)
        *error = QString::fromLocal8Bit(pactl.readAllStandardError().trimmed());
    return pactl.exitCode();
}

// True when a PulseAudio server answers.
inline bool PulseAudioReachable()
{
    return Pactl({QStringLiteral("info")}) == 0;
}

// A null sink that lives as long as this object, and Qt's output device for it.
class PrivateSink {
public:
    ~PrivateSink()
    {
        if (!m_module.isEmpty())
            Pactl({QStringLiteral("unload-module"), QString::fromLatin1(m_module)});
    }

    bool Load(const QString& name, QString* why)
    {
        m_name = name;
        QString error;
        if (Pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                   QStringLiteral("sink_name=") + name},
                  &m_module, &error)
            != 0) {
            m_module.clear();
            *why = QStringLiteral("pactl could not load a null sink: ") + error;
            return false;
        }
        // Qt learns of the new sink from the server's events.
        const bool seen = QTest::qWaitFor(
            [this] {
                for (const QAudioDevice& d : QMediaDevices::audioOutputs())
                    if (d.id() == m_name.toUtf8()) {
                        m_device = d;
                        return true;
                    }
                return false;
            },
            30000);
        if (!seen)
            *why = QStringLiteral("Qt never listed the sink ") + name;
        return seen;
    }

    QString Name() const { return m_name; }
    QString Monitor() const { return m_name + QStringLiteral(".monitor"); }
    QAudioDevice Device() const { return m_device; }

private:
    QString m_name;
    QByteArray m_module;
    QAudioDevice m_device;
};

class AudioCapture {
public:
    static constexpr int kRate = 44100;
    static constexpr int kBytesPerSecond = kRate * 2; // mono, 16-bit

    ~AudioCapture() { Stop(); }

    // Starts recording the source and waits until samples flow. False (with a reason) when
    // they do not.
    bool Start(const QString& source, QString* why)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("parecord"),
                        {QStringLiteral("--device=") + source, QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                         QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        if (!m_process.waitForStarted(10000)) {
            *why = QStringLiteral("parecord did not start: ") + m_process.errorString();
            return false;
        }
        if (!WaitForBytes(kBytesPerSecond / 10, 20000)) {
            *why = QStringLiteral("parecord delivered no samples: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
        return true;
    }

    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Bytes captured so far; a position for Peak().
    qsizetype Position()
    {
        Pump();
        return m_data.size();
    }

    // Waits until at least `bytes` have been captured in all.
    bool WaitForBytes(qsizetype bytes, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (Position() < bytes) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForReadyRead(20);
        }
        return true;
    }

    // Waits until a stretch of `seconds` of silence has been captured (a clip from an earlier
    // test may still be ringing).
    bool WaitForQuiet(double seconds, int timeoutMs)
    {
        const qsizetype stretch = qsizetype(seconds * kBytesPerSecond) & ~qsizetype(1);
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            const qsizetype end = Position();
            if (end >= stretch && Peak(end - stretch, end) <= kSilence)
                return true;
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForReadyRead(20);
        }
    }

    // Waits until a sample louder than `level` arrives after position `from`.
    bool WaitForSound(qsizetype from, int level, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            if (Peak(from, Position()) > level)
                return true;
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForReadyRead(20);
        }
    }

    // The largest sample magnitude in [from, to) (byte positions).
    int Peak(qsizetype from, qsizetype to) const
    {
        from &= ~qsizetype(1);
        to = std::min(to, m_data.size()) & ~qsizetype(1);
        int peak = 0;
        for (qsizetype i = from; i < to; i += 2)
            peak = std::max(peak, std::abs(int(Sample(i))));
        return peak;
    }

    // Byte position of the first / last sample louder than `level` from `from` on; -1 if none.
    qsizetype FirstAbove(qsizetype from, int level) const
    {
        for (qsizetype i = from & ~qsizetype(1); i + 1 < m_data.size(); i += 2)
            if (std::abs(int(Sample(i))) > level)
                return i;
        return -1;
    }
    qsizetype LastAbove(qsizetype from, int level) const
    {
        for (qsizetype i = (m_data.size() - 2) & ~qsizetype(1); i >= from; i -= 2)
            if (std::abs(int(Sample(i))) > level)
                return i;
        return -1;
    }

    // Below this a capture counts as silent (a null sink's monitor gives exact zeros).
    static constexpr int kSilence = 16;

private:
    void Pump() { m_data += m_process.readAllStandardOutput(); }
    std::int16_t Sample(qsizetype at) const
    {
        std::int16_t s;
        std::memcpy(&s, m_data.constData() + at, 2);
        return s;
    }

    QProcess m_process;
    QByteArray m_data;
};
