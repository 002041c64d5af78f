// The removal of many files at a time: every file named goes and is counted once, whatever else
// the list holds (an empty path, a file gone already); a file that cannot be removed stays and is
// named, in the order given, the others going all the same; many files go side by side, a few one
// after the other; and where the system gives fewer threads than asked for, or none, the threads
// there are remove them all.

#include "platform/FileRemoval.h"

#include "platform/BesideWindow.h"

#include "support/ReadOnlyFolder.h"
#include "support/SlowFileRemoval.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>

class tst_FileRemoval : public QObject
{
    Q_OBJECT

private slots:
    void everyFileGoesAndIsCounted_data();
    void everyFileGoesAndIsCounted();
    void fileThatCannotBeRemovedStays();
    void manyFilesGoSideBySide_data();
    void manyFilesGoSideBySide();
    void everyFileGoesWithFewerThreads_data();
    void everyFileGoesWithFewerThreads();

private:
    // `count` files made in a folder of their own, "name0" to "name<count - 1>".
    QStringList makeFiles(const QString &folder, int count, const QString &name = QStringLiteral("file"));

    QTemporaryDir m_dir;
};

QStringList tst_FileRemoval::makeFiles(const QString &folder, int count, const QString &name)
{
    const QDir made(m_dir.filePath(folder));
    made.mkpath(QStringLiteral("."));
    QStringList paths;
    for (int k = 0; k < count; ++k) {
        paths << made.filePath(name + QString::number(k));
        QFile file(paths.constLast());
        if (!file.open(QIODevice::WriteOnly))
            qFatal("tst_FileRemoval: cannot make %s", qPrintable(paths.constLast()));
    }
    return paths;
}

void tst_FileRemoval::everyFileGoesAndIsCounted_data()
{
    QTest::addColumn<int>("files");
    QTest::newRow("none") << 0;
    QTest::newRow("a few, one after the other") << 3;
    QTest::newRow("many, side by side") << int(fileremoval::kSideBySide * fileremoval::kFilesPerRemover + 5);
}

void tst_FileRemoval::everyFileGoesAndIsCounted()
{
    QFETCH(int, files);
    const QString folder = QStringLiteral("files%1").arg(files);
    QStringList paths = makeFiles(folder, files);
    // A file gone already and an empty path, each counted as removed.
    paths.insert(paths.size() / 2, m_dir.filePath(folder + QStringLiteral("/gone")));
    paths.insert(paths.size() / 3, QString());

    std::atomic<qsizetype> done = 0;
    QCOMPARE(fileremoval::RemoveAll(paths, done), QStringList());
    QCOMPARE(done.load(), paths.size());
    QCOMPARE(QDir(m_dir.filePath(folder)).entryList(QDir::Files), QStringList());
}

// Where the files of one folder cannot be removed (its permissions forbid it), they stay and are
// named in the order given; the files of the other folder go.
void tst_FileRemoval::fileThatCannotBeRemovedStays()
{
    const int count = int(2 * fileremoval::kFilesPerRemover);
    const QStringList kept = makeFiles(QStringLiteral("kept"), count);
    const QStringList removable = makeFiles(QStringLiteral("removable"), count);
    QStringList paths;
    for (int k = 0; k < count; ++k)
        paths << removable[k] << kept[k];

    std::atomic<qsizetype> done = 0;
    QStringList left;
    {
        const ReadOnlyFolder readOnly(m_dir.filePath(QStringLiteral("kept")));
        left = fileremoval::RemoveAll(paths, done);
    }
    QCOMPARE(left, kept);
    QCOMPARE(done.load(), paths.size());
    for (const QString &path : kept)
        QVERIFY(QFile::exists(path));
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("removable"))).entryList(QDir::Files), QStringList());
}

void tst_FileRemoval::manyFilesGoSideBySide_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("mostAtOnce"); // the most removals under way at a time; 0: more than one
    QTest::newRow("fewer than two removers' worth") << int(2 * fileremoval::kFilesPerRemover - 1) << 1;
    QTest::newRow("many") << 1000 << 0;
}

// Each removal takes a millisecond: counted while it is under way, the removals of many files
// overlap, never more than kSideBySide of them; those of a few do not.
void tst_FileRemoval::manyFilesGoSideBySide()
{
    QFETCH(int, files);
    QFETCH(int, mostAtOnce);
    const QStringList paths = makeFiles(QStringLiteral("side%1").arg(files), files);
    std::atomic<int> underWay = 0;
    std::atomic<int> most = 0;
    slowremoval::onRemoval = [&](const char *) {
        const int now = ++underWay;
        for (int seen = most; seen < now && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --underWay;
    };
    std::atomic<qsizetype> done = 0;
    const QStringList left = fileremoval::RemoveAll(paths, done);
    slowremoval::onRemoval = nullptr;

    QCOMPARE(left, QStringList());
    QCOMPARE(done.load(), paths.size());
    if (mostAtOnce > 0)
        QCOMPARE(most.load(), mostAtOnce);
    else
        QVERIFY2(most > 1 && most <= fileremoval::kSideBySide, qPrintable(QString::number(most)));
}

void tst_FileRemoval::everyFileGoesWithFewerThreads_data()
{
    QTest::addColumn<int>("threadsGiven"); // the threads the system gives before its limit
    QTest::newRow("none") << 0;
    QTest::newRow("two of the seven asked for") << 2;
}

// The system's limit of processes reached after `threadsGiven` threads: each further start throws as
// std::async does then.
void tst_FileRemoval::everyFileGoesWithFewerThreads()
{
    QFETCH(int, threadsGiven);
    const QString folder = QStringLiteral("limited%1").arg(threadsGiven);
    const QStringList paths = makeFiles(folder, int(fileremoval::kSideBySide * fileremoval::kFilesPerRemover));
    int started = 0;
    const besidewindow::TestThreadStart limited([&](const std::function<void()> &work) {
        if (started == threadsGiven)
            throw std::system_error(EAGAIN, std::generic_category());
        ++started;
        return std::async(std::launch::async, work);
    });

    std::atomic<qsizetype> done = 0;
    QCOMPARE(fileremoval::RemoveAll(paths, done), QStringList());
    QCOMPARE(started, threadsGiven);
    QCOMPARE(done.load(), paths.size());
    QCOMPARE(QDir(m_dir.filePath(folder)).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(tst_FileRemoval)
#include "tst_fileremoval.moc"
