// The automatic download sequence, switched on by the settings file alone, runs by itself when the
// instrument connects: every log into the database, the instrument cleared and switched off, and
// the program ended through its normal shutdown.

#include "DownloadFixture.h"

#include "records/StatusColours.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QDir>

using namespace statuscolour;

class tst_DownloadAuto : public QObject
{
    Q_OBJECT

private slots:
    void downloadRemoveAndTerminate();
    void startsOnceWhatHoldsItEnds_data();
    void startsOnceWhatHoldsItEnds();
};

void tst_DownloadAuto::downloadRemoveAndTerminate()
{
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tTRUE")});
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }, 25000));

    // The instrument: read, emptied, switched off.
    const QList<QByteArray> bodies = fixture.emulator.bodies();
    QVERIFY(bodies.contains("EP,R,0000"));
    QVERIFY(bodies.indexOf("XC,W,") > bodies.lastIndexOf("IN,R,"));
    QVERIFY(bodies.indexOf("RO,W,") > bodies.indexOf("XC,C,"));
    QVERIFY(!fixture.emulator.isPoweredOn());

    for (const auto &[table, count] : everylogimage::expectedRows())
        QVERIFY2(DownloadFixture::rows(table) == count, qPrintable(table));
    for (const QString &file : everylogimage::expectedTrendFiles())
        QVERIFY2(QFileInfo(QDir(Globals::DataFolder).filePath(file)).size() > 0, qPrintable(file));

    // The connection line before the sequence; the power-off reset empties the box before the
    // end line.
    const QList<StatusLine> &lines = fixture.allLines();
    QCOMPARE(lines.mid(0, 3), (QList<StatusLine>{DownloadFixture::line(5432, Blue), DownloadFixture::line(5401, Brown),
                                                 DownloadFixture::line(5414, Green)}));
    QVERIFY(lines.contains(DownloadFixture::line(5434, Green)));
    QCOMPARE(lines.indexOf(DownloadFixture::line(5434, Green)), lines.indexOf(DownloadFixture::line(5454, Green)) + 1);
    QCOMPARE(fixture.shownLines(), QList<StatusLine>{DownloadFixture::line(5410, Olive)});

    QCOMPARE(fixture.logCount(5501), 1);
    QCOMPARE(fixture.logCount(5510), 1);
    QCOMPARE(fixture.logCount(5511), 0);

    // Ended as the close command ends it, without its question.
    QVERIFY(fixture.script.messages().isEmpty());
    QVERIFY(!QFile::exists(fixture.start.filePath(QStringLiteral("KVDorin.LCK"))));
    QFile settings(fixture.start.filePath(QStringLiteral("KVDorin.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("Auto Load Mode\tTrue\tTrue\tTrue"));
    QCOMPARE(Globals::OperationState, Operation::None);
    QVERIFY(!window.Progress->IsLoaded());
}

// The instrument connects while a question box waits for the user, or while an operation that
// lets the message loop run (an export of the data view) is under way.
void tst_DownloadAuto::startsOnceWhatHoldsItEnds_data()
{
    QTest::addColumn<bool>("questionOpen");
    QTest::newRow("question box open") << true;
    QTest::newRow("export running") << false;
}

void tst_DownloadAuto::startsOnceWhatHoldsItEnds()
{
    QFETCH(bool, questionOpen);
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tFALSE\tFALSE")});
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QDialog question(&window);
    question.setModal(true);
    if (questionOpen)
        question.show();
    else
        Globals::OperationState = Operation::Saving;
    QVERIFY(
        QTest::qWaitFor([&fixture] { return fixture.allLines().contains(DownloadFixture::line(5432, Blue)); }, 5000));
    // The sequence looks again at the supervision's pace meanwhile: it must not start.
    fixture.waitForSupervisionTicks(3);
    QVERIFY(!window.Gate.held());
    QCOMPARE(fixture.logCount(5501), 0);
    QVERIFY(!fixture.sent("RO,W,"));

    if (questionOpen)
        question.accept();
    else
        Globals::OperationState = Operation::None;
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5510) == 1; }, 20000));
    QCOMPARE(fixture.logCount(5501), 1);
    QVERIFY(fixture.emulator.bodies().contains("EP,R,0000"));
    QVERIFY(!fixture.emulator.isPoweredOn());
    QVERIFY(window.isVisible());
}

KV_TEST_MAIN(tst_DownloadAuto)
#include "tst_download_auto.moc"
