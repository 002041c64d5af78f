#include "CertificateSample.h"
#include "PrintRecords.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "platform/PrintDocument.h"
#include "platform/Printers.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "print/PrintKinds.h"
#include "print/frmPrint.h"
#include "records/EventKinds.h"
#include "records/LogStore.h"
#include "records/RecordsFixture.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "records/clsSnapShot.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace printrecords;

namespace {

constexpr qint32 kSeqNo = 40001;
const QString kModel = QStringLiteral("KV-5");
const QString kSerial = QStringLiteral("SN-0123456789ABCDEFG"); // 20 characters
const QString kStation = QStringLiteral("STATION-ABCDEFGH");    // 16
const QString kUser = QStringLiteral("USER-MMMMMMMMMMM");       // 16
const QString kLongDate = QStringLiteral("12/28/2024 10:58:58 PM");
constexpr int kRows = 120; // row numbers of three digits

// The reports printed, each with texts as long as the program ever puts in them.
enum class Report { LatestCalibrations, LatestBumpTests, IntervalTable, SnapTable, AlarmEvents, Certificate, Graph };

void insert(const QString &table, const QVariantMap &columns)
{
    dao::Database db(Globals::DatabasePath);
    db.execute(logstore::InsertStatement(table, columns.keys()), columns.values());
}

// The latest list of a fleet: every identity and date at its longest.
std::unique_ptr<FlexGrid> latestList()
{
    auto list = std::make_unique<FlexGrid>();
    list->setCols(9);
    list->setRows(kRows + 1);
    const QStringList heading{"", "Serial No.", "User ID", "Station ID", "CO", "H2S", "O2", "CH4", "Last Download"};
    for (int col = 0; col < 9; ++col)
        list->setTextMatrix(0, col, heading.at(col));
    for (int row = 1; row <= kRows; ++row) {
        list->setTextMatrix(row, 0, QString::number(row));
        list->setTextMatrix(row, 1, kSerial);
        list->setTextMatrix(row, 2, kUser);
        list->setTextMatrix(row, 3, kStation);
        for (int col = 4; col < 9; ++col)
            list->setTextMatrix(row, col, kLongDate);
    }
    return list;
}

// An interval trend's table as the data view shows it: readings, a station change of every gas, a
// station change of one gas and an event of every gas.
std::unique_ptr<FlexGrid> intervalTable()
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(7);
    grid->setRows(kRows + 1);
    const QStringList heading{"No", "Date/Time", "CO", "H2S", "O2", "LEL", "Temperature"};
    for (int col = 0; col < 7; ++col)
        grid->setTextMatrix(0, col, heading.at(col));
    const QString stationChange = QStringLiteral("S ID Change:") + kStation;
    for (int row = 1; row <= kRows; ++row) {
        QStringList cells{QString::number(row), kLongDate, "12", "1.5", "20.9", "0", "25"};
        if (row % 10 == 3)
            cells = QStringList{QString::number(row), kLongDate,     stationChange, stationChange,
                                stationChange,        stationChange, "-----"};
        else if (row % 10 == 5)
            cells = QStringList{QString::number(row), kLongDate, stationChange, "-----", "-----", "-----", "-----"};
        else if (row % 10 == 7)
            cells = QStringList{QString::number(row), kLongDate, "CAL ON", "CAL ON", "CAL ON", "CAL ON", "-----"};
        for (int col = 0; col < 7; ++col)
            grid->setTextMatrix(row, col, cells.at(col));
    }
    return grid;
}

// A snap log's table: user and station of every reading at their longest.
std::unique_ptr<FlexGrid> snapTable()
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(10);
    grid->setRows(kRows + 1);
    const QStringList heading{"No", "User ID", "Station ID", "Date/Time", "CO", "H2S", "O2", "LEL", "CH4", "Temp"};
    for (int col = 0; col < 10; ++col)
        grid->setTextMatrix(0, col, heading.at(col));
    for (int row = 1; row <= kRows; ++row) {
        const QStringList cells{QString::number(row), kUser, kStation, kLongDate, "12", "1.5", "20.9", "0", "0", "25"};
        for (int col = 0; col < 10; ++col)
            grid->setTextMatrix(row, col, cells.at(col));
    }
    return grid;
}

// A log of the event kind with kRows lines, one an hour, whose third column reads `third`.
void storeEvents(LogType kind, const QString &third)
{
    insert(QStringLiteral("Log_Head"), {{"SeqNo", kSeqNo},
                                        {"Model", kModel},
                                        {"Types", logtype::Code(kind)},
                                        {"SerialNo", kSerial},
                                        {"StationID", kStation},
                                        {"UserID", kUser},
                                        {"Dates", "2024-12-28 22:58:58"}});
    if (kind == LogType::SensorChangeHistory) {
        // Written by an older program only.
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER PRIMARY KEY, RelNo INTEGER, Dates TEXT, "
                                  "SensorNo TEXT, gasName TEXT, FullScale REAL)"));
    }
    const QString table = QLatin1String(logtype::FindRow(eventkinds::kEventKinds, kind)->table);
    for (int k = 0; k < kRows; ++k) {
        QVariantMap row{{"SeqNo", k + 1}, {"RelNo", kSeqNo}, {"Dates", kStart.addSecs(3600 * k)}};
        switch (kind) {
        case LogType::PowerEvents: row.insert("Power_Type", 1); break;
        case LogType::SensorChangeHistory:
            row.insert("SensorNo", third);
            row.insert("gasName", "CO");
            row.insert("FullScale", 500);
            break;
        default:
            row.insert("GasName", third);
            row.insert("Alarm_Type", -110);
            break;
        }
        insert(table, row);
    }
}

void storeAlarmEvents()
{
    storeEvents(LogType::AlarmEvents, QStringLiteral("H2_CO-H2"));
}

certificate::Sheet longCertificate()
{
    certificate::Sheet sheet =
        certificatesample::sheet({"H2_CO-H2(ppm)", "CO_CO-H2(ppm)", "O2(vol%)", "CH4(%LEL)", ""});
    sheet.serial = kSerial;
    sheet.station = kStation;
    sheet.user = kUser;
    for (certificate::GasColumn &gas : sheet.gases) {
        gas.range = QStringLiteral("0-100%LEL");
        gas.before = QStringLiteral("0 %LEL");
        gas.after = QStringLiteral("50 %LEL");
    }
    return sheet;
}

// The printable area of the stand-in printer's page, in points from the page's top-left corner.
QRectF printableArea(QPageLayout::Orientation orientation)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(orientation);
    return printer.pageLayout().paintRectPoints().toRectF();
}

// Two words on one line: their heights overlap by at least half the lower one.
bool sameLine(const QRectF &a, const QRectF &b)
{
    const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return shared >= 0.5 * std::min(a.height(), b.height());
}

const pdffile::Word &wordOf(const QList<pdffile::Word> &words, const QString &text)
{
    static const pdffile::Word none;
    for (const pdffile::Word &word : words)
        if (word.text == text)
            return word;
    return none;
}

const pdffile::Word &wordOf(const pdffile::WordPage &page, const QString &text)
{
    return wordOf(page.words, text);
}

// The words of the page on the line of `box`, left to right.
QList<pdffile::Word> lineAt(const pdffile::WordPage &page, const QRectF &box)
{
    QList<pdffile::Word> line;
    for (const pdffile::Word &word : page.words)
        if (sameLine(word.box, box))
            line << word;
    std::sort(line.begin(), line.end(),
              [](const pdffile::Word &a, const pdffile::Word &b) { return a.box.left() < b.box.left(); });
    return line;
}

// The line of the first word `text`.
QList<pdffile::Word> lineOf(const pdffile::WordPage &page, const QString &text)
{
    const pdffile::Word &word = wordOf(page, text);
    return word.text.isEmpty() ? QList<pdffile::Word>() : lineAt(page, word.box);
}

// The first line below `box`.
QList<pdffile::Word> lineBelow(const pdffile::WordPage &page, const QRectF &box)
{
    const pdffile::Word *next = nullptr;
    for (const pdffile::Word &word : page.words)
        if (word.box.top() > box.bottom() && (!next || word.box.top() < next->box.top()))
            next = &word;
    return next ? lineAt(page, next->box) : QList<pdffile::Word>();
}

} // namespace

class TestPrintedPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyWordLiesInsideThePrintableArea_data();
    void everyWordLiesInsideThePrintableArea();
    void spannedEventsPrintOnce();
    void eventHeadingsStandCentredOverTheirColumns_data();
    void eventHeadingsStandCentredOverTheirColumns();
    void channelsWithoutScalePrintNone();

private:
    QString print(Report report);
    QString printEvents(LogType kind);
    QString printed(const PrintJob &job, const QString &name);

    std::unique_ptr<RecordsFixture> m_data;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<printers::StandIns> m_printers;
    std::unique_ptr<dialogs::Script> m_script;
    clsInterval m_interval;
    clsSnapShot m_snap;
    std::unique_ptr<FlexGrid> m_grid;
    certificate::Sheet m_sheet;
};

void TestPrintedPages::init()
{
    m_data = std::make_unique<RecordsFixture>();
    modMain::setTextLanguage(modMain::TextLanguage::English);
    m_folder = std::make_unique<QTemporaryDir>();
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("PDF"), m_folder->path()}}, QStringLiteral("PDF"));
    m_script = std::make_unique<dialogs::Script>();
    for (GasChannelRecord *record :
         {static_cast<GasChannelRecord *>(&m_interval), static_cast<GasChannelRecord *>(&m_snap)})
        trendrecords::setChannels(*record, fiveChannels());
    for (LogRecordBase *record : {static_cast<LogRecordBase *>(&m_interval), static_cast<LogRecordBase *>(&m_snap)}) {
        record->setGasBaseInfo(LogBaseInfo::SerialNo, kSerial);
        record->setGasBaseInfo(LogBaseInfo::StationID, kStation);
        record->setGasBaseInfo(LogBaseInfo::UserID, kUser);
        record->setGasBaseInfo(LogBaseInfo::Dates, kStart);
        record->setGasBaseInfo(LogBaseInfo::PowerOnStart, kStart);
        record->setGasBaseInfo(LogBaseInfo::PowerOnEnd, kStart.addSecs(3600));
    }
    m_interval.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("iv14090005_") + kSerial);
}

void TestPrintedPages::cleanup()
{
    m_script.reset();
    m_printers.reset();
    m_folder.reset();
    m_data.reset();
}

// Prints the report to the stand-in printer; the PDF file written.
QString TestPrintedPages::print(Report report)
{
    PrintJob job(LogType::IntervalTrend);
    job.SeqNo = kSeqNo;
    job.ModelName = kModel;
    job.IntervalData = &m_interval;
    job.SnapData = &m_snap;
    switch (report) {
    case Report::LatestCalibrations:
    case Report::LatestBumpTests:
        m_grid = latestList();
        job.DataType = report == Report::LatestCalibrations ? LogType::LastCalibration : LogType::LastBumpTest;
        job.frmObj.latestList = m_grid.get();
        break;
    case Report::IntervalTable:
        m_grid = intervalTable();
        job.DataType = LogType::IntervalTrend;
        job.frmObj.vfgBrowse = m_grid.get();
        break;
    case Report::SnapTable:
        m_grid = snapTable();
        job.DataType = LogType::SnapLog;
        job.frmObj.vfgBrowse = m_grid.get();
        break;
    case Report::AlarmEvents:
        storeAlarmEvents();
        job.DataType = LogType::AlarmEvents;
        break;
    case Report::Certificate:
        m_sheet = longCertificate();
        job.DataType = LogType::CalibrationReport;
        job.frmObj.certificate = &m_sheet;
        break;
    case Report::Graph:
        job.DataType = LogType::IntervalTrend;
        job.PrintType = -1;
        break;
    }
    return printed(job, QString::number(int(report)));
}

// Prints the stored log of the event kind to the stand-in printer; the PDF file written.
QString TestPrintedPages::printEvents(LogType kind)
{
    PrintJob job(kind);
    job.SeqNo = kSeqNo;
    job.ModelName = kModel;
    return printed(job, QStringLiteral("events-%1").arg(logtype::Code(kind)));
}

// Prints the job to the stand-in printer; the PDF file written, none when nothing printed. With
// KVDORIN_KEEP_PDF set, a copy of it stays in that folder under `name`.
QString TestPrintedPages::printed(const PrintJob &job, const QString &name)
{
    m_script->answer(0);
    if (GoPrinter(job) != PrintResult::Printed)
        return {};
    const QStringList files = QDir(m_folder->path()).entryList(QDir::Files);
    if (files.size() != 1)
        return {};
    const QString path = m_folder->filePath(files.first());
    if (qEnvironmentVariableIsSet("KVDORIN_KEEP_PDF"))
        QFile::copy(path, QStringLiteral("%1/%2.pdf").arg(qEnvironmentVariable("KVDORIN_KEEP_PDF"), name));
    return path;
}

void TestPrintedPages::everyWordLiesInsideThePrintableArea_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::newRow("latest calibrations") << Report::LatestCalibrations << QPageLayout::Landscape;
    QTest::newRow("latest bump tests") << Report::LatestBumpTests << QPageLayout::Landscape;
    QTest::newRow("interval trend table") << Report::IntervalTable << QPageLayout::Portrait;
    QTest::newRow("snap log table") << Report::SnapTable << QPageLayout::Landscape;
    QTest::newRow("alarm events") << Report::AlarmEvents << QPageLayout::Portrait;
    QTest::newRow("calibration report") << Report::Certificate << QPageLayout::Portrait;
    QTest::newRow("graph") << Report::Graph << QPageLayout::Portrait;
}

// No word runs off the printable area, no two words of a line print over each other, and a row
// number of three digits stands apart from the date after it.
void TestPrintedPages::everyWordLiesInsideThePrintableArea()
{
    QFETCH(Report, report);
    QFETCH(QPageLayout::Orientation, orientation);
    trendrecords::setIntervalSamples(m_interval, trendrecords::levels({10, 20, 30, 40, 50, 40, 30}));
    const QString path = print(report);
    QVERIFY(!path.isEmpty());
    const QRectF area = printableArea(orientation).adjusted(-0.5, -0.5, 0.5, 0.5);
    const QList<pdffile::WordPage> pages = pdffile::wordPages(path);
    QVERIFY(!pages.isEmpty());
    constexpr double kLeastGap = 2; // points between a row number and the date
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QList<pdffile::Word> &words = pages.at(p).words;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const pdffile::Word &word = words.at(i);
            QVERIFY2(area.contains(word.box), qPrintable(QStringLiteral("page %1: \"%2\" at %3..%4 outside %5..%6")
                                                             .arg(p + 1)
                                                             .arg(word.text)
                                                             .arg(word.box.left())
                                                             .arg(word.box.right())
                                                             .arg(area.left())
                                                             .arg(area.right())));
            const bool rowNumber = word.text.toInt() >= 100;
            for (qsizetype j = 0; j < words.size(); ++j) {
                const pdffile::Word &other = words.at(j);
                if (i == j || !sameLine(word.box, other.box) || other.box.left() < word.box.left())
                    continue;
                const double gap = other.box.left() - word.box.right();
                QVERIFY2(gap > (rowNumber ? kLeastGap : -0.1),
                         qPrintable(QStringLiteral("page %1: \"%2\" and \"%3\" %4 pt apart")
                                        .arg(p + 1)
                                        .arg(word.text, other.text)
                                        .arg(gap)));
            }
        }
    }
}

// A station change of every gas prints once across the gas columns, a station change of one gas
// once, cut to its column.
void TestPrintedPages::spannedEventsPrintOnce()
{
    const QString path = print(Report::IntervalTable);
    const QString text = pdffile::text(path, 1);
    QCOMPARE(text.count(QStringLiteral("S ID Change:") + kStation), 4); // rows 3, 13, 23, 33 of page 1
    QCOMPARE(text.count(QStringLiteral("CAL ON")), 4);
    QCOMPARE(text.count(QStringLiteral("S ID Change:")), 8);
    // The row numbers and dates are whole: only the value columns hold their texts to their span.
    const QRegularExpression lastRow(QStringLiteral("^\\s*%1\\s+%2\\s").arg(kRows).arg(kLongDate),
                                     QRegularExpression::MultilineOption);
    QVERIFY(lastRow.match(pdffile::text(path)).hasMatch());
}

void TestPrintedPages::eventHeadingsStandCentredOverTheirColumns_data()
{
    QTest::addColumn<LogType>("kind");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("thirdCell"); // the text of the third column in every data line
    // The columns after the row number whose cells stand at their left edge on the first page; a
    // column after them stands centred.
    QTest::addColumn<int>("leftAligned");
    QTest::newRow("alarm events") << LogType::AlarmEvents << QStringList{"No", "Date/Time", "Gas", "Event"}
                                  << "H2_CO-H2" << 3;
    QTest::newRow("trouble events") << LogType::TroubleEvents << QStringList{"No", "Date/Time", "Gas/Body", "Event"}
                                    << "H2_CO-H2" << 3;
    QTest::newRow("power events") << LogType::PowerEvents << QStringList{"No", "Date/Time", "Power"} << "ON" << 2;
    QTest::newRow("sensor changes") << LogType::SensorChangeHistory
                                    << QStringList{"No", "Date/Time", "SensorNO", "Gas", "FullScale"} << "S-17" << 3;
}

// On every page the table's headings, and on the first the headings of the log header block,
// stand centred over their columns; the data lines stand as they always have: the row number
// centred, the date at its column's left edge, the third cell at its left edge too but for a gas
// event's on the pages after the first, which stands centred. The header block's columns are fixed
// parts of the printable width; the table starts where the header block does, and its columns as
// the cells of the first data line show them: a column starts where its cells printed at the left
// edge start, and ends where the next one starts. A column whose end shows nowhere has its heading
// at least clear of its left edge.
void TestPrintedPages::eventHeadingsStandCentredOverTheirColumns()
{
    QFETCH(LogType, kind);
    QFETCH(QStringList, headings);
    QFETCH(QString, thirdCell);
    QFETCH(int, leftAligned);
    storeEvents(kind, thirdCell);
    const QString path = printEvents(kind);
    QVERIFY(!path.isEmpty());
    const QList<pdffile::WordPage> pages = pdffile::wordPages(path);
    QVERIFY(pages.size() >= 2);

    const bool landscape = printkinds::Of(kind).orientation == PrintDocument::Orientation::Landscape;
    const QRectF area = printableArea(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const auto x = [&area](double fraction) { return area.left() + fraction * area.width(); };
    constexpr double kTolerance = 0.5; // points
    const auto centredIn = [&](const pdffile::Word &word, double from, double to) {
        const double off = word.box.center().x() - (from + to) / 2;
        return qAbs(off) < kTolerance ? QString() : QStringLiteral("\"%1\" %2 pt off centre").arg(word.text).arg(off);
    };
    const auto leftAt = [&](const pdffile::Word &word, double edge) {
        const double off = word.box.left() - edge;
        return qAbs(off) < kTolerance ? QString() : QStringLiteral("\"%1\" %2 pt off the edge").arg(word.text).arg(off);
    };

    // The header block's columns, laid out before the table widened its own.
    QCOMPARE(centredIn(wordOf(pages.first(), QStringLiteral("Property")), x(0.02), x(0.1)), QString());
    QCOMPARE(centredIn(wordOf(pages.first(), QStringLiteral("Value")), x(0.25), x(0.45)), QString());
    QCOMPARE(leftAt(wordOf(pages.first(), QStringLiteral("Serial")), x(0.02)), QString());

    // The table's left edge, then the left edges of the columns after the row number, from the
    // first words of their cells in the first data line: the date, the third cell, the next.
    QList<double> edges{x(0.02)};
    const QList<pdffile::Word> firstHeadings = lineOf(pages.first(), QStringLiteral("Date/Time"));
    QVERIFY(!firstHeadings.isEmpty());
    const QList<pdffile::Word> firstData = lineBelow(pages.first(), firstHeadings.first().box);
    const auto third = std::find_if(firstData.begin(), firstData.end(),
                                    [&thirdCell](const pdffile::Word &word) { return word.text == thirdCell; });
    const qsizetype thirdAt = third - firstData.begin();
    QVERIFY(third != firstData.end() && thirdAt >= 2);
    const QList<pdffile::Word> cellStarts{firstData.at(1), firstData.at(thirdAt), firstData.value(thirdAt + 1)};
    for (int col = 0; col < leftAligned; ++col)
        edges << cellStarts.at(col).box.left();

    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QList<pdffile::Word> line = lineOf(pages.at(p), QStringLiteral("Date/Time"));
        QStringList texts;
        for (const pdffile::Word &word : line)
            texts << word.text;
        QCOMPARE(texts, headings);
        const QList<pdffile::Word> data = lineBelow(pages.at(p), line.first().box);
        QVERIFY(data.size() >= 3);

        for (qsizetype col = 0; col < line.size(); ++col) {
            const pdffile::Word &heading = line.at(col);
            if (col + 1 < edges.size()) {
                QCOMPARE(centredIn(heading, edges.at(col), edges.at(col + 1)), QString());
            } else if (col + 1 == edges.size()) {
                QVERIFY2(heading.box.left() > edges.at(col) + 2 * kTolerance,
                         qPrintable(QStringLiteral("\"%1\" at its column's left edge").arg(heading.text)));
            } else { // over a centred cell
                QCOMPARE(centredIn(heading, data.constLast().box.left(), data.constLast().box.right()), QString());
            }
        }

        QCOMPARE(centredIn(data.at(0), edges.at(0), edges.at(1)), QString());
        QCOMPARE(leftAt(data.at(1), edges.at(1)), QString());
        const pdffile::Word third = wordOf(data, thirdCell);
        const bool centredGas = p > 0 && kind != LogType::PowerEvents && kind != LogType::SensorChangeHistory;
        QCOMPARE(centredGas ? centredIn(third, edges.at(2), edges.at(3)) : leftAt(third, edges.at(2)), QString());
    }
}

// A channel switched off without a gas name prints no scale labels; the others print, ticked on the
// screen or not.
void TestPrintedPages::channelsWithoutScalePrintNone()
{
    QList<trendrecords::Channel> channels{
        trendrecords::singleUnitChannel(QStringLiteral("CO"), 500, 0, QStringLiteral("ppm")),
        trendrecords::singleUnitChannel(QStringLiteral("H2S"), 30, 0, QStringLiteral("ppm")),
        trendrecords::singleUnitChannel(QStringLiteral("O2"), 25, 0, QStringLiteral("vol%")),
        trendrecords::singleUnitChannel(QString(), 100, 1, QString()),
        trendrecords::singleUnitChannel(QStringLiteral("TEMP"), 60, 0, QStringLiteral("C"))};
    channels[3].enable = false;
    trendrecords::setChannels(m_interval, channels);
    trendrecords::setIntervalSamples(m_interval, trendrecords::levels({10, 20, 30, 40, 50, 40, 30}));
    const QString text = pdffile::words(pdffile::text(print(Report::Graph)));
    for (const char *name : {"CO", "H2S", "O2", "Temp"})
        QVERIFY2(text.contains(QLatin1String(name)), qPrintable(text));
    QVERIFY2(!text.split(QLatin1Char(' ')).contains(QStringLiteral("0.0")), qPrintable(text));
}

KV_TEST_MAIN(TestPrintedPages)
#include "tst_printedpages.moc"
