/*
 * Checks that serial log lines are appended to one file in the start folder, each with a time of
 * day in front and a CRLF behind. The log's path follows Globals::StartFolder, so each test points
 * that global at a temporary folder before it writes.
 */
#include "core/CommLogFile.h"
#include "core/Globals.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestCommLogFile : public QObject
{
    Q_OBJECT

private slots:
    void logFileInStartFolder_data();
    void logFileInStartFolder();
    void lineBreakLeavesEmptyLine();
    void unwritableLogIsIgnored();
};

void TestCommLogFile::logFileInStartFolder_data()
{
    QTest::addColumn<bool>("trailingSlash");
    QTest::newRow("without slash") << false;
    QTest::newRow("with slash") << true;
}

void TestCommLogFile::logFileInStartFolder()
{
    QFETCH(bool, trailingSlash);
    const SavedProgramState saved;
    QTemporaryDir folder;
    // QTemporaryDir::path() ends without a slash, so the two rows cover both spellings of the
    // folder; both must lead to the same file.
    Globals::StartFolder = folder.path() + (trailingSlash ? QStringLiteral("/") : QString());
    commlog::WriteSerialLog(QStringLiteral("first"));
    commlog::WriteSerialLog(QStringLiteral("second"));
    QFile file(folder.filePath(QStringLiteral("SerialLog.log")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The anchors allow exactly two lines, so a second call that overwrote the first would fail.
    // The time is matched by shape only, since it differs on each run.
    static const QRegularExpression lines(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d first\r\n\\d\\d:\\d\\d:\\d\\d second\r\n$"));
    QVERIFY2(lines.match(text).hasMatch(), qPrintable(text));
}

void TestCommLogFile::lineBreakLeavesEmptyLine()
{
    const SavedProgramState saved;
    QTemporaryDir folder;
    Globals::StartFolder = folder.path();
    // The text brings its own CRLF and the log adds another, hence the two at the end of the file.
    commlog::WriteSerialLog(QStringLiteral("---StartUp Connect Sequence Finished---\r\n"));
    QFile file(commlog::LogFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().endsWith("Finished---\r\n\r\n"));
}

void TestCommLogFile::unwritableLogIsIgnored()
{
    const SavedProgramState saved;
    QTemporaryDir folder;
    // The parent folder does not exist either, so the log cannot be opened; the call must still
    // return normally.
    Globals::StartFolder = folder.filePath(QStringLiteral("missing/folder"));
    commlog::WriteSerialLog(QStringLiteral("lost"));
    QVERIFY(!QFile::exists(commlog::LogFilePath()));
}

KV_TEST_MAIN(TestCommLogFile)
#include "tst_commlogfile.moc"
