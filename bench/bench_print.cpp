// Prints the longest reports a user waits for, each to a stand-in printer that writes a PDF
// file: the table of the longest interval trend (54,001 samples and 2,049 events, filled into the
// data view's grid as the page fills it), the event report of an alarm-event log of 40,000
// events read from the database, and the latest-calibration list of a fleet of 5,000 instruments.
//
// Targets: the trend table under 8 s, the event report under 5 s and the list under 3 s, from the call to the PDF
// file in place, with the memory of the process flat while a report prints (no more than a few
// MB per thousand pages). Each report is printed three times; the median time is printed, with
// the page count and the memory growth of the first run.

#include "logviews/BrowseFixture.h"
#include "platform/Printers.h"
#include "print/frmPrint.h"
#include "support/BenchMeasures.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace benchmeasures;
using namespace browsetest;

constexpr qint32 kTrendSeqNo = 1;
constexpr qint32 kEventSeqNo = 2;
constexpr int kAlarmEvents = 40000;
constexpr int kRuns = 3;
constexpr int kInstruments = 5000;

// The latest-calibration list as the Calibration History page shows it: a heading and one row of
// nine columns per instrument.
void fillLatestList(FlexGrid &list)
{
    list.setCols(9);
    list.setRows(kInstruments + 1);
    const QStringList heading{"", "Serial No.", "User ID", "Station ID", "CH4", "O2", "CO", "H2S", "Last Download"};
    for (int col = 0; col < 9; ++col)
        list.setTextMatrix(0, col, heading.at(col));
    for (int row = 1; row <= kInstruments; ++row) {
        list.setTextMatrix(row, 1, QStringLiteral("A%1").arg(row, 5, 10, QLatin1Char('0')));
        list.setTextMatrix(row, 2, QStringLiteral("USER%1").arg(row % 40));
        list.setTextMatrix(row, 3, QStringLiteral("ST-%1").arg(row % 12));
        for (int col = 4; col < 9; ++col)
            list.setTextMatrix(row, col, QStringLiteral("3/%1/2024").arg(1 + (row + col) % 28));
    }
}

void storeAlarmEvents()
{
    insertRow(QStringLiteral("Log_Head"), logHead(kEventSeqNo, LogType::AlarmEvents));
    dao::Database db(Globals::DatabasePath);
    dao::Transaction transaction(db);
    dao::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO Alarm_Event (SeqNo, RelNo, GasNo, GasName, Alarm_Type, Dates) VALUES (?, ?, ?, ?, ?, ?)"));
    const char *gases[] = {"CH4", "O2", "CO", "H2S"};
    for (int k = 0; k < kAlarmEvents; ++k)
        insert.run({k + 1, kEventSeqNo, k % 4, QLatin1String(gases[k % 4]), -103 - k % 2, at(37LL * k)});
    transaction.commit();
}

struct Figures
{
    double medianSeconds = 0;
    double growthMegabytes = 0;
    int pages = 0;
    bool printed = true;
};

Figures timeReport(BrowseFixture &fixture, const PrintJob &job, const QString &folder)
{
    std::vector<double> seconds;
    Figures figures;
    for (int run = 0; run < kRuns; ++run) {
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            QFile::remove(QDir(folder).filePath(name));
        fixture.script.answer(0);
        const double before = residentMegabytes();
        QElapsedTimer timer;
        timer.start();
        figures.printed = GoPrinter(job) == PrintResult::Printed && figures.printed;
        seconds.push_back(elapsedSeconds(timer));
        if (run == 0) {
            figures.growthMegabytes = residentMegabytes() - before;
            const QStringList files = QDir(folder).entryList(QDir::Files);
            figures.pages = files.isEmpty() ? 0 : pdffile::pages(QDir(folder).filePath(files.first()));
        }
    }
    std::sort(seconds.begin(), seconds.end());
    figures.medianSeconds = seconds[seconds.size() / 2];
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testmain::InstallProgramRules();
    BrowseFixture fixture;
    storeLongestIntervalTrend(kTrendSeqNo);
    storeAlarmEvents();
    QTemporaryDir folder;
    printers::StandIns standIn({{QStringLiteral("PDF"), folder.path()}}, QStringLiteral("PDF"));

    Globals::CondensedView = true;
    const clsInterval &record = fixture.loadInterval(kTrendSeqNo);
    fixture.show(LogType::IntervalTrend, kTrendSeqNo);
    PrintJob trend(LogType::IntervalTrend);
    trend.SeqNo = kTrendSeqNo;
    trend.ModelName = kModel;
    trend.IntervalData = &record;
    trend.frmObj.vfgBrowse = &fixture.table();
    const Figures table = timeReport(fixture, trend, folder.path());

    PrintJob events(LogType::AlarmEvents);
    events.SeqNo = kEventSeqNo;
    events.ModelName = kModel;
    const Figures report = timeReport(fixture, events, folder.path());

    FlexGrid list;
    fillLatestList(list);
    PrintJob latest(LogType::LastCalibration);
    latest.frmObj.latestList = &list;
    const Figures listFigures = timeReport(fixture, latest, folder.path());

    std::printf("trend table:  %d rows, %6.2f s median of %d (target < 8 s), %d pages, memory growth %6.1f MB%s\n",
                fixture.table().Rows() - 1, table.medianSeconds, kRuns, table.pages, table.growthMegabytes,
                table.printed ? "" : ", FAILED");
    std::printf("event report: %d events, %6.2f s median of %d (target < 5 s), %d pages, memory growth %6.1f MB%s\n",
                kAlarmEvents, report.medianSeconds, kRuns, report.pages, report.growthMegabytes,
                report.printed ? "" : ", FAILED");
    std::printf("latest list:  %d rows, %6.2f s median of %d (target < 3 s), %d pages, memory growth %6.1f MB%s\n",
                kInstruments, listFigures.medianSeconds, kRuns, listFigures.pages, listFigures.growthMegabytes,
                listFigures.printed ? "" : ", FAILED");
    return table.printed && report.printed && listFigures.printed ? 0 : 1;
}
