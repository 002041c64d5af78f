// The instrument side while the stored data cannot be written, against the instrument emulator:
// a read-only data folder or database file, or a damaged database, is told once at start; the
// instrument is read, shown and written as usual; only its latest results are not stored, as one
// status line says for data open for looking only, and as a message says with why for a damaged
// database; the downloads stay refused before anything is sent, and the commands the user may
// still use stay at hand after a refusal.

#include "DownloadFixture.h"
#include "LookOnlyData.h"

#include "core/DataAccess.h"
#include "instrument/clsInstrument.h"
#include "pages/InstrumentsPage.h"
#include "pages/OptionPage.h"
#include "records/StatusColours.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace statuscolour;

namespace {

enum Refused { AutomaticSequence, CompleteDownload, LogDataAfterRead };

QList<int> enabledCommands(const DownloadFixture &fixture)
{
    QList<int> enabled;
    for (int k = 0; k < 5; ++k)
        if (fixture.command(k)->isEnabled())
            enabled << k;
    return enabled;
}

} // namespace

class tst_LookOnlyInstrument : public QObject
{
    Q_OBJECT

private slots:
    void instrumentWorksNothingIsStored_data();
    void instrumentWorksNothingIsStored();
    void commandsStayAtHandAfterARefusal_data();
    void commandsStayAtHandAfterARefusal();
};

void tst_LookOnlyInstrument::instrumentWorksNothingIsStored_data()
{
    addLookOnlyDataRows();
}

void tst_LookOnlyInstrument::instrumentWorksNothingIsStored()
{
    QFETCH(LookOnlyKind, kind);
    LookOnlyDownloadFixture lookOnly(kind);
    if (!lookOnly.made)
        QSKIP("This user may write whatever the permissions say.");
    const bool damaged = kind == LookOnlyKind::DamagedDatabase;
    DownloadFixture &fixture = lookOnly.download;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;

    // Told once at start, with the folder or file and the reason that every refusal gives.
    const QString refusal = dataaccess::StoreRefusal();
    QVERIFY(!refusal.isEmpty());
    QCOMPARE(fixture.script.messages().size(), 1);
    QCOMPARE(fixture.script.messages().constFirst().text, refusal);
    fixture.script.clear();

    // Instrument Information reads the instrument and shows it; its latest results are not stored:
    // data looked at only keeps them, as one line says; a damaged database is told with why.
    window.downloadPage().cmdDown_Click(1);
    QVERIFY(fixture.allLines().contains(DownloadFixture::line(5415, Green)));
    if (damaged) {
        fixture.expectToldInRed(modMain::LoadText(5836) + QLatin1Char('\n') + refusal);
        fixture.script.clear();
    } else {
        QVERIFY(fixture.script.messages().isEmpty());
        QCOMPARE(fixture.allLines().count(DownloadFixture::line(5812, DarkRed)), 1);
        QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5415, Green));
    }
    if (!damaged) {
        QCOMPARE(DownloadFixture::rows(QStringLiteral("cLatestHist")), 0);
        QCOMPARE(DownloadFixture::rows(QStringLiteral("cLatestBumpHist")), 0);
    }
    window.cmdInst_Click(1);
    QCOMPARE(window.pages.instruments->title(), modMain::LoadText(5059));
    QCOMPARE(window.pages.instruments->lblInst[3]->text().trimmed(), QStringLiteral("KVD1234567"));
    window.cmdInst_Click(4);
    QCOMPARE(window.pages.option->txtOption[0]->text().trimmed(), QStringLiteral("KVD1234567"));

    // Update and Date/Time Set write to the instrument.
    fixture.emulator.clearFrames();
    window.downloadPage().connectedInstrument()->setWarning(0, 12.0f);
    window.pages.option->cmdOption[0]->click();
    QVERIFY(fixture.sent("A7,W,00,      12,      50,     100,********,********"));
    window.pages.option->cmdOption[1]->click();
    QVERIFY(fixture.emulator.bodies().constLast().startsWith("HC,W,"));
    QCOMPARE(fixture.script.messages().size(), 4); // two questions, two completions
    QCOMPARE(fixture.script.messages().at(3).text, modMain::LoadText(5311));

    // The downloads are refused before anything is sent to the instrument, saying so.
    for (const int command : {0, 2}) {
        fixture.emulator.clearFrames();
        fixture.script.clear();
        window.downloadPage().cmdDown_Click(command);
        QVERIFY(fixture.emulator.bodies().isEmpty());
        QCOMPARE(fixture.script.messages().size(), 1);
        QCOMPARE(fixture.script.messages().constFirst().text, modMain::LoadText(5837) + QLatin1Char('\n') + refusal);
    }
}

void tst_LookOnlyInstrument::commandsStayAtHandAfterARefusal_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<bool>("lineLost");      // while the refusal is shown
    QTest::addColumn<QList<int>>("enabled"); // the download commands usable afterwards
    QTest::newRow("automatic sequence") << int(AutomaticSequence) << false << QList<int>{0, 1, 4};
    QTest::newRow("automatic sequence, line lost meanwhile") << int(AutomaticSequence) << true << QList<int>{};
    QTest::newRow("complete download") << int(CompleteDownload) << false << QList<int>{0, 1, 4};
    QTest::newRow("complete download, line lost meanwhile") << int(CompleteDownload) << true << QList<int>{};
    QTest::newRow("logger data after a read") << int(LogDataAfterRead) << false << QList<int>{0, 1, 2, 3, 4};
}

void tst_LookOnlyInstrument::commandsStayAtHandAfterARefusal()
{
    QFETCH(int, refused);
    QFETCH(bool, lineLost);
    QFETCH(QList<int>, enabled);
    QTemporaryDir data;
    const QString automatic = refused == AutomaticSequence ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    DownloadFixture fixture({QStringLiteral("DataLocation\t") + damagedDatabaseIn(data),
                             QStringLiteral("Auto Load Mode\t%1\tFALSE\tFALSE").arg(automatic)});
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    const QString refusal = dataaccess::StoreRefusal();
    QVERIFY(!refusal.isEmpty());
    // A download refused says that the logs were not downloaded, then why.
    const QString downloadRefused = modMain::LoadText(5837) + QLatin1Char('\n') + refusal;
    // The notice at start.
    QTRY_COMPARE(fixture.script.messages().size(), 1);
    if (refused != AutomaticSequence) {
        QVERIFY(fixture.connected());
        if (refused == LogDataAfterRead)
            window.downloadPage().cmdDown_Click(1);
    }
    if (lineLost) {
        // While the user reads the refusal.
        fixture.script.whileAsked([&fixture, downloadRefused](const dialogs::Request &request) {
            if (request.text != downloadRefused)
                return;
            fixture.emulator.cutLine();
            QTRY_COMPARE_WITH_TIMEOUT(fixture.shownLines().constLast(), DownloadFixture::line(5492, Blue), 5000);
        });
    }
    if (refused == AutomaticSequence)
        QTRY_COMPARE_WITH_TIMEOUT(fixture.script.messages().size(), 2, 5000);
    else
        QTest::mouseClick(fixture.command(refused == CompleteDownload ? 0 : 2), Qt::LeftButton);
    QCOMPARE(fixture.script.messages().constLast().text, downloadRefused);
    // Its words stay in red in the status box.
    QVERIFY(fixture.allLines().contains(DownloadFixture::line(5837, Red)));

    QCOMPARE(enabledCommands(fixture), enabled);
    if (refused != AutomaticSequence || lineLost)
        return;
    // The automatic mode switched off, as the user would, changes nothing of them; the instrument
    // is read as usual.
    window.pages.download->chkAutoLoad[0]->click();
    QVERIFY(!Globals::AutoLoad);
    QCOMPARE(enabledCommands(fixture), enabled);
    QTest::mouseClick(fixture.command(1), Qt::LeftButton);
    QVERIFY(fixture.shownLines().contains(DownloadFixture::line(5415, Green)));
    QCOMPARE(fixture.script.messages().constLast().text, modMain::LoadText(5836) + QLatin1Char('\n') + refusal);
    QCOMPARE(enabledCommands(fixture), (QList<int>{0, 1, 2, 3, 4}));
}

KV_TEST_MAIN(tst_LookOnlyInstrument)
#include "tst_lookonlyinstrument.moc"
