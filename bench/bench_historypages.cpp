// Fills the lists of the Calibration History page and the table of the Time page from a large
// database, as the main window does, and saves the Time page's table.
//
// The database: 5,000 instruments in each of cLatestHist and cLatestBumpHist, four gases each with
// dates spread over a year; one serial number with 2,000 interval trends of 25 events each, 2,000
// power events, 1,000 trouble and alarm events each, 500 each of setting changes, alarm trends,
// calibrations, bump tests and snap logs (about 61,000 table rows), and 200 other serial numbers
// with a power-event log each. The database goes through the start-up upgrade, as the program's
// own does.
//
// Then the Time page of one serial number holding 11,000 logs, in a database of its own: 10,000
// interval trends with two interval events each (a gas alarm, an instrument event), 250 alarm
// trends, 250 snap logs with a snapshot each, 250 calibration and 250 bump-test logs with a result
// each, and one power-event, trouble-event, alarm-event and setting-change log of 200 events each;
// 100 other serial numbers hold a power-event log each. The page is filled as its button fills it
// (FillSerialList: the serial numbers, then the events of the first, read and shown in the grid),
// five times; the median, the best and the processor time are printed, and the share of the
// reading. Target: at or below 200 ms on a quiet machine, for the fill is one step of the window's.

#include "SerialOfManyLogs.h"
#include "platform/WallClock.h"

#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "logviews/DueState.h"
#include "logviews/TimeTable.h"
#include "pages/HistoryPage.h"
#include "pages/TimePage.h"
#include "platform/FlexGrid.h"
#include "platform/dao.h"
#include "records/LogStore.h"
#include "records/RecordsFixture.h"
#include "shell/frmMain.h"
#include "support/BenchMeasures.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using manylogs::dateText;
using manylogs::kSerial;
using manylogs::kStart;

constexpr int kInstruments = 5000;
constexpr int kIntervalTrends = 2000;
constexpr int kEventsPerTrend = 25;
// The serial number of 11,000 logs.
constexpr int kManyIntervalTrends = 10000;

// The records fixture's database through the start-up upgrade, as the program's own goes.
void upgradeDatabase()
{
    dao::Database db(Globals::DatabasePath);
    schema::UpgradeDatabase(db);
}

void storeLatestLists(dao::Database &db)
{
    for (const auto &[table, limit, date, values] :
         {std::tuple{"cLatestHist", "CalLimit", "CalDate", QStringList{"Before", "After", "AutoCal"}},
          std::tuple{"cLatestBumpHist", "BumpLimit", "BumpDate", QStringList{"Result", "Concentration"}}}) {
        QStringList columns{"SeqNo", "SerialNo", "UserID", "StationID", "WriteDates", limit};
        for (int n = 1; n <= 4; ++n) {
            for (const QString &suffix : QStringList{"Name", "Enable", "Point", date} + values)
                columns << QStringLiteral("Gas%1%2").arg(n).arg(suffix);
        }
        dao::Statement insert = db.prepare(logstore::InsertStatement(QLatin1String(table), columns));
        for (int k = 1; k <= kInstruments; ++k) {
            QVariantList row{k,
                             QStringLiteral("SN%1").arg(k, 5, 10, QLatin1Char('0')),
                             QStringLiteral("OP%1").arg(k % 7),
                             QStringLiteral("ST%1").arg(k % 5),
                             dateText(kStart.addSecs(k * 3600)),
                             30 + k % 180};
            for (int n = 1; n <= 4; ++n) {
                row << QStringLiteral("GAS%1").arg(n) << (n != 3 || k % 2 == 0) << n % 3
                    << dateText(wallclock::at(kStart.date().addDays((k * 7 + n) % 360)));
                for (int v = 0; v < values.size(); ++v)
                    row << 12.5 + v;
            }
            insert.run(row);
        }
    }
}

// The Log_Head rows of the serial number and their detail rows.
class TimeData
{
public:
    explicit TimeData(dao::Database &db) : m_rows(db) {}

    void store()
    {
        qint64 power = head(LogType::PowerEvents, kStart);
        for (int k = 0; k < 2000; ++k)
            detail("Power_Event", {"Dates", "Power_Type"}, power, {dateText(kStart.addSecs(k * 600)), k % 2});
        qint64 setting = head(LogType::SettingChanges, kStart);
        for (int k = 0; k < 500; ++k)
            detail("Setting_Event", {"ChangeDate", "Dates"}, setting,
                   {dateText(kStart.addSecs(k * 900)), dateText(kStart)});
        for (const auto &[types, table] :
             {std::pair{LogType::TroubleEvents, "Trouble_Event"}, {LogType::AlarmEvents, "Alarm_Event"}}) {
            const qint64 seqNo = head(types, kStart);
            for (int k = 0; k < 1000; ++k)
                detail(table, {"GasNo", "GasName", "Alarm_Type", "Dates"}, seqNo,
                       {k % 4 + 1, "CO", -104 + k % 3, dateText(kStart.addSecs(k * 700))});
        }
        for (int t = 0; t < kIntervalTrends; ++t) {
            const QDateTime start = kStart.addSecs(t * 3000);
            const qint64 seqNo = head(LogType::IntervalTrend, start, start.addSecs(2400));
            for (int e = 0; e < kEventsPerTrend; ++e)
                detail("Interval_Event", {"Datetimes", "Gas1Event", "Gas2Event", "Gas3Event"}, seqNo,
                       {dateText(start.addSecs(e * 90)), -104, e % 5 == 0 ? -170 : -103, -101});
        }
        for (int k = 0; k < 500; ++k) {
            head(LogType::AlarmTrend, kStart.addSecs(k * 5000));
            detail("cHistory", {"Dates", "Gas1Name", "Gas1Unit", "Gas1Before"},
                   head(LogType::CalibrationHistory, kStart), {dateText(kStart.addSecs(k * 4000)), "CH4", "%LEL", 0});
            detail("Bump", {"Dates", "Gas1Name", "Gas1Unit", "Gas1Before"}, head(LogType::BumpTest, kStart),
                   {dateText(kStart.addSecs(k * 4100)), "CH4", "%LEL", 50});
            detail("SnapShot", {"Dates", "Gas1Name", "Gas1Unit", "Gas1Enable", "Gas1val"},
                   head(LogType::SnapLog, kStart), {dateText(kStart.addSecs(k * 4200)), "CH4", "%LEL", 1, 12.5});
        }
        for (int k = 0; k < 200; ++k)
            head(LogType::PowerEvents, kStart, QDateTime(), QStringLiteral("OTHER%1").arg(k));
    }

private:
    qint64 head(LogType types, const QDateTime &dates, const QDateTime &last = QDateTime(),
                const QString &serial = kSerial)
    {
        return m_rows.head(types, dates, last, serial);
    }
    void detail(const char *table, const QStringList &columns, qint64 relNo, const QVariantList &values)
    {
        m_rows.detail(table, columns, relNo, values);
    }

    manylogs::LogRows m_rows;
};

template <typename Work>
double seconds(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return benchmeasures::elapsedSeconds(timer);
}

// The lists and the Time page of the first database.
void historyPages()
{
    RecordsFixture fixture;
    upgradeDatabase();
    duestate::setClock([] { return wallclock::at(QDate(2024, 3, 24), QTime(10, 0)); });
    Globals::LimitDays = 7;
    {
        dao::Database db(Globals::DatabasePath);
        dao::Transaction transaction(db);
        storeLatestLists(db);
        TimeData(db).store();
        transaction.commit();
    }

    frmMain window;
    window.FirstActivation = false;
    HistoryPage &history = *window.pages.history;
    std::printf("list            view  rows    s     (target < 0.5 s)\n");
    for (int view = 0; view < 3; ++view) {
        const double calibration = seconds([&] { history.optHistory[std::size_t(view)]->setChecked(true); });
        std::printf("calibrations    %d     %-6d  %.3f\n", view, history.vfgHistory->Rows(), calibration);
        const double bump = seconds([&] { history.optBumpHistory[std::size_t(view)]->setChecked(true); });
        std::printf("bump tests      %d     %-6d  %.3f\n", view, history.vfgBumpHistory->Rows(), bump);
    }

    TimePage &time = *window.pages.time;
    const double fill = seconds([&] { window.timePage().FillSerialList(); });
    std::printf("Time page: %d serial numbers, %s: %d rows filled in %.3f s (target < 2 s)\n", time.cmbSerial->count(),
                qPrintable(time.cmbSerial->currentText()), time.vfgTimeSummary->Rows() - 1, fill);
    const QString path = fixture.path(QStringLiteral("Time.csv"));
    const double save = seconds([&] { window.timePage().SaveData(path); });
    std::printf("Time.csv: %lld bytes saved in %.3f s (target < 0.5 s)\n", QFileInfo(path).size(), save);
    std::printf("resident memory %.0f MB\n", benchmeasures::residentMegabytes());
}

// The Time page of the serial number of 11,000 logs.
void timePageOfManyLogs()
{
    using namespace benchmeasures;
    RecordsFixture fixture;
    upgradeDatabase();
    qint64 logs = 0;
    {
        dao::Database db(Globals::DatabasePath);
        dao::Transaction transaction(db);
        logs = manylogs::Store(db, kManyIntervalTrends);
        transaction.commit();
    }
    frmMain window;
    window.FirstActivation = false;
    TimePage &time = *window.pages.time;
    std::vector<double> fills;
    std::vector<double> processor;
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run) {
        const double processorBefore = threadCpuMilliseconds();
        fills.push_back(1000 * seconds([&] { window.timePage().FillSerialList(); }));
        processor.push_back(threadCpuMilliseconds() - processorBefore);
        reads.push_back(1000 * seconds([] { timetable::ReadEvents(kSerial); }));
    }
    double load = 0;
    if (getloadavg(&load, 1) != 1)
        load = -1;
    std::printf("Time page of %lld logs, %s: %d rows; load average (1 min) %.2f\n", logs,
                qPrintable(time.cmbSerial->currentText()), time.vfgTimeSummary->Rows() - 1, load);
    std::printf("  fill: median %.0f ms, best %.0f ms, processor %.0f ms (target <= 200 ms); of it the events"
                " read: median %.0f ms\n",
                median(fills), *std::min_element(fills.begin(), fills.end()), median(processor), median(reads));
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication app(argc, argv);
    historyPages();
    timePageOfManyLogs();
    return 0;
}
