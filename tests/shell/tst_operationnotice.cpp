// What the window says while an operation runs stands over the progress window of the operation,
// which keeps itself in front, against the instrument emulator: Detail Settings refused during a
// download, and a close request meanwhile.

#include "DownloadFixture.h"

#include "pages/OptionPage.h"

class tst_OperationNotice : public QObject
{
    Q_OBJECT

private slots:
    void standsOverTheProgressWindow_data();
    void standsOverTheProgressWindow();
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
        frmUpload *progress = window.Upload->window();
        overShownProgress = progress && progress->isVisible() && request.parent == progress;
    });
    // During the flash transfer the user asks, then cancels the download.
    fixture.whenSent("EP,R,0100", [&] {
        frmUpload *progress = window.Upload->window();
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

QTEST_MAIN(tst_OperationNotice)
#include "tst_operationnotice.moc"
