// The automatic download sequence when the instrument or the database fails it: the failure is
// reported with what was not done, the instrument keeps its data and is still switched off, and the
// program does not end.

#include "DownloadFixture.h"

#include "records/StatusColours.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"

#include <QCheckBox>

using namespace statuscolour;

class tst_DownloadAutoFail : public QObject
{
    Q_OBJECT

private slots:
    void failedSequence_data();
    void failedSequence();
    void sequenceActsOnlyOnTheInstrumentRead_data();
    void sequenceActsOnlyOnTheInstrumentRead();
    void sequenceWhileAnotherProgramHoldsTheDatabase_data();
    void sequenceWhileAnotherProgramHoldsTheDatabase();
    void clearNotAnswered();
};

void tst_DownloadAutoFail::failedSequence_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("failureId");
    QTest::newRow("damaged flash block") << QByteArray("EP,R,0000") << int(InstrumentEmulator::Fault::BadChecksum)
                                         << 5466;
    QTest::newRow("silent during the information read")
        << QByteArray("LP,R,") << int(InstrumentEmulator::Fault::Silence) << 5416;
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
    fixture.waitForSupervisionTicks(2);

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
    QVERIFY(!window.Gate.held());
    // The boxes are usable again: Automatic Load is ticked.
    for (QCheckBox *box : window.pages.download->chkAutoLoad)
        QVERIFY(box->isEnabled());
}

void tst_DownloadAutoFail::sequenceActsOnlyOnTheInstrumentRead_data()
{
    QTest::addColumn<bool>("duringTheTransfer"); // else once the serial number after it was given
    QTest::addColumn<int>("failureId");
    QTest::addColumn<int>("titleId");
    QTest::addColumn<int>("reasonId"); // why, with both serial numbers
    QTest::newRow("another instrument during the transfer") << true << 5466 << 6056 << 5823;
    // The logs were downloaded and stored: only the clear was not done.
    QTest::newRow("another instrument before the clear") << false << 5435 << 5344 << 5881;
}

// Another instrument answers on the line, swapped faster than the link notices a silence: the
// sequence ends at the refusal, and neither clears nor switches off anything.
void tst_DownloadAutoFail::sequenceActsOnlyOnTheInstrumentRead()
{
    QFETCH(bool, duringTheTransfer);
    QFETCH(int, failureId);
    QFETCH(int, titleId);
    QFETCH(int, reasonId);
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tTRUE")});
    bool transferred = false;
    fixture.whenSent("EP,R,0000", [&fixture, &transferred, duringTheTransfer] {
        transferred = true;
        if (duringTheTransfer)
            fixture.emulator.setIdentity(DownloadFixture::otherInstrument());
    });
    // Once the instrument has given its serial number after the transfer.
    fixture.whenSent("IN,R,", [&fixture, &transferred, duringTheTransfer] {
        if (transferred && !duringTheTransfer)
            QTimer::singleShot(0, &fixture.emulator,
                               [&fixture] { fixture.emulator.setIdentity(DownloadFixture::otherInstrument()); });
    });
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 20000));
    fixture.waitForSupervisionTicks(2);

    QVERIFY(!fixture.sent("XC,W,"));
    QVERIFY(!fixture.sent("XC,C,"));
    QVERIFY(!fixture.sent("RO,W,"));
    QVERIFY(fixture.emulator.isPoweredOn());
    // The logs are stored only when they came from the instrument read.
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")) > 0, !duringTheTransfer);
    const QString why = modMain::LoadText(reasonId, {QStringLiteral("KVD7654321"), QStringLiteral("KVD1234567")});
    const QList<StatusLine> shown = fixture.shownLines();
    const qsizetype failure = shown.indexOf(DownloadFixture::line(failureId, Red));
    QVERIFY(failure >= 0);
    QCOMPARE(shown.at(failure + 1), (StatusLine{why, Red}));
    QCOMPARE(shown.mid(shown.size() - 2),
             (QList<StatusLine>{DownloadFixture::line(5826, Red), DownloadFixture::line(5411, Red)}));
    QCOMPARE(fixture.logCount(5511), 1);
    // Told without holding the sequence up.
    const QList<dialogs::Request> messages = fixture.script.messages();
    QCOMPARE(messages.size(), 1);
    const QString told = modMain::LoadText(failureId).trimmed() + QStringLiteral("\n\n") + why;
    QVERIFY(messages.constFirst().text.startsWith(told));
    QCOMPARE(messages.constFirst().title, modMain::LoadText(titleId));
    QVERIFY(window.isVisible());
    QVERIFY(!window.Gate.held());
    QCOMPARE(Globals::OperationState, Operation::None);
    // The instrument on the line can be read, and switched off by hand.
    for (const int command : {0, 1, 4})
        QVERIFY(fixture.command(command)->isEnabled());
    QVERIFY(!fixture.command(3)->isEnabled());
}

void tst_DownloadAutoFail::sequenceWhileAnotherProgramHoldsTheDatabase_data()
{
    QTest::addColumn<OtherProgram::Hold>("hold");
    QTest::addColumn<bool>("refused");         // before anything is sent; else once the instrument was read
    QTest::addColumn<QList<int>>("undoneIds"); // what the message says was not done, over text 306
    QTest::newRow("held exclusively") << OtherProgram::Hold::Exclusive << true << QList<int>{5837};
    QTest::newRow("written by another program") << OtherProgram::Hold::Write << false << QList<int>{5836, 5837};
}

// The sequence on a database another program holds says what it did not do: the logs not
// downloaded, after a read whose latest lists were not stored. Nothing is cleared.
void tst_DownloadAutoFail::sequenceWhileAnotherProgramHoldsTheDatabase()
{
    QFETCH(OtherProgram::Hold, hold);
    QFETCH(bool, refused);
    QFETCH(QList<int>, undoneIds);
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tFALSE")});
    // The other program comes as the instrument is first asked to connect: the window is up, its
    // start told, and the sequence not begun.
    std::optional<OtherProgram> other;
    fixture.whenSent("RC,R,", [&other, hold] {
        if (!other)
            other.emplace(Globals::DatabasePath, hold);
    });
    QVERIFY(fixture.open());
    QVERIFY(QTest::qWaitFor([&fixture] { return !fixture.script.messages().isEmpty(); }, 20000));
    if (!refused)
        QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 20000));

    fixture.expectHeldMessage(undoneIds);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fixture.sent("IN,R,"), !refused);
    QVERIFY(!fixture.sent("EP,R,0000"));
    QVERIFY(!fixture.sent("XC,W,"));
    if (!refused) {
        // Shown again after the power-off reset, before the end line.
        const QList<StatusLine> shown = fixture.shownLines();
        QVERIFY(shown.contains(DownloadFixture::line(5837, Red)));
        QCOMPARE(shown.constLast(), DownloadFixture::line(5411, Red));
        QVERIFY(!shown.contains(DownloadFixture::line(5416, Red)));
    }
}

// The sequence's clear sent and never answered: the instrument removes its data as it receives the
// clear, so the window says that it may have begun, not only that the removal failed.
void tst_DownloadAutoFail::clearNotAnswered()
{
    DownloadFixture fixture({QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tFALSE")});
    fixture.emulator.injectFault(InstrumentEmulator::Fault::Silence, "XC,W", -1);
    QVERIFY(fixture.open());
    QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5511) == 1; }, 30000));

    QVERIFY(fixture.sent("XC,W,"));
    QVERIFY(DownloadFixture::rows(QStringLiteral("Log_Head")) > 0);
    const QString why = modMain::LoadText(5838);
    const QList<StatusLine> shown = fixture.shownLines();
    const qsizetype failure = shown.indexOf(DownloadFixture::line(5435, Red));
    QVERIFY(failure >= 0);
    QCOMPARE(shown.at(failure + 1), (StatusLine{why, Red}));
    const QList<dialogs::Request> messages = fixture.script.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst().text, modMain::LoadText(5435).trimmed() + QStringLiteral("\n\n") + why);
    QCOMPARE(messages.constFirst().title, modMain::LoadText(5344));
}

KV_TEST_MAIN(tst_DownloadAutoFail)
#include "tst_download_autofail.moc"
