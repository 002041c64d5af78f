// The instrument side while the stored data cannot be written, against the instrument emulator:
// a read-only data folder or a damaged database is told once at start; the instrument is read,
// shown and written as usual; only its latest results are not stored, as one status line says;
// the downloads stay refused before anything is sent.

#include "DownloadFixture.h"

#include "core/DataAccess.h"
#include "core/DatabaseSchema.h"
#include "instrument/clsInstrument.h"
#include "pages/InstrumentsPage.h"
#include "pages/OptionPage.h"
#include "pages/StatusColours.h"
#include "support/ReadOnlyFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <optional>

using namespace statuscolour;

class tst_LookOnlyInstrument : public QObject
{
    Q_OBJECT

private slots:
    void instrumentWorksNothingIsStored_data();
    void instrumentWorksNothingIsStored();
};

void tst_LookOnlyInstrument::instrumentWorksNothingIsStored_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("read-only data folder") << false;
    QTest::newRow("damaged database") << true;
}

void tst_LookOnlyInstrument::instrumentWorksNothingIsStored()
{
    QFETCH(bool, damaged);
    QTemporaryDir data;
    const QString databasePath = QDir(data.path()).filePath(QStringLiteral("KVDorin.mdb"));
    if (damaged) {
        QFile file(databasePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, only text");
    } else {
        modMain::CreateEmptyDatabase(databasePath);
    }
    DownloadFixture fixture({QStringLiteral("DataLocation\t") + data.path()});
    std::optional<ReadOnlyFolder> readOnly;
    if (!damaged) {
        readOnly.emplace(data.path());
        if (QFile(QDir(data.path()).filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly))
            QSKIP("This user may write in any folder.");
    }
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;

    // Told once at start, with the folder or file and the reason that every refusal gives.
    const QString refusal = dataaccess::StoreRefusal();
    QVERIFY(!refusal.isEmpty());
    QCOMPARE(fixture.script.messages().size(), 1);
    QCOMPARE(fixture.script.messages().constFirst().text, refusal);
    fixture.script.clear();

    // Instrument Information reads the instrument and shows it; its latest results are not stored.
    window.cmdDown_Click(1);
    QVERIFY(fixture.script.messages().isEmpty());
    QCOMPARE(fixture.allLines().count(DownloadFixture::line(5812, DarkRed)), 1);
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5415, Green));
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
    window.ConnectedInstrument->setWarning(0, 12.0f);
    window.pages.option->cmdOption[0]->click();
    QVERIFY(fixture.sent("A7,W,00,      12,      50,     100,********,********"));
    window.pages.option->cmdOption[1]->click();
    QVERIFY(fixture.emulator.bodies().constLast().startsWith("HC,W,"));
    QCOMPARE(fixture.script.messages().size(), 4); // two questions, two completions
    QCOMPARE(fixture.script.messages().at(3).text, modMain::LoadText(5311));

    // The downloads are refused before anything is sent to the instrument.
    for (const int command : {0, 2}) {
        fixture.emulator.clearFrames();
        fixture.script.clear();
        window.cmdDown_Click(command);
        QVERIFY(fixture.emulator.bodies().isEmpty());
        QCOMPARE(fixture.script.messages().size(), 1);
        QCOMPARE(fixture.script.messages().constFirst().text, refusal);
    }
}

QTEST_MAIN(tst_LookOnlyInstrument)
#include "tst_lookonlyinstrument.moc"
