/*
 * Takes the calibration report from a table row to the stored record and the printed PDF, with
 * scripted answers in place of the user. A test opens a record through openReport(), which loads
 * the answers into the dialog script and calls RunCalibrationReport(); it then compares the
 * outcome, the dialogs asked for, the database rows and counter, and the PDF files written. init()
 * sets up a new database fixture, printer list, script and grids before each test, so numbering
 * starts again from 0. Later steps inside one test build on reports that earlier steps stored, so
 * their order matters.
 */
#include "CertificateDatabase.h"
#include "support/OtherProgram.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include "core/DataAccess.h"
#include "core/TextResources.h"
#include "platform/FlexGrid.h"
#include "platform/Printers.h"
#include "platform/dialogs.h"
#include "print/CalibrationReport.h"
#include "print/PrintMessages.h"
#include "print/frmCertificate.h"
#include "records/RecordsFixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>
#include <optional>

using namespace certificatedb;
using certificate::ReportOutcome;
using dialogs::Request;

namespace {

// Handed to the report with the record and expected back as the first part of the stored key,
// before the SeqNo and the database's identity.
constexpr qint32 kRelNo = 40001;
// The Before rows of the three records of the table, and their SeqNo.
constexpr int kFirst = 2;
// Records are three rows apart, so record n, counted from 0, has its Before row at 2 + 3 * n. Its
// heading row is one above and its After row one below.
constexpr int kSecond = 5;
constexpr int kThird = 8;

// A calibration-history table of three records (SeqNo 7, 8 and 9), each of three rows.
std::unique_ptr<FlexGrid> calibrationTable()
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(10);
    // Row 0 is left for the table's own heading; three records of three rows fill rows 1 to 9.
    grid->setRows(10);
    for (int record = 0; record < 3; ++record) {
        const int before = kFirst + 3 * record;
        grid->setTextMatrix(before - 1, 1, QStringLiteral("3/%1/2024 9:00:05 AM").arg(14 + record));
        // Gas and full scale share one text, and the report has to take them apart: CO(500ppm)
        // prints as gas CO(ppm) and range 0-500ppm.
        grid->setTextMatrix(before - 1, 3, QStringLiteral("CO(500ppm)"));
        grid->setTextMatrix(before - 1, 4, QStringLiteral("O2(25.0vol%)"));
        grid->setTextMatrix(before, 3, QStringLiteral("12"));
        grid->setTextMatrix(before, 4, QStringLiteral("20.1"));
        grid->setTextMatrix(before + 1, 3, QStringLiteral("250"));
        grid->setTextMatrix(before + 1, 4, QStringLiteral("20.9"));
        // Columns 5 and 6 hold dashes for both readings and have no gas heading, so the printed
        // report is expected to show two gases, CO and O2.
        for (int col : {5, 6})
            for (int row = before; row <= before + 1; ++row)
                grid->setTextMatrix(row, col, QStringLiteral("-----"));
        grid->setTextMatrix(before - 1, 9, QString::number(7 + record));
        grid->setTextMatrix(before, 9, QString::number(7 + record));
    }
    return grid;
}

std::unique_ptr<FlexGrid> summaryGrid()
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(2);
    grid->setRows(4);
    // Values stand in column 1 from row 1 down. This one has to come out on the page as "Serial
    // A1234".
    grid->setTextMatrix(1, 1, QStringLiteral("A1234"));
    grid->setTextMatrix(2, 1, QStringLiteral("ST-01"));
    grid->setTextMatrix(3, 1, QStringLiteral("USER1"));
    return grid;
}

// The window's answer: the texts to type and Print.
QVariantMap print(const certificate::Texts &texts = {}, bool typeTexts = false)
{
    QVariantMap answer{{"press", "cmdPrint"}};
    // Without typing, the boxes stay as the window filled them, which is how the tests see what
    // texts it offers by itself.
    if (typeTexts) {
        // The names follow the index order of certificate::Texts, since texts[k] is typed into
        // boxes[k]. The loop runs to texts.size(), so a text added there needs a box name here as
        // well.
        const char *boxes[] = {"txtLABO_NAME", "txtLABO_ADR", "txtSTD", "txtTRACE", "txtENV", "txtOBSERV", "txtEXEC"};
        for (std::size_t k = 0; k < texts.size(); ++k)
            answer.insert(QLatin1String(boxes[k]), texts[k]);
    }
    return answer;
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// again for each data row. A slot ending in _data fills the rows for the slot of the same name.
// openReport() and newPdfFiles() are declared outside the slots section, so they are not run as
// tests.
class TestCalibrationReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reportsAreNumberedStoredAndPrinted();
    void failedPrintKeepsTheStoredReport();
    void failedStoreIsRolledBackAndPrintsNothing();
    void failedStoreKeepsTheTypedTextsForPrintAgain();
    void heldDatabaseKeepsTheWindowForPrintAgain_data();
    void heldDatabaseKeepsTheWindowForPrintAgain();
    void dataThatCannotBeWrittenIsRefusedBeforeTheWindow_data();
    void dataThatCannotBeWrittenIsRefusedBeforeTheWindow();
    void missingCounterIsMade();
    void recordWithoutReportIsRefused_data();
    void recordWithoutReportIsRefused();

private:
    ReportOutcome openReport(int beforeRow, const QVariantList &answers);
    QStringList newPdfFiles();

    std::unique_ptr<RecordsFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<printers::StandIns> m_printers;
    std::unique_ptr<dialogs::Script> m_script;
    std::unique_ptr<FlexGrid> m_table;
    std::unique_ptr<FlexGrid> m_summary;
    // Names already handed out by newPdfFiles(), so that a later call returns just what was
    // printed in between.
    QStringList m_seenFiles;
};

void TestCalibrationReport::init()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    m_data = std::make_unique<RecordsFixture>();
    Globals::DatabaseId = kDatabaseId;
    // The counter holds the last number given, so 0 makes the next report number 1.
    setCounter(QStringLiteral("0"));
    m_folder = std::make_unique<QTemporaryDir>();
    // A path that names a plain file cannot serve as a folder, so printing to Broken has to fail.
    const QString broken = m_folder->filePath(QStringLiteral("not a folder"));
    QVERIFY(QFile(broken).open(QIODevice::WriteOnly));
    // The printer answers in the tests are positions in this list: 0 prints to the folder, 1
    // fails, and -1 cancels the choice.
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("PDF"), m_folder->path()}, {QStringLiteral("Broken"), broken}},
        QStringLiteral("PDF"));
    m_script = std::make_unique<dialogs::Script>();
    m_table = calibrationTable();
    m_summary = summaryGrid();
    // The folder is new, and a file name seen in an earlier test may come up in it again.
    m_seenFiles.clear();
}

void TestCalibrationReport::cleanup()
{
    // Taken down in the reverse order of init(): the printers write into m_folder, so they go
    // before it, and the database goes last.
    m_script.reset();
    m_printers.reset();
    m_folder.reset();
    m_data.reset();
}

// Opens the report of the record whose Before row is `beforeRow`, the dialogs answered in turn.
ReportOutcome TestCalibrationReport::openReport(int beforeRow, const QVariantList &answers)
{
    // Starts the list of requests afresh, so the counts that the tests check belong to this
    // opening alone.
    m_script->clear();
    // Answers are used up in the order the dialogs appear: the window first, then a message or the
    // printer choice.
    for (const QVariant &answer : answers)
        m_script->answer(answer);
    return certificate::RunCalibrationReport({*m_table, beforeRow, *m_summary, kRelNo, QStringLiteral("KV-Dorin")},
                                             nullptr);
}

// The PDF files printed since the last call, as text.
QStringList TestCalibrationReport::newPdfFiles()
{
    QStringList texts;
    // Files are told apart by name alone, so a reprint counts as new only if it lands under a new
    // name.
    for (const QString &name : QDir(m_folder->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
        if (m_seenFiles.contains(name))
            continue;
        m_seenFiles << name;
        // The tests look for phrases that run across cells, such as "Serial A1234", so the text
        // goes through words() before it is compared.
        texts << pdffile::words(pdffile::text(m_folder->filePath(name)));
    }
    return texts;
}

// Two records are opened six times in one database. SeqNo 7 gets number 1 and SeqNo 8 number 2;
// opening either again keeps its number, so the counter and the number of stored reports stop at
// 2.
void TestCalibrationReport::reportsAreNumberedStoredAndPrinted()
{
    const QString first = kDatabaseId + QStringLiteral("-1");
    const QString second = kDatabaseId + QStringLiteral("-2");

    // The first report of the database.
    QCOMPARE(openReport(kFirst, {QVariant(print(textsTagged("A"), true)), QVariant(0)}), ReportOutcome::Printed);
    QCOMPARE(m_script->requests().size(), 2);
    QCOMPARE(m_script->requests().at(0).kind, Request::Kind::Window);
    QCOMPARE(m_script->requests().at(0).title, QStringLiteral("Calibration Report"));
    QCOMPARE(m_script->requests().at(1).kind, Request::Kind::Printer);
    QCOMPARE(counter(), QStringLiteral("1"));
    QCOMPARE(reports(), 1);
    const QVariantMap row = report(1);
    QCOMPARE(keyOf(row), (QVariantList{kRelNo, 7, kDatabaseId}));
    QCOMPARE(textsOf(row), textsTagged("A"));
    QStringList printed = newPdfFiles();
    QCOMPARE(printed.size(), 1);
    for (const QString &expected :
         {QStringLiteral("CALIBRATION REPORT"), QStringLiteral("ISSUE DATE 3/14/2024"),
          QStringLiteral("REPORT NUMBER ") + first, QStringLiteral("LABORATORY NAME A name"),
          QStringLiteral("Manufacturer Rezev Ovar Edodov Co., Ltd."), QStringLiteral("Model KV-Dorin"),
          QStringLiteral("Serial A1234"), QStringLiteral("GAS CO(ppm) O2(vol%)"),
          QStringLiteral("Range 0-500ppm 0-25.0vol%"), QStringLiteral("Result PASS PASS"), QStringLiteral("1/1")})
        QVERIFY2(printed.at(0).contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed.at(0)));

    // Closed: nothing changes.
    QCOMPARE(openReport(kSecond, {QVariant(QVariantMap{{"press", "cmdClose"}})}), ReportOutcome::Closed);
    QCOMPARE(m_script->requests().size(), 1);
    QCOMPARE(counter(), QStringLiteral("1"));
    QCOMPARE(reports(), 1);

    // The second record, with the first report's texts; the printer choice cancelled after Print.
    QCOMPARE(openReport(kSecond, {QVariant(print()), QVariant(-1)}), ReportOutcome::NotPrinted);
    QCOMPARE(m_script->messages().size(), 0);
    QCOMPARE(counter(), QStringLiteral("2"));
    QCOMPARE(report(2).value("SEQNO").toInt(), 8);
    QCOMPARE(textsOf(report(2)), textsTagged("A"));
    QCOMPARE(newPdfFiles().size(), 0);

    // Report on the same record prints it again under its number.
    QCOMPARE(openReport(kSecond, {QVariant(print()), QVariant(0)}), ReportOutcome::Printed);
    QCOMPARE(counter(), QStringLiteral("2"));
    QCOMPARE(reports(), 2);
    printed = newPdfFiles();
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed.at(0).contains(QStringLiteral("REPORT NUMBER ") + second));

    // Reopening the first: its number, its texts rewritten; apostrophes, line breaks and Japanese
    // stored as typed.
    certificate::Texts typed = textsTagged("O'Brien's");
    typed[certificate::LaboAddress] = QStringLiteral("1 Road\nTown");
    typed[certificate::Observations] = QStringLiteral("東京都千代田区の試験所");
    QCOMPARE(openReport(kFirst, {QVariant(print(typed, true)), QVariant(0)}), ReportOutcome::Printed);
    QCOMPARE(counter(), QStringLiteral("2"));
    QCOMPARE(reports(), 2);
    QCOMPARE(textsOf(report(1)), typed);
    // Rewriting report 1 must leave the texts of report 2 alone.
    QCOMPARE(textsOf(report(2)), textsTagged("A"));
    printed = newPdfFiles();
    QVERIFY(printed.at(0).contains(QStringLiteral("REPORT NUMBER ") + first));
    // The line break splits the address into two printed lines, so its halves are looked for
    // separately.
    QVERIFY(printed.at(0).contains(QStringLiteral("1 Road")) && printed.at(0).contains(QStringLiteral("Town")));
    QVERIFY(printed.at(0).contains(QStringLiteral("東京都千代田区の試験所")));
    QVERIFY(printed.at(0).contains(QStringLiteral("O'Brien's name")));

    // Reopened without typing, the window offers the stored texts again.
    QCOMPARE(openReport(kFirst, {QVariant(print()), QVariant(0)}), ReportOutcome::Printed);
    QCOMPARE(textsOf(report(1)), typed);
}

void TestCalibrationReport::failedPrintKeepsTheStoredReport()
{
    // Answer 1 picks the broken printer, so the store succeeds and the print after it fails. The
    // number stays with the record, and the second opening below prints it as the same report
    // without raising the counter.
    QCOMPARE(openReport(kThird, {QVariant(print(textsTagged("A"), true)), QVariant(1)}), ReportOutcome::NotPrinted);
    QCOMPARE(counter(), QStringLiteral("1"));
    QCOMPARE(report(1).value("SEQNO").toInt(), 9);
    const QList<Request> messages = m_script->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.at(0).text.contains(printmessages::CertificateKept(kDatabaseId + QStringLiteral("-1"))),
             qPrintable(messages.at(0).text));
    // Failed() gets an empty reason here, so just the fixed start of the message is compared,
    // whatever reason the printer gave.
    QVERIFY(messages.at(0).text.startsWith(printmessages::Failed(QStringLiteral("CALIBRATION REPORT"), QString())));
    QCOMPARE(newPdfFiles().size(), 0);

    QCOMPARE(openReport(kThird, {QVariant(print()), QVariant(0)}), ReportOutcome::Printed);
    QVERIFY(newPdfFiles().at(0).contains(QStringLiteral("REPORT NUMBER ") + kDatabaseId + QStringLiteral("-1")));
    QCOMPARE(counter(), QStringLiteral("1"));
}

void TestCalibrationReport::failedStoreIsRolledBackAndPrintsNothing()
{
    {
        // The enclosing block closes this connection before the report is opened.
        dao::Database db(Globals::DatabasePath);
        // RAISE(ABORT) in SQLite undoes the failing INSERT alone and leaves earlier changes of an
        // open transaction standing. A counter raised before the INSERT therefore needs a rollback
        // to read 0 again.
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_CERTIFICATE "
                                  "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    }
    // After the failure the window is still up; closed then, nothing is stored or printed.
    QCOMPARE(openReport(kFirst, {QVariant(print(textsTagged("A"), true))}), ReportOutcome::StoreFailed);
    const QList<Request> requests = m_script->requests();
    QCOMPARE(requests.size(), 3); // the window, the message, the window again: no printer choice
    QCOMPARE(requests.at(1).title, modMain::LoadText(5370));
    // What was not done, then why.
    QCOMPARE(requests.at(1).text.section(QLatin1Char('\n'), 0, 0), modMain::LoadText(5832));
    QVERIFY(requests.at(1).text.contains(QStringLiteral("the disk is full")));
    QCOMPARE(requests.at(2).kind, Request::Kind::Window);
    // No number is lost: with the counter at 0 the next report is still number 1.
    QCOMPARE(counter(), QStringLiteral("0"));
    QCOMPARE(reports(), 0);
    QCOMPARE(newPdfFiles().size(), 0);
}

void TestCalibrationReport::failedStoreKeepsTheTypedTextsForPrintAgain()
{
    {
        dao::Database db(Globals::DatabasePath);
        // The trigger refuses one executor name, so the same window can fail first and succeed
        // once the name is corrected.
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_CERTIFICATE WHEN NEW.EXECUTOR = 'refused' "
                                  "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    }
    certificate::Texts typed = textsTagged("B");
    typed[certificate::Executor] = QStringLiteral("refused");
    // The message stands over the report window, which stays shown with the texts as typed.
    QPointer<frmCertificate> owner;
    bool ownerShown = false;
    QString executorShown;
    // Runs while a dialog is up. It is set before openReport(), so the clear() in there must leave
    // it in place. The executor is copied at this moment because the second Print changes the box.
    m_script->whileAsked([&](const Request &request) {
        if (request.kind != Request::Kind::Message)
            return;
        owner = qobject_cast<frmCertificate *>(request.parent.data());
        ownerShown = owner && owner->isVisible();
        executorShown = owner ? owner->Content().texts[certificate::Executor] : QString();
    });
    // Print fails to store; in the same window one text is corrected and Print is pressed again.
    const QVariantMap printAgain{{"press", "cmdPrint"}, {"txtEXEC", "Smith"}};
    QCOMPARE(
        openReport(kFirst, {QVariant(print(typed, true)), QVariant(dialogs::Ok), QVariant(printAgain), QVariant(0)}),
        ReportOutcome::Printed);
    QVERIFY(ownerShown);
    QCOMPARE(executorShown, QStringLiteral("refused"));
    const QList<Request> requests = m_script->requests();
    QCOMPARE(requests.size(), 4); // the window, the message, the window still up, the printer choice
    QCOMPARE(requests.at(1).kind, Request::Kind::Message);
    QCOMPARE(requests.at(2).kind, Request::Kind::Window);
    typed[certificate::Executor] = QStringLiteral("Smith");
    QCOMPARE(textsOf(report(1)), typed);
    QCOMPARE(counter(), QStringLiteral("1"));
    QCOMPARE(newPdfFiles().size(), 1);
}

void TestCalibrationReport::heldDatabaseKeepsTheWindowForPrintAgain_data()
{
    // The column has to exist before addRows() fills in one row for each way of holding the
    // database.
    QTest::addColumn<OtherProgram::Hold>("hold");
    OtherProgram::addRows({OtherProgram::Hold::Write, OtherProgram::Hold::Read});
}

// Print while another program holds the database: nothing is stored, the user is told why over the
// window, which stays; with the other program gone, Print again stores and prints the report.
void TestCalibrationReport::heldDatabaseKeepsTheWindowForPrintAgain()
{
    QFETCH(OtherProgram::Hold, hold);
    // Built in place, so the hold begins here and can be ended by reset() from the handler below.
    std::optional<OtherProgram> other(std::in_place, Globals::DatabasePath, hold);
    QString told;
    bool windowShown = false;
    m_script->whileAsked([&](const Request &request) {
        if (request.kind != Request::Kind::Message)
            return;
        told = request.text;
        windowShown = request.parent && request.parent->isVisible();
        // Lets go of the database while the message is still up, so the Print that follows finds
        // it free.
        other.reset();
    });
    const QVariantMap printAgain{{"press", "cmdPrint"}};
    QCOMPARE(openReport(kFirst, {QVariant(print(textsTagged("A"), true)), QVariant(dialogs::Ok), QVariant(printAgain),
                                 QVariant(0)}),
             ReportOutcome::Printed);
    // Two lines are expected: what was not done, then the reason with the database's path written
    // with the platform's own separators.
    QCOMPARE(told, modMain::LoadText(5832) + QLatin1Char('\n')
                       + modMain::LoadText(306, {QDir::toNativeSeparators(Globals::DatabasePath)}));
    QVERIFY(windowShown);
    QCOMPARE(counter(), QStringLiteral("1"));
    QCOMPARE(reports(), 1);
    QCOMPARE(newPdfFiles().size(), 1);
}

// The ways in which storing is made impossible; each value selects one branch of the set-up in the
// test below.
enum class Unwritable { LookOnly, Damaged, HeldExclusively, ReportTableMissing };

void TestCalibrationReport::dataThatCannotBeWrittenIsRefusedBeforeTheWindow_data()
{
    QTest::addColumn<Unwritable>("state");
    QTest::newRow("data open for looking only") << Unwritable::LookOnly;
    QTest::newRow("damaged database") << Unwritable::Damaged;
    QTest::newRow("held exclusively by another program") << Unwritable::HeldExclusively;
    // A table the start would add: the look-up of the record's report finds it missing.
    QTest::newRow("reports table missing") << Unwritable::ReportTableMissing;
}

// Data that cannot take the report, or a report that cannot be looked up, is told before the
// window shows, in one message: that the report was not made, then why.
void TestCalibrationReport::dataThatCannotBeWrittenIsRefusedBeforeTheWindow()
{
    QFETCH(Unwritable, state);
    // Declared outside the branch that fills it, since the exclusive hold has to last until the
    // report has been refused.
    std::optional<OtherProgram> other;
    QString why;
    if (state == Unwritable::Damaged) {
        // Truncating drops the whole database. The bytes written reach the disk when file closes
        // at the end of this branch, before the reason is asked for.
        QFile file(Globals::DatabasePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no database");
    } else if (state == Unwritable::HeldExclusively) {
        other.emplace(Globals::DatabasePath, OtherProgram::Hold::Exclusive);
    } else if (state == Unwritable::ReportTableMissing) {
        // The temporary connection closes at the end of this statement, so it is gone when the
        // report runs.
        dao::Database(Globals::DatabasePath).execute(QStringLiteral("DROP TABLE T_CERTIFICATE"));
        // Spelled out here because this refusal comes from looking up the record's report, not
        // from StoreRefusal().
        why = modMain::LoadText(302, {QDir::toNativeSeparators(Globals::DatabasePath),
                                      modMain::LoadText(5861, {QStringLiteral("T_CERTIFICATE")})});
    } else {
        dataaccess::SetLookOnly(QStringLiteral("KVDorin.LCK: Permission denied"));
    }
    // For the other three states the expected reason is asked of the program itself, in the same
    // state that the report will meet.
    if (why.isEmpty())
        why = dataaccess::StoreRefusal();
    QVERIFY(!why.isEmpty());
    // Answers for the window and the printer are supplied though neither should be needed: if the
    // window did appear, it would be answered with Print and the checks below would fail.
    QCOMPARE(openReport(kFirst, {QVariant(print(textsTagged("A"), true)), QVariant(0)}), ReportOutcome::Refused);
    const QList<Request> requests = m_script->requests();
    QCOMPARE(requests.size(), 1); // no window
    QCOMPARE(requests.constFirst().kind, Request::Kind::Message);
    QCOMPARE(requests.constFirst().text, modMain::LoadText(5898) + QLatin1Char('\n') + why);
    QCOMPARE(requests.constFirst().title, modMain::LoadText(5370));
    QCOMPARE(newPdfFiles().size(), 0);
}

void TestCalibrationReport::missingCounterIsMade()
{
    // A null string takes the place of the "0" stored by init(). Numbering has to begin as if the
    // counter were 0, so the report ends in -1 and the counter reads 1 afterwards.
    setCounter(QString());
    QCOMPARE(openReport(kFirst, {QVariant(print()), QVariant(0)}), ReportOutcome::Printed);
    QCOMPARE(counter(), QStringLiteral("1"));
    QVERIFY(newPdfFiles().at(0).contains(kDatabaseId + QStringLiteral("-1")));
}

void TestCalibrationReport::recordWithoutReportIsRefused_data()
{
    QTest::addColumn<QString>("seqNo");
    QTest::addColumn<QString>("databaseId");
    QTest::addColumn<int>("text");
    // Each row spoils one thing and leaves the other valid, so the refusal can be put down to that
    // one cause.
    QTest::newRow("SeqNo no number") << "x" << kDatabaseId << 5352;
    QTest::newRow("SeqNo empty") << "" << kDatabaseId << 5352;
    QTest::newRow("database without identity") << "7" << QString() << 5370;
}

void TestCalibrationReport::recordWithoutReportIsRefused()
{
    QFETCH(QString, seqNo);
    QFETCH(QString, databaseId);
    QFETCH(int, text);
    // Only the Before row is changed. The heading row above it still says 7, so the refusal shows
    // that the SeqNo is read from the Before row.
    m_table->setTextMatrix(kFirst, 9, seqNo);
    Globals::DatabaseId = databaseId;
    QCOMPARE(openReport(kFirst, {}), ReportOutcome::Refused);
    const QList<Request> requests = m_script->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).kind, Request::Kind::Message);
    // The number may match the text or the title: 5370 is also the title expected of the refusals
    // tested above.
    QVERIFY(requests.at(0).text == modMain::LoadText(text) || requests.at(0).title == modMain::LoadText(text));
    QCOMPARE(reports(), 0);
    QCOMPARE(counter(), QStringLiteral("0"));
}

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after the
// class definition, as the next line does.
KV_TEST_MAIN(TestCalibrationReport)
#include "tst_calibrationreport.moc"
