#pragma once

class ReportPage;

// The head of a printed log report, from the loaded record of the job's kind: a "Property" /
// "Value" list that names the log (name, dates, serial number, station, user, counts, interval),
// for trend logs followed by a grid of one column per gas channel (captions, statistics with the
// times of the extremes, alarm levels), closed by a heavy rule. It starts 5 % down the page.
// Throws Failure Invalid when the job holds no record of its kind.
void PrintSummary(ReportPage &page);
