// The text export of the trend logs: interval trend, bar-hole log and alarm trend.

#include "logviews/BrowseFixture.h"
#include "platform/WallClock.h"

#include "pages/DataExport.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

// Means "nothing here" throughout these tests: a sample or event cell reads "-----", and a
// threshold in the log head counts as not set. The value -121 is a different case and reads
// "*****".
constexpr float kNone = -101;
using Codes = std::array<float, 5>;
using Lines = QList<QStringList>;
using Fields = QList<std::pair<qint32, QVariant>>;

// Fixes the comma and keeps each unit in the cell of its value. FileTypeFormat(1) is no substitute
// where the text must not vary, since its separator follows the locale.
const dataexport::ExportFormat kComma{QStringLiteral(","), false};

// A trend log of `types` (statisticsTrendHead) whose channel 3 is H2 0-100.0 %LEL measured in ppm
// below 5000 ppm (its samples stored in ppm: 200 ppm to 1 %LEL once the factor 20 meets the
// decimals), its average and warning held in that low range.
QVariantMap trendHead(LogType types)
{
    QVariantMap head = statisticsTrendHead(1, types);
    setGas(head, 3, QStringLiteral("H2"), 100, 1, QStringLiteral("%LEL"));
    // LoFlag names the values held in the low range, and those are written with the low unit: Avr
    // 500 reads "500 ppm" and Warning 1000 reads "1000 ppm", while Max 60 and Alarm 50, without a
    // bit, read "60.0 %LEL" and "50.0 %LEL".
    setChannel(head, 3,
               {{GasChannelInfo::Factor, 20},
                {GasChannelInfo::Full_l, 5000},
                {GasChannelInfo::Point_l, 0},
                {GasChannelInfo::Unit_l, QStringLiteral("ppm")},
                {GasChannelInfo::Avr, 500},
                {GasChannelInfo::Max, 60},
                {GasChannelInfo::Min, 0.5},
                {GasChannelInfo::MaxDate, at(300)},
                {GasChannelInfo::MinDate, at(360)},
                {GasChannelInfo::Warning, 1000},
                {GasChannelInfo::Alarm, 50},
                {GasChannelInfo::Third, -101},
                {GasChannelInfo::Stel, -101},
                {GasChannelInfo::Twa, -101},
                {GasChannelInfo::LoFlag, LowRangeBit::Avr | LowRangeBit::Warning}});
    return head;
}

// Three samples: readings, over and under range, a blank mark, a code; H2 stored in ppm.
const QList<TrendSample> kSamples{{at(0), {10, 20.9f, kNone, 100, 25}},
                                  {at(10), {101, 20.8f, kNone, 60, 25}},
                                  {at(20), {-6, 65535, kNone, -104, 26}}};
// Calibration on two channels; a warning in the second of a sample; a range change alone (left
// out); a range change with an alarm.
const QList<std::pair<qint64, Codes>> kEvents{{5, {-170, -170, kNone, kNone, kNone}},
                                              {10, {kNone, -103, kNone, kNone, kNone}},
                                              {15, {-173, kNone, kNone, kNone, kNone}},
                                              {18, {-174, -104, kNone, kNone, kNone}}};

// The last line gets a line end too, so splitting the result at line ends gives one empty string
// more at the end. A row of one empty cell becomes the empty line that separates summary and
// table. Cells are joined as they are, without quoting, so rows given here must not hold the
// separator or a quote.
QString textOf(const Lines &lines, const QString &separator)
{
    QString text;
    for (const QStringList &cells : lines)
        text += cells.join(separator) + QStringLiteral("\r\n");
    return text;
}

// Name, full scale and unit for each channel, in channel order. The third channel has no gas and
// still keeps its column; the temperature has neither scale nor unit in its caption.
const QStringList kCaptions{"CH4(100%LEL)", "O2(25.0vol%)", "----(---)", "H2(100.0%LEL)", "Temperature"};

// The title and property rows of a trend log stored by trendHead: its kind, its date row and its
// data count row.
Lines propertyRows(const QString &kind, const QStringList &dateRow, const QStringList &countRow)
{
    return {{"KV-Dorin Data Sample (" + kind + ")"},
            {"Property", "Value"},
            {"Name", "LOG01"},
            dateRow,
            {"Serial No.", "A1234"},
            {"Station ID", "ST01"},
            {"User ID", "USER01"},
            countRow,
            {"Interval Time (sec)", "10"}};
}

// The start and end are at(0) and at(3600), one hour apart.
const QStringList kPeriodRow{"Sampling Date/Time", "2024/03/14 09:05:07 to 2024/03/14 10:05:07"};

// The summary of the interval trend stored by trendHead, kSamples and kEvents.
const Lines kIntervalSummary =
    propertyRows("Interval Trend", kPeriodRow, {"Data Count", "7"})
    + Lines{
        {"Gas(FullScale)", "Avg", "Max", "Max Date/Time", "Min", "Min Date/Time", "Warning", "Alarm", "AlarmH", "STEL",
         "TWA "},
        {"CH4(100%LEL)", "12 %LEL", "50 %LEL", "03/14 09:06:07", "0 %LEL", "03/14 09:07:07", "10 %LEL", "20 %LEL",
         "30 %LEL", "15 %LEL", "5 %LEL"},
        {"O2(25.0vol%)", "20.9 vol%", "21.0 vol%", "03/14 09:08:07", "18.0 vol%", "03/14 09:09:07", "19.5 vol%",
         "18.0 vol%", "23.5 vol%", "-----", "-----"},
        {"----(---)", "-----", "-----", "-----", "-----", "-----", "-----", "-----", "-----", "-----", "-----"},
        {"H2(100.0%LEL)", "500 ppm", "60.0 %LEL", "03/14 09:10:07", "0.5 %LEL", "03/14 09:11:07", "1000 ppm",
         "50.0 %LEL", "-----", "-----", "-----"},
        {"Temperature", "*****", "*****", "*****", "*****", "*****", "-----", "-----", "-----", "-----", "-----"},
        {""},
    };

// Its table, samples and events numbered together in time order.
const Lines kIntervalTable{
    QStringList{"No", "Date/Time"} + kCaptions,
    {"1", "2024/03/14 09:05:07", "10 %LEL", "20.9 vol%", "----- ", "0.5 %LEL", "25 C"},
    {"2", "2024/03/14 09:05:12", "CAL ON", "CAL ON", "-----", "-----", "-----"},
    {"3", "2024/03/14 09:05:17", "OVER %LEL", "20.8 vol%", "----- ", "0.3 %LEL", "25 C"},
    {"4", "2024/03/14 09:05:17", "-----", "WARNING", "-----", "-----", "-----"},
    {"5", "2024/03/14 09:05:25", "-----", "ALARM", "-----", "-----", "-----"},
    {"6", "2024/03/14 09:05:27", "-OVER ", "----- ", "----- ", "ALARM ", "26 C"},
};

// The same table with the units in columns of their own.
const Lines kIntervalUnitTable{
    {"No", "Date/Time", "CH4(100%LEL)", "", "O2(25.0vol%)", "", "----(---)", "", "H2(100.0%LEL)", "", "Temperature"},
    {"1", "2024/03/14 09:05:07", "10", " %LEL", "20.9", " vol%", "-----", " ", "0.5", " %LEL", "25", " C"},
    {"2", "2024/03/14 09:05:12", "", "CAL ON", "", "CAL ON", "", "-----", "", "-----", "", "-----"},
    {"3", "2024/03/14 09:05:17", "OVER", " %LEL", "20.8", " vol%", "-----", " ", "0.3", " %LEL", "25", " C"},
    {"4", "2024/03/14 09:05:17", "", "-----", "", "WARNING", "", "-----", "", "-----", "", "-----"},
    {"5", "2024/03/14 09:05:25", "", "-----", "", "ALARM", "", "-----", "", "-----", "", "-----"},
    {"6", "2024/03/14 09:05:27", "-OVER", " ", "-----", " ", "-----", " ", "ALARM", " ", "26", " C"},
};

} // namespace

// Each test stores a log through the fixture, fills the page from it and compares the exported
// text with literal rows. The path is the same throughout: build a head with trendHead, change
// what the test is about, call showTrend, then exportText or tableLines. Changes to the head must
// come before showTrend, which stores it.
class tst_TrendExport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new fixture for each test and each data row, so logs stored by one row are not found
        // by the next and the same sequence numbers can be used again.
        m_fixture.emplace();
        // eventRows switches this global on for one of its rows; the other rows and tests expect
        // the listing without it.
        Globals::DebugView = false;
    }
    void cleanup() { m_fixture.reset(); }

    void intervalTrend_data();
    void intervalTrend();
    void fileEqualsText_data();
    void fileEqualsText();
    void barHole();
    void alarmTrend();
    void samplingPeriod_data();
    void samplingPeriod();
    void sampleCells_data();
    void sampleCells();
    void eventRows_data();
    void eventRows();
    void emptyTables_data();
    void emptyTables();
    void commaDecimalLocale();
    void quotedCells();
    void operationStateDuringTheWalk();

private:
    // Stores a trend log with its samples and events, loads it and fills the page, as the data
    // view does before its Copy or Save.
    void showTrend(const QVariantMap &head, const QList<TrendSample> &samples,
                   const QList<std::pair<qint64, Codes>> &events = {})
    {
        // The head and the trend file are stored first, then the events, since loading reads what
        // is stored and the page is filled from what is loaded.
        insertRow(QStringLiteral("Log_Head"), head);
        writeTrendFile(head, samples);
        const qint32 seqNo = head.value(QStringLiteral("SeqNo")).toInt();
        // Events are numbered from 1 and tied to the log by its SeqNo; their times are seconds
        // after at(0), as those of the samples are.
        for (qsizetype k = 0; k < events.size(); ++k)
            insertIntervalEvent(qint32(k + 1), seqNo, at(events[k].first), events[k].second);
        // The kind is read back from the head's own code, so the load always matches the log just
        // stored. Bar-hole logs take the interval branch.
        const std::optional<LogType> types = logtype::FromCode(head.value(QStringLiteral("Types")).toInt());
        if (types == LogType::AlarmTrend)
            m_fixture->loadAlarm(seqNo);
        else
            m_fixture->loadInterval(seqNo);
        // QVERIFY leaves a function by a plain return, so this helper has to return void.
        QVERIFY(m_fixture->show(types, seqNo));
    }
    QString exportText(const dataexport::ExportFormat &format = kComma) { return m_fixture->exportText(format); }
    // The lines of the data table: those after the first empty line.
    QStringList tableLines(const dataexport::ExportFormat &format = kComma)
    {
        // The text ends with a line end, so the last item of the list is empty.
        const QStringList lines = exportText(format).split(QStringLiteral("\r\n"));
        // A null QString equals an empty one, so this finds the line between summary and table.
        // Item 0 of the result is the heading and item 1 the first data row. Without an empty line
        // indexOf gives -1, and mid(0) returns all the lines.
        return lines.mid(lines.indexOf(QString()) + 1);
    }

    // Optional, so that init can build it anew and cleanup can take it down before the next row.
    std::optional<BrowseFixture> m_fixture;
};

void tst_TrendExport::intervalTrend_data()
{
    QTest::addColumn<dataexport::ExportFormat>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comma") << kComma << textOf(kIntervalSummary + kIntervalTable, ",");
    QTest::newRow("tab") << dataexport::FileTypeFormat(dataexport::kTabFileType)
                         << textOf(kIntervalSummary + kIntervalTable, "\t");
    // The summary is the same in all three formats; units get columns of their own in the table
    // alone. There an event's text stands in the unit column with the value column empty, while a
    // sample puts its text in the value column and a blank with the unit beside it.
    QTest::newRow("units apart") << dataexport::FileTypeFormat(dataexport::kUnitColumnsFileType)
                                 << textOf(kIntervalSummary + kIntervalUnitTable, ",");
}

void tst_TrendExport::intervalTrend()
{
    QFETCH(dataexport::ExportFormat, format);
    // Three samples and four events give "Data Count" 7, but the table ends at number 6, because
    // the lone range change at 15 s is not listed. At 10 s a sample and an event coincide: the
    // sample comes first as row 3, the warning follows as row 4.
    showTrend(trendHead(LogType::IntervalTrend), kSamples, kEvents);
    QFETCH(QString, expected);
    const QString text = exportText(format);
    // Compared line by line first, so that a failure names the first line that differs instead of
    // printing two whole texts.
    QCOMPARE(text.split("\r\n"), expected.split("\r\n"));
    QCOMPARE(text, expected);
    // The export must also go through without a message to the user.
    QVERIFY(m_fixture->messages().isEmpty());
}

// Interval trends and bar-hole logs go into the file as the text the clipboard gets, line by line;
// every other kind has always had one more line end in its file.
void tst_TrendExport::fileEqualsText_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<int>("fileType");
    // The bytes the file holds after the clipboard text; empty where the two are equal.
    QTest::addColumn<QByteArray>("extra");
    QTest::newRow("interval trend") << LogType::IntervalTrend << 1 << QByteArray();
    QTest::newRow("interval trend, tab") << LogType::IntervalTrend << dataexport::kTabFileType << QByteArray();
    QTest::newRow("interval trend, units apart")
        << LogType::IntervalTrend << dataexport::kUnitColumnsFileType << QByteArray();
    QTest::newRow("bar-hole log") << LogType::BarHole << 1 << QByteArray();
    QTest::newRow("alarm trend") << LogType::AlarmTrend << 1 << QByteArray("\r\n");
}

void tst_TrendExport::fileEqualsText()
{
    QFETCH(LogType, types);
    QFETCH(int, fileType);
    QFETCH(QByteArray, extra);
    // Only the interval trend is given events; the other kinds are stored with samples alone.
    showTrend(trendHead(types), kSamples,
              types == LogType::IntervalTrend ? kEvents : QList<std::pair<qint64, Codes>>{});
    const QString path = m_fixture->path(QStringLiteral("export.csv"));
    QVERIFY(dataexport::SaveExport(path, fileType, m_fixture->browse, m_fixture->page));
    // The clipboard text is made with the format of the same file type, so separator and unit
    // columns agree. The file is compared as bytes, which pins down its UTF-8 encoding and its
    // line ends.
    const QByteArray text = exportText(dataexport::FileTypeFormat(fileType)).toUtf8();
    // Keeps the comparison from passing on two texts that are equal because both are nearly empty.
    QVERIFY(text.size() > 500);
    QCOMPARE(RecordsFixture::readFile(path), text + extra);
    // Saving must leave the program idle, or later operations would find one still under way.
    QCOMPARE(Globals::OperationState, Operation::None);
}

void tst_TrendExport::barHole()
{
    // The samples are stored, yet none appears in the export: a bar-hole log has no table and its
    // count row reads "-----" on both sides. The summary keeps only the maxima and minima, and the
    // text ends with two empty lines.
    showTrend(trendHead(LogType::BarHole), kSamples);
    const Lines expected = propertyRows("Bar Hole", kPeriodRow, {"-----", "-----"})
                           + Lines{
                               {"Gas(FullScale)", "Max", "Max Date/Time", "Min", "Min Date/Time"},
                               {"CH4(100%LEL)", "50 %LEL", "03/14 09:06:07", "0 %LEL", "03/14 09:07:07"},
                               {"O2(25.0vol%)", "21.0 vol%", "03/14 09:08:07", "18.0 vol%", "03/14 09:09:07"},
                               {"----(---)", "-----", "-----", "-----", "-----"},
                               {"H2(100.0%LEL)", "60.0 %LEL", "03/14 09:10:07", "0.5 %LEL", "03/14 09:11:07"},
                               {"Temperature", "*****", "*****", "*****", "*****"},
                               {""},
                               {""},
                           };
    QCOMPARE(exportText(), textOf(expected, ","));
}

void tst_TrendExport::alarmTrend()
{
    QVariantMap head = trendHead(LogType::AlarmTrend);
    // This setting changes the last summary heading: it reads "TWA (A-1H)" here and "TWA " in the
    // interval trend, whose head is left as trendHead builds it.
    head.insert(QStringLiteral("AH1"), 1);
    showTrend(head, kSamples);
    // An alarm trend has one date, at(0), instead of a period, and its summary lists thresholds
    // without averages, maxima or minima. The count is 3, the samples alone.
    const Lines expected = propertyRows("Alarm Trend", {"Alarm Date/Time", "2024/03/14 09:05:07"}, {"Data Count", "3"})
                           + Lines{
                               {"Gas(FullScale)", "Warning", "Alarm", "AlarmH", "STEL", "TWA (A-1H)"},
                               {"CH4(100%LEL)", "10 %LEL", "20 %LEL", "30 %LEL", "15 %LEL", "5 %LEL"},
                               {"O2(25.0vol%)", "19.5 vol%", "18.0 vol%", "23.5 vol%", "-----", "-----"},
                               {"----(---)", "-----", "-----", "-----", "-----", "-----"},
                               {"H2(100.0%LEL)", "1000 ppm", "50.0 %LEL", "-----", "-----", "-----"},
                               {"Temperature", "-----", "-----", "-----", "-----", "-----"},
                               {""},
                               QStringList{"No", "Date/Time"} + kCaptions,
                               {"1", "2024/03/14 09:05:07", "10 %LEL", "20.9 vol%", "----- ", "0.5 %LEL", "25 C"},
                               {"2", "2024/03/14 09:05:17", "OVER %LEL", "20.8 vol%", "----- ", "0.3 %LEL", "25 C"},
                               {"3", "2024/03/14 09:05:27", "-OVER ", "----- ", "----- ", "ALARM ", "26 C"},
                           };
    QCOMPARE(exportText(), textOf(expected, ","));
    // The units apart change the table alone.
    const QStringList unitLines = tableLines(dataexport::FileTypeFormat(dataexport::kUnitColumnsFileType));
    QCOMPARE(unitLines.first(), kIntervalUnitTable.first().join(","));
    // Item 3 is the third sample, the heading being item 0. Texts without a unit still fill two
    // cells, the second a single blank, so the columns stay aligned.
    QCOMPARE(unitLines.at(3), QStringLiteral("3,2024/03/14 09:05:27,-OVER, ,-----, ,-----, ,ALARM, ,26, C"));
}

void tst_TrendExport::samplingPeriod_data()
{
    QTest::addColumn<QVariant>("last");
    QTest::addColumn<int>("lunchBreak");
    QTest::addColumn<QString>("period");
    // This date stands for a log without an end: the period then stops after "to ", with its
    // trailing blank kept.
    const QVariant noEnd = wallclock::at(QDate(1900, 1, 1));
    QTest::newRow("start to end") << QVariant(at(3600)) << 0 << "2024/03/14 09:05:07 to 2024/03/14 10:05:07";
    QTest::newRow("without an end") << noEnd << 0 << "2024/03/14 09:05:07 to ";
    // The note after the start brings a blank of its own, so two blanks stand before "to".
    QTest::newRow("after a lunch break") << QVariant(at(3600)) << 1
                                         << "2024/03/14 09:05:07 (After Lunch break)  to 2024/03/14 10:05:07";
    QTest::newRow("after a lunch break, without an end")
        << noEnd << 1 << "2024/03/14 09:05:07 (After Lunch break)  to ";
}

void tst_TrendExport::samplingPeriod()
{
    QFETCH(QVariant, last);
    QFETCH(int, lunchBreak);
    QVariantMap head = trendHead(LogType::IntervalTrend);
    // Inserting under an existing key replaces the value, so these two lines override what
    // trendHead has set.
    head.insert(QStringLiteral("Last"), last);
    head.insert(QStringLiteral("LunchBreak"), lunchBreak);
    showTrend(head, kSamples);
    QFETCH(QString, period);
    QCOMPARE(exportText().split(QStringLiteral("\r\n")).at(3), QStringLiteral("Sampling Date/Time,") + period);
}

// A sample's cell by the channel's settings: the data view's text, a blank and the unit (a blank
// alone after a text without a unit; the unit after "OVER" too).
void tst_TrendExport::sampleCells_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("tableCell"); // the data view's table, by the same rule
    // With Point and Point_l both 1, the stored value is divided by the plain factor: 100 / 20
    // gives 5.0. In trendHead's H2, where Point_l is 0, the same 100 gives 0.5. UpperLimit is
    // taken back to "not set" because sampleCells gives the channel 50 first.
    const Fields dualUnit{{GasChannelInfo::Full, 100},     {GasChannelInfo::Point, 1},
                          {GasChannelInfo::Unit, "%LEL"},  {GasChannelInfo::Factor, 20},
                          {GasChannelInfo::Point_l, 1},    {GasChannelInfo::Full_l, 5000},
                          {GasChannelInfo::Unit_l, "ppm"}, {GasChannelInfo::UpperLimit, -101}};
    // The extra fields go behind the basic ones. sampleCells applies the list in order, so a later
    // Factor or Unit_l wins over the earlier one.
    const auto dualUnitWith = [&dualUnit](const Fields &more) { return dualUnit + more; };
    QTest::newRow("reading") << Fields{} << 12.0f << "12 %LEL"
                             << "12 %LEL";
    QTest::newRow("no data") << Fields{} << -101.0f << "----- "
                             << "-----";
    QTest::newRow("blank mark") << Fields{} << -118.0f << "----- "
                                << "-----";
    QTest::newRow("not recorded") << Fields{} << -121.0f << "***** "
                                  << "*****";
    QTest::newRow("image mark 65535") << Fields{} << 65535.0f << "----- "
                                      << "-----";
    QTest::newRow("image mark 65287") << Fields{} << 65287.0f << "----- "
                                      << "-----";
    QTest::newRow("image mark 56797") << Fields{} << 56797.0f << "***** "
                                      << "*****";
    QTest::newRow("below the upper limit") << Fields{} << -6.0f << "-OVER "
                                           << "-OVER";
    // The value is rounded before it is compared with the full scale: at no decimals 100.4 becomes
    // 100 and is still a reading, while 100.6 in the next row becomes 101 and is over.
    QTest::newRow("rounded to the full scale") << Fields{} << 100.4f << "100 %LEL"
                                               << "100 %LEL";
    QTest::newRow("over after rounding") << Fields{} << 100.6f << "OVER %LEL"
                                         << "OVER";
    // Without a full scale even an ordinary reading such as 12 is shown as no data.
    QTest::newRow("channel without full scale") << Fields{{GasChannelInfo::Full, -101}} << 12.0f << "----- "
                                                << "-----";
    QTest::newRow("status code") << Fields{} << -103.0f << "WARNING "
                                 << "WARNING";
    QTest::newRow("dual unit divided") << dualUnit << 100.0f << "5.0 %LEL"
                                       << "5.0 %LEL";
    // Codes must be recognised before the division: -104 / 20 is -5.2, which is no longer the code
    // for an alarm. The next two rows hold the same for -101 and -121.
    QTest::newRow("dual unit, code not divided") << dualUnit << -104.0f << "ALARM "
                                                 << "ALARM";
    QTest::newRow("dual unit, no data not divided") << dualUnit << -101.0f << "----- "
                                                    << "-----";
    QTest::newRow("dual unit, not recorded") << dualUnit << -121.0f << "***** "
                                             << "*****";
    // Division is a change of unit, so it does not happen where the low range has the same unit.
    // 100 then stays at the full scale and is not over.
    QTest::newRow("same unit not divided") << dualUnitWith({{GasChannelInfo::Unit_l, "%LEL"}}) << 100.0f << "100.0 %LEL"
                                           << "100.0 %LEL";
    // A factor of 0 must not be divided by; the value is shown as stored. The next two rows expect
    // the same of a factor that is not set and of a negative one.
    QTest::newRow("factor zero") << dualUnitWith({{GasChannelInfo::Factor, 0}}) << 40.0f << "40.0 %LEL"
                                 << "40.0 %LEL";
    QTest::newRow("no factor") << dualUnitWith({{GasChannelInfo::Factor, -101}}) << 40.0f << "40.0 %LEL"
                               << "40.0 %LEL";
    QTest::newRow("negative factor") << dualUnitWith({{GasChannelInfo::Factor, -20}}) << 40.0f << "40.0 %LEL"
                                     << "40.0 %LEL";
}

void tst_TrendExport::sampleCells()
{
    QFETCH(Fields, fields);
    QFETCH(float, value);
    QFETCH(QString, cell);
    QVariantMap head = trendHead(LogType::IntervalTrend);
    // Set before the row's own fields, so that a row can override it, as dualUnit does.
    setChannel(head, 0, {{GasChannelInfo::UpperLimit, 50}});
    for (const auto &[field, fieldValue] : fields)
        setChannel(head, 0, {{field, fieldValue}});
    // A copy of the first sample in which only channel 0 differs, so the other cells of the row
    // stay ordinary.
    TrendSample sample = kSamples.first();
    sample.values[0] = value;
    showTrend(head, {sample});
    // Item 1 is the only data row and cell 2 is channel 0, behind the number and the date. No cell
    // before it holds a comma, so a plain split finds it.
    QCOMPARE(tableLines().at(1).split(QLatin1Char(',')).at(2), cell);
    // The same place in the data view's table: row 1 below the heading, column 2. There "OVER"
    // stands without its unit and no blank follows a code.
    QTEST(m_fixture->table().TextMatrix(1, 2), "tableCell");
}

// Which events are listed and how their codes read, with DebugView off and on.
void tst_TrendExport::eventRows_data()
{
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<bool>("debugView");
    QTest::addColumn<QString>("row"); // empty: left out
    // The event is at 5 s, between the samples at 0 s and 10 s, so it is row 2 when it is listed.
    const QString date = QStringLiteral("2,2024/03/14 09:05:12,");
    QTest::newRow("alarm") << Codes{-104, kNone, kNone, kNone, kNone} << false
                           << date + "ALARM,-----,-----,-----,-----";
    QTest::newRow("range change alone") << Codes{-173, kNone, kNone, kNone, kNone} << false << "";
    QTest::newRow("range changes on every channel") << Codes{-173, -174, -175, -173, -174} << false << "";
    // With DebugView on, the event is listed and its codes read as units: -173 as LEL, -174 as
    // ppm, -175 as vol.
    QTest::newRow("range change, debug view")
        << Codes{-173, -174, -175, kNone, kNone} << true << date + "LEL,ppm,vol,-----,-----";
    // The alarm brings the event into the list, but the range change in it still reads "-----".
    QTest::newRow("range change with an alarm")
        << Codes{-175, kNone, kNone, kNone, -104} << false << date + "-----,-----,-----,-----,ALARM";
    QTest::newRow("temperature range change alone") << Codes{kNone, kNone, kNone, kNone, -173} << false << "";
    // An event with no code at all is listed. It is the range change that keeps an event out, and
    // only when nothing else comes with it.
    QTest::newRow("no code") << Codes{kNone, kNone, kNone, kNone, kNone} << false
                             << date + "-----,-----,-----,-----,-----";
    // A number in an event is written with the decimals of its channel, 3.25 as 3 and 20.9 as
    // 20.9, but without the unit a sample would have.
    QTest::newRow("a value") << Codes{3.25f, 20.9f, kNone, kNone, kNone} << false << date + "3,20.9,-----,-----,-----";
    QTest::newRow("failure") << Codes{-132, kNone, kNone, kNone, kNone} << false
                             << date + "Fail(Sen.),-----,-----,-----,-----";
}

void tst_TrendExport::eventRows()
{
    QFETCH(Codes, codes);
    QFETCH(bool, debugView);
    QFETCH(QString, row);
    // Set after init has switched it off and before the page is filled, so it holds for both the
    // filling and the export.
    Globals::DebugView = debugView;
    showTrend(trendHead(LogType::IntervalTrend), {kSamples[0], kSamples[1]}, {{5, codes}});
    const QStringList lines = tableLines();
    const QString sampleRow = QStringLiteral("2024/03/14 09:05:17,OVER %LEL");
    if (row.isEmpty()) {
        QCOMPARE(lines.size(), 4); // the heading, two samples and the end
        // A left-out event uses up no number: the sample at 10 s is row 2 here and row 3 when the
        // event is listed.
        QVERIFY(lines.at(2).startsWith(QStringLiteral("2,") + sampleRow));
    } else {
        QCOMPARE(lines.at(2), row);
        QVERIFY(lines.at(3).startsWith(QStringLiteral("3,") + sampleRow));
    }
    // The data count counts the events, listed or not.
    QVERIFY(exportText().contains(QStringLiteral("\r\nData Count,3\r\n")));
}

void tst_TrendExport::emptyTables_data()
{
    // Bar-hole logs have no row here, as their export has no table even with samples.
    QTest::addColumn<LogType>("types");
    QTest::newRow("interval trend") << LogType::IntervalTrend;
    QTest::newRow("alarm trend") << LogType::AlarmTrend;
}

void tst_TrendExport::emptyTables()
{
    QFETCH(LogType, types);
    showTrend(trendHead(types), {});
    const QStringList lines = tableLines();
    // The heading is written even without rows. The empty string behind it comes from the line end
    // that closes the text.
    QCOMPARE(lines, (QStringList{(QStringList{"No", "Date/Time"} + kCaptions).join(","), QString()}));
}

// Under a comma-decimal locale the cells are joined by ";" and nothing needs quoting.
void tst_TrendExport::commaDecimalLocale()
{
    // The default locale is shared by the whole process and is set before the page is filled, so
    // the page's texts and the export both work under it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    showTrend(trendHead(LogType::IntervalTrend), kSamples, kEvents);
    // Taken from FileTypeFormat and not from kComma, because the choice of the separator by locale
    // is what is tested. With a comma, a cell such as "20,9 vol%" would need quotes.
    const dataexport::ExportFormat format = dataexport::FileTypeFormat(1);
    QCOMPARE(format.separator, QStringLiteral(";"));
    const QString text = exportText(format);
    QVERIFY(!text.contains(QLatin1Char('"')));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The locale changes the dates as well: they are written with dots, and month and day keep
    // their order.
    QCOMPARE(lines.at(3), QStringLiteral("Sampling Date/Time;2024.03.14 09:05:07 to 2024.03.14 10:05:07"));
    QCOMPARE(lines.at(11), QStringLiteral("O2(25,0vol%);20,9 vol%;21,0 vol%;03.14 09:08:07;18,0 vol%;03.14 09:09:07;"
                                          "19,5 vol%;18,0 vol%;23,5 vol%;-----;-----"));
    QCOMPARE(lines.at(17), QStringLiteral("1;2024.03.14 09:05:07;10 %LEL;20,9 vol%;----- ;0,5 %LEL;25 C"));
}

// A cell holding the separator or a quote is quoted; the others keep their bytes.
void tst_TrendExport::quotedCells()
{
    QVariantMap head = trendHead(LogType::IntervalTrend);
    // One cell with the separator and, in the next line, one with a quote: the two cases that need
    // quoting.
    head.insert(QStringLiteral("StationID"), QStringLiteral("ST,A"));
    setChannel(head, 1, {{GasChannelInfo::Name, QStringLiteral("O\"2")}});
    showTrend(head, kSamples);
    const QStringList lines = exportText().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(5), QStringLiteral("Station ID,\"ST,A\""));
    // The quote inside is doubled and the whole cell enclosed, so O"2(25.0vol%) becomes
    // "O""2(25.0vol%)". The cell next to it stays bare.
    QVERIFY(lines.at(11).startsWith(QStringLiteral("\"O\"\"2(25.0vol%)\",20.9 vol%,")));
    // The same caption heads a column of the table and must be quoted there in the same way.
    QCOMPARE(lines.at(16), QStringLiteral("No,Date/Time,CH4(100%LEL),\"O\"\"2(25.0vol%)\",----(---),H2(100.0%LEL),"
                                          "Temperature"));
    // With a tab between the cells, the comma needs no quotes.
    const QStringList tabLines = exportText(dataexport::FileTypeFormat(dataexport::kTabFileType)).split("\r\n");
    QCOMPARE(tabLines.at(5), QStringLiteral("Station ID\tST,A"));
}

// The walk lets the message loop run: what runs meanwhile sees an operation under way, so that no
// other operation starts and the window does not close; it is idle again afterwards.
void tst_TrendExport::operationStateDuringTheWalk()
{
    showTrend(trendHead(LogType::IntervalTrend), kSamples, kEvents);
    QList<Operation> seen;
    QTimer timer;
    // The lambda holds a reference to the list; the timer is declared after the list and so is
    // destroyed before it.
    QObject::connect(&timer, &QTimer::timeout, [&seen] { seen << Globals::OperationState; });
    // An interval of 0 fires each time the event loop gets to run, so the list fills only if the
    // export itself lets the loop run.
    timer.start(0);
    // A failed export gives a text that starts with this mark, and the states seen would then tell
    // nothing about a whole walk.
    QVERIFY(!exportText().startsWith(QStringLiteral("<failed>")));
    timer.stop();
    // Needed before the next check, because all_of is true for an empty list.
    QVERIFY(!seen.isEmpty());
    QVERIFY(std::all_of(seen.cbegin(), seen.cend(), [](Operation state) { return state == Operation::Saving; }));
    QCOMPARE(Globals::OperationState, Operation::None);
}

KV_TEST_MAIN(tst_TrendExport)
#include "tst_trendexport.moc"
