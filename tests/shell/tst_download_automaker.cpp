// The automatic download sequence in maker mode, with a log the database refuses: the memory dump
// listing is written, both files get the sequence's time stamp, the instrument's data is not
// cleared, and the program does not end.

#include "DownloadFixture.h"

#include "records/StatusColours.h"
#include "support/TestMain.h"

#include <QDir>

using namespace statuscolour;

class tst_DownloadAutoMaker : public QObject
{
    Q_OBJECT

private slots:
    void refusedLogKeepsTheInstrumentsData();
};

void tst_DownloadAutoMaker::refusedLogKeepsTheInstrumentsData()
{
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tTRUE")});
    Globals::MakerMode = true;
    QVERIFY(fixture.open());
    // Before the first connection, which the supervision timer asks for a second after the start.
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Log_Head WHEN NEW.Types = %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                       .arg(logtype::Code(LogType::AlarmEvents)));
    }
    frmMain &window = *fixture.window;
    const QDateTime started = QDateTime::currentDateTime();
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 25000));

    // The other logs are stored, and the instrument keeps what the database could not take.
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), everylogimage::expectedLogTypes().size() - 1);
    QVERIFY(!fixture.sent("XC,W,"));
    QVERIFY(fixture.sent("RO,W,"));
    const QList<StatusLine> &lines = fixture.allLines();
    QVERIFY(lines.contains(DownloadFixture::line(5450, Red)));
    QVERIFY(lines.contains(DownloadFixture::line(5435, Red)));
    QVERIFY(!lines.contains(DownloadFixture::line(5434, Green)));
    QVERIFY(fixture.logLines().contains(QStringLiteral("<<< Data removal skipped: not every log was stored >>>")));
    // The power-off reset emptied the box: what failed is shown again with its reason, then the
    // end line.
    const QList<StatusLine> shown = fixture.shownLines();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0], DownloadFixture::line(5450, Red));
    QVERIFY2(shown[1].text.contains(QStringLiteral("was not stored: refused")), qPrintable(shown[1].text));
    QCOMPARE(shown[1].colour, Red);
    QCOMPARE(shown[2], DownloadFixture::line(5435, Red));
    QCOMPARE(shown[3], DownloadFixture::line(5411, Red));

    // Maker mode: the power and setting event lines, and the memory dump listing.
    QVERIFY(lines.contains(DownloadFixture::line(5459, Green)));
    QVERIFY(lines.contains(DownloadFixture::line(5463, Brown)));
    QVERIFY(lines.contains(DownloadFixture::line(5464, Brown)));
    QCOMPARE(fixture.emulator.bodies().count("EF,R,00FF"), 1);
    const QDir start(fixture.start.path());
    QVERIFY(!start.exists(QStringLiteral("KVDorin.DAT")));
    QVERIFY(!start.exists(QStringLiteral("DumpEF.dat")));
    const QStringList images = start.entryList({QStringLiteral("KVDorin.DAT*")});
    const QStringList listings = start.entryList({QStringLiteral("DumpEF.dat*")});
    QCOMPARE(images.size(), 1);
    QCOMPARE(listings.size(), 1);
    const QString stamp = images.constFirst().mid(11);
    QCOMPARE(listings.constFirst().mid(10), stamp);
    const QDateTime stamped = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
    QVERIFY(qAbs(stamped.secsTo(started)) <= 3);

    QVERIFY(window.isVisible());
}

KV_TEST_MAIN(tst_DownloadAutoMaker)
#include "tst_download_automaker.moc"
