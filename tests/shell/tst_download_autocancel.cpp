// The automatic sequence whose data removal the user cancels: the failure stays in view, and the
// cancel ends with the sequence, so the next connection and sequence work as usual.

#include "DownloadFixture.h"

#include "core/DumpImage.h"
#include "records/StatusColours.h"

using namespace statuscolour;

class tst_DownloadAutoCancel : public QObject
{
    Q_OBJECT

private slots:
    void cancelledRemovalEndsWithTheSequence();
};

void tst_DownloadAutoCancel::cancelledRemovalEndsWithTheSequence()
{
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tTRUE")},
                            QByteArray(DumpImage::kSize, char(DumpImage::kErased)));
    fixture.emulator.instrument().setBusyPolls(1000);
    bool cancelled = false;
    fixture.whenSent("XC,C,", [&fixture, &cancelled] {
        if (cancelled || !fixture.window->Upload->window())
            return;
        cancelled = true;
        fixture.window->Upload->window()->cmdUpload()->click();
    });
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 20000));
    QVERIFY(cancelled);
    QVERIFY(fixture.sent("RO,W,"));
    // What failed stays in view after the power-off reset; the program does not end.
    QCOMPARE(fixture.shownLines(),
             (QList<StatusLine>{DownloadFixture::line(5435, Red), DownloadFixture::line(5411, Red)}));
    QVERIFY(window.isVisible());

    // The cancel went with its sequence: switched on again, the instrument connects and the next
    // sequence reads it and switches it off.
    Globals::AutoRemove = false;
    fixture.emulator.clearFrames();
    fixture.emulator.powerOn();
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5510) == 1; }, 20000));
    QVERIFY(fixture.sent("IN,R,"));
    QVERIFY(fixture.sent("RO,W,"));
    QCOMPARE(fixture.logCount(5501), 2);
}

QTEST_MAIN(tst_DownloadAutoCancel)
#include "tst_download_autocancel.moc"
