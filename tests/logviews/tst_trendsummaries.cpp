/*
 * Checks the summary grid of a trend log, cell by cell, for interval trends, bar-hole logs and
 * alarm trends. Each test changes a head map from statisticsTrendHead and passes it to
 * showSummary(), which stores it with a one-sample trend file, loads it by its type and fills the
 * page; the test then reads the grid back. The data-driven tests name one grid row per case, so
 * they rely on the row order that propertyRows() and gasRows() spell out. Every test and data row
 * runs on a BrowseFixture of its own, built in init() and destroyed in cleanup().
 */
#include "BrowseFixture.h"
#include "platform/WallClock.h"
#include "support/TestMain.h"

#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

// The text of at(0). The argument of at() counts seconds from there, so at(3600) reads 10:05:07 AM
// on the same day.
const QString kStartText = QStringLiteral("3/14/2024 9:05:07 AM");

// The property rows 0 to 7 of a trend summary of the log statisticsTrendHead stores, the value of each row
// repeated across the five value columns, with the label and value of row 2.
QList<QStringList> propertyRows(const QString &dateLabel, const QString &date)
{
    // Data Count is 1 because storeTrend() writes a single sample. Row 2 is the only one that
    // differs by log type, hence the two parameters.
    const QList<std::pair<QString, QString>> rows{
        {"Property", "Value"},  {"Name", "LOG01"},     {dateLabel, date},   {"Serial No.", "A1234"},
        {"Station ID", "ST01"}, {"User ID", "USER01"}, {"Data Count", "1"}, {"Interval Time (sec)", "10"}};
    QList<QStringList> texts;
    for (const auto &[label, value] : rows)
        texts << QStringList{label} + QStringList(5, value);
    return texts;
}

// The gas title row and the level rows of statisticsTrendHead's channels.
QList<QStringList> gasRows(const QList<QStringList> &statistics)
{
    // The statistics go between the title and the levels. Five statistic rows give 1 + 5 + 5 = 11
    // rows, which with the 8 property rows make the 19 of an interval trend; an empty list gives 6
    // and so the 14 of an alarm trend. The trailing space of "TWA " counts, as the texts are
    // compared exactly.
    return QList<QStringList>{
               {"Gas(FullScale)", "CH4(100%LEL)", "O2(25.0vol%)", "----(---)", "H2S(100.0ppm)", "Temperature"}}
           + statistics
           + QList<QStringList>{{"Warning", "10 %LEL", "19.5 vol%", "-----", "-----", "*****"},
                                {"Alarm", "20 %LEL", "18.0 vol%", "-----", "-----", "*****"},
                                {"AlarmH", "30 %LEL", "23.5 vol%", "-----", "-----", "*****"},
                                {"STEL", "15 %LEL", "-----", "-----", "-----", "*****"},
                                {"TWA ", "5 %LEL", "-----", "-----", "-----", "*****"}};
}

// Writes both halves of a log, the head row in Log_Head and the trend file made from the same
// head. The -101 in the third value is the no-data mark and goes with the channel that gasRows()
// expects as "----(---)".
void storeTrend(const QVariantMap &head)
{
    insertRow(QStringLiteral("Log_Head"), head);
    writeTrendFile(head, {{at(0), {1, 20.9f, -101, 0, 25}}});
}

} // namespace

// Rows as the tests number them: 0 to 7 properties and 8 the gas titles. Interval and bar-hole
// logs go on with 9 Avg, 10 Max, 11 Max Date/Time, 12 Min, 13 Min Date/Time, 14 Warning, 15 Alarm,
// 16 AlarmH, 17 STEL and 18 TWA. An alarm trend has no statistics, so its levels start at 9 and
// end with TWA at 13. Channel n is in column n + 1.
class tst_TrendSummaries : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so grid
    // state such as hidden rows can't pass from one case to the next.
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void intervalSummary();
    void barHoleSummary();
    void intervalAfterBarHoleShowsEveryRow();
    void samplingPeriod_data();
    void samplingPeriod();
    void alarmSummary();
    void gasCells_data();
    void gasCells();
    void twaLabel_data();
    void twaLabel();
    void blankedThirdChannel();
    void formatting_data();
    void formatting();

private:
    // Stores `head`, loads it as the data view does and fills the page in the Graph view, so that
    // the summary shows the log as stored.
    void showSummary(const QVariantMap &head)
    {
        storeTrend(head);
        const qint32 seqNo = head.value(QStringLiteral("SeqNo")).toInt();
        // FromCode() gives an optional. Comparing an empty one with AlarmTrend is false, so a head
        // without a known type would take the loadInterval() branch, as a bar-hole log does.
        const std::optional<LogType> types = logtype::FromCode(head.value(QStringLiteral("Types")).toInt());
        if (types == LogType::AlarmTrend)
            m_fixture->loadAlarm(seqNo);
        else
            m_fixture->loadInterval(seqNo);
        // The view is chosen before show(), which fills the page.
        m_fixture->page.optBrowse[1]->setChecked(true);
        // A failing QVERIFY returns from this helper only. The failure is recorded, but the
        // calling test goes on to its own checks.
        QVERIFY(m_fixture->show(types, seqNo));
    }
    FlexGrid &summary() { return m_fixture->summary(); }

    // An optional, because the test object outlives the single tests while the fixture has to be
    // rebuilt for each of them.
    std::optional<BrowseFixture> m_fixture;
};

// Compares the whole grid with the expected texts, so a row that is added, dropped or moved fails
// here first. The tests below check only the cells they are about.
void tst_TrendSummaries::intervalSummary()
{
    showSummary(statisticsTrendHead(1, LogType::IntervalTrend));
    QCOMPARE(summary().Rows(), 19);
    QCOMPARE(summary().Cols(), 6);
    // The row number goes into the message, as a failure inside the loop would not tell which row
    // it was.
    for (int row = 0; row < 19; ++row)
        QVERIFY2(!summary().RowHidden(row), qPrintable(QString::number(row)));
    // Channel 2 has no gas and shows dashes throughout, while the temperature column shows stars
    // in its statistics and levels.
    const QList<QStringList> expected =
        propertyRows("Sampling Date/Time", kStartText + " to 3/14/2024 10:05:07 AM")
        + gasRows({{"Avg", "12 %LEL", "20.9 vol%", "-----", "3.0 ppm", "*****"},
                   {"Max", "50 %LEL", "21.0 vol%", "-----", "7.5 ppm", "*****"},
                   {"Max Date/Time", "03/14 09:06:07", "03/14 09:08:07", "-----", "03/14 09:10:07", "*****"},
                   {"Min", "0 %LEL", "18.0 vol%", "-----", "0.5 ppm", "*****"},
                   {"Min Date/Time", "03/14 09:07:07", "03/14 09:09:07", "-----", "03/14 09:11:07", "*****"}});
    for (int row = 0; row < 19; ++row)
        QCOMPARE(rowTexts(summary(), row), expected[row]);
}

// A bar-hole log uses the 19-row layout of an interval trend and hides rows in it instead of
// removing them, so the row numbers stay the same for both types.
void tst_TrendSummaries::barHoleSummary()
{
    showSummary(statisticsTrendHead(1, LogType::BarHole));
    QCOMPARE(summary().Rows(), 19);
    for (int row = 0; row < 19; ++row) {
        // Hidden are Avg and the levels Warning, Alarm, AlarmH and STEL; TWA in row 18 stays
        // visible.
        const bool hidden = row == 9 || (row >= 14 && row <= 17);
        QCOMPARE(summary().RowHidden(row), hidden);
    }
    // Row 6 holds Data Count in the other types. Here all six cells are dashes, the label
    // included.
    QCOMPARE(rowTexts(summary(), 6), QStringList(6, "-----"));
    QCOMPARE(summary().TextMatrix(10, 0), QStringLiteral("Max"));
    QCOMPARE(summary().TextMatrix(18, 0), QStringLiteral("TWA "));
}

// Row hiding stays on the grid until it is undone. Both logs are shown in one fixture, so this
// fails if filling in the interval trend leaves the rows hidden that the bar-hole log hid.
void tst_TrendSummaries::intervalAfterBarHoleShowsEveryRow()
{
    showSummary(statisticsTrendHead(1, LogType::BarHole));
    // The second head needs another sequence number, as both logs are stored side by side.
    showSummary(statisticsTrendHead(2, LogType::IntervalTrend));
    for (int row = 0; row < summary().Rows(); ++row)
        QVERIFY(!summary().RowHidden(row));
    QCOMPARE(summary().TextMatrix(9, 1), QStringLiteral("12 %LEL"));
}

void tst_TrendSummaries::samplingPeriod_data()
{
    QTest::addColumn<int>("lunchBreak");
    QTest::addColumn<QVariant>("last");
    QTest::addColumn<QString>("period");
    // The note ends with a space and " to " starts with one, so two spaces stand between them in
    // the expected text.
    const QString note = QStringLiteral(" (After Lunch break) ");
    QTest::newRow("start to end") << 0 << QVariant(at(3600)) << kStartText + " to 3/14/2024 10:05:07 AM";
    QTest::newRow("lunch break") << 2 << QVariant(at(3600)) << kStartText + note + " to 3/14/2024 10:05:07 AM";
    // January 1, 1900 stands for a date that is not recorded. The period then stops after " to ",
    // just as it does with a null value in the next case.
    QTest::newRow("no end date") << 0 << QVariant(wallclock::at(QDate(1900, 1, 1))) << kStartText + " to ";
    QTest::newRow("lunch break, no end") << 1 << QVariant() << kStartText + note + " to ";
    // A time of midnight is left out, so only the date shows.
    QTest::newRow("end at midnight") << 0 << QVariant(wallclock::at(QDate(2024, 3, 15)))
                                     << kStartText + " to 3/15/2024";
}

void tst_TrendSummaries::samplingPeriod()
{
    QFETCH(int, lunchBreak);
    QFETCH(QVariant, last);
    QVariantMap head = statisticsTrendHead(1, LogType::IntervalTrend);
    head.insert(QStringLiteral("LunchBreak"), lunchBreak);
    head.insert(QStringLiteral("Last"), last);
    showSummary(head);
    QTEST(summary().TextMatrix(2, 1), "period");
    // The period is repeated across the value columns; the first and last of them are compared.
    QCOMPARE(summary().TextMatrix(2, 5), summary().TextMatrix(2, 1));
}

void tst_TrendSummaries::alarmSummary()
{
    QVariantMap head = statisticsTrendHead(1, LogType::AlarmTrend);
    // Unlike the end of a sampling period, the alarm date is written out even when it is January
    // 1, 1900.
    head.insert(QStringLiteral("Dates"), wallclock::at(QDate(1900, 1, 1)));
    showSummary(head);
    QCOMPARE(summary().Rows(), 14);
    QCOMPARE(summary().Cols(), 6);
    const QList<QStringList> expected = propertyRows("Alarm Date/Time", "1/1/1900") + gasRows({});
    for (int row = 0; row < 14; ++row) {
        QCOMPARE(rowTexts(summary(), row), expected[row]);
        QVERIFY(!summary().RowHidden(row));
    }
}

// One cell of channel 0 (column 1) of a summary, by the channel's fields: which range and which
// form a statistic or level shows in.
void tst_TrendSummaries::gasCells_data()
{
    using Fields = QList<std::pair<qint32, QVariant>>;
    QTest::addColumn<LogType>("types");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    // A low range up to 10 ppm with two decimals: 2.5 reads "2.50 ppm", and 12 is beyond it.
    // Beyond the low range the text is "over" in small letters, beyond the normal one "OVER".
    const Fields lowRange{
        {GasChannelInfo::Full_l, 10}, {GasChannelInfo::Point_l, 2}, {GasChannelInfo::Unit_l, QStringLiteral("ppm")}};
    const auto with = [&lowRange](Fields fields) { return lowRange + fields; };

    // LoFlag is a set of bits that choose the low range per value: 16 for Avg, 1 for Warning, 2
    // for AlarmH.
    QTest::newRow("avg in the low range")
        << LogType::IntervalTrend << with({{GasChannelInfo::Avr, 2.5}, {GasChannelInfo::LoFlag, 16}}) << 9
        << "2.50 ppm";
    QTest::newRow("avg over the low range")
        << LogType::IntervalTrend << with({{GasChannelInfo::Avr, 12}, {GasChannelInfo::LoFlag, 16}}) << 9 << "over";
    // A null LoFlag counts as no bit set, so 12 is read in the normal range.
    QTest::newRow("low-range bits not stored")
        << LogType::IntervalTrend << with({{GasChannelInfo::Avr, 12}, {GasChannelInfo::LoFlag, QVariant()}}) << 9
        << "12 %LEL";
    QTest::newRow("max stays in the normal range")
        << LogType::IntervalTrend << with({{GasChannelInfo::Max, 12}, {GasChannelInfo::LoFlag, 16}}) << 10 << "12 %LEL";
    QTest::newRow("max over the full scale")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::Max, 101}} << 10 << "OVER";
    QTest::newRow("max without data") << LogType::IntervalTrend << Fields{{GasChannelInfo::Max, -101}} << 10 << "-----";
    // Avg has a value of its own here, but a Max without data blanks it, and the time of the
    // maximum too.
    QTest::newRow("no data hides avg") << LogType::IntervalTrend << Fields{{GasChannelInfo::Max, -101}} << 9 << "-----";
    QTest::newRow("no data hides the max time")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::Max, -101}} << 11 << "-----";
    QTest::newRow("max blank mark") << LogType::IntervalTrend << Fields{{GasChannelInfo::Max, -118}} << 11 << "-----";
    // A time that is not recorded shows stars, whereas a channel without data shows dashes.
    QTest::newRow("max time not recorded")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::MaxDate, wallclock::at(QDate(1900, 1, 1))}} << 11
        << "*****";
    // The head's limit lies between this case and the next: -6 is cut off as "-OVER", -4 is still
    // shown as a number.
    QTest::newRow("min below the upper limit")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::Min, -6}} << 12 << "-OVER";
    QTest::newRow("min within the upper limit")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::Min, -4}} << 12 << "-4 %LEL";
    // An UpperLimit of 0, or of -101 as in the next case, switches the check off, so even -60 is
    // shown as a number.
    QTest::newRow("no upper limit") << LogType::IntervalTrend
                                    << Fields{{GasChannelInfo::Min, -60}, {GasChannelInfo::UpperLimit, 0}} << 12
                                    << "-60 %LEL";
    QTest::newRow("upper limit no data") << LogType::IntervalTrend
                                         << Fields{{GasChannelInfo::Min, -60}, {GasChannelInfo::UpperLimit, -101}} << 12
                                         << "-60 %LEL";
    QTest::newRow("disabled channel keeps its statistics")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::Enable, false}} << 10 << "50 %LEL";
    QTest::newRow("disabled channel hides its levels")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::Enable, false}} << 14 << "-----";
    QTest::newRow("warning in the low range")
        << LogType::IntervalTrend << with({{GasChannelInfo::Warning, 5}, {GasChannelInfo::LoFlag, 1}}) << 14
        << "5.00 ppm";
    // AlarmH has no bit of its own and shares the one of Alarm. Without that bit, 7.5 is shown in
    // the normal range without decimals, as "8 %LEL".
    QTest::newRow("alarm H follows the alarm bit")
        << LogType::IntervalTrend << with({{GasChannelInfo::Third, 7.5}, {GasChannelInfo::LoFlag, 2}}) << 16
        << "7.50 ppm";
    QTest::newRow("alarm H ignores the warning bit")
        << LogType::IntervalTrend << with({{GasChannelInfo::Third, 7.5}, {GasChannelInfo::LoFlag, 1}}) << 16
        << "8 %LEL";
    QTest::newRow("level not set") << LogType::IntervalTrend << Fields{{GasChannelInfo::Stel, -101}} << 17 << "-----";
    // Levels can hold status codes as well as numbers, and those turn into their texts instead of
    // a value with a unit.
    QTest::newRow("level as a status code")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::Twa, -107}} << 18 << "OVER";
    QTest::newRow("level as a minus alarm code")
        << LogType::IntervalTrend << Fields{{GasChannelInfo::Stel, -195}} << 17 << "-STEL";
    QTest::newRow("no full scale") << LogType::IntervalTrend << Fields{{GasChannelInfo::Full, -101}} << 10 << "-----";
    QTest::newRow("bar-hole max") << LogType::BarHole << Fields{{GasChannelInfo::Max, 42}} << 10 << "42 %LEL";

    // From here on the rows are those of an alarm trend, five less than in an interval trend.
    QTest::newRow("alarm trend warning") << LogType::AlarmTrend << Fields{} << 9 << "10 %LEL";
    QTest::newRow("alarm trend alarm H follows the alarm bit")
        << LogType::AlarmTrend << with({{GasChannelInfo::Third, 7.5}, {GasChannelInfo::LoFlag, 2}}) << 11 << "7.50 ppm";
    QTest::newRow("alarm trend disabled channel")
        << LogType::AlarmTrend << Fields{{GasChannelInfo::Enable, false}} << 9 << "-----";
    QTest::newRow("alarm trend level without data")
        << LogType::AlarmTrend << Fields{{GasChannelInfo::Warning, -101}} << 9 << "-----";
    // The value is compared with the full scale as rounded for display: 100.4 becomes 100 and
    // fits, 100.6 becomes 101 and is over.
    QTest::newRow("alarm trend STEL over")
        << LogType::AlarmTrend << Fields{{GasChannelInfo::Stel, 100.4}} << 12 << "100 %LEL";
    QTest::newRow("alarm trend STEL rounds over")
        << LogType::AlarmTrend << Fields{{GasChannelInfo::Stel, 100.6}} << 12 << "OVER";
}

void tst_TrendSummaries::gasCells()
{
    using Fields = QList<std::pair<qint32, QVariant>>;
    QFETCH(LogType, types);
    QFETCH(Fields, fields);
    QFETCH(int, row);
    QVariantMap head = statisticsTrendHead(1, types);
    // Only the listed fields of channel 0 change; the rest keeps the values of
    // statisticsTrendHead.
    for (const auto &[field, value] : fields)
        setChannel(head, 0, {{field, value}});
    showSummary(head);
    QTEST(summary().TextMatrix(row, 1), "expected");
    // The temperature column shows stars in all the rows tested, whatever happens to channel 0.
    QCOMPARE(summary().TextMatrix(row, 5), QStringLiteral("*****"));
}

// A null AH1 gives the same label as 0. The label is checked in both layouts, in row 18 and in row
// 13.
void tst_TrendSummaries::twaLabel_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QVariant>("ah1");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::newRow("interval, A-1H") << LogType::IntervalTrend << QVariant(1) << 18 << "TWA (A-1H)";
    QTest::newRow("interval, none") << LogType::IntervalTrend << QVariant(0) << 18 << "TWA ";
    QTest::newRow("interval, missing") << LogType::IntervalTrend << QVariant() << 18 << "TWA ";
    QTest::newRow("alarm trend, A-1H") << LogType::AlarmTrend << QVariant(1) << 13 << "TWA (A-1H)";
    QTest::newRow("alarm trend, none") << LogType::AlarmTrend << QVariant(0) << 13 << "TWA ";
}

void tst_TrendSummaries::twaLabel()
{
    QFETCH(LogType, types);
    QFETCH(QVariant, ah1);
    QFETCH(int, row);
    QVariantMap head = statisticsTrendHead(1, types);
    head.insert(QStringLiteral("AH1"), ah1);
    showSummary(head);
    QTEST(summary().TextMatrix(row, 0), "label");
}

// The channel has a full scale, a maximum and a warning level, yet its title and values are
// blanked. What sets it apart is the gas name "H2_CO-H2".
void tst_TrendSummaries::blankedThirdChannel()
{
    QVariantMap head = statisticsTrendHead(1, LogType::IntervalTrend);
    setGas(head, 2, QStringLiteral("H2_CO-H2"), 2000, 0, QStringLiteral("ppm"));
    setChannel(head, 2, {{GasChannelInfo::Max, 50}, {GasChannelInfo::Warning, 10}});
    showSummary(head);
    QCOMPARE(summary().TextMatrix(8, 3), QStringLiteral("----(---)"));
    // Rows 9 to 18, which makes ten cells.
    QCOMPARE(columnTexts(summary(), 3, 9), QStringList(10, "-----"));
}

void tst_TrendSummaries::formatting_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QList<int>>("leftRows"); // gas rows left-aligned in every column
    QTest::newRow("interval trend") << LogType::IntervalTrend << QList<int>{11, 13};
    QTest::newRow("alarm trend") << LogType::AlarmTrend << QList<int>{};
}

void tst_TrendSummaries::formatting()
{
    QFETCH(LogType, types);
    QFETCH(QList<int>, leftRows);
    showSummary(statisticsTrendHead(1, types));
    const FlexGrid &grid = summary();
    // In this mode neighbouring cells with equal text merge in the rows marked by MergeRow. That
    // is why a property value is repeated over five columns: it shows as one wide cell.
    QCOMPARE(grid.MergeCells(), FlexGrid::flexMergeRestrictRows);
    QCOMPARE(backColor(grid, 8, 0), 0u);
    for (int col = 1; col < 6; ++col)
        QCOMPARE(backColor(grid, 8, col), wincolor::rgb(224, 224, 224));
    for (int row = 0; row < grid.Rows(); ++row) {
        QCOMPARE(grid.MergeRow(row), row < 8);
        for (int col = 0; col < 6; ++col) {
            // Centred is the default. Rows 1 to 7 and the rows in leftRows are left-aligned, the
            // latter in column 0 too, so leftRows has to be tested before column 0 of the other
            // gas rows is skipped.
            FlexGrid::Alignment expected = FlexGrid::flexAlignCenterCenter;
            if ((row >= 1 && row <= 7) || leftRows.contains(row))
                expected = FlexGrid::flexAlignLeftCenter;
            else if (row >= 8 && col == 0)
                continue; // the grid's own alignment
            QCOMPARE(grid.CellAlignment(row, col), expected);
        }
    }
    // Merging depends on equal texts, so the first and last value cells must match.
    QCOMPARE(grid.TextMatrix(1, 1), grid.TextMatrix(1, 5));
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
KV_TEST_MAIN(tst_TrendSummaries)
#include "tst_trendsummaries.moc"
