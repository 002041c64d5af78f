// The program under X registered with a session manager (support/session_manager_main.cpp), started
// as a user's shell starts it (StartedProgram.h) on an X server of its own (support/OwnXServer.h). Standing
// idle, a logout (the manager asks it to save itself for a shutdown, then tells it to die) and the
// manager killed, its connection broken, each end the program as Exit ends it: status 0, the
// settings file written, the lock files gone. A logout during a download, followed by the signals a
// desktop session then sends the processes still there (SIGTERM, SIGHUP from the terminals it
// closes) while the program still winds down, is one end, which goes on to the same end.

#include "StartedProgramFolders.h"
#include "TransferUnderWay.h"

#include "support/InstrumentEmulator.h"
#include "support/OwnXServer.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <optional>

namespace {

constexpr int kStartMs = StartedProgram::kStartMs;
// The settings file's run count before the start.
constexpr int kRunsBefore = 4;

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
    void signalsAfterALogoutAreTheSameEnd_data();
    void signalsAfterALogoutAreTheSameEnd();

private:
    // The program started on an X server of the test's own, registered with a session manager of the
    // test's own, `environment` changing what it is given besides; false when either could not be had.
    bool startInSession(const std::function<void(QProcessEnvironment &)> &environment = {});
    // The settings file of an earlier run with `lines` beside its run count.
    void writeSettings(const QStringList &lines = {}) const;
    // The program ended as Exit ends it: status 0, the settings file written whole, with more runs
    // than `runsBefore`, and nothing else of a write beside it, the lock files gone.
    void endedAsExitEnds(int runsBefore) const;

    std::optional<StartedProgramFolders> m_folders;
    std::optional<OwnXServer> m_xServer;
    std::optional<Helper> m_manager;
    std::unique_ptr<StartedProgram> m_program;
};

void tst_SessionEnd::init()
{
    m_folders.emplace();
}

void tst_SessionEnd::cleanup()
{
    m_program.reset();
    m_manager.reset();
    m_xServer.reset();
    m_folders.reset();
}

bool tst_SessionEnd::startInSession(const std::function<void(QProcessEnvironment &)> &environment)
{
    if (OwnXServer::program().isEmpty())
        return false;
    m_xServer.emplace();
    if (m_xServer->display().isEmpty())
        return false;
    m_manager.emplace(QStringLiteral(KVDORIN_SESSION_MANAGER), QStringList());
    const QString address = m_manager->nextLine();
    if (!address.startsWith(QLatin1String("SESSION_MANAGER=")))
        return false;
    m_program = m_folders->startProgram([&](QProcessEnvironment &given) {
        m_xServer->runOn(given);
        given.insert(QStringLiteral("SESSION_MANAGER"), address.section(QLatin1Char('='), 1));
        // No authority of the user's: the manager lets this computer's clients in without one.
        given.insert(QStringLiteral("ICEAUTHORITY"), m_folders->userPath(QStringLiteral("ICEauthority")));
        if (environment)
            environment(given);
    });
    return true;
}

void tst_SessionEnd::writeSettings(const QStringList &lines) const
{
    QFile file(m_folders->startPath(QStringLiteral("KVDorin.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString &line : QStringList{QStringLiteral("Execute Count\t%1").arg(kRunsBefore)} + lines)
        file.write(line.toUtf8() + "\r\n");
}

void tst_SessionEnd::endedAsExitEnds(int runsBefore) const
{
    QVERIFY2(m_program->ended(kStartMs), "the program still runs");
    QVERIFY2(m_program->exitedNormally() && m_program->exitCode() == 0,
             qPrintable(m_program->ending() + QLatin1Char('\n') + m_program->errorOutput()));
    QVERIFY(StartedProgram::runCount(m_folders->startPath(QStringLiteral("KVDorin.ini"))) > runsBefore);
    QVERIFY(!QFileInfo::exists(m_folders->dataPath(QStringLiteral("KVDorin.LCK"))));
    QVERIFY(!QFileInfo::exists(m_folders->startPath(QStringLiteral("KVDorin.RUN"))));
    QCOMPARE(QDir(m_folders->start()).entryList({QStringLiteral("KVDorin.ini*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("KVDorin.ini")});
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
    if (!startInSession())
        QSKIP("No X server and session manager to run the program under (Xvfb, package xvfb)");
    QVERIFY2(m_program->windowUp(), qPrintable(m_program->ending() + QLatin1Char('\n') + m_program->errorOutput()));
    QCOMPARE(m_manager->nextLine(), QStringLiteral("registered"));

    m_manager->signal(end == SessionEnd::Logout ? SIGUSR1 : SIGKILL);
    endedAsExitEnds(0);
}

void tst_SessionEnd::signalsAfterALogoutAreTheSameEnd_data()
{
    QTest::addColumn<QList<int>>("endSignals");
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
    QTest::newRow("SIGHUP (a terminal the logout closed)") << QList<int>{SIGHUP};
    QTest::newRow("SIGTERM and SIGHUP") << QList<int>{SIGTERM, SIGHUP};
}

// A logout while the automatic download runs: the download is cancelled as its Cancel cancels it,
// the instrument falling silent meanwhile so that the program waits for it; the signals come while
// it waits, and the program goes on to end as Exit ends it.
void tst_SessionEnd::signalsAfterALogoutAreTheSameEnd()
{
    QFETCH(QList<int>, endSignals);
    InstrumentEmulator instrument;
    QVERIFY(instrument.isOpen());
    transferunderway::prepare(instrument);
    writeSettings(transferunderway::settingsLines());
    int blocks = 0;
    const QMetaObject::Connection underWay = transferunderway::whenUnderWay(instrument, blocks, [&] {
        instrument.injectFault(InstrumentEmulator::Fault::Silence, {}, -1);
        m_manager->signal(SIGUSR1);
    });
    const auto disconnectUnderWay = qScopeGuard([&underWay] { QObject::disconnect(underWay); });
    if (!startInSession([&instrument](QProcessEnvironment &given) {
            given.insert(QStringLiteral("KVDORIN_SERIAL_PORT"), instrument.slavePath());
        }))
        QSKIP("No X server and session manager to run the program under (Xvfb, package xvfb)");
    QCOMPARE(m_manager->nextLine(), QStringLiteral("registered"));
    QVERIFY2(QTest::qWaitFor([&] { return blocks >= transferunderway::kBlocks || !m_program->running(); }, kStartMs),
             "the transfer did not begin");
    // The program took the logout: it cancelled the download, whose end waits for the instrument.
    const QString serialLog = m_folders->startPath(QStringLiteral("SerialLog.log"));
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return StartedProgram::fileBytes(serialLog).contains("= User Cancel =") || !m_program->running(); },
            kStartMs),
        "the download was not cancelled");
    QVERIFY2(m_program->running(), qPrintable(m_program->ending() + QLatin1Char('\n') + m_program->errorOutput()));
    for (const int number : std::as_const(endSignals))
        m_program->signal(number);
    endedAsExitEnds(kRunsBefore);
}

QTEST_GUILESS_MAIN(tst_SessionEnd)
#include "tst_sessionend.moc"
