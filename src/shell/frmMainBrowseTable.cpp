/*
 * Passes the window's browse page and browsed log to free functions of the same names; the leading
 * :: keeps name lookup from stopping at the members.
 */
#include "logviews/IntervalTrendSummary.h"
#include "pages/BrowsePage.h"
#include "pages/BrowseTable.h"
#include "shell/frmMain.h"
#include "trendsearch/AlarmTrendSummary.h"

bool frmMain::ShowBrowseTable()
{
    return ::ShowBrowseTable(*pages.browse, BrowseDatas);
}

// The browsed log's type is used when there is one, otherwise the record's own.
void frmMain::FillIntervalSummary(const clsInterval &record)
{
    ::FillIntervalSummary(*pages.browse->vfgSummary, record, BrowseDatas.Types.value_or(record.Types()));
}

void frmMain::FillAlarmSummary(const clsAlarm &record)
{
    ::FillAlarmSummary(*pages.browse->vfgSummary, record);
}
