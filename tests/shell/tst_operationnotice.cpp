// What the window says while an operation runs stands over the progress window of the operation,
// which keeps itself in front, against the instrument emulator: Detail Settings refused during a
// download, and a close request meanwhile. It is one message at a time.

#include "DownloadFixture.h"
#include "StartFolderFixture.h"

#include "core/TextIds.h"
#include "pages/OptionPage.h"
#include "support/TestMain.h"

#include <QMessageBox>

class tst_OperationNotice : public QObject
{
    Q_OBJECT

private slots:
    void standsOverTheProgressWindow_data();
    void standsOverTheProgressWindow();
    void oneMessageAtATime();
};

void tst_OperationNotice::standsOverTheProgressWindow_data()
{
    QTest::addColumn<bool>("closeRequest");
    QTest::newRow("Detail Settings") << false;
    QTest::newRow("close request") << true;
}

void tst_OperationNotice::standsOverTheProgressWindow()
{
    QFETCH(bool, closeRequest);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    const QString running = modMain::LoadText(5374);
    int told = 0;
    bool overShownProgress = false;
    fixture.script.whileAsked([&](const dialogs::Request &request) {
        if (request.text != running)
            return;
        ++told;
        frmUpload *progress = window.Progress->window();
        overShownProgress = progress && progress->isVisible() && request.parent == progress;
    });
    // During the flash transfer the user asks, then cancels the download.
    fixture.whenSent("EP,R,0100", [&] {
        frmUpload *progress = window.Progress->window();
        if (!progress || told > 0)
            return;
        if (closeRequest)
            QVERIFY(!window.close());
        else
            window.pages.option->cmdOptionDisp[7]->click();
        progress->cmdUpload()->click();
    });
    fixture.command(0)->click();

    QCOMPARE(told, 1);
    QVERIFY(overShownProgress);
    QVERIFY(window.isVisible());
}

// While the message is up, input refused again brings it to the front, never a second box; once it
// was closed the next refusal shows it again. It takes the keys, gives way to the command's own
// message and goes with the command.
void tst_OperationNotice::oneMessageAtATime()
{
    StartFolderFixture start;
    modMain::setTextLanguage(modMain::TextLanguage::English);
    Globals::StartFolder = start.path();
    std::optional<dialogs::Script> script(std::in_place);
    frmMain window;
    QVERIFY(window.Load());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // From here the messages are shown.
    script.reset();
    const auto shown = [] {
        QList<QMessageBox *> boxes;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                boxes << box;
        return boxes;
    };

    std::optional<frmMain::RunningCommand> running(std::in_place, window);
    QTest::mouseClick(window.cmdInst[3], Qt::LeftButton);
    QTest::mouseClick(window.cmdInst[4], Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.close());
    QCOMPARE(shown().size(), 1);
    QCOMPARE(shown().constFirst()->text(), modMain::LoadText(textid::OperationRunningWait));
    QVERIFY(QTest::qWaitForWindowActive(shown().constFirst()));

    shown().constFirst()->button(QMessageBox::Ok)->click();
    QVERIFY(shown().isEmpty());
    QTest::mouseClick(window.cmdInst[3], Qt::LeftButton);
    QCOMPARE(shown().size(), 1);

    // The command's own message stands alone.
    QWidget *own = dialogs::notify(QStringLiteral("The command's own words."), dialogs::Icon::Critical, {}, &window);
    QCOMPARE(shown().size(), 1);
    QCOMPARE(shown().constFirst(), own);
    own->close();

    QTest::mouseClick(window.cmdInst[3], Qt::LeftButton);
    QCOMPARE(shown().size(), 1);
    running.reset();
    QVERIFY(shown().isEmpty());
}

KV_TEST_MAIN(tst_OperationNotice)
#include "tst_operationnotice.moc"
