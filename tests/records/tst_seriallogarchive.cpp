/*
 * Checks that ArchiveSerialLog moves SerialLog.log from a start folder into its ErrorLogs
 * subfolder under a time-stamped name. The tests pass a fixed time, so the expected names are
 * literals, and they work in temporary folders. The returned path tells the outcome: the new file,
 * or an empty string when there was no log.
 */
#include "platform/WallClock.h"
#include "records/SerialLogArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime kNow = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));

// QVERIFY returns from this helper alone, so after a failed open the calling test runs on, already
// marked as failed. The file closes on return, which writes the bytes out before the archiver
// looks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable file gives an empty array, which the callers' comparisons with real content
// reject.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_SerialLogArchive : public QObject
{
    Q_OBJECT

private slots:
    void movesTheLogIntoANewFolder();
    void takenNamesGetACounter();
    void withoutALogNothingHappens();
};

void tst_SerialLogArchive::movesTheLogIntoANewFolder()
{
    QTemporaryDir start;
    writeFile(start.filePath(QStringLiteral("SerialLog.log")), "line\r\n");
    const QString target = seriallogarchive::ArchiveSerialLog(start.path(), kNow);
    QCOMPARE(target, start.filePath(QStringLiteral("ErrorLogs/SerialLog_20240314_090507.log")));
    QCOMPARE(readFile(target), QByteArray("line\r\n"));
    QVERIFY(!QFile::exists(start.filePath(QStringLiteral("SerialLog.log"))));
}

void tst_SerialLogArchive::takenNamesGetACounter()
{
    QTemporaryDir start;
    QStringList targets;
    // The time stays the same, so runs 2 and 3 meet a taken name and get _2 and _3.
    for (int run = 1; run <= 3; ++run) {
        writeFile(start.filePath(QStringLiteral("SerialLog.log")), QByteArray::number(run));
        targets << QFileInfo(seriallogarchive::ArchiveSerialLog(start.path(), kNow)).fileName();
    }
    QCOMPARE(targets, (QStringList{QStringLiteral("SerialLog_20240314_090507.log"),
                                   QStringLiteral("SerialLog_20240314_090507_2.log"),
                                   QStringLiteral("SerialLog_20240314_090507_3.log")}));
    // Nothing was overwritten.
    QCOMPARE(readFile(start.filePath(QStringLiteral("ErrorLogs/SerialLog_20240314_090507.log"))), QByteArray("1"));
}

void tst_SerialLogArchive::withoutALogNothingHappens()
{
    QTemporaryDir start;
    QCOMPARE(seriallogarchive::ArchiveSerialLog(start.path(), kNow), QString());
    QVERIFY(!QDir(start.filePath(QStringLiteral("ErrorLogs"))).exists());
}

QTEST_GUILESS_MAIN(tst_SerialLogArchive)
#include "tst_seriallogarchive.moc"
