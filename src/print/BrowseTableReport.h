#pragma once

class ReportPage;

// The table of a stored log as the calling window's grid (PrintSource::vfgBrowse) shows it: the
// heading of the log's kind, a rule, and every data row of the grid in order, with the column
// layout of the kind; the table goes on over as many pages as it needs, each headed by the page
// title and the table's heading. The interval trend keeps the grid's colour marks as left-aligned
// cells; the alarm trend draws a rule under the row of the alarm moment.
// Throws Failure Invalid when the job holds no grid, or no record for a heading that needs one.
void PrintBrowseTable(ReportPage &page);
