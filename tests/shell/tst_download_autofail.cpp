// The automatic download sequence when the instrument fails it: the failure is reported, the
// instrument keeps its data and is still switched off, and the program does not end.

#include "DownloadFixture.h"

#include "records/StatusColours.h"

#include <QCheckBox>

using namespace statuscolour;

class tst_DownloadAutoFail : public QObject
{
    Q_OBJECT

private slots:
    void failedSequence_data();
    void failedSequence();
    void removalOnlyFromTheInstrumentRead();
};

void tst_DownloadAutoFail::failedSequence_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("failureId");
    QTest::newRow("damaged flash block") << QByteArray("EP,R,0000") << int(InstrumentEmulator::Fault::BadChecksum)
                                         << 5466;
    QTest::newRow("silent during the information read") << QByteArray("LP,R,")
                                                         << int(InstrumentEmulator::Fault::Silence) << 5416;
}

void tst_DownloadAutoFail::failedSequence()
{
    QFETCH(QByteArray, request);
    QFETCH(int, fault);
    QFETCH(int, failureId);
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tTRUE")});
    fixture.emulator.injectFault(InstrumentEmulator::Fault(fault), request, -1);
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 20000));
    // Long enough for an end of the program to run, had the sequence queued one.
    QTest::qWait(200);

    // The power-off reset emptied the box: the failure is shown again, then the end line.
    QCOMPARE(fixture.shownLines(),
             (QList<StatusLine>{DownloadFixture::line(failureId, Red), DownloadFixture::line(5411, Red)}));
    QCOMPARE(fixture.logCount(5510), 0);
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);
    QVERIFY(!fixture.sent("XC,W,"));
    QVERIFY(fixture.sent("RO,W,"));
    QVERIFY(window.isVisible());
    QVERIFY(QFile::exists(fixture.start.filePath(QStringLiteral("KVDorin.LCK"))));
    QCOMPARE(Globals::OperationState, Operation::None);
    QVERIFY(!window.CommandRunning);
    // The boxes are usable again: Automatic Load is ticked.
    for (QCheckBox *box : window.pages.download->chkAutoLoad)
        QVERIFY(box->isEnabled());
}

void tst_DownloadAutoFail::removalOnlyFromTheInstrumentRead()
{
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tTRUE")});
    // Another instrument answers on the line from the flash transfer on, swapped faster than the
    // link notices a silence.
    fixture.whenSent("EP,R,0000", [&fixture] { fixture.emulator.setIdentity(DownloadFixture::otherInstrument()); });
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 20000));
    QTest::qWait(200);

    QVERIFY(!fixture.sent("XC,W,"));
    QVERIFY(!fixture.sent("XC,C,"));
    const QString why = modMain::LoadText(5821, {QStringLiteral("KVD7654321"), QStringLiteral("KVD1234567")});
    QCOMPARE(fixture.shownLines(), (QList<StatusLine>{DownloadFixture::line(5435, Red), {why, Red},
                                                      DownloadFixture::line(5411, Red)}));
    QCOMPARE(fixture.logCount(5558), 1);
    // Told without holding the sequence up: the instrument was still switched off.
    const QList<dialogs::Request> messages = fixture.script.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst().text, modMain::LoadText(5435).trimmed() + QStringLiteral("\n\n") + why);
    QCOMPARE(messages.constFirst().title, modMain::LoadText(5344));
    QVERIFY(fixture.sent("RO,W,"));
    QVERIFY(window.isVisible());
    QVERIFY(!window.CommandRunning);
}

QTEST_MAIN(tst_DownloadAutoFail)
#include "tst_download_autofail.moc"
