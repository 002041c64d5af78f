#include "print/PrintKinds.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/Failure.h"
#include "print/CertificatePage.h"
#include "print/EventTableReport.h"
#include "print/LastListReport.h"
#include "print/PrintJob.h"
#include "print/ReportPage.h"
#include "print/ReportSummary.h"
#include "records/clsAlarm.h"

#include <algorithm>
#include <array>

namespace printkinds {

namespace {

using Orientation = PrintDocument::Orientation;

QString alarmTrendTitle(const PrintJob &job)
{
    const bool shownAsInterval = job.AlarmData && job.AlarmData->ShownAsIntervalTrend();
    return shownAsInterval ? QStringLiteral("Interval Trend") : QStringLiteral("Alarm Trend");
}

// A kind's name in a title: in English, as every report has always named it.
template <std::size_t size>
struct EnglishName
{
    constexpr EnglishName(const char (&name)[size]) { std::copy_n(name, size, text); }
    char text[size];
};

template <EnglishName name>
QString named(const PrintJob &)
{
    return QString::fromLatin1(name.text);
}

// The kinds of snapshot log are named in the language of the texts.
template <int text>
QString namedByText(const PrintJob &)
{
    return modMain::LoadText(text);
}

void latestList(ReportPage &page)
{
    PrintLastListTable(page, Loaded(page.job().frmObj.latestList, "list"));
}

void calibrationReport(ReportPage &page)
{
    PrintCertificate(page.surface(), Loaded(page.job().frmObj.certificate, "calibration report"));
}

// In the order of the codes.
constexpr std::array<PrintKind, logtype::kAll.size()> kKinds{{
    {.type = LogType::IntervalTrend,
     .title = named<"Interval Trend">,
     .summary = PrintIntervalTrendSummary,
     .table = IntervalTrendTable,
     .graph = Graph::IntervalTrend,
     .summaryOverGraph = true},
    {.type = LogType::AlarmTrend,
     .title = alarmTrendTitle,
     .summary = PrintAlarmTrendSummary,
     .table = AlarmTrendTable,
     .graph = Graph::AlarmTrend,
     .summaryOverGraph = true},
    {.type = LogType::CalibrationHistory,
     .title = named<"Calibration History">,
     .summary = PrintHistorySummary,
     .table = CalibrationHistoryTable},
    {.type = LogType::LastCalibration,
     .orientation = Orientation::Landscape,
     .title = named<"Last Calibration">,
     .body = latestList},
    {.type = LogType::AlarmEvents, .title = named<"Alarm Event">, .body = PrintEventTable<LogType::AlarmEvents>},
    {.type = LogType::TroubleEvents, .title = named<"Trouble Event">, .body = PrintEventTable<LogType::TroubleEvents>},
    {.type = LogType::PowerEvents, .title = named<"Power Event">, .body = PrintEventTable<LogType::PowerEvents>},
    {.type = LogType::SensorChangeHistory,
     .title = named<"Sensor History">,
     .body = PrintEventTable<LogType::SensorChangeHistory>},
    {.type = LogType::BarHole,
     .title = named<"Bar Hole">,
     .summary = PrintBarHoleSummary,
     .graph = Graph::IntervalTrend},
    {.type = LogType::BumpTest, .title = named<"Bump Test">, .summary = PrintHistorySummary, .table = BumpTestTable},
    {.type = LogType::SnapLog,
     .orientation = Orientation::Landscape,
     .title = namedByText<textid::SnapLog>,
     .summary = PrintSnapshotSummary,
     .table = SnapLogTable},
    {.type = LogType::LastBumpTest,
     .orientation = Orientation::Landscape,
     .title = named<"Last Bump Test">,
     .body = latestList},
    {.type = LogType::LeakCheck,
     .title = namedByText<textid::LeakCheckSnapLog>,
     .summary = PrintLeakCheckSummary,
     .table = LeakCheckTable},
    {.type = LogType::SettingChanges,
     .title = named<"Setting Event">,
     .summary = PrintSettingChangesSummary,
     .table = SettingChangesTable},
    {.type = LogType::CalibrationReport, .body = calibrationReport},
    {.type = LogType::BenzeneSelect,
     .title = namedByText<textid::BenzeneSelect>,
     .summary = PrintSnapshotSummary,
     .table = BenzeneSelectTable},
}};

// Each kind's row stands at the place of its code, so that Of() finds it by the code.
constexpr bool rowsInOrderOfCodes()
{
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        if (kKinds[k].type != logtype::kAll[k] || logtype::Code(kKinds[k].type) != qint32(k + 1))
            return false;
    return true;
}
static_assert(rowsInOrderOfCodes(), "every kind needs its print row, in the order of the codes");

// A table job prints a body of its own or a summary (never both, never neither), and a table or a
// summary over the graph comes with the summary that heads it: no row prints a blank page or calls
// a summary it does not have.
constexpr bool rowsWhole()
{
    for (const PrintKind &kind : kKinds)
        if ((kind.body == nullptr) == (kind.summary == nullptr)
            || ((kind.table || kind.summaryOverGraph) && !kind.summary))
            return false;
    return true;
}
static_assert(rowsWhole(), "every print row has its body, or its summary for its table and graph");

} // namespace

const PrintKind &Of(LogType type)
{
    // A LogType is one of the kinds (logtype::FromCode makes stored codes into kinds).
    return kKinds[std::size_t(logtype::Code(type) - 1)];
}

std::optional<QString> KindTitle(const PrintJob &job)
{
    const auto title = Of(job.DataType).title;
    if (!title)
        return std::nullopt;
    return title(job);
}

} // namespace printkinds
