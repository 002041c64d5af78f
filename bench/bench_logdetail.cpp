// Fills the Log In/Out page's detail grid for stored logs of every kind in a large database.
//
// The database: 10,000 logs, the thirteen kinds in turn, each with its detail rows (a snapshot or
// leak row, three calibrations or bump tests, a dozen trouble, power or setting events), and
// 200,000 alarm events, 100,000 of them under one log and the rest spread over the other alarm
// event logs. The database goes through the start-up upgrade, as the program's own does. Each fill
// is timed from the opening of the database to its closing.

#include "core/DatabaseUpgrade.h"
#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "logviews/LogDetail.h"
#include "logviews/LogDetailFixture.h"
#include "platform/FlexGrid.h"
#include "platform/WallClock.h"
#include "platform/dao.h"
#include "records/TrendLog.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Times logdetail::FillLogDetail by storing a synthetic set of logs and then filling one shared
// grid from a sample of them. A log's number alone decides its kind, through kindOf, so storing
// and sampling agree without a lookup. storeDatabase and writeAlarmTrendFile both draw on the
// fixture's sample head, which ties the stored alarm trends to the one trend file. The upgrade,
// the logs and the trend file must all be in place before the first fill.
constexpr int kLogs = 10000;
constexpr int kAlarmEvents = 200000;
constexpr int kEventsOfTheLongLog = 100000;
constexpr int kFillsPerKind = 40;

// One row of the kind table. A null detailTable must go with detailRows 0, since the table name is
// read only inside the loop over the detail rows.
struct Kind
{
    // Also the second half of the key that a fill is asked for, as in "14 G".
    const char *letter;
    LogType types;
    const char *detailTable; // nullptr: none
    int detailRows;
};

// The order fixes which log numbers belong to a kind. Alarm events have a table but 0 rows here,
// because storeDatabase adds them in a loop of their own after the last log head.
const Kind kKinds[] = {
    {"G", LogType::IntervalTrend, nullptr, 0},
    {"a", LogType::BarHole, nullptr, 0},
    {"c", LogType::SnapLog, "SnapShot", 1},
    {"e", LogType::BenzeneSelect, "SnapShot", 1},
    {"d", LogType::LeakCheck, "Leak", 1},
    {"K", LogType::AlarmTrend, nullptr, 0},
    {"H", LogType::CalibrationHistory, "cHistory", 3},
    {"b", LogType::BumpTest, "Bump", 3},
    {"V", LogType::AlarmEvents, "Alarm_Event", 0},
    {"W", LogType::TroubleEvents, "Trouble_Event", 12},
    {"P", LogType::PowerEvents, "Power_Event", 12},
    {"z", LogType::SettingChanges, "Setting_Event", 12},
    {"Q", LogType::SensorChangeHistory, nullptr, 0},
};
constexpr int kKindCount = int(std::size(kKinds));

// Log numbers start at 1, so log 1 is the first kind, log 13 the last and log 14 the first again.
const Kind &kindOf(qint32 seqNo)
{
    return kKinds[(seqNo - 1) % kKindCount];
}

// The values must stand in the order of detailColumns for the same table; a change to one needs
// the same change in the other.
QVariantList detailValues(const QString &table, qint64 seqNo, qint32 relNo, int k)
{
    // The row number moves the time by 7 seconds and k by one more, so consecutive rows of one log
    // lie 8 seconds apart.
    const QString dates =
        wallclock::at(QDate(2024, 3, 14)).addSecs(seqNo * 7 + k).toString(QLatin1String(dao::kDateFormat));
    if (table == QLatin1String("Alarm_Event") || table == QLatin1String("Trouble_Event"))
        return {seqNo, relNo, k % 4, "CO", -104, dates};
    if (table == QLatin1String("Power_Event"))
        return {seqNo, relNo, k, dates, k % 2};
    if (table == QLatin1String("Setting_Event"))
        return {seqNo, relNo, dates, dates};
    // Snapshot, leak, calibration and bump rows: gas 1 and the date.
    return {seqNo, relNo, dates, "CH4", 100, 0, "%LEL", 1};
}

// The last two lists differ only in the reading's column: Gas1val for snapshots and leaks,
// Gas1Before for calibrations and bump tests.
QStringList detailColumns(const QString &table)
{
    if (table == QLatin1String("Alarm_Event") || table == QLatin1String("Trouble_Event"))
        return {"SeqNo", "RelNo", "GasNo", "GasName", "Alarm_Type", "Dates"};
    if (table == QLatin1String("Power_Event"))
        return {"SeqNo", "RelNo", "LogCnt", "Dates", "Power_Type"};
    if (table == QLatin1String("Setting_Event"))
        return {"SeqNo", "RelNo", "ChangeDate", "Dates"};
    if (table == QLatin1String("SnapShot") || table == QLatin1String("Leak"))
        return {"SeqNo", "RelNo", "Dates", "Gas1Name", "Gas1Full", "Gas1Point", "Gas1Unit", "Gas1val"};
    return {"SeqNo", "RelNo", "Dates", "Gas1Name", "Gas1Full", "Gas1Point", "Gas1Unit", "Gas1Before"};
}

// The alarm-event log that holds half of all alarm events.
qint32 longEventLog()
{
    // The loop needs no upper bound as long as the kind table has a "V" row. That is the ninth, so
    // the result is 9.
    for (qint32 seqNo = 1;; ++seqNo)
        if (QLatin1String(kindOf(seqNo).letter) == QLatin1String("V"))
            return seqNo;
}

void storeDatabase()
{
    dao::Database db(Globals::DatabasePath);
    // One transaction spans all the inserts, which spares a commit for each row.
    dao::Transaction transaction(db);
    const QVariantMap sample = LogDetailFixture::sampleTrendHead();
    QStringList headColumns{"SeqNo", "Model", "Types"};
    // Types is left out because each log sets its own. The values below are gathered by the same
    // walk over the same map, so they line up with these columns.
    for (auto it = sample.cbegin(); it != sample.cend(); ++it)
        if (it.key() != QLatin1String("Types"))
            headColumns << it.key();
    dao::Statement head = db.prepare(logstore::InsertStatement(QStringLiteral("Log_Head"), headColumns));

    std::map<QString, dao::Statement> details;
    std::map<QString, qint64> nextSeqNo;
    // Prepares a table's insert on first use and keeps it for later rows. SeqNo counts from 1 in
    // each table separately, so the two kinds that share SnapShot also share one run of numbers.
    const auto insertDetail = [&](const QString &table, qint32 relNo, int k) {
        if (!details.contains(table)) {
            details.try_emplace(table, db.prepare(logstore::InsertStatement(table, detailColumns(table))));
            nextSeqNo[table] = 1;
        }
        details.at(table).run(detailValues(table, nextSeqNo[table]++, relNo, k));
    };

    QList<qint32> eventLogs;
    for (qint32 seqNo = 1; seqNo <= kLogs; ++seqNo) {
        const Kind &kind = kindOf(seqNo);
        QVariantList values{seqNo, LogDetailFixture::kModel, logtype::Code(kind.types)};
        for (auto it = sample.cbegin(); it != sample.cend(); ++it)
            if (it.key() != QLatin1String("Types"))
                values << it.value();
        head.run(values);
        for (int k = 0; k < kind.detailRows; ++k)
            insertDetail(QLatin1String(kind.detailTable), seqNo, k);
        if (kind.types == LogType::AlarmEvents)
            eventLogs << seqNo;
    }
    const qint32 longLog = longEventLog();
    for (int k = 0; k < kAlarmEvents; ++k) {
        // The first entry of eventLogs is the long log itself, so the index starts at 1. With
        // 10,000 logs there are 769 alarm-event logs, and the other 768 get 130 or 131 events
        // each. At least two such logs are needed, or the remainder would divide by zero.
        const qint32 relNo = k < kEventsOfTheLongLog ? longLog : eventLogs[1 + k % (eventLogs.size() - 1)];
        insertDetail(QStringLiteral("Alarm_Event"), relNo, k);
    }
    transaction.commit();
}

// The trend file of the alarm trends: all of them have the sample's name and log number.
void writeAlarmTrendFile()
{
    const QVariantMap sample = LogDetailFixture::sampleTrendHead();
    modTrendFile::TrendFileWriter writer;
    // The values run from 1 to 99, then 0, and repeat; every record carries the same time.
    for (int record = 1; record <= 720; ++record)
        writer.WriteTrendValue(record, 1, float(record % 100), wallclock::at(QDate(2024, 3, 14), QTime(10, 0)));
    const QString path =
        trendlog::TrendDatFilePath(sample.value("FolderID").toString(), sample.value("Names").toString(),
                                   logtype::Code(LogType::AlarmTrend), sample.value("LogNo").toInt());
    // The folder has to exist before the writer puts the file there.
    QDir().mkpath(QFileInfo(path).path());
    writer.commit(path);
}

// Returns the time even when the log is not shown or a notice comes back; such a fill is reported
// on stderr and still counts in the figures.
double fillMilliseconds(FlexGrid &grid, qint32 seqNo, const QString &letter)
{
    QElapsedTimer timer;
    timer.start();
    const logdetail::FillOutcome outcome =
        logdetail::FillLogDetail(grid, QStringLiteral("%1 %2").arg(seqNo).arg(letter), LogDetailFixture::kModel);
    // Read before the outcome is checked, so that printing a message does not add to the time.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!outcome.logShown || outcome.notice)
        std::fprintf(stderr, "log %d %s: %s\n", seqNo, qPrintable(letter),
                     outcome.notice ? qPrintable(outcome.notice->text) : "not shown");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication app(argc, argv);
    RecordsFixture fixture;
    {
        dao::Database db(Globals::DatabasePath);
        schema::UpgradeDatabase(db);
    }

    QElapsedTimer timer;
    timer.start();
    storeDatabase();
    writeAlarmTrendFile();
    std::printf("stored %d logs and %d alarm events in %.1f s\n", kLogs, kAlarmEvents, double(timer.elapsed()) / 1000);

    FlexGrid grid;
    std::printf("kind  fills  mean ms  max ms   (target < 20 ms each)\n");
    double slowest = 0;
    for (int k = 0; k < kKindCount; ++k) {
        const Kind &kind = kKinds[k];
        // From the second log of each kind on: the first alarm-event log holds the long list.
        QList<qint32> seqNos;
        // A step of 13 x 19 = 247 keeps the kind and spreads the fills over the database: the
        // first kind takes logs 14, 261 and so on up to 9647, the fortieth.
        for (qint32 seqNo = k + 1 + kKindCount; seqNo <= kLogs && seqNos.size() < kFillsPerKind;
             seqNo += kKindCount * 19)
            seqNos << seqNo;
        double total = 0;
        double most = 0;
        for (const qint32 seqNo : seqNos) {
            const double ms = fillMilliseconds(grid, seqNo, QLatin1String(kind.letter));
            total += ms;
            most = std::max(most, ms);
        }
        // Covers the sampled logs only; the long alarm-event log has its own figure and target.
        slowest = std::max(slowest, most);
        std::printf("%-4s  %5lld  %7.2f  %6.2f\n", kind.letter, qint64(seqNos.size()), total / seqNos.size(), most);
    }
    double longest = 0;
    // Keeps the worst of five fills, not the best, to hold against the target.
    for (int k = 0; k < 5; ++k)
        longest = std::max(longest, fillMilliseconds(grid, longEventLog(), QStringLiteral("V")));
    std::printf("slowest fill: %.2f ms; the log of %d alarm events: %.2f ms (target < 100 ms)\n", slowest,
                kEventsOfTheLongLog, longest);
    return 0;
}
