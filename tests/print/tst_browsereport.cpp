/*
 * Prints grids built in memory through the browse table routines and compares what a recording
 * page received, its texts, positions, rules and page breaks, with what each log type should give.
 * QtTest runs init() before every test row to restore language, locale and gas channels. A test
 * then builds a grid, binds it with pageFor(), prints with printTable() and reads the outcome from
 * m_surface. The job, the three records and the surface are members shared by all tests, so
 * whatever a test changes in them lasts until init() or the next pageFor() sets it again.
 */
#include "PrintRecords.h"
#include "RecordingSurface.h"

#include "core/TextResources.h"
#include "platform/wincolor.h"
#include "print/BrowseTableReport.h"
#include "print/PrintJob.h"
#include "print/PrintKinds.h"
#include "print/ReportPage.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "records/clsSnapShot.h"
#include "support/FailureOf.h"
#include "support/TestMain.h"

#include <QtTest>

#include <cmath>

using namespace printrecords;

namespace {

// The lines that are no page title.
QStringList bodyLines(const RecordingSurface &surface)
{
    // lines() joins the texts that share a top, so testing the start drops the whole title line,
    // whatever else stands to its right.
    QStringList lines = surface.lines();
    lines.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("KV-Dorin Data Logger")); });
    return lines;
}

// The table of the job's kind, as a table job prints it below the summary.
void printTable(ReportPage &page)
{
    // The table routine is looked up from the job at the time of the call, so a job changed after
    // pageFor() is printed as it then stands; missingInputsFail relies on this.
    PrintBrowseTable(page, printkinds::Of(page.job().DataType).table);
}

} // namespace

class TestBrowseReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void intervalTrendKeepsColourMarks();
    void alarmTrendRuleUnderTheAlarmMoment_data();
    void alarmTrendRuleUnderTheAlarmMoment();
    void alarmTrendGoesOnOverPages();
    void historyTables_data();
    void historyTables();
    void longTablesGoOnOverPages_data();
    void longTablesGoOnOverPages();
    void snapLog();
    void benzeneHeadingTakesTheFirstNamedGas();
    void leakCheckWidth_data();
    void leakCheckWidth();
    void settingChangesHeadingFromTheGrid();
    void headingOnlyGrid();
    void longDatesWidenTheirColumn_data();
    void longDatesWidenTheirColumn();
    void missingInputsFail();

private:
    // Binds `grid` and the three records to the job and starts an empty surface. The job keeps
    // just the grid's address, so the grid must outlive the printing; the returned page is
    // destroyed by the next call.
    ReportPage &pageFor(LogType dataType, const FlexGrid &grid,
                        QPageLayout::Orientation orientation = QPageLayout::Portrait);

    // Declared before the page that draws on it: members are destroyed in reverse order, so the
    // page goes first.
    std::unique_ptr<RecordingSurface> m_surface;
    std::unique_ptr<ReportPage> m_page;
    // The log type given here is a placeholder; pageFor() assigns a new job before anything is
    // printed.
    PrintJob m_job{LogType::IntervalTrend};
    clsInterval m_interval;
    clsAlarm m_alarm;
    clsSnapShot m_snap;
};

void TestBrowseReport::init()
{
    // The expected headings, such as "Date/Time" and "Temperature", are the English ones, whatever
    // language the machine has.
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Needed before each test because benzeneHeadingTakesTheFirstNamedGas empties channel names in
    // m_snap, which outlives it. The casts give the list a single element type; three different
    // pointer types would not compile here.
    for (GasChannelRecord *record :
         {static_cast<GasChannelRecord *>(&m_interval), static_cast<GasChannelRecord *>(&m_alarm),
          static_cast<GasChannelRecord *>(&m_snap)})
        trendrecords::setChannels(*record, fiveChannels());
}

ReportPage &TestBrowseReport::pageFor(LogType dataType, const FlexGrid &grid, QPageLayout::Orientation orientation)
{
    // A new job drops whatever the last call or test left in it, such as the null inputs of
    // missingInputsFail.
    m_job = PrintJob(dataType);
    m_job.IntervalData = &m_interval;
    m_job.AlarmData = &m_alarm;
    m_job.SnapData = &m_snap;
    m_job.frmObj.vfgBrowse = &grid;
    // The page was built on the old surface, so it must go before the next line replaces and
    // destroys that surface.
    m_page.reset();
    m_surface = std::make_unique<RecordingSurface>(orientation);
    // The title is worked out from the job, so the job's fields are filled in before this.
    m_page = std::make_unique<ReportPage>(*m_surface, m_job, printkinds::KindTitle(m_job));
    return *m_page;
}

void TestBrowseReport::intervalTrendKeepsColourMarks()
{
    // Row 0 is the heading, rows 1 to 3 the data; the seven columns are number, date and the five
    // channels. Cell (2, 3) therefore prints as "2.3".
    const std::unique_ptr<FlexGrid> grid = gridOf(4, 7);
    grid->setCellBackColor(2, 3, wincolor::toQColor(wincolor::rgb(255, 0, 0)));
    grid->setCellBackColor(2, 4, wincolor::toQColor(0)); // black counts as no colour of its own
    ReportPage &page = pageFor(LogType::IntervalTrend, *grid);
    printTable(page);
    QCOMPARE(m_surface->lines(), QStringList{QStringLiteral("No|Date/Time|") + kFiveCaptions} + dataLines(1, 3, 7));
    // Two blank lines, then the heading.
    const double step = page.RowStep();
    // The top of the page is 0, so two blank lines put the heading at 2 * step.
    QVERIFY(qAbs(m_surface->find(QStringLiteral("No")).y - 2 * step) < 0.01);
    const double width = m_surface->ScaleWidth();
    // Compares the middle of the text with the middle of the column: for edges 0.52 and 0.67 that
    // is 0.595 of the width. The edges are rounded to float first, since the expected column
    // positions are single precision.
    const auto centredIn = [&](const RecordingSurface::Text &text, double left, double right) {
        return qAbs(text.x + m_surface->TextWidth(text.text) / 2 - (float(left * width) + float(right * width)) / 2)
               < 0.01;
    };
    // QCOMPARE on doubles tolerates far less than float rounding, hence the expected value goes
    // through float as well.
    QCOMPARE(m_surface->find(QStringLiteral("2.3")).x, double(float(0.37 * width))); // coloured: left
    QVERIFY(centredIn(m_surface->find(QStringLiteral("2.4")), 0.52, 0.67));
    QVERIFY(centredIn(m_surface->find(QStringLiteral("1.3")), 0.37, 0.52));
    QVERIFY(centredIn(m_surface->find(QStringLiteral("2.1")), 0.05, 0.25));
    // The rule under the heading, 30 twips below it.
    QCOMPARE(m_surface->rules.size(), 1);
    // The heading fills the third line, from 2 * step to 3 * step, so the rule lies at 3 * step +
    // 30.
    QVERIFY(qAbs(m_surface->rules.at(0).y1 - (3 * step + 30)) < 0.01);
}

void TestBrowseReport::alarmTrendRuleUnderTheAlarmMoment_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("momentRule");
    // Of 720 lines, 361 is the first of the second half. The two shorter rows test the limit: 361
    // lines just reach it, 360 stop one short.
    QTest::newRow("a full alarm trend") << 720 << true;
    QTest::newRow("361 lines") << 361 << true;
    QTest::newRow("360 lines") << 360 << false;
}

void TestBrowseReport::alarmTrendRuleUnderTheAlarmMoment()
{
    QFETCH(int, lines);
    QFETCH(bool, momentRule);
    // One row more than the lines, for the heading.
    const std::unique_ptr<FlexGrid> grid = gridOf(lines + 1, 7);
    ReportPage &page = pageFor(LogType::AlarmTrend, *grid);
    printTable(page);
    // The line of the alarm moment is grid row 361; its rule lies right where the line ends.
    const RecordingSurface::Text moment = m_surface->find(QStringLiteral("361.1"));
    // With 360 lines nothing is printed as "361.1", so find() returns a default Text at page 0,
    // top 0. The count below then looks one row step down the first page, where no rule is
    // expected.
    const double lineEnd = moment.y + page.RowStep();
    qsizetype rules = 0;
    for (const RecordingSurface::Rule &rule : m_surface->rules) {
        // The page is compared too, because the same height occurs on every page.
        if (rule.page == moment.page && qAbs(rule.y1 - lineEnd) < 0.01) {
            QCOMPARE(rule.y2, rule.y1);
            QCOMPARE(rule.x1, 0.0);
            QCOMPARE(rule.x2, m_surface->ScaleWidth());
            ++rules;
        }
    }
    QCOMPARE(rules, momentRule ? 1 : 0);
}

void TestBrowseReport::alarmTrendGoesOnOverPages()
{
    const std::unique_ptr<FlexGrid> grid = gridOf(721, 7);
    printTable(pageFor(LogType::AlarmTrend, *grid));
    // Three pages give at least two breaks, so the repeated heading is tested more than once.
    QVERIFY(m_surface->pages >= 3);
    const QString heading = QStringLiteral("No|Date/Time|") + kFiveCaptions;
    // Every line once and in order, the heading at the top of every page.
    QStringList expected{heading};
    // The page breaks are not fixed in numbers but taken from the recording: each line's number is
    // looked up, and where its page differs from the last one a heading is expected first. find()
    // matches whole texts, so "1" does not hit "1.1".
    int page = 0;
    for (const QString &line : dataLines(1, 720, 7)) {
        const int on = m_surface->find(line.section(QLatin1Char('|'), 0, 0)).page;
        if (on != page) {
            expected << heading;
            page = on;
        }
        expected << line;
    }
    QCOMPARE(bodyLines(*m_surface), expected);
    // The first page carries no such title from the table routine; three pages give two titles.
    QCOMPARE(m_surface->count(QStringLiteral("KV-Dorin Data Logger")), m_surface->pages - 1);
    // The date column is left-aligned, its heading centred on every page; the number column has
    // grown to hold three digits.
    const double dateEdge = m_page->ColumnX[1];
    // 0.05 of the width is where the date column starts while the numbers are short; three digits
    // push it to the right.
    QVERIFY(dateEdge > float(0.05 * m_surface->ScaleWidth()));
    const RecordingSurface::Text number = m_surface->find(QStringLiteral("700"));
    QVERIFY(number.x + m_surface->TextWidth(number.text) < dateEdge);
    QCOMPARE(m_surface->find(QStringLiteral("700.1")).x, dateEdge);
    // Occurrence 1 is the second heading printed, the one on the second page (page index 1).
    const RecordingSurface::Text dateHeading = m_surface->find(QStringLiteral("Date/Time"), 1);
    QCOMPARE(dateHeading.page, 1);
    QVERIFY(dateHeading.x > dateEdge);
}

void TestBrowseReport::historyTables_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::addColumn<int>("cells");
    // The number of grid columns that are printed, counted from the left: the grid has ten, and
    // the rest must not appear.
    QTest::newRow("calibration history") << LogType::CalibrationHistory << 8;
    QTest::newRow("bump test") << LogType::BumpTest << 7;
}

void TestBrowseReport::historyTables()
{
    QFETCH(LogType, dataType);
    QFETCH(int, cells);
    const std::unique_ptr<FlexGrid> grid = gridOf(7, 10);
    printTable(pageFor(dataType, *grid));
    QCOMPARE(m_surface->lines(), QStringList{QStringLiteral("No|Date/Time|Ch1|Ch2|Ch3|Ch4")} + dataLines(1, 6, cells));
    // The column edges of these tables are fractions of the width rounded to a whole twip, unlike
    // those of the trend tables above.
    const double width = std::nearbyint(m_surface->ScaleWidth());
    QCOMPARE(m_surface->find(QStringLiteral("1.2")).x, double(float(0.19 * width))); // left-aligned
    if (dataType == LogType::CalibrationHistory) {
        // The eighth cell has no width: it is centred on 0.90 of the width.
        const RecordingSurface::Text eighth = m_surface->find(QStringLiteral("1.7"));
        QVERIFY(qAbs(eighth.x + m_surface->TextWidth(eighth.text) / 2 - float(0.90 * width)) < 0.01);
    }
}

void TestBrowseReport::longTablesGoOnOverPages_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("calibration history") << LogType::CalibrationHistory << 10 << 8 << "No|Date/Time|Ch1|Ch2|Ch3|Ch4"
                                         << false;
    QTest::newRow("snap log, landscape") << LogType::SnapLog << 9 << 9
                                         << QStringLiteral("No|User ID|Station ID|Date/Time|") + kFiveCaptions << true;
}

// Every data row once and in order, the heading on every page, no line below the page.
void TestBrowseReport::longTablesGoOnOverPages()
{
    QFETCH(LogType, dataType);
    QFETCH(int, cols);
    QFETCH(int, cells);
    QFETCH(QString, heading);
    QFETCH(bool, landscape);
    // A heading row and 300 data rows, enough for three pages in either orientation.
    const std::unique_ptr<FlexGrid> grid = gridOf(301, cols);
    printTable(pageFor(dataType, *grid, landscape ? QPageLayout::Landscape : QPageLayout::Portrait));
    QVERIFY(m_surface->pages >= 3);
    const QStringList lines = bodyLines(*m_surface);
    // One heading for each page. Taking them out leaves the data rows, which must then match from
    // 1 to 300 with none lost, doubled or moved at a break.
    QCOMPARE(lines.count(heading), m_surface->pages);
    QStringList data = lines;
    data.removeAll(heading);
    QCOMPARE(data, dataLines(1, 300, cells));
    QCOMPARE(m_surface->count(QStringLiteral("KV-Dorin Data Logger")), m_surface->pages - 1);
    // Checks the bottom of each text, not its top, so a last line that is partly cut off fails
    // too.
    for (const RecordingSurface::Text &text : m_surface->texts)
        QVERIFY(text.y + m_surface->TextHeight(text.text) <= m_surface->ScaleHeight());
}

void TestBrowseReport::snapLog()
{
    const std::unique_ptr<FlexGrid> grid = gridOf(3, 9);
    printTable(pageFor(LogType::SnapLog, *grid));
    QCOMPARE(m_surface->lines(),
             QStringList{QStringLiteral("No|User ID|Station ID|Date/Time|") + kFiveCaptions} + dataLines(1, 2, 9));
    QCOMPARE(m_surface->find(QStringLiteral("1.3")).x, double(float(0.29 * m_surface->ScaleWidth())));
}

void TestBrowseReport::benzeneHeadingTakesTheFirstNamedGas()
{
    // Channel 0 (CO) loses its name, so the heading must pass over it and take channel 1,
    // "H2S(30.0ppm)".
    m_snap.setGasListInfo(0, GasChannelInfo::Name, QString());
    const std::unique_ptr<FlexGrid> grid = gridOf(3, 6);
    printTable(pageFor(LogType::BenzeneSelect, *grid));
    QCOMPARE(m_surface->lines(),
             QStringList{QStringLiteral("No|User ID|Station ID|Date/Time|Data|H2S(30.0ppm)")} + dataLines(1, 2, 6));
    // With the other four names gone as well, no gas is left to name and the heading falls back to
    // dashes.
    for (qint16 channel = 1; channel < 5; ++channel)
        m_snap.setGasListInfo(channel, GasChannelInfo::Name, QString());
    printTable(pageFor(LogType::BenzeneSelect, *grid));
    QCOMPARE(m_surface->lines().at(0), QStringLiteral("No|User ID|Station ID|Date/Time|Data|----(---)"));
}

void TestBrowseReport::leakCheckWidth_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("cells");
    QTest::newRow("8 columns") << 8 << 8;
    QTest::newRow("7 columns") << 7 << 7;
    // A grid of nine columns prints six, not eight: seven and eight are widths of their own, and
    // the other counts tested fall back to six.
    QTest::newRow("9 columns") << 9 << 6;
    QTest::newRow("6 columns") << 6 << 6;
}

void TestBrowseReport::leakCheckWidth()
{
    QFETCH(int, cols);
    QFETCH(int, cells);
    const std::unique_ptr<FlexGrid> grid = gridOf(3, cols);
    printTable(pageFor(LogType::LeakCheck, *grid));
    // The expected heading is the grid's own row 0, cut to the printed cells.
    QStringList heading;
    for (int c = 0; c < cells; ++c)
        heading << QStringLiteral("H%1").arg(c);
    QCOMPARE(m_surface->lines(), QStringList{heading.join(QLatin1Char('|'))} + dataLines(1, 2, cells));
}

void TestBrowseReport::settingChangesHeadingFromTheGrid()
{
    const std::unique_ptr<FlexGrid> grid = gridOf(3, 4);
    printTable(pageFor(LogType::SettingChanges, *grid));
    QCOMPARE(m_surface->lines(), QStringList{QStringLiteral("H0|H1|H2|H3")} + dataLines(1, 2, 4));
    const double width = m_surface->ScaleWidth();
    const RecordingSurface::Text heading = m_surface->find(QStringLiteral("H3"));
    // The heading is centred between 0.42 and 0.52 of the width, while the data cell below it
    // starts right at 0.42.
    QVERIFY(qAbs(heading.x + m_surface->TextWidth(heading.text) / 2 - (float(0.42 * width) + float(0.52 * width)) / 2)
            < 0.01);
    QCOMPARE(m_surface->find(QStringLiteral("1.3")).x, double(float(0.42 * width)));
    const RecordingSurface::Text number = m_surface->find(QStringLiteral("1"));
    QVERIFY(number.x > float(0.02 * width)); // the number column stays centred
}

void TestBrowseReport::headingOnlyGrid()
{
    // Row 0 alone, with no data: the heading and its rule are still printed, and nothing else.
    const std::unique_ptr<FlexGrid> grid = gridOf(1, 4);
    printTable(pageFor(LogType::SettingChanges, *grid));
    QCOMPARE(m_surface->lines(), QStringList{QStringLiteral("H0|H1|H2|H3")});
    QCOMPARE(m_surface->rules.size(), 1);
}

void TestBrowseReport::longDatesWidenTheirColumn_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::addColumn<int>("dateColumn");
    QTest::addColumn<int>("cols");
    QTest::newRow("calibration history") << LogType::CalibrationHistory << 1 << 10;
    QTest::newRow("setting changes") << LogType::SettingChanges << 1 << 4;
    // The leak check has its date in column 4, not 1, so the widening has to follow the table's
    // date column.
    QTest::newRow("leak check") << LogType::LeakCheck << 4 << 8;
}

// A date as long as the locale writes it ends before the next column's text.
void TestBrowseReport::longDatesWidenTheirColumn()
{
    QFETCH(LogType, dataType);
    QFETCH(int, dateColumn);
    QFETCH(int, cols);
    const std::unique_ptr<FlexGrid> grid = gridOf(3, cols);
    const QString date = QStringLiteral("12/28/2024 10:58:58 PM");
    // The long date goes into the last row, so the width must be settled from all rows before row
    // 1 is drawn.
    grid->setTextMatrix(2, dateColumn, date);
    printTable(pageFor(dataType, *grid));
    const RecordingSurface::Text printed = m_surface->find(date);
    const RecordingSurface::Text next = m_surface->find(QStringLiteral("2.%1").arg(dateColumn + 1));
    QVERIFY(printed.x + m_surface->TextWidth(date) < next.x);
    // Row 1, with its short text, starts at the same place: the column stays aligned as it widens.
    QCOMPARE(m_surface->find(QStringLiteral("1.%1").arg(dateColumn)).x, printed.x);
}

void TestBrowseReport::missingInputsFail()
{
    const std::unique_ptr<FlexGrid> grid = gridOf(3, 7);
    ReportPage &noGrid = pageFor(LogType::SettingChanges, *grid);
    // Cleared after the page is built, so the failure comes from printing and not from setting up.
    m_job.frmObj.vfgBrowse = nullptr;
    QCOMPARE(failureOf([&] { printTable(noGrid); }), Failure::Kind::Invalid);
    for (const LogType dataType :
         {LogType::IntervalTrend, LogType::AlarmTrend, LogType::SnapLog, LogType::BenzeneSelect}) {
        // Restores all three records on each pass, after the pass before cleared them. They are
        // cleared together, so the test need not know which one a log type reads.
        ReportPage &page = pageFor(dataType, *grid);
        m_job.IntervalData = nullptr;
        m_job.AlarmData = nullptr;
        m_job.SnapData = nullptr;
        QCOMPARE(failureOf([&] { printTable(page); }), Failure::Kind::Invalid);
    }
    // The interval trend prints from seven columns elsewhere in these tests; twelve are more than
    // it has places for, which must fail as out of range and not print a cut table.
    const std::unique_ptr<FlexGrid> wide = gridOf(3, 12);
    ReportPage &page = pageFor(LogType::IntervalTrend, *wide);
    QCOMPARE(failureOf([&] { printTable(page); }), Failure::Kind::OutOfRange);
}

KV_TEST_MAIN(TestBrowseReport)
#include "tst_browsereport.moc"
