#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace logstore {
class HeadRow;
}

// The cell texts of the log detail grid, read from stored rows whose columns may be Null. A Null
// number or date shows "-----", a Null text the empty text, unless a view names its own rule.
namespace logdetail {

inline const QString kNoValue = QStringLiteral("-----");
inline const QString kBlankMark = QStringLiteral("*****");

std::optional<float> SingleOrNull(const logstore::HeadRow &row, const QString &column);
std::optional<QDateTime> DateOrNull(const logstore::HeadRow &row, const QString &column);
// A whole-number column as its decimal text, "-----" when Null.
QString WholeCell(const logstore::HeadRow &row, const QString &column);
// A date as the general date, "-----" when Null.
QString DateCell(const std::optional<QDateTime> &date);

// One range of a gas: its full scale, decimals and unit.
struct GasRange
{
    std::optional<float> full;
    std::optional<qint16> point;
    QString unit;
};
// The normal range of gas `gas` (columns GasnFull, GasnPoint, GasnUnit) or its low range (the
// "_l" columns) from a row.
GasRange ReadRange(const logstore::HeadRow &row, int gas, bool lowRange);
// The range with its Null numbers read as `number`.
GasRange NullsAs(GasRange range, float number);

// A reading as the detail views show it: modGasCommon::ReadingText with the unit after a blank,
// in the low range when `lowRange`; a minus-over reference of 0 or less tests no "-OVER". "-----"
// when the value, or a full scale or the decimals the reading needs, is Null.
QString ReadingCell(const std::optional<float> &value, const GasRange &normal, const GasRange &low, bool lowRange,
                    float minusOverReference);
// The caption of a gas, "name(full scale unit)" (modGasCommon::MakeGasCaption); "----(---)"
// without a name; a Null full scale shows as "-----".
QString CaptionCell(const QString &name, const GasRange &normal);
// The caption of a channel without a name.
QString NoGasCaption();

// One gas channel of a Log_Head row, as the trend details show it.
struct LogChannel
{
    QString name;
    bool enabled = false;
    GasRange normal;
    GasRange low;
    float upperLimit = -101; // the minus-over reference; -101 (none) when Null
    qint16 loFlag = 0;       // the low-range bits of the stored values; 0 when Null

    QString Caption() const { return CaptionCell(name, normal); }
    // "-----" for a disabled channel; else the reading of the value, in the low range when `lowBit`
    // is set in loFlag.
    QString Reading(const std::optional<float> &value, qint16 lowBit) const;
};
// Channels 1 to `count` of a Log_Head row. A hidden third sensor (trendlog::IsHiddenSensor) reads
// as a disabled channel without a name.
std::vector<LogChannel> ReadLogChannels(const logstore::HeadRow &head, int count);

} // namespace logdetail
