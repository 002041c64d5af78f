// While the disk makes a write durable, a window of the program being shown, the window takes its
// events: the commit of a database, a file written whole and files made durable each sync on a
// thread of their own while the window's thread lets its events through. The user's input begun in
// the wait goes nowhere, then or after it, and is told; no statement runs on the window's thread
// from inside the wait, not even on the connection that commits; and the write is whole all the
// same. A wait that lasts a second is told, once, to the listener made last, on the window's thread;
// so is a short wait once a second has passed since the listener began to count.
// A sync that fails there fails the write, with the system's reason. Where no thread can be
// had, the sync runs on the window's thread and the write goes through; whatever else ends the
// wait in an exception fails a commit as an I/O error, never unwinding through the database engine,
// and the database stays whole.

#include "platform/BesideWindow.h"
#include "platform/DiskWait.h"
#include "platform/ShortSteps.h"
#include "platform/SteadyClock.h"
#include "platform/UserInput.h"
#include "platform/WholeFile.h"
#include "platform/dao.h"
#include "support/EventLoop.h"
#include "support/FailureOf.h"
#include "support/OnWindowThread.h"
#include "support/SlowSync.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <system_error>

namespace {

enum class Write { Commit, Replace, MakeDurable };

// What ends a commit's wait for the disk in an exception, and when.
enum class Thrown { FailureBeforeTheSync, FailureAfterTheSync, SystemErrorAfterTheSync };

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class tst_DiskWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowTakesItsEventsInTheWait_data();
    void windowTakesItsEventsInTheWait();
    void longWaitIsTold_data();
    void longWaitIsTold();
    void waitsASecondAfterTheStartAreTold_data();
    void waitsASecondAfterTheStartAreTold();
    void failedSyncFailsTheWrite_data();
    void failedSyncFailsTheWrite();
    void whatWaitsForTheEndRunsAfterIt();
    void writeGoesThroughWithoutAThread_data();
    void writeGoesThroughWithoutAThread();
    void exceptionInTheWaitFailsTheCommit_data();
    void exceptionInTheWaitFailsTheCommit();

private:
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    // Runs the write; true when it went through, `error` why not.
    bool write(Write kind, QString &error);
    // What the write left: the rows of T, or the file's bytes.
    QByteArray written(Write kind);
    // The database passes its check and stores the next write.
    void checkDatabaseTakesTheNextWrite();

    std::optional<QTemporaryDir> m_dir;
    std::optional<dao::Database> m_db;
    QWidget m_window;
    QPushButton *m_button = new QPushButton(QStringLiteral("Run"), &m_window);
    int m_clicks = 0;
};

void tst_DiskWait::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    m_window.setGeometry(100, 100, 300, 200);
    m_button->setGeometry(10, 10, 100, 30);
    connect(m_button, &QPushButton::clicked, this, [this] { ++m_clicks; });
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
    windowsystem::movePointer(m_window);
}

void tst_DiskWait::init()
{
    m_dir.emplace();
    m_db.emplace(path("disk.mdb"), dao::Database::Open::CreateIfMissing);
    m_db->execute(QStringLiteral("CREATE TABLE T (SeqNo INTEGER PRIMARY KEY, Name TEXT)"));
    m_clicks = 0;
    QVERIFY(wholefile::replace(path("old.txt"), "old"));
}

void tst_DiskWait::cleanup()
{
    slowsync::delayMilliseconds = 0;
    slowsync::onSync = nullptr;
    slowsync::failure = nullptr;
    m_db.reset();
    m_dir.reset();
}

bool tst_DiskWait::write(Write kind, QString &error)
{
    switch (kind) {
    case Write::Commit: {
        const std::optional<Failure> failure = [this]() -> std::optional<Failure> {
            try {
                dao::Transaction transaction(*m_db);
                m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Name) VALUES (1, 'new')"));
                transaction.commit();
            } catch (const Failure &failure) {
                return failure;
            }
            return std::nullopt;
        }();
        if (failure)
            error = failure->message();
        return !failure;
    }
    case Write::Replace: return wholefile::replace(path("old.txt"), "new", &error);
    case Write::MakeDurable: error = wholefile::makeDurable({path("old.txt")}).constFirst(); return error.isEmpty();
    }
    return false;
}

QByteArray tst_DiskWait::written(Write kind)
{
    if (kind == Write::Commit) {
        QByteArray rows;
        for (dao::Recordset row = m_db->openRecordset(QStringLiteral("SELECT Name FROM T")); !row.atEnd();
             row.moveNext())
            rows += row.text(QStringLiteral("Name")).toUtf8();
        return rows;
    }
    QFile file(path("old.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void tst_DiskWait::checkDatabaseTakesTheNextWrite()
{
    QCOMPARE(m_db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    dao::Transaction transaction(*m_db);
    m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Name) VALUES (2, 'next')"));
    transaction.commit();
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT Name FROM T WHERE SeqNo = 2")).toString(), QStringLiteral("next"));
}

void tst_DiskWait::windowTakesItsEventsInTheWait_data()
{
    QTest::addColumn<Write>("kind");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("a commit") << Write::Commit << QByteArray("new");
    QTest::newRow("a file written whole") << Write::Replace << QByteArray("new");
    QTest::newRow("a file made durable") << Write::MakeDurable << QByteArray("old");
}

// The user clicks the window's button while the first sync of the write waits: the window's
// thread, which passes its events in the wait, refuses the click and tells it; a statement asked
// for there is refused as a held database's.
void tst_DiskWait::windowTakesItsEventsInTheWait()
{
    QFETCH(Write, kind);
    QFETCH(QByteArray, expected);
    const QThread *windowThread = QThread::currentThread();
    int told = 0;
    const userinput::WaitTeller teller([&told] { ++told; });
    int syncs = 0;
    bool syncedBeside = false;
    bool lookedInTheWait = false;
    std::optional<Failure::Kind> statement;
    int toldInTheWait = -1;
    int clicksInTheWait = -1;
    slowsync::delayMilliseconds = 50;
    slowsync::onSync = [&](const std::string &) {
        if (syncs++ > 0)
            return;
        syncedBeside = QThread::currentThread() != windowThread;
        // The window's own thread cannot wait here for its events, which do not pass meanwhile.
        if (!syncedBeside)
            return;
        lookedInTheWait = onWindowThread(m_window, [&] {
            statement = failureOf([this] { m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")); });
            windowsystem::click(*m_button);
        });
        // The click reaches the window in a later pass of the wait.
        bool pending = true;
        while (lookedInTheWait && pending)
            lookedInTheWait = onWindowThread(m_window, [&] { pending = windowsystem::eventsWaiting(); });
        onWindowThread(m_window, [&] {
            toldInTheWait = told;
            clicksInTheWait = m_clicks;
        });
    };
    QString error;
    QVERIFY2(write(kind, error), qPrintable(error));
    slowsync::onSync = nullptr;
    QTRY_VERIFY(windowsystem::inputHandled());

    QVERIFY(syncs > 0);
    QVERIFY(syncedBeside);
    QVERIFY(lookedInTheWait);
    QCOMPARE(statement, Failure::Kind::Busy);
    QCOMPARE(clicksInTheWait, 0);
    QCOMPARE(toldInTheWait, 1);
    // Nothing of the click came after the wait.
    QCOMPARE(m_clicks, 0);
    QCOMPARE(told, 1);
    QCOMPARE(written(kind), expected);
}

void tst_DiskWait::longWaitIsTold_data()
{
    QTest::addColumn<Write>("kind");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("lasting"); // the first sync lasts a second on the program's clock
    for (const bool lasting : {true, false}) {
        const char *how = lasting ? "a second" : "a moment";
        QTest::addRow("a commit waiting %s", how) << Write::Commit << QByteArray("new") << lasting;
        QTest::addRow("a file written whole waiting %s", how) << Write::Replace << QByteArray("new") << lasting;
        QTest::addRow("a file made durable waiting %s", how) << Write::MakeDurable << QByteArray("old") << lasting;
    }
}

// The first sync of the write lasts a second (time let pass at once while it waits): the listener
// made last hears of it on the window's thread while the wait goes on, once, and the one before it
// hears nothing; the write goes through. A wait of a moment is told to none.
void tst_DiskWait::longWaitIsTold()
{
    QFETCH(Write, kind);
    QFETCH(QByteArray, expected);
    QFETCH(bool, lasting);
    const QThread *windowThread = QThread::currentThread();
    int heardBefore = 0;
    const diskwait::LongWaitListener before([&heardBefore] { ++heardBefore; });
    int heard = 0;
    bool heardOnTheWindowsThread = true;
    const diskwait::LongWaitListener last([&] {
        ++heard;
        heardOnTheWindowsThread = heardOnTheWindowsThread && QThread::currentThread() == windowThread;
    });
    steadyclock::PassingTime passing;
    int syncs = 0;
    int heardInTheWait = 0;
    slowsync::onSync = [&](const std::string &) {
        if (syncs++ > 0 || !lasting || QThread::currentThread() == windowThread)
            return;
        passing.pass(shortsteps::kProgressShownAfter.count());
        // Told between two steps of the wait: within a few passes of its events.
        for (int look = 0; look < 10 && heardInTheWait == 0; ++look)
            onWindowThread(m_window, [&] { heardInTheWait = heard; });
    };
    QString error;
    QVERIFY2(write(kind, error), qPrintable(error));
    slowsync::onSync = nullptr;

    QVERIFY(syncs > 0);
    QCOMPARE(heardInTheWait, lasting ? 1 : 0);
    QCOMPARE(heard, lasting ? 1 : 0);
    QVERIFY(heardOnTheWindowsThread);
    QCOMPARE(heardBefore, 0);
    QCOMPARE(written(kind), expected);
}

void tst_DiskWait::waitsASecondAfterTheStartAreTold_data()
{
    QTest::addColumn<QList<int>>("worked");   // the time let pass before each wait, outside the waits
    QTest::addColumn<QList<int>>("waits");    // the time let pass in each wait, in milliseconds
    QTest::addColumn<int>("restartBefore");   // the wait before which the listener counts anew; -1 none
    QTest::addColumn<QList<bool>>("heardIn"); // whether the listener hears in each wait
    const auto row = [](const char *name, const QList<int> &worked, const QList<int> &waits, int restartBefore,
                        const QList<bool> &heardIn) {
        QTest::newRow(name) << worked << waits << restartBefore << heardIn;
    };
    row("one of a second", {0}, {1000}, -1, {true});
    row("two of half a second", {0, 0}, {500, 500}, -1, {false, true});
    row("six of half a second", QList<int>(6, 0), QList<int>(6, 500), -1, {false, true, true, true, true, true});
    row("three making a second", {0, 0, 0}, {300, 300, 400}, -1, {false, false, true});
    row("two short of a second", {0, 0}, {300, 300}, -1, {false, false});
    row("work, then a wait that ends past the second", {600}, {500}, -1, {true});
    row("work, then a wait that ends short of it", {200}, {400}, -1, {false});
    row("work between two waits", {0, 500}, {300, 300}, -1, {false, true});
    row("counted anew between two halves", {0, 0}, {500, 500}, 1, {false, false});
    row("counted anew, then a second", {0, 0, 0}, {500, 500, 500}, 1, {false, false, true});
    row("work before the count began", {600, 0}, {0, 500}, 1, {false, false});
}

// A command works and syncs a file several times, each sync a wait of its own, in which the time
// given passes at once, as it does in the work before it: the listener hears, once, in the wait in
// which a second has passed since it began to count, and in each wait after it, however short each
// is; never before. The clock runs on meanwhile as a busy machine runs the test: a wait that ends
// short of the second ends 400 ms short of it or more.
void tst_DiskWait::waitsASecondAfterTheStartAreTold()
{
    QFETCH(QList<int>, worked);
    QFETCH(QList<int>, waits);
    QFETCH(int, restartBefore);
    QFETCH(QList<bool>, heardIn);
    const QThread *windowThread = QThread::currentThread();
    qsizetype wait = -1; // the wait under way
    QList<int> heard(waits.size(), 0);
    bool heardOnTheWindowsThread = true;
    diskwait::LongWaitListener listener([&] {
        ++heard[wait];
        heardOnTheWindowsThread = heardOnTheWindowsThread && QThread::currentThread() == windowThread;
    });
    steadyclock::PassingTime passing;
    QFile file(path("synced.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (wait = 0; wait < waits.size(); ++wait) {
        passing.pass(worked[wait]);
        if (wait == restartBefore)
            listener.restart();
        bool besideTheWindow = false;
        slowsync::onSync = [&](const std::string &) {
            besideTheWindow = QThread::currentThread() != windowThread;
            if (!besideTheWindow)
                return;
            passing.pass(waits[wait]);
            // A step of the wait after the time has passed: it tells before its events pass.
            onWindowThread(m_window, [] {});
        };
        QVERIFY(file.write("a") == 1 && file.flush());
        QCOMPARE(diskwait::Sync(int(file.handle())), 0);
        QVERIFY(besideTheWindow);
    }
    slowsync::onSync = nullptr;

    QList<bool> heardInTheWaits;
    for (const int times : std::as_const(heard)) {
        QVERIFY(times <= 1);
        heardInTheWaits << (times == 1);
    }
    QCOMPARE(heardInTheWaits, heardIn);
    QVERIFY(heardOnTheWindowsThread);
}

void tst_DiskWait::failedSyncFailsTheWrite_data()
{
    QTest::addColumn<Write>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("expected"); // what the write left
    for (const int error : {ENOSPC, EIO}) {
        const QByteArray name = error == ENOSPC ? "full disk" : "failing drive";
        QTest::addRow("a commit, %s", name.constData()) << Write::Commit << error << QByteArray();
        QTest::addRow("a file written whole, %s", name.constData()) << Write::Replace << error << QByteArray("old");
        QTest::addRow("a file made durable, %s", name.constData()) << Write::MakeDurable << error << QByteArray("old");
    }
}

// Every sync fails with the system's error: the write fails with its reason first, the system's
// words as they stand, however far the sync ran from the window's thread; what failed to commit is
// not stored, a file not replaced and no temporary file of it left.
void tst_DiskWait::failedSyncFailsTheWrite()
{
    QFETCH(Write, kind);
    QFETCH(int, error);
    QFETCH(QByteArray, expected);
    slowsync::delayMilliseconds = 30;
    slowsync::failure = [error](const std::string &) { return error; };
    QString reason;
    QVERIFY(!write(kind, reason));
    slowsync::failure = nullptr;

    QVERIFY2(reason.startsWith(systemText(error)), qPrintable(reason));
    QCOMPARE(written(kind), expected);
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("old.txt*")}, QDir::Files), QStringList{"old.txt"});
}

// What must not run inside a wait for the disk, asked for from the window's events in the wait, runs
// from the event loop once the wait has ended, once, and not when its owner is gone by then; asked
// for outside any wait, it runs at the next turn of the loop.
void tst_DiskWait::whatWaitsForTheEndRunsAfterIt()
{
    QObject owner;
    std::optional<QObject> goneOwner(std::in_place);
    int ran = 0;
    int ranInAWait = 0;
    int ranForTheGone = 0;
    const auto run = [&] {
        ++ran;
        ranInAWait += int(diskwait::waiting());
    };
    std::promise<void> asked;
    QTimer inTheWait;
    inTheWait.setInterval(0);
    connect(&inTheWait, &QTimer::timeout, this, [&] {
        if (!diskwait::waiting())
            return;
        inTheWait.stop();
        diskwait::WhenWaitsEnd(&owner, run);
        diskwait::WhenWaitsEnd(&*goneOwner, [&ranForTheGone] { ++ranForTheGone; });
        asked.set_value();
    });
    inTheWait.start();
    bool released = false;
    diskwait::Run(
        [&] { released = asked.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready; });
    QVERIFY2(released, "nothing was asked for in the wait");
    QCOMPARE(ran, 0);
    goneOwner.reset();
    QTRY_COMPARE(ran, 1);
    QCOMPARE(ranInAWait, 0);
    QCOMPARE(ranForTheGone, 0);

    diskwait::WhenWaitsEnd(&owner, run);
    QCOMPARE(ran, 1);
    QTRY_COMPARE(ran, 2);
    eventloop::letRun();
    QCOMPARE(ran, 2);
}

void tst_DiskWait::writeGoesThroughWithoutAThread_data()
{
    windowTakesItsEventsInTheWait_data();
}

// The system has no thread to give (its limit of processes reached): each sync of the write runs on
// the window's thread, where it was asked for, and the write goes through; the database is whole
// and takes the next write.
void tst_DiskWait::writeGoesThroughWithoutAThread()
{
    QFETCH(Write, kind);
    QFETCH(QByteArray, expected);
    int refused = 0;
    const besidewindow::TestThreadStart noThread([&refused](const std::function<void()> &) -> std::future<void> {
        ++refused;
        throw std::system_error(EAGAIN, std::generic_category(), "Resource temporarily unavailable");
    });
    const QThread *windowThread = QThread::currentThread();
    int syncs = 0;
    int syncsElsewhere = 0;
    slowsync::onSync = [&](const std::string &) {
        ++syncs;
        if (QThread::currentThread() != windowThread)
            ++syncsElsewhere;
    };
    QString error;
    QVERIFY2(write(kind, error), qPrintable(error));
    slowsync::onSync = nullptr;

    QVERIFY(syncs > 0);
    QVERIFY(refused > 0);
    QCOMPARE(syncsElsewhere, 0);
    QCOMPARE(written(kind), expected);
    if (kind == Write::Commit)
        checkDatabaseTakesTheNextWrite();
}

void tst_DiskWait::exceptionInTheWaitFailsTheCommit_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<int>("error"); // the system's reason told
    QTest::newRow("a failure before the sync") << Thrown::FailureBeforeTheSync << EIO;
    QTest::newRow("a failure once the sync has run") << Thrown::FailureAfterTheSync << EIO;
    QTest::newRow("a system error once the sync has run") << Thrown::SystemErrorAfterTheSync << EMFILE;
}

// Every wait of the commit ends in an exception, as one thrown by an event handled meanwhile would
// end it: the commit fails as the program's Failure of a write the system refused, with the system's
// reason (an I/O error, or the system error thrown), the exception never unwinding through the
// engine; nothing of the transaction is stored, and the database is whole and takes the next write.
void tst_DiskWait::exceptionInTheWaitFailsTheCommit()
{
    QFETCH(Thrown, thrown);
    QFETCH(int, error);
    std::optional<Failure> failure;
    {
        const besidewindow::TestThreadStart failing([thrown](const std::function<void()> &work) {
            if (thrown == Thrown::FailureBeforeTheSync)
                throw Failure(Failure::Kind::Invalid, QStringLiteral("The wait failed"));
            return std::async(std::launch::async, [work, thrown] {
                work();
                if (thrown == Thrown::SystemErrorAfterTheSync)
                    throw std::system_error(EMFILE, std::generic_category());
                throw Failure(Failure::Kind::Invalid, QStringLiteral("The wait failed"));
            });
        });
        try {
            dao::Transaction transaction(*m_db);
            m_db->execute(QStringLiteral("INSERT INTO T (SeqNo, Name) VALUES (1, 'new')"));
            transaction.commit();
        } catch (const Failure &caught) {
            failure = caught;
        }
    }

    QVERIFY(failure);
    QCOMPARE(failure->kind(), Failure::Kind::NotWritten);
    QCOMPARE(failure->message(), systemText(error));
    QCOMPARE(written(Write::Commit), QByteArray());
    checkDatabaseTakesTheNextWrite();
}

KV_TEST_MAIN(tst_DiskWait)
#include "tst_diskwait.moc"
