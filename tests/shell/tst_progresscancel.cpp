// Whether the progress window offers its Cancel is the choice of the operation that shows it: the
// downloads from the instrument and the automatic sequence offer it, the instrument's information
// read alone and the writes to the instrument do not. Looked at against the instrument emulator,
// at every frame the instrument receives while the window is up.

#include "DownloadFixture.h"

#include "instrument/clsInstrument.h"
#include "pages/OptionPage.h"
#include "records/StatusColours.h"
#include "support/TestMain.h"

#include <QSet>

namespace {

enum class Run { CompleteDownload, InformationRead, LogDataDownload, AutomaticDownload, SettingsUpdate, ClockSet };

} // namespace

class tst_ProgressCancel : public QObject
{
    Q_OBJECT

private slots:
    void offeredAsTheOperationChooses_data();
    void offeredAsTheOperationChooses();
};

void tst_ProgressCancel::offeredAsTheOperationChooses_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<bool>("offered");
    QTest::newRow("Complete Download") << int(Run::CompleteDownload) << true;
    QTest::newRow("Instrument Information") << int(Run::InformationRead) << false;
    QTest::newRow("Download Logger Data") << int(Run::LogDataDownload) << true;
    QTest::newRow("automatic download") << int(Run::AutomaticDownload) << true;
    QTest::newRow("Update") << int(Run::SettingsUpdate) << false;
    QTest::newRow("Date/Time Set") << int(Run::ClockSet) << false;
}

void tst_ProgressCancel::offeredAsTheOperationChooses()
{
    QFETCH(int, run);
    QFETCH(bool, offered);
    const Run operation = Run(run);
    const bool automatic = operation == Run::AutomaticDownload;
    DownloadFixture fixture(automatic ? QStringList{QStringLiteral("Auto Load Mode\tTRUE\tFALSE\tFALSE")}
                                      : QStringList());
    // Whether the window showed its Cancel, at each frame the instrument received while it was up.
    QSet<bool> cancelShown;
    QObject::connect(&fixture.emulator, &InstrumentEmulator::frameReceived, &fixture.emulator,
                     [&fixture, &cancelShown] {
                         if (const frmUpload *progress = fixture.window ? fixture.window->Progress->window() : nullptr)
                             cancelShown << progress->cmdUpload()->isVisibleTo(progress);
                     });
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    if (automatic) {
        QVERIFY(QTest::qWaitFor(
            [&fixture] { return fixture.allLines().contains(DownloadFixture::line(5410, statuscolour::Olive)); },
            25000));
    } else {
        QVERIFY(fixture.connected());
        // Download Logger Data and the writes act on the instrument read.
        if (operation != Run::CompleteDownload && operation != Run::InformationRead) {
            window.downloadPage().cmdDown_Click(1);
            cancelShown.clear();
        }
        switch (operation) {
        case Run::CompleteDownload: fixture.command(0)->click(); break;
        case Run::InformationRead: fixture.command(1)->click(); break;
        case Run::LogDataDownload: fixture.command(2)->click(); break;
        case Run::SettingsUpdate:
            window.downloadPage().connectedInstrument()->setWarning(0, 12.0f);
            window.pages.option->cmdOption[0]->click();
            break;
        case Run::ClockSet: window.pages.option->cmdOption[1]->click(); break;
        case Run::AutomaticDownload: break;
        }
    }

    QCOMPARE(cancelShown, QSet<bool>{offered});
    QVERIFY(!window.Progress->IsLoaded());
}

KV_TEST_MAIN(tst_ProgressCancel)
#include "tst_progresscancel.moc"
