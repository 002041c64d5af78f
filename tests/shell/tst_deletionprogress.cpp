// A Delete of a month folder of many trend logs on a slow disk, where each removal of a file takes
// longer: the window takes its events throughout, between the steps that delete the logs' rows
// and while their files are removed; once the deletion has run a second the progress window shows
// how many files are gone of how many, under the deletion's title and without a Cancel; a click
// given meanwhile is refused and told; and the deletion leaves the database, the data folder and
// the tree as any deletion does. On a busy disk, where each sync takes longer, the deletion waits
// for the disk to make its writes durable (the list of the trend files it notes, then the journal
// and the database at its commit) beside the window, which takes its events meanwhile; nothing of
// the database is made durable before the list.
// Where one of those waits lasts a second, the progress window shows, under the deletion's title,
// that the deletion is being stored, and stays until the deletion ends; where each is shorter, it
// shows in the wait under way once the deletion has run a second since the answer Yes, however
// much of that second went to its work before the first wait.

#include "LogWindowFixture.h"

#include "core/TextIds.h"
#include "pages/DownloadPage.h"
#include "platform/ShortSteps.h"
#include "platform/SteadyClock.h"
#include "support/OnWindowThread.h"
#include "support/ProgressCounts.h"
#include "support/SlowFileRemoval.h"
#include "support/SlowSync.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

constexpr int kMonthTrends = 1000;
// The removals between two looks at the window from the thread that removes the files.
constexpr int kLookEvery = 100;
// The look at which the user clicks a page button.
constexpr int kClickAt = 3;
// How much longer each removal of a file takes: the month's files, removed side by side, still take
// a few seconds.
constexpr int kRemovalDelayMs = 20;
// A look the window handles this long after the answer finds the progress shown: a second, and a
// step of the window's.
constexpr qint64 kShownFromMs = shortsteps::kProgressShownAfter.count() + 100;
// The detail rows of each log where the deletion of the rows is to take a good part of a second.
constexpr int kManyDetailRows = 200;

// The month deleted (01/24): its interval trends and an alarm trend. The month kept (02/24).
QList<StoredLog> logs()
{
    QList<StoredLog> stored;
    for (int k = 1; k <= kMonthTrends; ++k)
        stored << StoredLog(k, LogType::IntervalTrend);
    stored << StoredLog(kMonthTrends + 1, LogType::AlarmTrend);
    for (int k = 2; k <= 4; ++k)
        stored << StoredLog(kMonthTrends + k, LogType::IntervalTrend).withMonth(QStringLiteral("02/24"));
    return stored;
}

// The window as one look from the removing thread found it, once the window had handled the event
// that look posted to it (or not: `handled` false).
struct Look
{
    int at = 0;                    // the look's number, in the order of the removals
    bool fromWindowThread = false; // the files were removed on the window's own thread
    bool handled = false;
    qint64 sinceAnswerMs = -1; // when the window handled it
    bool progressShown = false;
    QString title;
    QString label;
    bool cancelShown = false;
    QStringList noticesUp;
};

// The progress window, when one is up.
QWidget *progressWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmUpload") && window->isVisible())
            return window;
    return nullptr;
}

// The month on the Log In/Out page of the window on the screen: its key, and the logs and files
// that stay when it goes.
struct MonthOnScreen
{
    QString key;
    QList<qint32> kept;
    QStringList keptFiles;
};

// What a deletion leaves: the month's logs gone with their rows and files, the notes of the files
// taken back, the other month as it was (each log with `detailRows` rows), the tree without the month.
void checkWhatTheDeletionLeft(LogWindowFixture &fixture, const MonthOnScreen &month, int detailRows = 2)
{
    QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath), month.kept);
    QCOMPARE(StoredLogs::DataFolderFiles(), month.keptFiles);
    {
        dao::Database db(Globals::DatabasePath);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Interval_Data")).toInt(),
                 detailRows * int(month.kept.size()));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Alarm_Data")).toInt(), 0);
    }
    QVERIFY(!fixture.treeLines().contains(QStringLiteral("    01/24")));
    QVERIFY(fixture.treeLines().contains(QStringLiteral("    02/24")));
}

// What a sync makes durable: the database, its journal, the list of the trend files noted, or else.
enum class Synced { Database, Journal, NotedList, Other };

Synced syncedOf(const std::string &path)
{
    const QString name = QString::fromStdString(path);
    if (name.endsWith(QLatin1String(".mdb")))
        return Synced::Database;
    if (name.endsWith(QLatin1String(".mdb-journal")))
        return Synced::Journal;
    if (name.endsWith(QLatin1String("Placed trend files.txt")))
        return Synced::NotedList;
    return Synced::Other;
}

} // namespace

class tst_DeletionProgress : public QObject
{
    Q_OBJECT

private slots:
    void slowDiskDeletionKeepsTheWindowLive();
    void busyDiskDeletionWaitsBesideTheWindow();
    void busyDiskDeletionShowsItsProgressThroughTheCommit();
    void deletionWhoseSyncsTakeASecondInAllShowsItsProgress();
    void progressShowsASecondAfterYes_data();
    void progressShowsASecondAfterYes();

private:
    // Stores the logs, each with `detailRows` rows in its detail tables, shows the window on the page
    // of their tree, the pointer over it; false when the window did not come up.
    bool showMonth(LogWindowFixture &fixture, MonthOnScreen &month, int detailRows = 2);
};

bool tst_DeletionProgress::showMonth(LogWindowFixture &fixture, MonthOnScreen &month, int detailRows)
{
    frmMain &window = fixture.window();
    fixture.store(logs(), detailRows);
    fixture.group(true, false, false);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    fixture.openPage();
    windowsystem::movePointer(window);
    month.key = fixture.key(QStringLiteral("KV-Dorin|SN1|01/24"));
    for (const StoredLog &log : logs()) {
        if (log.folderID == QStringLiteral("02/24")) {
            month.kept << log.seqNo;
            month.keptFiles << QDir(Globals::DataFolder).relativeFilePath(StoredLogs::trendFile(log));
        }
    }
    return fixture.page().isVisible();
}

void tst_DeletionProgress::slowDiskDeletionKeepsTheWindowLive()
{
    LogWindowFixture fixture;
    frmMain &window = fixture.window();
    MonthOnScreen month;
    QVERIFY(showMonth(fixture, month));

    // Every pass of the window's event loop fires the timer.
    std::atomic<int> passes = 0;
    QTimer everyPass;
    everyPass.setInterval(0);
    connect(&everyPass, &QTimer::timeout, this, [&passes] { ++passes; });
    everyPass.start();
    int passesAtAnswer = -1;
    QElapsedTimer sinceAnswer;
    // The first request is the question; the notice of the refused click comes later.
    fixture.script().whileAsked([&](const dialogs::Request &) {
        if (passesAtAnswer < 0) {
            passesAtAnswer = passes;
            sinceAnswer.start();
        }
    });

    // The files are removed side by side: each thread that removes one looks at the window now and
    // then, and waits until the window has handled its look.
    std::atomic<int> passesAtFirstRemoval = -1;
    std::atomic<int> removals = 0;
    QMutex looking;
    QList<Look> looks;
    const QThread *windowThread = QThread::currentThread();
    slowremoval::onRemoval = [&](const char *path) {
        if (!QByteArray(path).endsWith(".Dat"))
            return;
        const int removal = ++removals;
        if (removal == 1)
            passesAtFirstRemoval = passes.load();
        if (removal % kLookEvery != 0)
            return;
        Look look;
        look.at = removal / kLookEvery;
        look.fromWindowThread = QThread::currentThread() == windowThread;
        // The window's own thread cannot wait here for its event loop, which does not run meanwhile.
        if (!look.fromWindowThread) {
            QSemaphore handled;
            QMetaObject::invokeMethod(
                &window,
                [&] {
                    look.sinceAnswerMs = sinceAnswer.elapsed();
                    if (QWidget *progress = progressWindow()) {
                        look.progressShown = true;
                        look.title = progress->windowTitle();
                        look.label = progress->findChild<QLabel *>(QStringLiteral("lblUpload"))->text();
                        look.cancelShown = progress->findChild<QPushButton *>(QStringLiteral("cmdUpload"))->isVisible();
                    }
                    look.noticesUp = fixture.script().noticesUp();
                    // The user clicks the Download page's button.
                    if (look.at == kClickAt)
                        windowsystem::click(*window.cmdInst[0]);
                    handled.release();
                },
                Qt::QueuedConnection);
            // Bounded only so that a window that never passes fails the test instead of hanging it.
            look.handled = handled.tryAcquire(1, 60000);
        }
        const QMutexLocker locked(&looking);
        looks << look;
    };
    slowremoval::delayMicroseconds = kRemovalDelayMs * 1000;
    fixture.deleteKey(month.key);
    slowremoval::delayMicroseconds = 0;
    slowremoval::onRemoval = nullptr;
    // The closing question at the fixture's end must not reach the counters of this scope.
    fixture.script().whileAsked(nullptr);
    everyPass.stop();

    // The logs' rows went in several steps, the window's events passing between them.
    QVERIFY(passesAtAnswer >= 0);
    QVERIFY2(passesAtFirstRemoval - passesAtAnswer >= 3,
             qPrintable(QStringLiteral("%1 passes before the files").arg(passesAtFirstRemoval - passesAtAnswer)));
    // The files were removed beside the window, which handled what was posted to it at every look.
    QCOMPARE(removals.load(), kMonthTrends + 1);
    QCOMPARE(looks.size(), removals / kLookEvery);
    std::sort(looks.begin(), looks.end(),
              [](const Look &one, const Look &other) { return one.sinceAnswerMs < other.sinceAnswerMs; });
    int lastRemoved = 0;
    qint64 clickedMs = -1;
    bool toldAfterTheClick = false;
    for (const Look &look : std::as_const(looks)) {
        QVERIFY2(!look.fromWindowThread && look.handled, qPrintable(QStringLiteral("look %1").arg(look.at)));
        if (look.at == kClickAt)
            clickedMs = look.sinceAnswerMs;
        else if (clickedMs >= 0)
            toldAfterTheClick =
                toldAfterTheClick || look.noticesUp == QStringList{modMain::LoadText(textid::OperationRunningWait)};
        // After a second the progress window shows its count, under the title and without a Cancel.
        if (look.sinceAnswerMs < kShownFromMs)
            continue;
        QVERIFY2(look.progressShown, qPrintable(QStringLiteral("look %1").arg(look.at)));
        QCOMPARE(look.title, modMain::LoadText(textid::DeleteFolderSamplesTitle));
        QVERIFY(!look.cancelShown);
        const std::optional<std::pair<int, int>> count = ProgressCounts(look.label, textid::RemovingTrendFiles);
        QVERIFY2(count, qPrintable(look.label));
        QCOMPARE(count->second, kMonthTrends + 1);
        QVERIFY(count->first >= lastRemoved && count->first <= kMonthTrends + 1);
        lastRemoved = count->first;
    }
    QVERIFY2(lastRemoved > 0, "no look a second after the answer");
    QCOMPARE(progressWindow(), nullptr);

    // The click was refused and told once, while the deletion ran; the notice went with it, and the
    // page stayed.
    QVERIFY(toldAfterTheClick);
    QCOMPARE(fixture.script().noticesUp(), QStringList());
    QVERIFY(fixture.page().isVisible());
    QVERIFY(!window.pages.download->isVisible());

    checkWhatTheDeletionLeft(fixture, month);
}

void tst_DeletionProgress::busyDiskDeletionWaitsBesideTheWindow()
{
    LogWindowFixture fixture;
    frmMain &window = fixture.window();
    MonthOnScreen month;
    QVERIFY(showMonth(fixture, month));

    const QThread *windowThread = QThread::currentThread();
    QList<Synced> onWindowsThread; // what was synced on the window's own thread
    QList<Synced> lookedAt;        // the syncs in which the window handled an event
    QStringList noticesInTheWait;
    slowsync::onSync = [&](const std::string &path) {
        const Synced synced = syncedOf(path);
        if (synced == Synced::Other)
            return;
        if (QThread::currentThread() == windowThread) {
            onWindowsThread << synced;
            return;
        }
        const bool first = lookedAt.isEmpty();
        if (!onWindowThread(window, [] {}))
            return;
        lookedAt << synced;
        // The user clicks the Download page's button in the first of these waits; in a later one
        // the click has been told.
        if (first)
            onWindowThread(window, [&window] { windowsystem::click(*window.cmdInst[0]); });
        else if (noticesInTheWait.isEmpty())
            onWindowThread(window, [&] { noticesInTheWait = fixture.script().noticesUp(); });
    };
    slowsync::delayMilliseconds = 30;
    fixture.deleteKey(month.key);
    slowsync::delayMilliseconds = 0;
    slowsync::onSync = nullptr;

    QCOMPARE(onWindowsThread, QList<Synced>());
    for (const Synced synced : {Synced::NotedList, Synced::Journal, Synced::Database})
        QVERIFY2(lookedAt.contains(synced), qPrintable(QStringLiteral("sync %1").arg(int(synced))));
    QCOMPARE(lookedAt.constFirst(), Synced::NotedList);
    QCOMPARE(noticesInTheWait, QStringList{modMain::LoadText(textid::OperationRunningWait)});
    QCOMPARE(fixture.script().noticesUp(), QStringList());
    QVERIFY(fixture.page().isVisible());
    QVERIFY(!window.pages.download->isVisible());
    checkWhatTheDeletionLeft(fixture, month);
}

// Each wait for the disk of the deletion lasts a second (time let pass at once while it waits): in
// each the progress window shows, under the deletion's title and without a Cancel, that the deletion
// is being stored; the window goes with the deletion.
void tst_DeletionProgress::busyDiskDeletionShowsItsProgressThroughTheCommit()
{
    LogWindowFixture fixture;
    frmMain &window = fixture.window();
    MonthOnScreen month;
    QVERIFY(showMonth(fixture, month));

    const QThread *windowThread = QThread::currentThread();
    steadyclock::PassingTime passing;
    QList<Synced> waited; // the syncs of the database, its journal and the list, beside the window
    QMap<Synced, Look> looks;
    slowsync::onSync = [&](const std::string &path) {
        const Synced synced = syncedOf(path);
        // The first of each (the list is written again as the files go, after the commit).
        if (synced == Synced::Other || QThread::currentThread() == windowThread || waited.contains(synced))
            return;
        waited << synced;
        passing.pass(shortsteps::kProgressShownAfter.count());
        // Shown between two steps of the wait: within a few passes of its events.
        Look look;
        for (int pass = 0; pass < 10 && !look.progressShown; ++pass) {
            look.handled = onWindowThread(window, [&look] {
                if (QWidget *progress = progressWindow()) {
                    look.progressShown = true;
                    look.title = progress->windowTitle();
                    look.label = progress->findChild<QLabel *>(QStringLiteral("lblUpload"))->text();
                    look.cancelShown = progress->findChild<QPushButton *>(QStringLiteral("cmdUpload"))->isVisible();
                }
            });
        }
        looks.insert(synced, look);
    };
    fixture.deleteKey(month.key);
    slowsync::onSync = nullptr;

    for (const Synced synced : {Synced::NotedList, Synced::Journal, Synced::Database}) {
        QVERIFY2(waited.contains(synced), qPrintable(QStringLiteral("sync %1").arg(int(synced))));
        const Look &look = looks[synced];
        QVERIFY2(look.handled && look.progressShown, qPrintable(QStringLiteral("sync %1").arg(int(synced))));
        QCOMPARE(look.title, modMain::LoadText(textid::DeleteFolderSamplesTitle));
        QCOMPARE(look.label, modMain::LoadText(textid::StoringDeletion));
        QVERIFY(!look.cancelShown);
    }
    QCOMPARE(waited.constFirst(), Synced::NotedList);
    QCOMPARE(progressWindow(), nullptr);
    checkWhatTheDeletionLeft(fixture, month);
}

// Each sync of the deletion takes a quarter of a second (time let pass at once while it syncs): no
// wait for the disk lasts a second (the longest, the list's, starts its writeback and then syncs
// it), but once the deletion has run a second the progress window shows, under the deletion's title
// and without a Cancel, in the wait under way and in every one after it, through the commit; the
// window goes with the deletion.
void tst_DeletionProgress::deletionWhoseSyncsTakeASecondInAllShowsItsProgress()
{
    LogWindowFixture fixture;
    frmMain &window = fixture.window();
    MonthOnScreen month;
    QVERIFY(showMonth(fixture, month));

    constexpr int kSyncMs = shortsteps::kProgressShownAfter.count() / 4;
    const QThread *windowThread = QThread::currentThread();
    steadyclock::PassingTime passing;
    QList<Synced> synced; // what each sync beside the window made durable, in order
    QList<Look> looks;    // the window in each
    slowsync::onSync = [&](const std::string &path) {
        if (QThread::currentThread() == windowThread)
            return;
        synced << syncedOf(path);
        passing.pass(kSyncMs);
        // Shown in the next step of the wait, before its events pass: one look, so that the
        // deletion itself runs no longer than its steps take.
        Look look;
        look.handled = onWindowThread(window, [&look] {
            if (QWidget *progress = progressWindow()) {
                look.progressShown = true;
                look.title = progress->windowTitle();
                look.cancelShown = progress->findChild<QPushButton *>(QStringLiteral("cmdUpload"))->isVisible();
            }
        });
        looks << look;
    };
    fixture.deleteKey(month.key);
    slowsync::onSync = nullptr;

    // The list of the files, then the journal and the database at the commit: a second in all.
    constexpr qsizetype kSecondInAll = shortsteps::kProgressShownAfter.count() / kSyncMs;
    QVERIFY2(synced.size() >= kSecondInAll, qPrintable(QString::number(synced.size())));
    for (const Synced waitedFor : {Synced::NotedList, Synced::Journal, Synced::Database})
        QVERIFY2(synced.contains(waitedFor), qPrintable(QStringLiteral("sync %1").arg(int(waitedFor))));
    for (qsizetype k = kSecondInAll - 1; k < looks.size(); ++k) {
        const Look &look = looks[k];
        QVERIFY2(look.handled && look.progressShown, qPrintable(QStringLiteral("sync %1").arg(k + 1)));
        QCOMPARE(look.title, modMain::LoadText(textid::DeleteFolderSamplesTitle));
        QVERIFY(!look.cancelShown);
    }
    QCOMPARE(progressWindow(), nullptr);
    checkWhatTheDeletionLeft(fixture, month);
}

void tst_DeletionProgress::progressShowsASecondAfterYes_data()
{
    QTest::addColumn<int>("syncMs"); // how much longer each sync takes
    QTest::newRow("half a second a sync") << 500;
    QTest::newRow("a fifth of a second a sync") << 200;
}

// Each sync takes longer by the time given, as on a busy disk, and the logs' rows take a while to go
// before the deletion first waits for the disk: the progress window shows a second after the answer
// Yes, within the longest step the window may take, the work before the first wait counted.
void tst_DeletionProgress::progressShowsASecondAfterYes()
{
    QFETCH(int, syncMs);
    // The longest the window waits between its passes; a sanitized build runs each step two or
    // three times slower.
#ifdef KVDORIN_SANITIZED
    constexpr steadyclock::Moment kLongestStepMs = 500;
#else
    constexpr steadyclock::Moment kLongestStepMs = 200;
#endif
    LogWindowFixture fixture;
    MonthOnScreen month;
    QVERIFY(showMonth(fixture, month, kManyDetailRows));

    std::optional<steadyclock::Moment> answered;
    std::optional<steadyclock::Moment> shown;
    // The question is the first request; it is answered Yes as the look returns.
    fixture.script().whileAsked([&answered](const dialogs::Request &) {
        if (!answered)
            answered = steadyclock::now();
    });
    QTimer everyPass;
    everyPass.setInterval(0);
    connect(&everyPass, &QTimer::timeout, this, [&shown] {
        if (!shown && progressWindow())
            shown = steadyclock::now();
    });
    everyPass.start();
    slowsync::delayMilliseconds = syncMs;
    fixture.deleteKey(month.key);
    slowsync::delayMilliseconds = 0;
    everyPass.stop();
    fixture.script().whileAsked(nullptr);

    QVERIFY(answered);
    QVERIFY(shown);
    const steadyclock::Moment after = *shown - *answered;
    QVERIFY2(after >= shortsteps::kProgressShownAfter.count()
                 && after <= shortsteps::kProgressShownAfter.count() + kLongestStepMs,
             qPrintable(QStringLiteral("shown %1 ms after Yes").arg(after)));
    checkWhatTheDeletionLeft(fixture, month, kManyDetailRows);
}

KV_TEST_MAIN(tst_DeletionProgress)
#include "tst_deletionprogress.moc"
