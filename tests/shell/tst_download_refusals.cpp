// The commands that store an instrument's logs (Complete Download, Download Logger Data, the
// automatic sequence and the debug import of the image on disk) refused before they do anything,
// whatever keeps the data from being written: another program's hold, a table the database lacks,
// data open for looking only. Each shows one message, its first line what the command did not do,
// then why, and leaves the same words in red in the status box, which stay once the message is
// closed. Nothing is sent to the instrument and nothing is stored.

#include "DownloadFixture.h"

#include "core/DataAccess.h"
#include "support/EveryLogImage.h"
#include "support/OtherProgram.h"
#include "support/TestMain.h"

#include <QDir>

#include <optional>

namespace {

enum class Command { CompleteDownload, LogData, Automatic, ImageImport };
enum class Cause { HeldExclusively, TableMissing, LookOnly };

// The table the database loses: one the import stores into.
const QString kMissingTable = QStringLiteral("Trouble_Event");

// Why storing is refused, as the user is told.
QString reasonOf(Cause cause)
{
    const QString database = QDir::toNativeSeparators(Globals::DatabasePath);
    switch (cause) {
    case Cause::HeldExclusively: return modMain::LoadText(306, {database});
    case Cause::TableMissing: return modMain::LoadText(302, {database, modMain::LoadText(5861, {kMissingTable})});
    case Cause::LookOnly:
        return modMain::LoadText(303, {QDir::toNativeSeparators(QFileInfo(Globals::DatabasePath).absolutePath()),
                                       QStringLiteral("KVDorin.LCK: Permission denied")});
    }
    return QString();
}

} // namespace

class tst_DownloadRefusals : public QObject
{
    Q_OBJECT

private slots:
    void refusedBeforeAnything_data();
    void refusedBeforeAnything();
};

void tst_DownloadRefusals::refusedBeforeAnything_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<int>("undone"); // what the message says first was not done
    const QList<std::tuple<QString, Command, int>> commands{
        {QStringLiteral("Complete Download"), Command::CompleteDownload, 5837},
        {QStringLiteral("Download Logger Data"), Command::LogData, 5837},
        {QStringLiteral("automatic download"), Command::Automatic, 5837},
        {QStringLiteral("image import"), Command::ImageImport, 5899},
    };
    const QList<std::pair<QString, Cause>> causes{{QStringLiteral("held exclusively"), Cause::HeldExclusively},
                                                  {QStringLiteral("table missing"), Cause::TableMissing},
                                                  {QStringLiteral("looked at only"), Cause::LookOnly}};
    for (const auto &[commandName, command, undone] : commands)
        for (const auto &[causeName, cause] : causes)
            QTest::newRow(qPrintable(commandName + QStringLiteral(", ") + causeName)) << command << cause << undone;
}

void tst_DownloadRefusals::refusedBeforeAnything()
{
    QFETCH(Command, command);
    QFETCH(Cause, cause);
    QFETCH(int, undone);
    const bool automatic = command == Command::Automatic;
    // The automatic sequence would clear the instrument after its download.
    DownloadFixture fixture({automatic ? QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tFALSE")
                                       : QStringLiteral("Auto Load Mode\tFALSE\tFALSE\tFALSE")});
    std::optional<OtherProgram> other;
    const auto bringAbout = [&other, cause] {
        switch (cause) {
        case Cause::HeldExclusively: other.emplace(Globals::DatabasePath, OtherProgram::Hold::Exclusive); return;
        case Cause::TableMissing:
            dao::Database(Globals::DatabasePath).execute(QStringLiteral("DROP TABLE ") + kMissingTable);
            return;
        case Cause::LookOnly: dataaccess::SetLookOnly(QStringLiteral("KVDorin.LCK: Permission denied")); return;
        }
    };
    bool brought = false;
    if (automatic) {
        // As the instrument is first asked to connect: the window is up and its start told.
        fixture.whenSent("RC,R,", [&] {
            if (!std::exchange(brought, true))
                bringAbout();
        });
        QVERIFY(fixture.open());
        QVERIFY(QTest::qWaitFor([&fixture] { return !fixture.script.messages().isEmpty(); }, 20000));
    } else {
        QVERIFY(fixture.openConnected());
        frmMain &window = *fixture.window;
        // The logs alone are downloaded from the instrument read; the import reads the image on disk.
        if (command == Command::LogData)
            window.downloadPage().cmdDown_Click(1);
        QVERIFY(everylogimage::build().save(window.downloadPage().dumpPath()));
        fixture.emulator.clearFrames();
        fixture.script.clear();
        bringAbout();
        switch (command) {
        case Command::CompleteDownload: fixture.command(0)->click(); break;
        case Command::LogData: fixture.command(2)->click(); break;
        case Command::ImageImport: window.downloadPage().cmdInportDat_Click(); break;
        case Command::Automatic: break;
        }
    }

    fixture.expectToldInRed(modMain::LoadText(undone) + QLatin1Char('\n') + reasonOf(cause));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!fixture.sent("IN,R,"));
    QVERIFY(!fixture.sent("EP,R,0000"));
    QVERIFY(!fixture.sent("XC,W,"));
    QVERIFY(!fixture.sent("RO,W,"));
    QVERIFY(!fixture.window->Gate.held());
    QCOMPARE(Globals::OperationState, Operation::None);
    other.reset();
    if (cause != Cause::TableMissing)
        QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);
    // The instrument on the line can still be read.
    if (command != Command::ImageImport)
        QVERIFY(fixture.command(1)->isEnabled());
}

KV_TEST_MAIN(tst_DownloadRefusals)
#include "tst_download_refusals.moc"
