/*
 * Turns the key of a list or tree entry into the contents of the detail grid. FillLogDetail resets
 * the grid, splits the key into a letter and an id, and then either writes the fixed folder rows
 * or looks up the letter's builder, opens the database and lets that builder write the log. The
 * builder works on a DetailFill, and the notice found there afterwards goes into the returned
 * FillOutcome. A key with no builder or no valid id ends with the reset table and an outcome that
 * shows no log.
 */
#include "logviews/LogDetail.h"

#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "logviews/AlarmTrendDetail.h"
#include "logviews/BenzeneDetail.h"
#include "logviews/EventDetail.h"
#include "logviews/GasTestDetail.h"
#include "logviews/LeakDetail.h"
#include "logviews/SnapDetail.h"
#include "logviews/TrendDetail.h"
#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/RequiredFunction.h"
#include "platform/dao.h"
#include "records/LogKinds.h"
#include "records/SnapshotRecordBase.h"
#include "records/TrendLog.h"
#include "records/clsAlarmEvent.h"
#include "records/clsHistory.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsTroubleEvent.h"

#include <QRegularExpression>

namespace logdetail {

namespace {

// The builder of each kind of stored log's detail; its item letter (records/LogKinds.h) finds it.
struct DetailKind
{
    LogType type;
    RequiredFunction<void(DetailFill &fill)> build;
};

// Gives each event kind a plain function of the signature `build` wants, so the event kinds share
// FillEventDetail and differ only in the row they pass.
template <LogType type>
void listDetail(DetailFill &fill)
{
    FillEventDetail(fill, eventkinds::RowOf<type>());
}

constexpr DetailKind kDetailKinds[] = {
    {.type = LogType::IntervalTrend, .build = [](DetailFill &fill) { FillTrendDetail(fill, false); }},
    {.type = LogType::BarHole, .build = [](DetailFill &fill) { FillTrendDetail(fill, true); }},
    {.type = LogType::SnapLog, .build = FillSnapDetail},
    {.type = LogType::BenzeneSelect, .build = FillBenzeneDetail},
    {.type = LogType::LeakCheck, .build = FillLeakDetail},
    {.type = LogType::AlarmTrend, .build = FillAlarmTrendDetail},
    {.type = LogType::CalibrationHistory, .build = FillHistoryDetail},
    {.type = LogType::BumpTest, .build = FillBumpDetail},
    {.type = LogType::AlarmEvents, .build = listDetail<LogType::AlarmEvents>},
    {.type = LogType::TroubleEvents, .build = listDetail<LogType::TroubleEvents>},
    {.type = LogType::PowerEvents, .build = listDetail<LogType::PowerEvents>},
    {.type = LogType::SettingChanges, .build = listDetail<LogType::SettingChanges>},
    {.type = LogType::SensorChangeHistory, .build = listDetail<LogType::SensorChangeHistory>},
};
static_assert(logtype::OneRowPerKind(kDetailKinds, logtype::kStored), "every stored kind needs its detail, once");

// The detail of the kind whose item letter `letter` is; none for any other letter.
const DetailKind *detailKind(const QString &letter)
{
    // The size is tested first because front() must not be called on an empty string.
    const logkinds::LogKind *kind = letter.size() == 1 ? logkinds::ByItemLetter(letter.front()) : nullptr;
    return kind ? logtype::FindRow(kDetailKinds, kind->type) : nullptr;
}

// The id of a stored log's key: decimal digits (a sign allowed) that fit 32 bits.
std::optional<qint32> logId(const QString &id)
{
    // Both tests count: toInt turns down 2147483648, which the pattern would accept, and the
    // pattern admits only digits after an optional sign.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const qint32 number = id.toInt(&ok);
    if (!ok || !decimal.match(id).hasMatch())
        return std::nullopt;
    return number;
}

} // namespace

// Sizes, writes and aligns but clears nothing, so FillLogDetail and loglist::ShowEmptyFolder call
// ResetGrid first.
void WriteFolderRows(FlexGrid &grid)
{
    grid.setCols(2);
    grid.setRows(2);
    SetGridRow(grid, 0, 0, false,
               {modMain::LoadText(textid::PropertyHeading), modMain::LoadText(textid::ValueHeading)});
    SetGridRow(grid, 1, 0, false, {modMain::LoadText(textid::TypeLabel), modMain::LoadText(textid::FolderLabel)});
    grid.setColAlignment(-1, FlexGrid::flexAlignLeftCenter);
    grid.setCellAlignment(0, 0, 0, 1, FlexGrid::flexAlignCenterCenter);
}

void ResetGrid(FlexGrid &grid)
{
    grid.setCols(2);
    grid.setRows(2);
    // The headings are written after this call, which would wipe them.
    grid.ClearAll();
    SetGridRow(grid, 0, 0, false,
               {modMain::LoadText(textid::DetailPropertyHeading), modMain::LoadText(textid::DetailValueHeading)});
}

FillOutcome FillLogDetail(FlexGrid &grid, const QString &key, const QString &model)
{
    // Done before the key is examined, so that each early return leaves the empty table.
    ResetGrid(grid);
    const QString letter = modMain::LastWord(key);
    if (letter.size() == 1 && logkinds::IsFolderLetter(letter.front())) {
        WriteFolderRows(grid);
        return {};
    }
    const DetailKind *kind = detailKind(letter);
    // For "12 G" the letter is "G" and the id 12.
    const std::optional<qint32> id = logId(modMain::DropLastTwo(key));
    // Returns before the database is opened, so an unusable key needs no file.
    if (!kind || !id)
        return {};

    dao::Database db(Globals::DatabasePath);
    // A file that is no database fails here, before any builder runs.
    db.checkReadable();
    DetailFill fill{grid, db, *id, model, std::nullopt};
    kind->build(fill);
    // Reached only when the builder has not thrown, so logShown is true only for a completed fill.
    return {true, kind->type, *id, fill.notice};
}

} // namespace logdetail
