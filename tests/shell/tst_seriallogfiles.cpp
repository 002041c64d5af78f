/*
 * Checks on a temporary folder how numbered serial logs are rotated and how the current one is
 * deleted. Each log is written with its own number as its text, so reading the folder back by log
 * number shows which file moved where, which stayed and which is gone.
 */
#include "shell/SerialLogFiles.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSerialLogFiles : public QObject
{
    Q_OBJECT

private slots:
    void rotation_data();
    void rotation();
    void currentLogIsDeleted();

private:
    // Writes SerialLog<n>.log holding "log n" for each number (0 for SerialLog.log).
    static void writeLogs(const QString &folder, const QList<int> &numbers);
    // The number whose text each log holds, by log number; -1 for a missing file.
    static QList<int> contents(const QString &folder);
};

void TestSerialLogFiles::writeLogs(const QString &folder, const QList<int> &numbers)
{
    for (const int n : numbers) {
        QFile file(seriallog::LogPath(folder, n));
        // A failed open returns from this helper only; the calling test is marked failed but runs
        // on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(n));
    }
}

QList<int> TestSerialLogFiles::contents(const QString &folder)
{
    QList<int> found;
    for (int n = 0; n <= 9; ++n) {
        QFile file(seriallog::LogPath(folder, n));
        // Text that is no number, an empty file's included, reads as 0, the same as log 0.
        found << (file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : -1);
    }
    return found;
}

void TestSerialLogFiles::rotation_data()
{
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QList<int>>("after"); // by number 0 to 9: the former number, -1 for none
    // Each log moves up one number; 8 replaces 9, whose old text is lost.
    QTest::newRow("all ten") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QList<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    // 0 becomes 1 and 3 becomes 4.
    QTest::newRow("gap is not closed up") << QList<int>{0, 3} << QList<int>{-1, 0, -1, -1, 3, -1, -1, -1, -1, -1};
    QTest::newRow("only old logs") << QList<int>{8, 9} << QList<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1, 8};
    QTest::newRow("none") << QList<int>{} << QList<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
}

void TestSerialLogFiles::rotation()
{
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, after);
    QTemporaryDir folder;
    writeLogs(folder.path(), present);
    seriallog::RotateSerialLog(folder.path());
    QCOMPARE(contents(folder.path()), after);
}

void TestSerialLogFiles::currentLogIsDeleted()
{
    QTemporaryDir folder;
    writeLogs(folder.path(), {0, 1, 9});
    QVERIFY(seriallog::DeleteCurrentLog(folder.path()));
    // Logs 1 and 9 keep their numbers: deleting shifts nothing. The parentheses keep the macro
    // from splitting the list at its commas.
    QCOMPARE(contents(folder.path()), (QList<int>{-1, 1, -1, -1, -1, -1, -1, -1, -1, 9}));
    QVERIFY(seriallog::DeleteCurrentLog(folder.path())); // nothing to delete
}

QTEST_GUILESS_MAIN(TestSerialLogFiles)
#include "tst_seriallogfiles.moc"
