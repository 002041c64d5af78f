/*
 * Writes five alarm-level rows, one cell per gas, from a log's head record. Two parallel
 * five-entry lists, one of columns with their range bits and one of labels, drive a single loop.
 */
#include "logviews/TrendLevelRows.h"

#include "core/DatabaseSchema.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/GridRows.h"
#include "records/LogStore.h"

namespace logdetail {

namespace {

struct LevelRow
{
    const char *column; // GasnWarning ...
    qint16 lowBit;
};

// The order here fixes the row order and must match the labels in WriteLevelRows, which are paired
// with it by index. Third shares bit 2 with Alarm, so both switch range together.
constexpr LevelRow kLevelRows[] = {{"Warning", 1}, {"Alarm", 2}, {"Third", 2}, {"STEL", 4}, {"TWA", 8}};

QString twaLabel(const logstore::HeadRow &head)
{
    const QString suffix = head.int32(QStringLiteral("AH1"), 0) != 0 ? modMain::LoadText(textid::A1hMark) : QString();
    return modMain::LoadText(textid::TwaLevel, {suffix});
}

} // namespace

void WriteLevelRows(FlexGrid &grid, const logstore::HeadRow &head, std::span<const LogChannel> gases, int firstRow)
{
    const QString labels[] = {modMain::LoadText(textid::WarningLevel), modMain::LoadText(textid::AlarmLevel),
                              modMain::LoadText(textid::AlarmHigh), modMain::LoadText(textid::StelLevel),
                              twaLabel(head)};
    for (std::size_t k = 0; k < std::size(kLevelRows); ++k) {
        QVariantList cells{labels[k]};
        for (std::size_t n = 0; n < gases.size(); ++n) {
            // Columns count gases from 1: at n = 1 and k = 3 this is the STEL column of gas 2,
            // read with bit 4 and written in row firstRow + 3.
            const QString column = schema::gasColumn(int(n) + 1, QLatin1String(kLevelRows[k].column));
            cells << gases[n].Reading(SingleOrNull(head, column), kLevelRows[k].lowBit);
        }
        cells << kBlankMark;
        SetGridRow(grid, firstRow + int(k), 0, false, cells);
    }
}

} // namespace logdetail
