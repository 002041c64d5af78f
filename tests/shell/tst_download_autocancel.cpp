// The automatic sequence whose data removal the user cancels: a cancel stops the removal only
// before the instrument accepted it, the failure stays in view, and the cancel ends with the
// sequence, so the next connection and sequence work as usual.

#include "DownloadFixture.h"

#include "core/DumpImage.h"
#include "records/StatusColours.h"
#include "support/TestMain.h"

using namespace statuscolour;

class tst_DownloadAutoCancel : public QObject
{
    Q_OBJECT

private slots:
    void cancelledRemovalEndsWithTheSequence_data();
    void cancelledRemovalEndsWithTheSequence();
};

void tst_DownloadAutoCancel::cancelledRemovalEndsWithTheSequence_data()
{
    QTest::addColumn<bool>("answered"); // the instrument answers the clear
    QTest::addColumn<QList<int>>("failureIds");
    // Accepted: the instrument removes its data whatever the cancel; the sequence, cancelled, fails.
    QTest::newRow("clear accepted") << true << QList<int>{5411};
    // Not answered: the clear may have reached the instrument, which removes its data as it receives
    // it; the cancel could not stop it, and the window says so.
    QTest::newRow("clear not answered") << false << QList<int>{5435, 5838, 5411};
}

void tst_DownloadAutoCancel::cancelledRemovalEndsWithTheSequence()
{
    QFETCH(bool, answered);
    QFETCH(QList<int>, failureIds);
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tTRUE")},
                            QByteArray(DumpImage::kSize, char(DumpImage::kErased)));
    fixture.emulator.instrument().setBusyPolls(2);
    if (!answered)
        fixture.emulator.injectFault(InstrumentEmulator::Fault::Silence, "XC,W", -1);
    bool cancelled = false;
    fixture.whenSent("XC,W,", [&fixture, &cancelled] {
        if (cancelled || !fixture.window->Progress->window())
            return;
        cancelled = true;
        fixture.window->Progress->window()->cmdUpload()->click();
    });
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 20000));
    QVERIFY(cancelled);
    QVERIFY(fixture.sent("RO,W,"));
    QCOMPARE(fixture.sent("XC,C,"), answered);
    QCOMPARE(fixture.allLines().contains(DownloadFixture::line(5434, Green)), answered);
    // What failed stays in view after the power-off reset; the program does not end.
    QList<StatusLine> failures;
    for (const int id : failureIds)
        failures << DownloadFixture::line(id, Red);
    QCOMPARE(fixture.shownLines(), failures);
    QVERIFY(window.isVisible());

    // The cancel went with its sequence: switched on again, the instrument connects and the next
    // sequence reads it and switches it off.
    Globals::AutoRemove = false;
    fixture.emulator.clearFaults();
    fixture.emulator.clearFrames();
    fixture.emulator.powerOn();
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5510) == 1; }, 20000));
    QVERIFY(fixture.sent("IN,R,"));
    QVERIFY(fixture.sent("RO,W,"));
    QCOMPARE(fixture.logCount(5501), 2);
}

KV_TEST_MAIN(tst_DownloadAutoCancel)
#include "tst_download_autocancel.moc"
