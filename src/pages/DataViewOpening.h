#pragma once

#include "instrument/GasChannels.h"

#include <QtGlobal>

#include <array>

class BrowsePage;
class BrowseDatasType;
class QWidget;
class clsInterval;

// Opening the browsed log on the data view page: its record loaded, the caption by its kind, the
// commands, filters and Table/Graph options its kind allows, the summary and table filled and, for
// a trend with enough valid samples, the graph.
namespace dataview {

enum class Opening {
    Opened,          // the log is on the page
    NothingSelected, // no log was selected (the user was told), or its record could not be loaded
                     // (the reason was shown): the page is in its nothing-selected state
    Unchanged,       // a report-only kind: the page keeps what it showed
};

// The state of the page without a log: caption "Data View", Table selected, Graph, the commands,
// Event Only and Condensed disabled, grids and graph emptied.
void ShowNothingSelected(BrowsePage &page);

// A log that is no longer stored, reported as the opening reports it (text 5353 "Data not found",
// titled "Data Base Error") over the nothing-selected page.
void ShowLogGone(BrowsePage &page, QWidget *dialogParent);

// Sets the page up for the browsed log. The gas boxes of channels 0 to 3 start as `gasEnabled`
// (the connected instrument's channels); `unitIR` is the page's IR range, which the graph's first
// fill sets back to %LEL. The page is hidden meanwhile and the hourglass shows; both come back
// however the opening ends. A record that cannot be loaded (a database or trend file that cannot
// be read, a log no longer stored), or a view that cannot be set up for it, is reported under
// "The log was not opened." with its reason, titled "Data Base Error", and the page shows nothing;
// a trend whose Log_Head row is gone answers "Data not found" as an event log does. A table that
// cannot be filled once the log is loaded is told by its fill (ShowBrowseTable), the log staying
// opened. The page remembers the log it opened (BrowsePage::shownLog).
Opening OpenDataView(BrowsePage &page, BrowseDatasType &browse,
                     const std::array<bool, instrument::kGasChannels> &gasEnabled, qint16 &unitIR,
                     QWidget *dialogParent);

// The largest number of valid samples (readings of 0 or more, and OVER) among the recorded gas
// channels 0 to 3 of an interval trend; 0 when none is recorded.
qint32 CountValidSamples(const clsInterval &record);

// The first row of an alarm trend's table in view: the alarm moment (row 361) in the middle of the
// rows in view when `bottomRow` is the last row in view with row 1 on top, clamped to the table's
// `rows`; row 1 for an alarm trend sampled as an interval trend.
int AlarmTableTopRow(bool sampledAsInterval, int bottomRow, int rows);

} // namespace dataview
