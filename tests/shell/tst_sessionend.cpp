// The program under X registered with a session manager (support/session_manager_main.cpp), started
// as a user's shell starts it (StartedProgram.h) on an X server of its own (Xvfb), standing idle: a
// logout (the manager asks it to save itself for a shutdown, then tells it to die) and the manager
// killed, its connection broken, each end the program as Exit ends it: status 0, the settings file
// written, the lock files gone.

#include "StartedProgramFolders.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <optional>

namespace {

constexpr int kStartMs = StartedProgram::kStartMs;

// A process of the test's own, ended with it; its standard output read a line at a time.
class Helper
{
public:
    Helper(const QString &program, const QStringList &arguments)
    {
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
    }
    ~Helper()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;

    // The next line of its output, without its end; empty once it ended or the wait ran out.
    QString nextLine()
    {
        QDeadlineTimer deadline(kStartMs);
        while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
            m_process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    void signal(int number) const { ::kill(pid_t(m_process.processId()), number); }

private:
    QProcess m_process;
};

} // namespace

// How the session ends for the program.
enum class SessionEnd { Logout, ManagerKilled };

class tst_SessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void programEndsAsExitEndsIt_data();
    void programEndsAsExitEndsIt();

private:
    std::optional<StartedProgramFolders> m_folders;
};

void tst_SessionEnd::init()
{
    m_folders.emplace();
}

void tst_SessionEnd::cleanup()
{
    m_folders.reset();
}

void tst_SessionEnd::programEndsAsExitEndsIt_data()
{
    QTest::addColumn<SessionEnd>("end");
    QTest::newRow("a logout") << SessionEnd::Logout;
    QTest::newRow("the session manager killed") << SessionEnd::ManagerKilled;
}

void tst_SessionEnd::programEndsAsExitEndsIt()
{
    QFETCH(SessionEnd, end);
    const QString xServer = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xServer.isEmpty())
        QSKIP("No X server to run the program under: Xvfb (package xvfb) is not installed");
    // The server writes the number of the display it took.
    Helper display(xServer, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1024x768x24")});
    const QString displayNumber = display.nextLine();
    QVERIFY2(!displayNumber.isEmpty(), "Xvfb took no display");
    Helper manager(QStringLiteral(KVDORIN_SESSION_MANAGER), {});
    const QString address = manager.nextLine();
    QVERIFY2(address.startsWith(QLatin1String("SESSION_MANAGER=")), qPrintable(address));

    const std::unique_ptr<StartedProgram> program = m_folders->startProgram([&](QProcessEnvironment &environment) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + displayNumber);
        environment.insert(QStringLiteral("SESSION_MANAGER"), address.section(QLatin1Char('='), 1));
        // No authority of the user's: the manager lets this computer's clients in without one.
        environment.insert(QStringLiteral("ICEAUTHORITY"), m_folders->userPath(QStringLiteral("ICEauthority")));
        // Under the sanitizers: the blocks Qt's X platform keeps are known by the whole stack of
        // their allocation (cmake/lsan.supp), which the fast unwinding cuts short in Qt's libraries.
        if (const QString leakOptions = environment.value(QStringLiteral("LSAN_OPTIONS")); !leakOptions.isEmpty())
            environment.insert(QStringLiteral("LSAN_OPTIONS"),
                               leakOptions + QStringLiteral(":fast_unwind_on_malloc=0"));
    });
    QVERIFY2(program->windowUp(), qPrintable(program->ending() + QLatin1Char('\n') + program->errorOutput()));
    QCOMPARE(manager.nextLine(), QStringLiteral("registered"));

    manager.signal(end == SessionEnd::Logout ? SIGUSR1 : SIGKILL);
    QVERIFY2(program->ended(kStartMs), "the program still runs");
    QVERIFY2(program->exitedNormally() && program->exitCode() == 0,
             qPrintable(program->ending() + QLatin1Char('\n') + program->errorOutput()));
    QCOMPARE(StartedProgram::runCount(m_folders->startPath(QStringLiteral("KVDorin.ini"))), 1);
    QVERIFY(!QFileInfo::exists(m_folders->dataPath(QStringLiteral("KVDorin.LCK"))));
    QVERIFY(!QFileInfo::exists(m_folders->startPath(QStringLiteral("KVDorin.RUN"))));
}

QTEST_GUILESS_MAIN(tst_SessionEnd)
#include "tst_sessionend.moc"
