// Every command that acts on the instrument acts only on the instrument whose information was
// read, and a download stores its logs only under the identity of that read: against the
// instrument emulator, another instrument takes the line with no link loss.

#include "DownloadFixture.h"

#include "core/DumpImage.h"
#include "instrument/clsInstrument.h"
#include "pages/OptionPage.h"
#include "records/StatusColours.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>

using namespace statuscolour;

namespace {

enum class Command { LogData, CompleteDownload, Automatic, Clear, Update, DateTimeSet };

const QString kReadSerial = QStringLiteral("KVD1234567");
const QString kOtherSerial = QStringLiteral("KVD7654321");

// Another instrument, which shares neither serial number, station nor user with the first one.
InstrumentIdentity otherInstrument()
{
    InstrumentIdentity other = DownloadFixture::otherInstrument();
    other.stationId = QByteArray("OTHER STATION").leftJustified(16, ' ');
    other.userId = QByteArray("OTHER USER").leftJustified(16, ' ');
    return other;
}

// Runs the command; Download Logger Data and the writes after an information read.
void run(DownloadFixture &fixture, Command command)
{
    frmMain &window = *fixture.window;
    switch (command) {
    case Command::Automatic:
        QVERIFY(QTest::qWaitFor([&fixture] { return fixture.logCount(5510) + fixture.logCount(5511) == 1; }, 25000));
        return;
    case Command::CompleteDownload: window.downloadPage().cmdDown_Click(0); return;
    case Command::LogData:
    case Command::Clear:
    case Command::Update:
    case Command::DateTimeSet: break;
    }
    window.downloadPage().cmdDown_Click(1);
    if (command != Command::LogData)
        fixture.script.answer(dialogs::Yes); // the command's question
    switch (command) {
    case Command::LogData: window.downloadPage().cmdDown_Click(2); break;
    case Command::Clear: window.downloadPage().cmdDown_Click(3); break;
    case Command::Update:
        window.downloadPage().connectedInstrument()->setWarning(0, 12.0f);
        window.cmdOption_Click(0);
        break;
    case Command::DateTimeSet: window.cmdOption_Click(1); break;
    default: break;
    }
}

// The settings file: the automatic sequence starts on the connection, with its data removal.
QStringList settingsFor(Command command)
{
    return command == Command::Automatic ? QStringList{QStringLiteral("Auto Load Mode\tTRUE\tTRUE\tFALSE")}
                                         : QStringList{};
}

// The failure under which a refusal is told: the failure text, then the reason's lines.
QList<StatusLine> failureLines(int failureId, const QString &reason)
{
    QList<StatusLine> lines{DownloadFixture::line(failureId, Red)};
    for (const QString &line : reason.split(QLatin1Char('\n')))
        lines << StatusLine{line, Red};
    return lines;
}

// The pages show no instrument, and what needs a read waits for one.
void verifyNoInstrumentShown(DownloadFixture &fixture)
{
    frmMain &window = *fixture.window;
    QVERIFY(window.pages.download->lblStatus[5]->text().isEmpty());
    QVERIFY(window.pages.download->lblStatus[6]->text().isEmpty());
    QVERIFY(!fixture.command(2)->isEnabled());
    QVERIFY(!fixture.command(3)->isEnabled());
    QVERIFY(!window.pages.option->cmdOption[0]->isEnabled());
    QVERIFY(!window.pages.option->cmdOption[1]->isEnabled());
    // Complete Download reads the instrument on the line.
    QVERIFY(fixture.command(0)->isEnabled());
}

} // namespace

class tst_DownloadIdentity : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandActsOnlyOnTheInstrumentRead_data();
    void everyCommandActsOnlyOnTheInstrumentRead();
    void imageOfAnotherInstrumentIsNotStored_data();
    void imageOfAnotherInstrumentIsNotStored();
    void logsTakeTheIdentityRead();
};

void tst_DownloadIdentity::everyCommandActsOnlyOnTheInstrumentRead_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("failureId");
    QTest::addColumn<int>("titleId");
    QTest::newRow("Download Logger Data") << int(Command::LogData) << 5466 << 6056;
    QTest::newRow("Complete Download") << int(Command::CompleteDownload) << 5466 << 6056;
    QTest::newRow("automatic sequence") << int(Command::Automatic) << 5466 << 6056;
    QTest::newRow("Clear Logger Data") << int(Command::Clear) << 5435 << 5344;
    QTest::newRow("Update") << int(Command::Update) << 5430 << 5312;
    QTest::newRow("Date/Time Set") << int(Command::DateTimeSet) << 5439 << 5314;
}

void tst_DownloadIdentity::everyCommandActsOnlyOnTheInstrumentRead()
{
    QFETCH(int, command);
    QFETCH(int, failureId);
    QFETCH(int, titleId);
    const bool automatic = Command(command) == Command::Automatic;
    DownloadFixture fixture(settingsFor(Command(command)));
    // Once the information read has its last answer, another instrument answers on the line,
    // swapped faster than the link notices a silence.
    qsizetype framesBeforeTheSwap = -1;
    fixture.whenSent("MX,R,", [&fixture, &framesBeforeTheSwap] {
        if (framesBeforeTheSwap >= 0)
            return;
        framesBeforeTheSwap = fixture.emulator.bodies().size();
        QTimer::singleShot(0, &fixture.emulator, [&fixture] { fixture.emulator.setIdentity(otherInstrument()); });
    });
    QVERIFY(automatic ? fixture.open() : fixture.openConnected());
    run(fixture, Command(command));

    // The other instrument was asked for its serial number, and for nothing else.
    QVERIFY(framesBeforeTheSwap > 0);
    QCOMPARE(fixture.emulator.bodies().mid(framesBeforeTheSwap), QList<QByteArray>{"IN,R,"});
    QVERIFY(fixture.emulator.isPoweredOn());
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);

    // Told as every refusal is, with both serial numbers.
    const QString reason = modMain::LoadText(5821, {kOtherSerial, kReadSerial});
    const QList<StatusLine> told = failureLines(failureId, reason);
    const QList<StatusLine> shown = fixture.shownLines();
    const qsizetype at = shown.indexOf(told.constFirst());
    QVERIFY(at >= 0);
    QCOMPARE(shown.mid(at, told.size()), told);
    const dialogs::Request message = fixture.script.messages().constLast();
    QCOMPARE(message.text, modMain::LoadText(failureId).trimmed() + QStringLiteral("\n\n") + reason);
    QCOMPARE(message.title, modMain::LoadText(titleId));
    QCOMPARE(message.icon, dialogs::Icon::Critical);
    verifyNoInstrumentShown(fixture);
    if (automatic) {
        // The sequence ends there, and says so.
        QCOMPARE(shown.mid(shown.size() - 2),
                 (QList<StatusLine>{DownloadFixture::line(5826, Red), DownloadFixture::line(5411, Red)}));
        QVERIFY(fixture.command(4)->isEnabled());
    }
    QVERIFY(!fixture.window->Gate.held());
    QCOMPARE(Globals::OperationState, Operation::None);
}

void tst_DownloadIdentity::imageOfAnotherInstrumentIsNotStored_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("serialNoGiven"); // after the transfer, by the instrument on the line
    QTest::newRow("Download Logger Data") << int(Command::LogData) << true;
    QTest::newRow("Download Logger Data, no serial number after the transfer") << int(Command::LogData) << false;
    QTest::newRow("Complete Download") << int(Command::CompleteDownload) << true;
    QTest::newRow("automatic sequence") << int(Command::Automatic) << true;
}

void tst_DownloadIdentity::imageOfAnotherInstrumentIsNotStored()
{
    QFETCH(int, command);
    QFETCH(bool, serialNoGiven);
    const bool automatic = Command(command) == Command::Automatic;
    DownloadFixture fixture(settingsFor(Command(command)));
    const QByteArray image = fixture.emulator.instrument().image();
    // The instrument on the line changes during the transfer.
    fixture.whenSent("EP,R,0000", [&fixture, serialNoGiven] {
        if (serialNoGiven)
            fixture.emulator.setIdentity(otherInstrument());
        else
            fixture.emulator.injectFault(InstrumentEmulator::Fault::Silence, "IN,R", -1);
    });
    QVERIFY(automatic ? fixture.open() : fixture.openConnected());
    run(fixture, Command(command));

    // No log of the image is stored, under either identity.
    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), 0);
    // The image is kept beside the program.
    const QDir start(fixture.start.path());
    const QStringList copies = start.entryList({QStringLiteral("KVDorin.DAT?*")});
    QCOMPARE(copies.size(), 1);
    const QString kept = start.filePath(copies.constFirst());
    QFile copy(kept);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), image);

    const QString why =
        serialNoGiven ? modMain::LoadText(5823, {kOtherSerial, kReadSerial}) : modMain::LoadText(5824, {kReadSerial});
    const QString reason = why + QLatin1Char('\n') + modMain::LoadText(5825, {QDir::toNativeSeparators(kept)});
    const QList<StatusLine> told = failureLines(5466, reason);
    const QList<StatusLine> shown = fixture.shownLines();
    const qsizetype at = shown.indexOf(told.constFirst());
    QVERIFY(at >= 0);
    QCOMPARE(shown.mid(at, told.size()), told);
    const dialogs::Request message = fixture.script.messages().constLast();
    QCOMPARE(message.text, modMain::LoadText(5466).trimmed() + QStringLiteral("\n\n") + reason);
    QCOMPARE(message.title, modMain::LoadText(6056));
    verifyNoInstrumentShown(fixture);
    // The communication log names the serial number that answered, or says that none did.
    QFile commLog(start.filePath(QStringLiteral("SerialLog.log")));
    QVERIFY(commLog.open(QIODevice::ReadOnly));
    const QString logged =
        serialNoGiven
            ? QStringLiteral("after the transfer the instrument answers serial number \"%1\"").arg(kOtherSerial)
            : QStringLiteral("after the transfer no instrument confirmed serial number \"%1\"").arg(kReadSerial);
    QVERIFY2(QString::fromUtf8(commLog.readAll()).contains(logged), qPrintable(logged));

    // After the transfer, the instrument on the line was asked for its serial number only: the
    // sequence neither cleared it nor switched it off.
    const QList<QByteArray> bodies = fixture.emulator.bodies();
    qsizetype lastBlock = -1;
    for (qsizetype k = 0; k < bodies.size(); ++k)
        if (bodies[k].startsWith("EP,R,"))
            lastBlock = k;
    const QList<QByteArray> afterTheTransfer = bodies.mid(lastBlock + 1);
    QVERIFY(!afterTheTransfer.isEmpty());
    for (const QByteArray &body : afterTheTransfer)
        QCOMPARE(body, QByteArray("IN,R,"));
    QVERIFY(fixture.emulator.isPoweredOn());
    if (automatic)
        QCOMPARE(shown.constLast(), DownloadFixture::line(5411, Red));
}

// The logs whose identity the image does not hold take the serial number, station and user of the
// information read, not what the Option page holds for the next Update.
void tst_DownloadIdentity::logsTakeTheIdentityRead()
{
    DownloadFixture fixture;
    QVERIFY(fixture.openConnected());
    frmMain &window = *fixture.window;
    window.downloadPage().cmdDown_Click(1);
    window.downloadPage().connectedInstrument()->setStationID(QStringLiteral("EDITED STATION"));
    window.downloadPage().connectedInstrument()->setUserID(QStringLiteral("EDITED USER"));
    window.downloadPage().cmdDown_Click(2);

    QCOMPARE(DownloadFixture::rows(QStringLiteral("Log_Head")), everylogimage::expectedLogTypes().size());
    dao::Database db(Globals::DatabasePath);
    dao::Recordset identities = db.openRecordset(
        QStringLiteral("SELECT DISTINCT SerialNo, StationID, UserID FROM Log_Head WHERE Types IN (7, 14)"));
    QVERIFY(!identities.atEnd());
    QCOMPARE(identities.text("SerialNo").trimmed(), kReadSerial);
    QCOMPARE(identities.text("StationID").trimmed(), QStringLiteral("STATION 01"));
    QCOMPARE(identities.text("UserID").trimmed(), QStringLiteral("USER 01"));
    identities.moveNext();
    QVERIFY(identities.atEnd());
}

KV_TEST_MAIN(tst_DownloadIdentity)
#include "tst_download_identity.moc"
