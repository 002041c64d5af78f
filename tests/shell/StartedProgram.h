#pragma once

// The kvdorin program started as a user's shell starts it: a child process in a start folder of
// its own, with its data in a folder of its own (-D:), on the offscreen platform, in English,
// without the test run's instrument port or any other setting of the program's but a run of running
// copies of this test program's own (runningCopyRun), and with SIGXFSZ
// and the end signals (SIGTERM, SIGHUP, SIGINT) at their default dispositions whatever this process
// does with them. Header-only; a test program that includes it is given the program's path as
// KVDORIN_PROGRAM (tests/shell/CMakeLists.txt).

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "shell/UserRunningCopy.h"

#include <QCoreApplication>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

class StartedProgram
{
public:
    // The longest a start may take on a loaded machine: a bound on the waits, not a measure.
    static constexpr int kStartMs = 60000;

    // `environment` changes the environment the program is given (the user's folders); `inChild`
    // runs in the child between fork and exec, where only calls safe there may be made.
    StartedProgram(const QString &startFolder, const QString &dataFolder,
                   const std::function<void(QProcessEnvironment &)> &environment, std::function<void()> inChild = {})
        : m_startFolder(startFolder)
    {
        QProcessEnvironment given = QProcessEnvironment::systemEnvironment();
        for (const QString &name : given.keys())
            if (name.startsWith(QLatin1String("KVDORIN_")))
                given.remove(name);
        // A running copy of the user's for this test program alone, whatever else the user runs.
        given.insert(QStringLiteral("KVDORIN_RUNNING_COPY_NAME"), runningCopyRun());
        given.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        given.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        given.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        environment(given);
        m_process.setProcessEnvironment(given);
        m_process.setWorkingDirectory(startFolder);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setReadChannel(QProcess::StandardError);
        m_process.setChildProcessModifier([inChild = std::move(inChild)] {
            // An ignored or blocked signal would stay so across exec: the shell's default
            // disposition is put back.
            struct sigaction byDefault = {};
            byDefault.sa_handler = SIG_DFL;
            sigset_t defaults;
            ::sigemptyset(&defaults);
            for (const int number : {SIGXFSZ, SIGTERM, SIGHUP, SIGINT}) {
                ::sigaction(number, &byDefault, nullptr);
                ::sigaddset(&defaults, number);
            }
            ::sigprocmask(SIG_UNBLOCK, &defaults, nullptr);
            // A program that a signal ends would leave no core file here.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            if (inChild)
                inChild();
        });
        m_process.start(QStringLiteral(KVDORIN_PROGRAM), {QStringLiteral("-D:") + dataFolder});
        m_process.waitForStarted(kStartMs);
    }
    ~StartedProgram() { end(); }

    // The run of the copies this test program starts: they are refused as one user's copies among
    // themselves alone (shell/UserRunningCopy.h).
    static QString runningCopyRun()
    {
        return QStringLiteral("kvdorin-test-%1").arg(QCoreApplication::applicationPid());
    }
    static QString runningCopyName() { return UserRunningCopy::nameForRun(runningCopyRun()); }
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    // All the program wrote to standard error, once `text` is among it, the program ended or the
    // wait ran out.
    QString errorOutputOnce(const QString &text)
    {
        const QDeadlineTimer deadline(kStartMs);
        while (!errorOutput().contains(text) && m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
            m_process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
        return errorOutput();
    }
    // All the program wrote to standard error so far.
    QString errorOutput()
    {
        m_error += m_process.readAllStandardError();
        return QString::fromLocal8Bit(m_error);
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    // Whether the main window comes up, the program running: its first activation writes the first
    // line of the start folder's communication log, which holds no earlier start's log.
    bool windowUp()
    {
        const QString standby = modMain::LoadText(textid::LogSerialPortStandby, {QStringLiteral("\x01")})
                                    .section(QLatin1Char('\x01'), 0, 0);
        const QString log = QDir(m_startFolder).filePath(QStringLiteral("SerialLog.log"));
        return QTest::qWaitFor([&] { return !running() || QString::fromUtf8(fileBytes(log)).contains(standby); },
                               kStartMs)
               && running();
    }

    // The whole content of a file; empty where it cannot be read.
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The run count the settings file at `settingsPath` holds; -1 without one.
    static int runCount(const QString &settingsPath)
    {
        const QRegularExpressionMatch found =
            QRegularExpression(QStringLiteral("^Execute Count\\t(\\d+)\\r?$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(fileBytes(settingsPath)));
        return found.hasMatch() ? found.captured(1).toInt() : -1;
    }

    // Sends the program the signal, as `kill` does.
    void signal(int number) const { ::kill(pid_t(m_process.processId()), number); }
    // Whether the program takes the signal with a handler of its own now, as the system lists the
    // signals it catches.
    bool catches(int number) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1;
        return false;
    }
    // Whether the program ends within `milliseconds`, this process's events (an emulated
    // instrument's) passing meanwhile.
    bool ended(int milliseconds)
    {
        return QTest::qWaitFor([this] { return !running(); }, milliseconds);
    }
    // Once it ended: whether it exited by itself, not ended by a signal, and with which code.
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return m_process.exitCode(); }

    // How the program ended, for a failure's message.
    QString ending() const
    {
        if (running())
            return QStringLiteral("running");
        return m_process.exitStatus() == QProcess::CrashExit
                   ? QStringLiteral("ended by a signal: %1").arg(m_process.errorString())
                   : QStringLiteral("ended with exit code %1").arg(m_process.exitCode());
    }

    // There is no user to close its window: the program is ended from outside.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QString m_startFolder;
    QProcess m_process;
    QByteArray m_error;
};
