#pragma once

#include "support/DumpImageBuilder.h"

#include <QList>
#include <QString>

#include <utility>

// A dump image that holds a log of every kind the import reads: an interval trend and a bar-hole
// log, an alarm trend, a snapshot, a leak check and a benzene-select snapshot, alarm and trouble
// events, a calibration and a bump test, two power events and two setting changes, all of the
// instrument "A1234" (CH4 0-100 %LEL, O2 0-25.0 vol%). The alarm trend's moment lies 20 s after the
// interval trend's start, within the trend search window of its ALARM event.
namespace everylogimage {

DumpImageBuilder build();

// The rows one import of the image stores, by table, and the trend data files it writes (paths
// under the data folder).
QList<std::pair<QString, int>> expectedRows();
// The Log_Head Types codes of the stored logs, in ascending order.
QList<int> expectedLogTypes();
QStringList expectedTrendFiles();

} // namespace everylogimage
