/*
 * Fills a detail grid with up to two of the newest gas tests of a log, read from the database. The
 * two entry points differ in table name, headings and judgement column, and both go through
 * fillGasTests, which starts the list table, sizes the grid, writes four rows per test and then
 * sets the alignment. gasRow turns one gas of the current record into cells and has judgeText add
 * the judgement where the table has one.
 */
#include "logviews/GasTestDetail.h"

#include "core/DatabaseSchema.h"
#include "instrument/GasChannels.h"
#include "logviews/DetailCells.h"
#include "logviews/ListTable.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/dao.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

constexpr int kShownTests = 2;
// Two tests of four gases fill rows 1 to 8 and row 9 stays empty, so this number must change
// together with kShownTests.
constexpr int kTotalRow = 10;
constexpr int kPass = 2;
constexpr int kFail = 1;
constexpr float kNotTested = -101;

struct GasTestTable
{
    QString table;
    QStringList headings;
    bool withJudge;
};

QString judgeText(const logstore::HeadRow &test, int gas, const std::optional<float> &before)
{
    // An empty optional does not equal a number, so a Null Before passes this test and the stored
    // judgement decides. A Null judgement reads as 0 and gives dashes.
    if (before == kNotTested)
        return kNoValue;
    switch (test.int32(schema::gasColumn(gas, QStringLiteral("Judge")), 0)) {
    case kPass: return QStringLiteral("PASS");
    case kFail: return QStringLiteral("FAIL");
    default: return kNoValue;
    }
}

// Row of gas `gas` of one test. The readings read a Null decimals or full scale as 0 and a Null
// low-range unit as empty; the caption shows the columns as they are stored.
QVariantList gasRow(const logstore::HeadRow &test, int gas, bool withJudge)
{
    const QString name = test.text(schema::gasColumn(gas, QStringLiteral("Name")), QString());
    const GasRange stored = ReadRange(test, gas, false);
    const QString caption = CaptionCell(name, stored);
    const QString date = DateCell(DateOrNull(test, QStringLiteral("Dates")));
    // A gas without a caption leaves here with four cells, so in the bump table its Judge cell
    // gets no text.
    if (caption == NoGasCaption())
        return {gas == 1 ? date : QString(), caption, kNoValue, kNoValue};

    const GasRange normal = NullsAs(stored, 0);
    const GasRange low = NullsAs(ReadRange(test, gas, true), 0);
    // A flag of 3 puts both readings in the low range, 2 just the After reading; Null counts as 0,
    // the normal range for both.
    const qint16 loFlag = test.int16(schema::gasColumn(gas, QStringLiteral("LoFlag")), 0);
    const std::optional<float> before = SingleOrNull(test, schema::gasColumn(gas, QStringLiteral("Before")));
    const std::optional<float> after = SingleOrNull(test, schema::gasColumn(gas, QStringLiteral("After")));
    QVariantList cells{date, caption, ReadingCell(before, normal, low, (loFlag & 1) != 0, 0),
                       ReadingCell(after, normal, low, (loFlag & 2) != 0, 0)};
    if (withJudge)
        cells << judgeText(test, gas, before);
    return cells;
}

void fillGasTests(DetailFill &fill, const GasTestTable &table)
{
    FlexGrid &grid = fill.grid;
    StartListTable(grid, table.headings);

    const qint64 count = LogIsStored(fill) ? DetailRowCount(fill, table.table) : 0;
    if (count > 0) {
        // One test gives 4 * 1 + 2 = 6 rows: the headings, four gas rows and one left empty. Three
        // tests or more give 11, the last being the total row.
        grid.setRows(count > kShownTests ? kTotalRow + 1 : int(4 * count + 2));
        dao::Recordset tests = NewestDetailRows(fill, table.table, qMin<qint64>(count, kShownTests));
        for (int t = 0; !tests.atEnd(); ++t, tests.moveNext()) {
            const logstore::HeadRow test(tests);
            // Gases count from 1, which leaves row 0 to the headings: gas 3 of the second test (t
            // = 1) goes to row 4 * 1 + 3 = 7.
            for (int gas = 1; gas <= instrument::kGasChannels; ++gas)
                SetGridRow(grid, instrument::kGasChannels * t + gas, 0, false, gasRow(test, gas, table.withJudge));
        }
        if (count > kShownTests)
            SetGridRow(grid, kTotalRow, 0, false,
                       {QStringLiteral("..."), QStringLiteral("Total"), count, QStringLiteral("Datas")});
    }

    grid.setColAlignment(-1, FlexGrid::flexAlignCenterCenter);
    grid.setColAlignment(0, FlexGrid::flexAlignLeftCenter);
    grid.setColAlignment(1, FlexGrid::flexAlignLeftCenter);
    FinishListTable(grid);
}

} // namespace

void FillHistoryDetail(DetailFill &fill)
{
    fillGasTests(
        fill, {QStringLiteral("cHistory"),
               {QStringLiteral("DateTime"), QStringLiteral("Gas"), QStringLiteral("Before"), QStringLiteral("After")},
               false});
}

void FillBumpDetail(DetailFill &fill)
{
    fillGasTests(fill, {QStringLiteral("Bump"),
                        {QStringLiteral("DateTime"), QStringLiteral("Gas"), QStringLiteral("Test Result"),
                         QStringLiteral("Concentration"), QStringLiteral("Judge")},
                        true});
}

} // namespace logdetail
