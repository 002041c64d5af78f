#include "PrintRecords.h"
#include "support/EventLoop.h"
#include "support/FileSizeLimit.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "platform/Printers.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "print/PrintMessages.h"
#include "print/frmPrint.h"
#include "records/LogStore.h"
#include "records/RecordsFixture.h"
#include "records/clsAlarm.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <optional>

using namespace printrecords;
using dialogs::Request;

namespace {

// Lies above 32767, the top of a signed 16-bit integer, so a log key cut to that width would not
// find its rows.
constexpr qint32 kSeqNo = 40001;
// The apostrophe would end a quoted SQL literal early if the model name were pasted unescaped into
// a statement.
const QString kModel = QStringLiteral("KV'5");

// Lists whatever lies in the folder, hidden files included and whatever their ending, so a
// leftover temporary file counts too. The names are sorted and returned as full paths; subfolders
// are left out, and an empty folder gives an empty list.
QStringList pdfFiles(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

// The statement is built from the column names while the values go in separately. QVariantMap
// returns keys() and values() in the same ascending key order, which is what pairs a value with
// its column, however the caller ordered the braces.
void insert(const QString &table, const QVariantMap &columns)
{
    dao::Database db(Globals::DatabasePath);
    db.execute(logstore::InsertStatement(table, columns.keys()), columns.values());
}

// An alarm-event log of SeqNo kSeqNo and model kModel with `events` alarms, a minute apart.
void storeAlarmEvents(int events)
{
    insert(QStringLiteral("Log_Head"), {{"SeqNo", kSeqNo},
                                        {"Model", kModel},
                                        {"Types", logtype::Code(LogType::AlarmEvents)},
                                        {"SerialNo", "A1234"},
                                        {"Dates", "2024-03-20 17:30:00"}});
    // RelNo ties an event to its head row, while the event's own SeqNo counts from 1. With three
    // events the times are kStart, kStart + 60 s and kStart + 120 s, so the highest SeqNo is the
    // latest event.
    for (int k = 0; k < events; ++k)
        insert(QStringLiteral("Alarm_Event"), {{"SeqNo", k + 1},
                                               {"RelNo", kSeqNo},
                                               {"GasName", "CO"},
                                               {"Alarm_Type", -104},
                                               {"Dates", kStart.addSecs(60 * k)}});
}

// A window that notes the pointer the program shows each time it is painted.
class PaintWatch : public QWidget
{
public:
    QList<Qt::CursorShape> pointers;

protected:
    // With no override pointer set, Qt returns null and the arrow is noted instead. A paint
    // outside the wait period therefore still leaves an entry, and the list length is the number
    // of paints.
    void paintEvent(QPaintEvent *) override
    {
        const QCursor *pointer = QGuiApplication::overrideCursor();
        pointers << (pointer ? pointer->shape() : Qt::ArrowCursor);
    }
};

} // namespace

// Qt Test runs init and cleanup around each test function and again for each data row, so a row
// starts with empty folders, a fresh script and both printers. A slot ending in _data fills the
// table for the slot of the same name without that ending.
class TestPrintRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tableJobPrintsItsKind_data();
    void tableJobPrintsItsKind();
    void longTableEveryRowOnceUnderTitleAndHeading();
    void japaneseKindName();
    void currentPrinterIsOfferedAndComesBack();
    void laterOfTwoEqualNamesIsOffered();
    void cancelPrintsNothing_data();
    void cancelPrintsNothing();
    void withoutPrinterSavesAPdfFile();
    void withoutPrinterExistingFileIsAskedFor_data();
    void withoutPrinterExistingFileIsAskedFor();
    void failedJobIsToldAndLeavesNoFile_data();
    void failedJobIsToldAndLeavesNoFile();
    void graphJobThenTableJob();
    void eventLogOfALargeKeyAndAnApostrophe();
    void windowRepaintsUnderTheWaitPointer();

private:
    PrintJob tableJob(LogType dataType);
    QString onlyFile(const QString &folder);

    // Made first in init and released last in cleanup, so it outlives the script, the printers and
    // the folders.
    std::unique_ptr<RecordsFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_folders;
    std::unique_ptr<printers::StandIns> m_printers;
    std::unique_ptr<dialogs::Script> m_script;
    // Folder of "Office", entry 0 of the printer list; answering 0 to the printer choice prints
    // here.
    QString m_folderA;
    // Folder of "Lab", entry 1 of the list and the current printer at the start of a test.
    QString m_folderB;
    // The records are plain members that live as long as the test object, not one test. Jobs hold
    // their addresses, and init writes their channels, identity and times again before each test.
    clsInterval m_interval;
    clsAlarm m_alarm;
    clsHistory m_history;
    clsSnapShot m_snap;
    clsLeak m_leak;
    clsSettingEvent m_settings;
    // Jobs hold the raw pointer, so a test that wants another grid must replace this one before it
    // calls tableJob.
    std::unique_ptr<FlexGrid> m_grid;
};

void TestPrintRun::init()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    m_data = std::make_unique<RecordsFixture>();
    m_folders = std::make_unique<QTemporaryDir>();
    m_folderA = m_folders->filePath(QStringLiteral("A"));
    m_folderB = m_folders->filePath(QStringLiteral("B"));
    QDir().mkpath(m_folderA);
    QDir().mkpath(m_folderB);
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("Office"), m_folderA}, {QStringLiteral("Lab"), m_folderB}},
        QStringLiteral("Lab"));
    m_script = std::make_unique<dialogs::Script>();
    // The casts give the braced list one element type, which a range-for over such a list needs.
    // The setting event record is missing here because it gets no gas channels, but it joins the
    // loop below for its identity and times.
    for (GasChannelRecord *record :
         {static_cast<GasChannelRecord *>(&m_interval), static_cast<GasChannelRecord *>(&m_alarm),
          static_cast<GasChannelRecord *>(&m_history), static_cast<GasChannelRecord *>(&m_snap),
          static_cast<GasChannelRecord *>(&m_leak)})
        trendrecords::setChannels(*record, fiveChannels());
    for (LogRecordBase *record : {static_cast<LogRecordBase *>(&m_interval), static_cast<LogRecordBase *>(&m_alarm),
                                  static_cast<LogRecordBase *>(&m_history), static_cast<LogRecordBase *>(&m_snap),
                                  static_cast<LogRecordBase *>(&m_leak), static_cast<LogRecordBase *>(&m_settings)}) {
        setIdentity(*record);
        // The log covers one hour, from kStart to kStart + 3600 s.
        record->setGasBaseInfo(LogBaseInfo::PowerOnStart, kStart);
        record->setGasBaseInfo(LogBaseInfo::PowerOnEnd, kStart.addSecs(3600));
    }
    m_grid = gridOf(4, 9);
}

// Qt Test calls this after a failed test too. The objects go in the reverse of the order in which
// init made them, so the printers are gone before the folders they point into are deleted.
void TestPrintRun::cleanup()
{
    m_script.reset();
    m_printers.reset();
    m_folders.reset();
    m_data.reset();
}

// Fills in the sources for every kind at once, and the kind decides which of them is read. The job
// owns none of them, so it must not outlive the test object or a replacement of m_grid. PrintType
// stays as the constructor leaves it; the graph test sets it to -1.
PrintJob TestPrintRun::tableJob(LogType dataType)
{
    PrintJob job(dataType);
    job.SeqNo = kSeqNo;
    job.ModelName = kModel;
    job.IntervalData = &m_interval;
    job.AlarmData = &m_alarm;
    job.HistData = &m_history;
    job.SnapData = &m_snap;
    job.LeakData = &m_leak;
    job.SettingData = &m_settings;
    job.frmObj.vfgBrowse = m_grid.get();
    return job;
}

// Gives an empty string both for no file and for several, so a check for a non-empty result proves
// that exactly one file was written.
QString TestPrintRun::onlyFile(const QString &folder)
{
    const QStringList files = pdfFiles(folder);
    return files.size() == 1 ? files.first() : QString();
}

// The values of a row follow the order of the addColumn calls. The bar hole row has an empty
// heading because that kind prints a summary without a table, and the snap log row is the one that
// expects a landscape page.
void TestPrintRun::tableJobPrintsItsKind_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("summary"); // words the summary prints
    QTest::addColumn<QString>("heading"); // words of the table heading; empty: no table
    const QString identity = QStringLiteral("Serial No. A1234 Station ID ST-01 User ID USER1");
    QTest::newRow("interval trend") << LogType::IntervalTrend << "(Interval Trend)" << false << identity
                                    << "No Date/Time CO(500ppm)";
    QTest::newRow("alarm trend") << LogType::AlarmTrend << "(Alarm Trend)" << false << identity
                                 << "No Date/Time CO(500ppm)";
    QTest::newRow("calibration history") << LogType::CalibrationHistory << "(Calibration History)" << false << identity
                                         << "No Date/Time Ch1";
    QTest::newRow("bar hole") << LogType::BarHole << "(Bar Hole)" << false << "----- -----"
                              << "";
    QTest::newRow("bump test") << LogType::BumpTest << "(Bump Test)" << false << identity << "No Date/Time Ch1";
    QTest::newRow("snap log") << LogType::SnapLog << "(Snap Log)" << true << "Serial No. A1234"
                              << "No User ID Station ID";
    QTest::newRow("leak check") << LogType::LeakCheck << "(Leak Check Snap Log)" << false << "Serial No. A1234"
                                << "H0 H1 H2";
    QTest::newRow("setting changes") << LogType::SettingChanges << "(Setting Event)" << false << identity
                                     << "H0 H1 H2 H3";
    QTest::newRow("benzene select") << LogType::BenzeneSelect << "(Benzene Select)" << false << "Serial No. A1234"
                                    << "Data CO(500ppm)";
    QTest::newRow("alarm events") << LogType::AlarmEvents << "(Alarm Event)" << false << "Serial No. A1234"
                                  << "No Date/Time Gas Event";
}

void TestPrintRun::tableJobPrintsItsKind()
{
    QFETCH(LogType, dataType);
    QFETCH(QString, kind);
    QFETCH(bool, landscape);
    QFETCH(QString, summary);
    QFETCH(QString, heading);
    // Stored for every row, though it is the alarm event job that needs it: without a stored log
    // that job fails with "Data not found".
    storeAlarmEvents(1);
    // Entry 1 is "Lab", so the report must turn up in folder B and folder A must stay empty.
    m_script->answer(1);
    QCOMPARE(GoPrinter(tableJob(dataType)), PrintResult::Printed);
    QVERIFY(m_script->messages().isEmpty());
    const QString file = onlyFile(m_folderB);
    QVERIFY(!file.isEmpty());
    QCOMPARE(pdfFiles(m_folderA), QStringList());
    const QString text = pdffile::words(pdffile::text(file));
    QVERIFY2(text.startsWith(QStringLiteral("KV-Dorin Data Logger ") + kind + QLatin1Char(' ')
                             + userlocale::shortDateText(QDate::currentDate())),
             qPrintable(text.left(120)));
    QVERIFY2(text.contains(summary), qPrintable(text));
    if (heading.isEmpty()) {
        QVERIFY(!text.contains(QStringLiteral("No Date/Time")));
    } else {
        QVERIFY2(text.contains(heading), qPrintable(text));
        // Both texts were found by the checks above, so neither index is -1 and the comparison
        // really tells that the summary stands before the table.
        QVERIFY(text.indexOf(summary) < text.indexOf(heading));
    }
    const QSizeF size = pdffile::pageSize(file);
    // The page counts as landscape when it is wider than high, whatever the paper size.
    QCOMPARE(size.width() > size.height(), landscape);
}

void TestPrintRun::longTableEveryRowOnceUnderTitleAndHeading()
{
    // One heading row and 200 numbered rows, enough to run over at least three pages.
    m_grid = gridOf(201, 7);
    m_script->answer(0);
    QCOMPARE(GoPrinter(tableJob(LogType::IntervalTrend)), PrintResult::Printed);
    const QString file = onlyFile(m_folderA);
    const int pages = pdffile::pages(file);
    QVERIFY(pages >= 3);
    QStringList numbers;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdffile::text(file, page);
        // Checked page by page, because the title and the column heading must be repeated after
        // each page break.
        QVERIFY(pdffile::words(text).startsWith(QStringLiteral("KV-Dorin Data Logger (Interval Trend)")));
        QVERIFY(pdffile::words(text).contains(QStringLiteral("No Date/Time CO(500ppm) H2S(30.0ppm)")));
        // Matches a line that starts with a row number followed by the same number with ".1", such
        // as "12 12.1". The back reference keeps other lines that begin with a number out of the
        // list. The page text is used as it comes, since the pattern needs its line breaks.
        const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\1\\.1\\s"), QRegularExpression::MultilineOption);
        for (auto match = row.globalMatch(text); match.hasNext();)
            numbers << match.next().captured(1);
    }
    QStringList expected;
    for (int row = 1; row <= 200; ++row)
        expected << QString::number(row);
    // Comparing the whole ordered list catches a row lost at a page break, one printed twice and
    // one out of place.
    QCOMPARE(numbers, expected);
}

void TestPrintRun::japaneseKindName()
{
    modMain::setTextLanguage(modMain::TextLanguage::Japanese);
    m_script->answer(1);
    const PrintResult result = GoPrinter(tableJob(LogType::SnapLog));
    // The language is global and QCOMPARE leaves the function when it fails, so English is set
    // back before the first check.
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QCOMPARE(result, PrintResult::Printed);
    const QString text = pdffile::words(pdffile::text(onlyFile(m_folderB)));
    QVERIFY2(text.startsWith(QStringLiteral("KV-Dorin Data Logger (スナップログ)")), qPrintable(text));
    // When the variable is set, it names a folder that receives a copy to look at, since the
    // temporary folder is deleted after the test. QFile::copy does not replace an existing file,
    // so an older copy there has to be removed first.
    if (qEnvironmentVariableIsSet("KVDORIN_KEEP_PDF"))
        QFile::copy(onlyFile(m_folderB), qEnvironmentVariable("KVDORIN_KEEP_PDF") + QStringLiteral("/japanese.pdf"));
}

void TestPrintRun::currentPrinterIsOfferedAndComesBack()
{
    m_script->answer(0);
    QCOMPARE(GoPrinter(tableJob(LogType::SettingChanges)), PrintResult::Printed);
    const QList<Request> requests = m_script->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).kind, Request::Kind::Printer);
    QCOMPARE(requests.at(0).title, QStringLiteral("Printer List"));
    QCOMPARE(requests.at(0).choices, (QStringList{QStringLiteral("Office"), QStringLiteral("Lab")}));
    // "Lab" is the current printer and stands at index 1. The user then takes entry 0, and the
    // last check shows that this choice lasts for the one job: the current name is "Lab" again.
    QCOMPARE(requests.at(0).selected, 1);
    QVERIFY(!onlyFile(m_folderA).isEmpty());
    QCOMPARE(pdfFiles(m_folderB), QStringList());
    QCOMPARE(printers::CurrentName(), QStringLiteral("Lab"));
}

void TestPrintRun::laterOfTwoEqualNamesIsOffered()
{
    // Stands in for the printers of init during this test and, being local, is gone before cleanup
    // releases those.
    printers::StandIns twins({{QStringLiteral("Lab"), m_folderA}, {QStringLiteral("Lab"), m_folderB}},
                             QStringLiteral("Lab"));
    m_script->answer(0);
    QCOMPARE(GoPrinter(tableJob(LogType::SettingChanges)), PrintResult::Printed);
    QCOMPARE(m_script->requests().at(0).selected, 1);
    // Entry 0 was answered and folder A got the file, so the printer is picked by its position; by
    // name alone the two could not be told apart.
    QVERIFY(!onlyFile(m_folderA).isEmpty());
}

void TestPrintRun::cancelPrintsNothing_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::newRow("cancel") << QVariant(-1);
    QTest::newRow("closed") << QVariant();
    // The list has entries 0 and 1, so 2 is the first index past its end.
    QTest::newRow("no such entry") << QVariant(2);
}

void TestPrintRun::cancelPrintsNothing()
{
    QFETCH(QVariant, answer);
    // An invalid QVariant means that no answer is queued at all, which stands for a dialog that
    // was closed.
    if (answer.isValid())
        m_script->answer(answer);
    QCOMPARE(GoPrinter(tableJob(LogType::SettingChanges)), PrintResult::Cancelled);
    QCOMPARE(m_script->requests().size(), 1); // the printer list, no message
    QCOMPARE(pdfFiles(m_folderA) + pdfFiles(m_folderB), QStringList());
    QCOMPARE(printers::CurrentName(), QStringLiteral("Lab"));
}

void TestPrintRun::withoutPrinterSavesAPdfFile()
{
    printers::StandIns none({}, QString());
    const QString path = m_folders->filePath(QStringLiteral("Saved report.pdf"));
    // Answers are used in the order they are queued: first the message that there is no printer,
    // then the path for the save dialog.
    m_script->answer(dialogs::Ok);
    m_script->answer(path);
    QCOMPARE(GoPrinter(tableJob(LogType::SettingChanges)), PrintResult::Printed);
    const QList<Request> requests = m_script->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).kind, Request::Kind::Message);
    QCOMPARE(requests.at(0).text, printmessages::NoPrinter());
    QCOMPARE(requests.at(0).title, modMain::LoadText(5001));
    QCOMPARE(requests.at(0).icon, dialogs::Icon::Information);
    QCOMPARE(requests.at(1).kind, Request::Kind::SaveFile);
    QCOMPARE(requests.at(1).filter, QStringLiteral("PDF (*.pdf)|*.pdf"));
    QCOMPARE(requests.at(1).text, QDir(Globals::StartFolder).filePath(QStringLiteral("Report.pdf")));
    QVERIFY(pdffile::text(path).contains(QStringLiteral("(Setting Event)")));
    // Folders A and B lie in the same place but are not counted, as pdfFiles lists files and not
    // subfolders.
    QCOMPARE(pdfFiles(m_folders->path()).size(), 1); // no temporary file beside it

    // Drops the requests of the first run, so the count of 2 below covers the second run alone:
    // the message and the save dialog left without an answer.
    m_script->clear();
    m_script->answer(dialogs::Ok); // the save dialog is cancelled
    QCOMPARE(GoPrinter(tableJob(LogType::SettingChanges)), PrintResult::Cancelled);
    QCOMPARE(m_script->requests().size(), 2);
}

void TestPrintRun::withoutPrinterExistingFileIsAskedFor_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("kept") << int(dialogs::No);
    QTest::newRow("replaced") << int(dialogs::Yes);
}

void TestPrintRun::withoutPrinterExistingFileIsAskedFor()
{
    QFETCH(int, answer);
    printers::StandIns none({}, QString());
    const QString path = m_folders->filePath(QStringLiteral("Report.pdf"));
    {
        // The block closes the file, so its text is on disk before the job looks at the path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the report of yesterday");
    }
    m_script->answer(dialogs::Ok);
    m_script->answer(path);
    m_script->answer(answer);
    const PrintResult result = GoPrinter(tableJob(LogType::SettingChanges));
    // Requests 0 and 1 are the message and the save dialog; the question about overwriting comes
    // third, once the path is known.
    const Request question = m_script->requests().at(2);
    QCOMPARE(question.text, QStringLiteral("File Found. Over Write OK?"));
    QCOMPARE(question.title, modMain::LoadText(5308));
    QCOMPARE(question.buttons, dialogs::Buttons::YesNo);
    QCOMPARE(result, answer == dialogs::Yes ? PrintResult::Printed : PrintResult::Cancelled);
    // The old text does not begin with "%PDF", so this tells a replaced file from a kept one.
    QCOMPARE(RecordsFixture::readFile(path).startsWith("%PDF"), answer == dialogs::Yes);
}

// The number picks how the job is made to fail, and the test function turns it into a printer, a
// kind, a missing grid or a size limit. The report column is the kind name that the message must
// carry.
void TestPrintRun::failedJobIsToldAndLeavesNoFile_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("report");
    QTest::newRow("folder that cannot be written") << 0 << "No file can be written"
                                                   << "(Setting Event)";
    QTest::newRow("log not stored") << 1 << "Data not found"
                                    << "(Alarm Event)";
    QTest::newRow("no grid") << 2 << "not loaded"
                             << "(Setting Event)";
    QTest::newRow("no list") << 3 << "not loaded"
                             << "(Last Calibration)";
    QTest::newRow("disk that fills on the way") << 4 << "File too large"
                                                << "(Setting Event)";
}

void TestPrintRun::failedJobIsToldAndLeavesNoFile()
{
    QFETCH(int, failure);
    QFETCH(QString, reason);
    QFETCH(QString, report);
    const QString notAFolder = m_folders->filePath(QStringLiteral("file"));
    // Creates an empty plain file, which the temporary QFile closes at once. Used as the folder of
    // the "Broken" printer, it can hold no file.
    QVERIFY(QFile(notAFolder).open(QIODevice::WriteOnly));
    printers::StandIns broken({{QStringLiteral("Office"), m_folderA}, {QStringLiteral("Broken"), notAFolder}},
                              QStringLiteral("Office"));
    // Case 1 asks for the alarm events without storing a log first. Case 3 asks for the last
    // calibration, whose list tableJob does not supply.
    PrintJob job = tableJob(failure == 1   ? LogType::AlarmEvents
                            : failure == 3 ? LogType::LastCalibration
                                           : LogType::SettingChanges);
    if (failure == 2)
        job.frmObj.vfgBrowse = nullptr;
    // Case 0 takes entry 1, the broken printer; the others take "Office", whose folder can be
    // written, so that they fail for their own reason.
    m_script->answer(failure == 0 ? 1 : 0);
    std::optional<FileSizeLimit> disk;
    if (failure == 4)
        disk.emplace(2048);
    QCOMPARE(GoPrinter(job), PrintResult::Failed);
    // Ends the size limit before the remaining checks. Should the comparison above fail and leave
    // the function, the optional destroys it instead.
    disk.reset();
    const QList<Request> messages = m_script->messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).title, modMain::LoadText(5001));
    QCOMPARE(messages.at(0).icon, dialogs::Icon::Critical);
    QVERIFY2(messages.at(0).text.contains(QStringLiteral("KV-Dorin Data Logger  ") + report),
             qPrintable(messages.at(0).text));
    QVERIFY2(messages.at(0).text.contains(reason), qPrintable(messages.at(0).text));
    // Hidden files are listed too, so this also shows that no half-written report stayed behind,
    // as could happen when the disk fills on the way.
    QCOMPARE(pdfFiles(m_folderA), QStringList());
    QCOMPARE(printers::CurrentName(), QStringLiteral("Office"));
}

// Runs both ways of printing the same kind in one test, the graph first, so anything the graph job
// left set would show in the table job. They go to different printers, which keeps one file in
// each folder for onlyFile.
void TestPrintRun::graphJobThenTableJob()
{
    trendrecords::setIntervalSamples(m_interval, trendrecords::levels({10, 20, 30, 40, 50, 40, 30}));
    m_interval.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("iv14090005_A1234"));
    PrintJob graphJob = tableJob(LogType::IntervalTrend);
    graphJob.PrintType = -1;
    graphJob.frmObj.vfgBrowse = nullptr; // a graph job reads no grid
    m_script->answer(0);
    QCOMPARE(GoPrinter(graphJob), PrintResult::Printed);
    const QString graphText = pdffile::words(pdffile::text(onlyFile(m_folderA)));
    QVERIFY2(graphText.contains(QStringLiteral("Interval Time (sec)")), qPrintable(graphText));
    QVERIFY(!graphText.contains(QStringLiteral("No Date/Time")));
    QCOMPARE(pdffile::pages(onlyFile(m_folderA)), 1);

    m_script->answer(1);
    QCOMPARE(GoPrinter(tableJob(LogType::IntervalTrend)), PrintResult::Printed);
    QVERIFY(pdffile::words(pdffile::text(onlyFile(m_folderB))).contains(QStringLiteral("No Date/Time CO(500ppm)")));
    QVERIFY(m_script->messages().isEmpty());
}

void TestPrintRun::eventLogOfALargeKeyAndAnApostrophe()
{
    storeAlarmEvents(3);
    m_script->answer(1);
    QCOMPARE(GoPrinter(tableJob(LogType::AlarmEvents)), PrintResult::Printed);
    if (qEnvironmentVariableIsSet("KVDORIN_KEEP_PDF"))
        QFile::copy(onlyFile(m_folderB), qEnvironmentVariable("KVDORIN_KEEP_PDF") + QStringLiteral("/events.pdf"));
    const QString text = pdffile::words(pdffile::text(onlyFile(m_folderB)));
    // The table runs from the newest event to the oldest: row 1 is the alarm at kStart + 120 s,
    // stored last, and row 3 the one at kStart.
    QVERIFY2(text.contains(QStringLiteral("1 %1 CO ALARM").arg(userlocale::generalDateText(kStart.addSecs(120)))),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("3 %1 CO ALARM").arg(userlocale::generalDateText(kStart))));
}

// While the report prints, the window the printer choice stood over is painted again, with the
// wait pointer showing; the pointer is the user's again afterwards.
void TestPrintRun::windowRepaintsUnderTheWaitPointer()
{
    PaintWatch window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    eventloop::letRun();
    // Forgets the paints that came with showing the window, after the pending events have run, so
    // that what is counted later belongs to the print job.
    window.pointers.clear();
    // Only schedules a paint. Nothing here runs the event loop before GoPrinter, so the paint has
    // to happen inside that call.
    window.update();
    m_script->answer(0);
    QCOMPARE(GoPrinter(tableJob(LogType::IntervalTrend), &window), PrintResult::Printed);
    // Exactly one entry is expected: an empty list would mean the window was not repainted during
    // the job, and an arrow that it was painted without the wait pointer.
    QCOMPARE(window.pointers, QList<Qt::CursorShape>{Qt::WaitCursor});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

KV_TEST_MAIN(TestPrintRun)
#include "tst_printrun.moc"
