// Faults during the downloads of the real main window: a silent instrument, a damaged flash block,
// refused and improper replies, no instrument at all, a flash image that cannot be written, a
// database that the disk cannot make durable.

#include "DownloadFixture.h"

#include "core/DumpImage.h"
#include "core/TextIds.h"
#include "instrument/clsInstrument.h"
#include "pages/DownloadPage.h"
#include "records/StatusColours.h"
#include "support/EveryLogImage.h"
#include "support/FileSizeLimit.h"
#include "support/InstrumentFrames.h"
#include "support/OtherProgram.h"
#include "support/SlowSync.h"
#include "support/SmallDisk.h"
#include "support/StoredLogs.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using namespace statuscolour;

// Records what a label shows each time it is drawn.
class LabelWatch : public QObject
{
public:
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            texts << static_cast<QLabel *>(watched)->text();
        return false;
    }
};

} // namespace

class tst_DownloadFaults : public QObject
{
    Q_OBJECT

private slots:
    void silentBlock_data();
    void silentBlock();
    void damagedBlock();
    void improperClockReply();
    void refusedLatestBumpTests();
    void latestResultsNotStored_data();
    void latestResultsNotStored();
    void latestResultsWhileAnotherProgramHoldsTheDatabase_data();
    void latestResultsWhileAnotherProgramHoldsTheDatabase();
    void noInstrument();
    void imageThatCannotBeWritten_data();
    void imageThatCannotBeWritten();
    void partOfAnImageGoesAtTheNextStart_data();
    void partOfAnImageGoesAtTheNextStart();
    void storeWhoseDatabaseCannotBeMadeDurable_data();
    void storeWhoseDatabaseCannotBeMadeDurable();

private:
    // Watches the progress label of the window once the transfer has begun.
    static void watchProgress(DownloadFixture &fixture, LabelWatch &watch);
};

void tst_DownloadFaults::watchProgress(DownloadFixture &fixture, LabelWatch &watch)
{
    frmMain *window = fixture.window.get();
    fixture.whenSent("EP,R,0000", [window, &watch] {
        if (frmUpload *progress = window->Progress->window())
            progress->lblUpload()->installEventFilter(&watch);
    });
}

void tst_DownloadFaults::silentBlock_data()
{
    QTest::addColumn<int>("silentRequests");
    QTest::addColumn<bool>("stored");
    // Each transfer asks for a block twice (one retry) before it gives up on it.
    QTest::newRow("silent in both transfers") << -1 << false;
    QTest::newRow("silent in the first transfer only") << 2 << true;
}

void tst_DownloadFaults::silentBlock()
{
    QFETCH(int, silentRequests);
    QFETCH(bool, stored);
    LabelWatch watch; // outlives the fixture's instrument, which reports to it
    DownloadFixture fixture;
    fixture.emulator.injectFault(InstrumentEmulator::Fault::Silence, "EP,R,0001", silentRequests);
    QVERIFY(fixture.openConnected());
    watchProgress(fixture, watch);
    fixture.command(0)->click();

    QVERIFY(watch.texts.contains(QStringLiteral("One more time !")));
    QCOMPARE(fixture.emulator.bodies().count("EP,R,0000"), 2);
    QCOMPARE(fixture.shownLines().contains(DownloadFixture::line(5466, Red)), !stored);
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), stored ? everylogimage::expectedLogTypes().size() : 0);
    QCOMPARE(fixture.emulator.bodies().constLast() == "IN,R,", stored);
    QVERIFY(fixture.logLines().contains(QStringLiteral("= timeout =")));
    QVERIFY(!fixture.sent("XC,W,"));
    QCOMPARE(fixture.command(3)->isEnabled(), stored);
}

void tst_DownloadFaults::damagedBlock()
{
    DownloadFixture fixture;
    fixture.emulator.injectFault(InstrumentEmulator::Fault::BadChecksum, "EP,R,0000", -1);
    QVERIFY(fixture.openConnected());
    fixture.command(0)->click();

    // Asked for again once, then given up without a second transfer.
    QCOMPARE(fixture.emulator.bodies().count("EP,R,0000"), 2);
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5466, Red));
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);
    QVERIFY(fixture.emulator.bodies().lastIndexOf("IN,R,") < fixture.emulator.bodies().indexOf("EP,R,0000"));
    QVERIFY(!QFile::exists(fixture.window->downloadPage().dumpPath()));
    QCOMPARE(fixture.logCount(5555), 0);
    QVERIFY(!fixture.command(2)->isEnabled());
}

void tst_DownloadFaults::improperClockReply()
{
    DownloadFixture fixture;
    // The instrument answers, but with a clock that is no date, on the read and its resend.
    const QByteArray improper = instrumentframes::reply("HC,R", instrumentframes::ACK, "241399250000");
    fixture.emulator.scriptReply("HC,R,", improper);
    fixture.emulator.scriptReply("HC,R,", improper);
    QVERIFY(fixture.openConnected());
    fixture.command(0)->click();

    QVERIFY(Globals::ReplyReceived);
    const QList<StatusLine> lines = fixture.shownLines();
    QCOMPARE(lines.mid(lines.size() - 2),
             (QList<StatusLine>{DownloadFixture::line(5416, Red), DownloadFixture::line(5590, Red)}));
    QCOMPARE(fixture.logCount(5520), 1);
    QCOMPARE(fixture.logCount(5521), 1);
    QVERIFY(!fixture.sent("EP,R,0000"));
    QVERIFY(!fixture.command(2)->isEnabled());
    QCOMPARE(fixture.window->downloadPage().connectedInstrument()->CommFlags(), qint16(0));
}

void tst_DownloadFaults::refusedLatestBumpTests()
{
    DownloadFixture fixture;
    // The read and its resend.
    fixture.emulator.injectFault(InstrumentEmulator::Fault::BadChecksum, "BO,R,", 2);
    QVERIFY(fixture.openConnected());
    fixture.command(1)->click();

    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5415, Green));
    QVERIFY(!fixture.sent("SO,R,"));
    QVERIFY(!fixture.sent("MX,R,"));
    QCOMPARE(DownloadFixture::rows(QStringLiteral("cLatestHist")), 0);
    QVERIFY(fixture.command(2)->isEnabled());
}

// How the database fails the store of the latest lists.
enum class ListsFault { RefusedByTheDatabase, FileSizeLimit, TableMissing };

void tst_DownloadFaults::latestResultsNotStored_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<ListsFault>("fault");
    QTest::addColumn<QList<int>>("undoneIds"); // what the message says was not done, over why
    QTest::addColumn<QString>("reason");       // a pattern of why
    const QString table = QStringLiteral("cLatestBumpHist");
    QTest::newRow("complete download, refused by the database")
        << 0 << ListsFault::RefusedByTheDatabase << QList<int>{5836, 5837} << QStringLiteral("refused");
    QTest::newRow("instrument information, refused by the database")
        << 1 << ListsFault::RefusedByTheDatabase << QList<int>{5836} << QStringLiteral("refused");
    QTest::newRow("instrument information, file-size limit")
        << 1 << ListsFault::FileSizeLimit << QList<int>{5836}
        << QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EFBIG)));
    // Found before the store: told as a damaged database, naming the table.
    QTest::newRow("instrument information, table missing")
        << 1 << ListsFault::TableMissing << QList<int>{5836}
        << QStringLiteral("^The database .* cannot be used: it has no table %1\\.").arg(table);
}

// The instrument is read, but its latest lists cannot be stored: its read is complete, and what was
// not stored (and, for a complete download, that the logs were not downloaded) is told over why, in
// one message and in red in the status box. The logs stay on the instrument.
void tst_DownloadFaults::latestResultsNotStored()
{
    QFETCH(int, command);
    QFETCH(ListsFault, fault);
    QFETCH(QList<int>, undoneIds);
    QFETCH(QString, reason);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    {
        dao::Database db(Globals::DatabasePath);
        if (fault == ListsFault::TableMissing)
            db.execute(QStringLiteral("DROP TABLE cLatestBumpHist"));
        else if (fault == ListsFault::RefusedByTheDatabase)
            db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON cLatestHist "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    {
        std::optional<FileSizeLimit> limit;
        if (fault == ListsFault::FileSizeLimit)
            limit.emplace(rlim_t(QFileInfo(Globals::DatabasePath).size() / 4));
        fixture.command(command)->click();
    }

    QStringList undone;
    for (const int id : undoneIds)
        undone << modMain::LoadText(id);
    QCOMPARE(fixture.script.messages().size(), 1);
    const QString told = fixture.script.messages().constFirst().text;
    const QString head = undone.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QVERIFY2(told.startsWith(head), qPrintable(told));
    const QString why = told.mid(head.size());
    QVERIFY2(why.contains(QRegularExpression(reason)), qPrintable(why));
    fixture.expectToldInRed(told);
    // The read is complete, then what was not done.
    const QList<StatusLine> lines = fixture.shownLines();
    const qsizetype complete = lines.indexOf(DownloadFixture::line(5415, Green));
    QVERIFY(complete >= 0);
    QCOMPARE(lines.value(complete + 1), DownloadFixture::line(5836, Red));
    QVERIFY(!lines.contains(DownloadFixture::line(5416, Red)));
    // Under the file-size limit the communication log cannot grow either.
    if (fault != ListsFault::FileSizeLimit) {
        QCOMPARE(fixture.logCount(5519), 1);
        QCOMPARE(fixture.logCount(5520), 0);
        QVERIFY(
            fixture.logLines().contains(QStringLiteral("<<< Latest results not stored: %1 >>>").arg(why.simplified())));
        QCOMPARE(fixture.logCount(5555), 0);
    }
    QVERIFY(!fixture.sent("EP,R,0000"));
    QCOMPARE(DownloadFixture::rows(QStringLiteral("cLatestHist")), 0);
    // A read counts: the logs alone can be downloaded once the database takes them.
    QCOMPARE(fixture.command(2)->isEnabled(), command == 1);
    QCOMPARE(fixture.command(3)->isEnabled(), command == 1);
}

void tst_DownloadFaults::latestResultsWhileAnotherProgramHoldsTheDatabase_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<OtherProgram::Hold>("hold");
    QTest::addColumn<bool>("read");            // the instrument's information is read all the same
    QTest::addColumn<QList<int>>("undoneIds"); // what the message says was not done, over text 306
    using Hold = OtherProgram::Hold;
    // Reading is allowed under each hold; only the store of the latest lists is refused.
    for (const Hold hold : {Hold::Write, Hold::Read, Hold::Exclusive})
        QTest::addRow("instrument information, %s", qPrintable(OtherProgram::name(hold)))
            << 1 << hold << true << QList<int>{5836};
    // The check before the download finds the database usable; the store of the lists stops it.
    for (const Hold hold : {Hold::Write, Hold::Read})
        QTest::addRow("complete download, %s", qPrintable(OtherProgram::name(hold)))
            << 0 << hold << true << QList<int>{5836, 5837};
    // Refused before anything is sent.
    QTest::newRow("complete download, held exclusively") << 0 << Hold::Exclusive << false << QList<int>{5837};
    QTest::newRow("log data, held exclusively") << 2 << Hold::Exclusive << false << QList<int>{5837};
}

// A download command while another program holds the database says what it did not do: the
// instrument read but its latest lists not stored (no failed download), the logs not downloaded.
// Once the lock is gone the same command stores what it reads.
void tst_DownloadFaults::latestResultsWhileAnotherProgramHoldsTheDatabase()
{
    QFETCH(int, command);
    QFETCH(OtherProgram::Hold, hold);
    QFETCH(bool, read);
    QFETCH(QList<int>, undoneIds);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    // The logs alone are downloaded from the instrument read.
    if (command == 2)
        window.downloadPage().cmdDown_Click(1);
    fixture.emulator.clearFrames();
    fixture.script.clear();
    std::optional<OtherProgram> other(std::in_place, Globals::DatabasePath, hold);
    window.downloadPage().cmdDown_Click(command);

    fixture.expectHeldMessage(undoneIds);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!fixture.sent("EP,R,0000"));
    QCOMPARE(fixture.sent("IN,R,"), read);
    if (read) {
        // The read is complete, then what was not done, in red.
        const QList<StatusLine> lines = fixture.shownLines();
        const qsizetype complete = lines.indexOf(DownloadFixture::line(5415, Green));
        QVERIFY(complete >= 0);
        QCOMPARE(lines.value(complete + 1), DownloadFixture::line(undoneIds.constFirst(), Red));
        QVERIFY(!lines.contains(DownloadFixture::line(5416, Red)));
        const QString cause = modMain::LoadText(306, {QDir::toNativeSeparators(Globals::DatabasePath)}).simplified();
        QVERIFY(fixture.logLines().contains(QStringLiteral("<<< Latest results not stored: %1 >>>").arg(cause)));
        QCOMPARE(window.pages.download->lblStatus[5]->text(), window.downloadPage().connectedInstrument()->SerialNo());
        // Instrument Information counts as a read: the logs can be downloaded once the lock goes.
        QCOMPARE(fixture.command(2)->isEnabled(), command == 1);
    }
    other.reset();
    if (read)
        QCOMPARE(DownloadFixture::rows(QStringLiteral("cLatestHist")), 0);

    fixture.script.clear();
    window.downloadPage().cmdDown_Click(command);
    QCOMPARE(fixture.script.messages().size(), 0);
    if (command == 1)
        QVERIFY(DownloadFixture::rows(QStringLiteral("cLatestHist")) > 0);
    else
        QVERIFY(DownloadFixture::rows(QStringLiteral("Log_Head")) > 0);
}

void tst_DownloadFaults::noInstrument()
{
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    modAddLib::setPortFinder([](const QString &) { return QStringList(); });
    frmMain &window = *fixture.window;
    window.uclKV5750->setPortOpen(false);
    fixture.emulator.clearFrames();

    QVERIFY(!window.downloadPage().DownloadInstrumentInfo().read);
    QVERIFY(!window.downloadPage().DownloadLogData().transferred);
    QCOMPARE(fixture.shownLines(),
             (QList<StatusLine>{DownloadFixture::line(5417, Red), DownloadFixture::line(5422, Red)}));
    QCOMPARE(fixture.logCount(5522), 1);
    QCOMPARE(fixture.logCount(5528), 1);
    QVERIFY(fixture.emulator.bodies().isEmpty());
    QVERIFY(!window.Progress->IsLoaded());
    QCOMPARE(Globals::OperationState, Operation::None);
    QVERIFY(!QGuiApplication::overrideCursor());
}

enum class ImageFault { FileSizeLimit, FullDisk };

void tst_DownloadFaults::imageThatCannotBeWritten_data()
{
    QTest::addColumn<ImageFault>("fault");
    QTest::addColumn<int>("command"); // the download's button
    QTest::addColumn<int>("error");   // the system's reason
    const QList<std::pair<QString, int>> commands{{QStringLiteral("Download Logger Data"), 2},
                                                  {QStringLiteral("Complete Download"), 0}};
    for (const auto &[name, command] : commands) {
        QTest::newRow(qPrintable(name + QStringLiteral(", file-size limit")))
            << ImageFault::FileSizeLimit << command << EFBIG;
        QTest::newRow(qPrintable(name + QStringLiteral(", full disk"))) << ImageFault::FullDisk << command << ENOSPC;
    }
}

// The flash image cannot be written whole: the download says so with the system's reason, in the
// status box and a message, asks the instrument for no block, stores nothing and leaves neither an
// image nor the part of one. Where the image fits, the same download then goes through.
void tst_DownloadFaults::imageThatCannotBeWritten()
{
    QFETCH(ImageFault, fault);
    QFETCH(int, command);
    QFETCH(int, error);
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    fixture.command(1)->click();
    QCOMPARE(fixture.shownLines().constLast(), DownloadFixture::line(5415, Green));
    std::optional<SmallDisk> disk;
    if (fault == ImageFault::FullDisk) {
        disk.emplace();
        if (!disk->mounted())
            QSKIP("No file system can be mounted here");
        fixture.window->downloadPage().setDumpPath(disk->dir().filePath(QStringLiteral("KVDorin.DAT")));
        disk->leaveFree(64 * 1024);
    }
    const QString image = fixture.window->downloadPage().dumpPath();
    fixture.script.clear();
    fixture.emulator.clearFrames();
    {
        std::optional<FileSizeLimit> limit;
        if (fault == ImageFault::FileSizeLimit)
            limit.emplace(rlim_t(DumpImage::kSize - 1));
        fixture.command(command)->click();
    }

    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    const QList<StatusLine> lines = fixture.shownLines();
    QCOMPARE(lines.value(lines.size() - 2), DownloadFixture::line(5466, Red));
    QVERIFY2(lines.constLast().text.endsWith(reason), qPrintable(lines.constLast().text));
    QCOMPARE(lines.constLast().colour, Red);
    QCOMPARE(fixture.script.messages().size(), 1);
    const dialogs::Request told = fixture.script.messages().constFirst();
    QCOMPARE(told.text, modMain::LoadText(5466).trimmed() + QStringLiteral("\n\n") + lines.constLast().text);
    QCOMPARE(told.icon, dialogs::Icon::Critical);
    QVERIFY(!fixture.sent("EP,R,0000"));
    QVERIFY(!QFileInfo::exists(image));
    QVERIFY(!QFileInfo::exists(image + QStringLiteral(".part")));
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);

    // Where the image fits, the same download goes through.
    fixture.window->downloadPage().setDumpPath(fixture.start.filePath(QStringLiteral("KVDorin.DAT")));
    fixture.command(command)->click();
    QVERIFY(QFileInfo::exists(fixture.window->downloadPage().dumpPath()));
    QVERIFY(DownloadFixture::rows(QStringLiteral("Log_Head")) > 0);
}

void tst_DownloadFaults::partOfAnImageGoesAtTheNextStart_data()
{
    QTest::addColumn<bool>("imageBeside"); // the image of an earlier download lies beside it
    QTest::newRow("part alone") << false;
    QTest::newRow("part beside the image of an earlier download") << true;
}

// A download ended during its transfer (the program killed) leaves the part of an image behind. The
// next start removes it, never taking it for an image, and leaves a whole image beside it as it was.
void tst_DownloadFaults::partOfAnImageGoesAtTheNextStart()
{
    QFETCH(bool, imageBeside);
    DownloadFixture fixture;
    const QString image = fixture.start.filePath(QStringLiteral("KVDorin.DAT"));
    const QByteArray whole = everylogimage::build().bytes();
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if (imageBeside)
        QVERIFY(write(image, whole));
    QVERIFY(write(image + QStringLiteral(".part"), whole.left(DumpImage::kSize / 2)));

    QVERIFY(fixture.open());
    QCOMPARE(fixture.window->downloadPage().dumpPath(), image);
    QVERIFY(!QFileInfo::exists(image + QStringLiteral(".part")));
    QCOMPARE(QFileInfo::exists(image), imageBeside);
    if (imageBeside) {
        QFile kept(image);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), whole);
    }
}

void tst_DownloadFaults::storeWhoseDatabaseCannotBeMadeDurable_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("full disk") << ENOSPC;
    QTest::newRow("failing drive") << EIO;
}

// The import of the image on disk, whose database's syncs fail: each kind's store stops at its
// commit, told in red in the status box with the database file and the system's reason in its
// words alone (a full disk's, a failing drive's), never the engine's, and no log is stored.
void tst_DownloadFaults::storeWhoseDatabaseCannotBeMadeDurable()
{
    QFETCH(int, error);
    DownloadFixture fixture;
    QVERIFY(fixture.open());
    frmMain &window = *fixture.window;
    window.uclKV5750->setPortOpen(false);
    QVERIFY(everylogimage::build().save(window.downloadPage().dumpPath()));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    slowsync::delayMilliseconds = 30;
    slowsync::failure = [error](const std::string &path) {
        const QString name = QString::fromStdString(path);
        return name.endsWith(QLatin1String(".mdb")) || name.endsWith(QLatin1String(".mdb-journal")) ? error : 0;
    };
    window.pages.download->cmdInportDat->click();
    slowsync::failure = nullptr;
    slowsync::delayMilliseconds = 0;

    // Each kind's store failed at its commit, told in red with the system's reason.
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    const QString notSaved =
        modMain::LoadText(textid::NoLogOfKindSaved,
                          {QDir::toNativeSeparators(Globals::DatabasePath), QStringLiteral("\x01")})
            .section(QLatin1Char('\x01'), 0, 0);
    QList<StatusLine> told;
    for (const StatusLine &line : fixture.allLines())
        if (line.text.startsWith(notSaved))
            told << line;
    QVERIFY(!told.isEmpty());
    for (const StatusLine &line : std::as_const(told)) {
        QCOMPARE(line.colour, QColor(statuscolour::Red));
        const QString why = line.text.mid(notSaved.size());
        QVERIFY2(why == reason, qPrintable(line.text));
    }
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);
    QCOMPARE(StoredLogs::DataFolderFiles(), QStringList());
}

KV_TEST_MAIN(tst_DownloadFaults)
#include "tst_download_faults.moc"
