// The Complete Download command of the real main window against the emulated instrument.

#include "DownloadFixture.h"

#include "instrument/clsInstrument.h"
#include "records/StatusColours.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>

namespace {

using namespace statuscolour;

// What the imports of the image with every log kind show, maker mode off.
QList<StatusLine> importLines()
{
    // The ids stand in the order the imports report them, because completeDownloadStoresEveryLog
    // compares the whole list, order included; a new log kind needs its ids at the matching place.
    QList<StatusLine> lines;
    for (const int id : {5418, 5419, 5420, 5467, 5468, 5469, 5423, 5424, 5425, 5447, 5448, 5449, 5452, 5453, 5454})
        lines << DownloadFixture::line(id, Green);
    return lines;
}

// Reads one entry per Log_Head row, sorted by the query. There is no DISTINCT, so a log stored
// twice gives a longer list and fails the comparison with expectedTypes.
QStringList storedTypes()
{
    QStringList types;
    dao::Database db(Globals::DatabasePath);
    for (dao::Recordset head = db.openRecordset(QStringLiteral("SELECT Types FROM Log_Head ORDER BY Types"));
         !head.atEnd(); head.moveNext())
        types << QString::number(head.integer("Types"));
    return types;
}

// Converts the expected types to the same text form as storedTypes. Nothing is sorted here, so
// expectedLogTypes must already come in the order the query gives.
QStringList expectedTypes()
{
    QStringList types;
    for (const int type : everylogimage::expectedLogTypes())
        types << QString::number(type);
    return types;
}

} // namespace

// Each test builds its own DownloadFixture and drives the window's commands through it, then
// checks the database, the status lines, the communication log and the frames the emulator
// received.
class tst_DownloadAll : public QObject
{
    Q_OBJECT

private slots:
    void completeDownloadStoresEveryLog();
    void cancelDuringTheTransfer();
    void cancelDuringTheInformation();
    void instrumentClock_data();
    void instrumentClock();
    void completeRead();
};

void tst_DownloadAll::completeDownloadStoresEveryLog()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    // Created after the connection, so that only notices raised by the download are counted.
    QSignalSpy storedLogsChanged(&window.storedLogs(), &StoredLogsNotice::changed);
    // The checks below follow without waiting: the click returns only once the download has run to
    // its end.
    fixture.command(0)->click();

    for (const auto &[table, count] : everylogimage::expectedRows())
        QVERIFY2(DownloadFixture::rows(table) == count, qPrintable(table));
    QCOMPARE(storedTypes(), expectedTypes());
    for (const QString &file : everylogimage::expectedTrendFiles())
        QVERIFY2(QFileInfo(QDir(Globals::DataFolder).filePath(file)).size() > 0, qPrintable(file));
    // The latest calibration and bump-test results of the instrument: one row each.
    QCOMPARE(DownloadFixture::rows(QStringLiteral("cLatestHist")), 1);
    QCOMPARE(DownloadFixture::rows(QStringLiteral("cLatestBumpHist")), 1);

    // The connection line comes first, then the information and transfer lines, then the imports.
    // The comparison is exact, so an additional warning or failure line also fails the test.
    const QList<StatusLine> expected =
        QList<StatusLine>{DownloadFixture::line(5432, Blue), DownloadFixture::line(5414, Green),
                          DownloadFixture::line(5415, Green), DownloadFixture::line(5465, Green)}
        + importLines();
    QCOMPARE(fixture.shownLines(), expected);

    QCOMPARE(fixture.logCount(5554), 1);
    QCOMPARE(fixture.logCount(5517), 1);
    QCOMPARE(fixture.logCount(5519), 1);
    QCOMPARE(fixture.logCount(5555), 1);
    const QStringList log = fixture.logLines();
    // After the last import.
    QVERIFY(log.indexOf(QRegularExpression(QStringLiteral("--- All download sequence Finished.*")))
            > log.indexOf(QRegularExpression(QStringLiteral("---Setting Events Download Finished.*"))));

    // The serial number read again after the last flash block.
    const QList<QByteArray> bodies = fixture.emulator.bodies();
    // Stays -1 if no block was requested. The check for more than 0 rejects that, and also a
    // transfer with no frame before its first block.
    qsizetype lastBlock = -1;
    for (qsizetype k = 0; k < bodies.size(); ++k)
        if (bodies[k].startsWith("EP,R,"))
            lastBlock = k;
    QVERIFY(lastBlock > 0);
    // Comparing the whole remainder proves both that the serial number was requested once and that
    // nothing was sent after it.
    QCOMPARE(bodies.mid(lastBlock + 1), QList<QByteArray>{"IN,R,"});

    for (int k = 0; k < 5; ++k)
        QVERIFY(fixture.command(k)->isEnabled());
    QVERIFY(window.cmdInst[4]->isEnabled());
    QVERIFY(window.pages.download->chkAutoLoad[0]->isEnabled());
    QVERIFY(!window.pages.download->chkAutoLoad[1]->isEnabled());
    // One notice covers the whole download, however many log kinds it stored.
    QCOMPARE(storedLogsChanged.count(), 1);
    QCOMPARE(Globals::OperationState, Operation::None);
    QVERIFY(!window.Progress->IsLoaded());
    QCOMPARE(window.pages.download->lblStatus[5]->text(), window.downloadPage().connectedInstrument()->SerialNo());
    // Without this, the comparison above would also pass with both texts empty.
    QVERIFY(!window.downloadPage().connectedInstrument()->SerialNo().isEmpty());

    // A second download finds every log stored already.
    fixture.command(0)->click();
    // Unchanged row counts show that the repeated import added no duplicates.
    for (const auto &[table, count] : everylogimage::expectedRows())
        QVERIFY2(DownloadFixture::rows(table) == count, qPrintable(table));
    // logCount covers the whole log, so the second download raises the earlier 1 to 2.
    QCOMPARE(fixture.logCount(5555), 2);
}

void tst_DownloadAll::cancelDuringTheTransfer()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    // Taken before the download, as the reference for the check that the cancel restores this
    // state.
    const bool optionEnabled = window.cmdInst[4]->isEnabled();
    // Must be armed before the click, which does not return until the download is over. Block 0100
    // is hexadecimal, the 257th block, so the cancel falls after the transfer has begun.
    fixture.cancelWhenSent("EP,R,0100");
    QSignalSpy storedLogsChanged(&window.storedLogs(), &StoredLogsNotice::changed);
    fixture.command(0)->click();

    // The imports run after the transfer, so a cancel during it leaves no log header behind.
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);
    // A damaged block ends the transfer with 5466; a cancel must not be shown as that failure.
    QVERIFY(!fixture.shownLines().contains(DownloadFixture::line(5466, Red)));
    QVERIFY(!fixture.shownLines().contains(DownloadFixture::line(5418, Green)));
    // The cancel is told on screen and in the communication log, as a cancel.
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5462, Red));
    QCOMPARE(fixture.shownLines().count(DownloadFixture::line(5462, Red)), 1);
    QCOMPARE(fixture.logCount(5589), 1);
    QCOMPARE(fixture.emulator.bodies().constLast(), QByteArray("IN,R,"));
    QCOMPARE(fixture.logCount(5555), 1);
    QVERIFY(fixture.logLines().contains(QStringLiteral("= User Cancel =")));
    // The notice is raised once even though the cancelled download stored no logs.
    QCOMPARE(storedLogsChanged.count(), 1);
    QCOMPARE(Globals::OperationState, Operation::None);
    // The commands come back as they were before.
    QCOMPARE(window.cmdInst[4]->isEnabled(), optionEnabled);
    QVERIFY(fixture.command(0)->isEnabled());
    QVERIFY(!fixture.command(2)->isEnabled());
    QVERIFY(!fixture.command(3)->isEnabled());
}

void tst_DownloadAll::cancelDuringTheInformation()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    // LP,R, belongs to the information read, which precedes the first flash block; the cancel
    // therefore has to keep the transfer from starting at all.
    fixture.cancelWhenSent("LP,R,");
    fixture.command(0)->click();

    // Told once, though the information read and both tests of the complete download see it.
    QCOMPARE(fixture.shownLines().count(DownloadFixture::line(5462, Red)), 1);
    QCOMPARE(fixture.logCount(5589), 1);
    // Both tests of the cancel see it.
    QCOMPARE(fixture.logCount(5555), 2);
    QVERIFY(!fixture.sent("EP,R,0000"));
    QCOMPARE(fixture.emulator.bodies().constLast(), QByteArray("IN,R,"));
    QVERIFY(fixture.command(0)->isEnabled());
    QVERIFY(!fixture.command(2)->isEnabled());
    QCOMPARE(Globals::OperationState, Operation::None);
}

void tst_DownloadAll::instrumentClock_data()
{
    // Positive values put the instrument behind, negative ones ahead. The limit is one day, 86400
    // seconds, in either direction: 86460 and -86460 are reported, 86398 is not. The last row
    // stays two seconds under the limit, which leaves room for time passing before the clock is
    // read.
    QTest::addColumn<qint64>("secondsBehind");
    QTest::addColumn<bool>("reported");
    QTest::newRow("a day and a minute behind") << qint64(86400 + 60) << true;
    QTest::newRow("a day and a minute ahead") << qint64(-86400 - 60) << true;
    QTest::newRow("just under a day behind") << qint64(86400 - 2) << false;
}

void tst_DownloadAll::instrumentClock()
{
    QFETCH(qint64, secondsBehind);
    QFETCH(bool, reported);
    DownloadFixture fixture;
    fixture.setInstrumentClockBehind(secondsBehind);
    QVERIFY(fixture.openConnected());
    fixture.command(1)->click();
    // Checks both directions at once: the clock warning must be the last line when reported is
    // true, and must not be when it is false.
    QCOMPARE(fixture.shownLines().constLast() == DownloadFixture::line(5591, Red), reported);
    QVERIFY(fixture.shownLines().contains(DownloadFixture::line(5415, Green)));
    // The information alone enables every command.
    for (int k = 0; k < 5; ++k)
        QVERIFY(fixture.command(k)->isEnabled());
    QVERIFY(!fixture.sent("EP,R,0000"));
}

void tst_DownloadAll::completeRead()
{
    DownloadFixture fixture({QStringLiteral("Completely Read\tTRUE")});
    QVERIFY(fixture.openConnected());
    // The information has to be read first, since that is what makes the other commands available;
    // index 2 then transfers the image without the combined command 0.
    fixture.window->downloadPage().cmdDown_Click(1);
    fixture.window->downloadPage().cmdDown_Click(2);

    QList<QByteArray> expected;
    // Blocks 0 to 2575 make 2576 requests. The number is sent as four upper-case hexadecimal
    // digits, so 2575 becomes "EP,R,0A0F".
    for (int block = 0; block <= 2575; ++block)
        expected << "EP,R," + QByteArray::number(block, 16).toUpper().rightJustified(4, '0');
    // Keeps the order and any repeats of the block requests, so a skipped, repeated or misplaced
    // block fails the comparison.
    QList<QByteArray> requested;
    for (const QByteArray &body : fixture.emulator.bodies())
        if (body.startsWith("EP,R,"))
            requested << body;
    QCOMPARE(requested, expected);
    QCOMPARE(storedTypes(), expectedTypes());
}

KV_TEST_MAIN(tst_DownloadAll)
#include "tst_download_all.moc"
