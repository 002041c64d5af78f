#pragma once

class ReportPage;

// The head of a printed log report, from the job's loaded record of the kind: a "Property" /
// "Value" list that names the log (name, dates, serial number, station, user, counts, interval),
// for trend logs followed by a grid of one column per gas channel (captions, statistics with the
// times of the extremes, alarm levels), closed by a heavy rule. It starts 5 % down the page.
// Each throws Failure Invalid when the job holds no record of its kind.
void PrintIntervalTrendSummary(ReportPage &page);  // IntervalData
void PrintBarHoleSummary(ReportPage &page);        // IntervalData
void PrintAlarmTrendSummary(ReportPage &page);     // AlarmData
void PrintHistorySummary(ReportPage &page);        // HistData: a calibration history or bump test
void PrintSettingChangesSummary(ReportPage &page); // SettingData
void PrintSnapshotSummary(ReportPage &page);       // SnapData: a snap log or benzene select
void PrintLeakCheckSummary(ReportPage &page);      // LeakData
