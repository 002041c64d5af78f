#pragma once

#include "records/LogType.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class FlexGrid;
class clsInterval;
namespace userlocale {
class GeneralDateFormat;
}

// The summary grid of an interval trend or bar-hole log (`types`): its name, sampling
// period, identity, data count and interval, the captions of its gas channels, the statistics of
// the channels with data and the alarm levels of the enabled ones (19 rows, 6 columns). A bar-hole
// log hides the rows Avg, Warning, Alarm, AlarmH and STEL and has no data count ("-----" across
// the whole row).
void FillIntervalSummary(FlexGrid &grid, const clsInterval &record, LogType types);

// Row 2, the sampling period: the start date, " (After Lunch break) " when the log has a lunch
// break, " to " and `end` (nothing after " to " for an invalid `end`).
void WriteSamplingPeriod(FlexGrid &grid, const clsInterval &record, const QDateTime &end,
                         const userlocale::GeneralDateFormat &dates);
// Row 6: "Data Count" and `count`.
void WriteDataCount(FlexGrid &grid, qint64 count);
