/*
 * Keeps one constant table with a row per stored log kind and answers lookups in it by type,
 * folder letter or item letter. The table is checked while the program is built: one row per
 * stored kind, letters unique within their column, and detail tables that agree with the schema in
 * both directions. The lookups lean on those checks, so they scan the rows in order and stop at
 * the first match without looking for a second. They hand out pointers into the table, which lives
 * as long as the program, and a letter that has no row gives nullptr.
 */
#include "records/LogKinds.h"

#include "core/DatabaseSchema.h"
#include "core/TextIds.h"

#include <QString>

#include <string_view>

namespace logkinds {

namespace {

// The order of the rows is the order of the folders that All() promises. Letters differ by case
// alone in places: 'A' is the folder of the alarm trends, 'a' an item of the bar-hole logs. A
// key's letter must therefore keep its case wherever it is stored or compared. A row that names
// one detail table leaves the second slot null.
constexpr std::array<LogKind, logtype::kStored.size()> kKinds{{
    {.type = LogType::IntervalTrend,
     .folderLetter = u'I',
     .itemLetter = u'G',
     .image = "Interval0",
     .captionText = textid::IntervalTrend,
     .trendFiles = true,
     .detailTables = {"Interval_Data", "Interval_Event"}},
    {.type = LogType::BarHole,
     .folderLetter = u'J',
     .itemLetter = u'a',
     .image = "Barhole",
     .captionText = textid::BarHole,
     .trendFiles = true,
     .detailTables = {"Interval_Data", "Interval_Event"}},
    {.type = LogType::BumpTest,
     .folderLetter = u'N',
     .itemLetter = u'b',
     .image = "BumpTest",
     .captionText = textid::BumpTest,
     .detailTables = {"Bump"}},
    {.type = LogType::SnapLog,
     .folderLetter = u'O',
     .itemLetter = u'c',
     .image = "SnapShot",
     .captionText = textid::SnapLog,
     .listedBySpan = true,
     .detailTables = {"SnapShot"}},
    {.type = LogType::BenzeneSelect,
     .folderLetter = u'f',
     .itemLetter = u'e',
     .image = "BenzeneMode",
     .captionText = textid::BenzeneSelect,
     .listedBySpan = true,
     .detailTables = {"SnapShot"}},
    {.type = LogType::LeakCheck,
     .folderLetter = u'Y',
     .itemLetter = u'd',
     .image = "Leak",
     .captionText = textid::LeakCheckSnapLog,
     .listedBySpan = true,
     .detailTables = {"Leak"}},
    {.type = LogType::AlarmTrend,
     .folderLetter = u'A',
     .itemLetter = u'K',
     .image = "Alarm0",
     .captionText = textid::AlarmTrend,
     .trendFiles = true,
     .detailTables = {"Alarm_Data"}},
    {.type = LogType::CalibrationHistory,
     .folderLetter = u'D',
     .itemLetter = u'H',
     .image = "History",
     .captionText = textid::CalibrationHistory,
     .detailTables = {"cHistory"}},
    {.type = LogType::AlarmEvents,
     .folderLetter = u'E',
     .itemLetter = u'V',
     .image = "AEvent",
     .captionText = textid::AlarmEvents,
     .detailTables = {"Alarm_Event"}},
    {.type = LogType::TroubleEvents,
     .folderLetter = u'B',
     .itemLetter = u'W',
     .image = "TEvent",
     .captionText = textid::TroubleEvents,
     .detailTables = {"Trouble_Event"}},
    {.type = LogType::PowerEvents,
     .folderLetter = u'R',
     .itemLetter = u'P',
     .image = "PEvent",
     .captionText = textid::PowerEvents,
     .makerModeOnly = true,
     .detailTables = {"Power_Event"}},
    {.type = LogType::SettingChanges,
     .folderLetter = u'Z',
     .itemLetter = u'z',
     .image = "SEvent",
     .captionText = textid::ChangeSettings,
     .makerModeOnly = true,
     .detailTables = {"Setting_Event"}},
    {.type = LogType::SensorChangeHistory,
     .folderLetter = u'X',
     .itemLetter = u'Q',
     .image = "Change",
     .captionText = textid::SensorChangeHistory,
     .detailTables = {"SensorHistory"}},
}};

// The array length alone does not prove this: a forgotten row would leave an empty one at the end,
// and a type entered twice would hide another.
static_assert(logtype::OneRowPerKind(kKinds, logtype::kStored), "every stored kind needs its row, once");

constexpr bool isGroupLetter(char16_t letter)
{
    // The view ends before the literal's terminating null, so a null character is not taken for a
    // group letter.
    return std::u16string_view(u"#STUM").find(letter) != std::u16string_view::npos;
}

// Each row names its letters, list image, caption and a detail table; no two kinds share a letter,
// and no folder letter is a group's, so a key always finds the one kind it was made for.
constexpr bool rowsWhole()
{
    for (const LogKind &kind : kKinds) {
        // Only the first detail slot has to be filled; a null second slot is a kind with one
        // table.
        if (kind.folderLetter.isNull() || kind.itemLetter.isNull() || isGroupLetter(kind.folderLetter.unicode())
            || !kind.image || !*kind.image || kind.captionText == 0 || !kind.detailTables[0])
            return false;
        // Folder letters are compared with folder letters and item letters with item letters,
        // since each lookup searches its own column.
        for (const LogKind &other : kKinds)
            if (&other != &kind && (other.folderLetter == kind.folderLetter || other.itemLetter == kind.itemLetter))
                return false;
    }
    return true;
}
static_assert(rowsWhole(), "every kind's row names its own letters, its image, caption and detail tables");

// Each kind names detail tables of the schema, and each detail table belongs to a kind: a table
// no kind names would keep the rows of deleted logs.
constexpr bool detailTablesMatchSchema()
{
    // This direction catches a misspelt table name; null slots are passed over.
    for (const LogKind &kind : kKinds)
        for (const char *table : kind.detailTables)
            if (table && !schema::IsDetailTable(table))
                return false;
    // The reverse direction asks for at least one kind per table, not exactly one: "SnapShot"
    // serves both SnapLog and BenzeneSelect.
    for (const schema::DetailTable &table : schema::kDetailTables) {
        bool named = false;
        for (const LogKind &kind : kKinds)
            named = named || kind.HasDetailTable(table.name);
        if (!named)
            return false;
    }
    return true;
}
static_assert(detailTablesMatchSchema(), "every kind's detail tables are the schema's, and every one has its kind");

} // namespace

const std::array<LogKind, logtype::kStored.size()> &All()
{
    return kKinds;
}

const LogKind *Of(LogType type)
{
    return logtype::FindRow(kKinds, type);
}

// Keeps the table's order: IntervalTrend, BarHole, AlarmTrend with the present rows.
QList<LogType> WithTrendFiles()
{
    QList<LogType> kinds;
    for (const LogKind &kind : kKinds)
        if (kind.trendFiles)
            kinds << kind.type;
    return kinds;
}

bool IsGroupLetter(QChar letter)
{
    return !letter.isNull() && isGroupLetter(letter.unicode());
}

// 'M' passes as a group and 'I' as the folder of the interval trends, while 'G', an item letter,
// fails both tests.
bool IsFolderLetter(QChar letter)
{
    return IsGroupLetter(letter) || ByFolderLetter(letter);
}

// The comparison is exact: 'Z' finds SettingChanges, 'z' finds nothing here. A null letter finds
// nothing either, because rowsWhole admits no row with one.
const LogKind *ByFolderLetter(QChar letter)
{
    for (const LogKind &kind : All())
        if (kind.folderLetter == letter)
            return &kind;
    return nullptr;
}

const LogKind *ByItemLetter(QChar letter)
{
    for (const LogKind &kind : All())
        if (kind.itemLetter == letter)
            return &kind;
    return nullptr;
}

} // namespace logkinds
