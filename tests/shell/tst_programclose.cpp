// The program's own close of its windows against the window system's close request: the automatic
// sequence's end closes the program, as the user set it to; the close the program makes while input
// is refused goes through, where the window system's close is refused and told.

#include "DownloadFixture.h"

#include "core/TextIds.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QCheckBox>

class tst_ProgramClose : public QObject
{
    Q_OBJECT

private slots:
    void automaticEndClosesTheProgram();
    void windowSystemsCloseRefusedWhileACommandRuns();
};

// In maker mode the user ticks Automatic Download and Automatic Termination, each asked and answered
// Yes; the instrument connects, the sequence runs to its end, and the program ends through Exit
// without its question: the settings written with the mode the user set, the lock file removed.
void tst_ProgramClose::automaticEndClosesTheProgram()
{
    DownloadFixture fixture;
    Globals::MakerMode = true; // the Automatic Termination box is offered in maker mode only
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    const auto &boxes = window.pages.download->chkAutoLoad;
    QVERIFY(boxes[2]->isVisible());
    // Before the first connection, which the supervision timer asks for a second after the start.
    QTest::mouseClick(boxes[0], Qt::LeftButton);
    QTest::mouseClick(boxes[2], Qt::LeftButton);
    QVERIFY(boxes[0]->isChecked());
    QVERIFY(boxes[2]->isChecked());
    QVERIFY(Globals::AutoTerminate);

    QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }, 25000));
    QCOMPARE(fixture.logCount(textid::LogAutoModeFinished), 1);
    QVERIFY(!fixture.emulator.isPoweredOn());
    QStringList asked;
    for (const dialogs::Request &request : fixture.script.messages())
        asked << request.text;
    QCOMPARE(asked, (QStringList{modMain::LoadText(textid::SelectAutomaticLoad),
                                 modMain::LoadText(textid::TerminateAfterDownload)}));
    QFile settings(fixture.start.filePath(QStringLiteral("KVDorin.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("Auto Load Mode\tTrue\tFalse\tTrue"));
    QVERIFY(!QFile::exists(fixture.start.filePath(QStringLiteral("KVDorin.LCK"))));
}

// While a command runs, the title bar's close goes nowhere and the user is told; the program closes
// that notice itself as the command ends, while the command's refusal still stands. Once the
// command is over the close box asks Exit's question again.
void tst_ProgramClose::windowSystemsCloseRefusedWhileACommandRuns()
{
    StartFolderFixture start;
    modMain::setTextLanguage(modMain::TextLanguage::English);
    Globals::StartFolder = start.path();
    dialogs::Script script;
    frmMain window;
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString lockFile = start.filePath(QStringLiteral("KVDorin.LCK"));

    std::optional<frmMain::RunningCommand> running(std::in_place, window);
    windowsystem::closeRequest(window);
    QVERIFY(QTest::qWaitFor([&script] { return !script.noticesUp().isEmpty(); }));
    QCoreApplication::processEvents();
    QCOMPARE(script.noticesUp(), QStringList{modMain::LoadText(textid::OperationRunningWait)});
    QVERIFY(window.isVisible());
    QVERIFY(QFile::exists(lockFile));

    running.reset();
    QCOMPARE(script.noticesUp(), QStringList());
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
    // Nothing but the notice was asked: the refused close does not come back once the command is over.
    QCOMPARE(script.messages().size(), 1);

    script.answer(dialogs::Yes);
    windowsystem::closeRequest(window);
    QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }));
    QCOMPARE(script.messages().size(), 2);
    QCOMPARE(script.messages().constLast().text, modMain::LoadText(textid::EndQuestion));
    QVERIFY(!QFile::exists(lockFile));
}

KV_TEST_MAIN(tst_ProgramClose)
#include "tst_programclose.moc"
