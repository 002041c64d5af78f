// The automatic download sequence in maker mode with a memory dump listing that the instrument
// cuts short: the listing is reported as failed and fails the sequence, while the data removal
// still runs and both files still get the sequence's time stamp.

#include "DownloadFixture.h"

#include "records/StatusColours.h"
#include "support/TestMain.h"

#include <QDir>

using namespace statuscolour;

class tst_DownloadMakerListing : public QObject
{
    Q_OBJECT

private slots:
    void listingCutBySilenceFailsTheSequence();
};

void tst_DownloadMakerListing::listingCutBySilenceFailsTheSequence()
{
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tTRUE")});
    Globals::MakerMode = true;
    fixture.emulator.injectFault(InstrumentEmulator::Fault::Silence, "EF,R,0010", -1);
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 30000));

    const QList<StatusLine> &lines = fixture.allLines();
    QVERIFY(lines.contains(DownloadFixture::line(5463, Brown)));
    QVERIFY(lines.contains(DownloadFixture::line(5466, Red)));
    QVERIFY(!lines.contains(DownloadFixture::line(5464, Brown)));
    // What failed stays in view after the power-off reset, before the end line.
    QCOMPARE(fixture.shownLines(),
             (QList<StatusLine>{DownloadFixture::line(5466, Red), DownloadFixture::line(5411, Red)}));
    // The listing's end is logged after its last page request.
    const QStringList log = fixture.logLines();
    const QString finished = modMain::LoadText(5570).section(QLatin1Char('('), 0, 0);
    qsizetype lastRequest = -1;
    qsizetype lastFinished = -1;
    for (qsizetype k = 0; k < log.size(); ++k) {
        if (log.at(k).contains(QLatin1String("EF,R,0010")))
            lastRequest = k;
        if (log.at(k).startsWith(finished))
            lastFinished = k;
    }
    QVERIFY(lastRequest >= 0);
    QVERIFY(lastFinished > lastRequest);
    QCOMPARE(fixture.emulator.bodies().count("EF,R,0011"), 0);

    // Every log was stored, so the instrument's data was removed.
    QVERIFY(fixture.sent("XC,W,"));
    QCOMPARE(Globals::OperationState, Operation::None);
    QVERIFY(!window.Progress->IsLoaded());
    const QDir start(fixture.start.path());
    const QStringList images = start.entryList({QStringLiteral("KVDorin.DAT*")});
    const QStringList listings = start.entryList({QStringLiteral("DumpEF.dat*")});
    QCOMPARE(images.size(), 1);
    QCOMPARE(listings.size(), 1);
    QCOMPARE(listings.constFirst().mid(10), images.constFirst().mid(11));
    QCOMPARE(listings.constFirst().size(), 10 + 14);

    // A failed sequence does not end the program.
    fixture.waitForSupervisionTicks(2);
    QVERIFY(window.isVisible());
}

KV_TEST_MAIN(tst_DownloadMakerListing)
#include "tst_download_makerlisting.moc"
