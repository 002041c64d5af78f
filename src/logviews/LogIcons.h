#pragma once

#include <QIcon>
#include <QString>

// The small images of the log tree and its list (the image list imgSmallIcon), by the keys the
// program has always used: "KVDorin" (a model), "CloseFolder" and "OpenFolder", and one per kind
// of log ("Interval0" to "Interval2", "Alarm0", "Barhole", "BumpTest", "SnapShot", "BenzeneMode",
// "Leak", "History", "AEvent", "TEvent", "PEvent", "SEvent", "Change"), and the pictures of the data
// view's trend tables ("IntervalG", "AlarmG"). Drawn once, on first use.
namespace logicons {

// The image of a key; a blank image for a key it does not know.
QIcon Image(const QString &key);
// A folder: closed, and open while its node is selected.
QIcon Folder();

} // namespace logicons
