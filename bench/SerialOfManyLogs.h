#pragma once

// The logs of one serial number by the ten thousand, for the benchmarks of the Time page: interval
// trends with two interval events each (a gas alarm, an instrument event), alarm trends, snap logs
// with a snapshot each, calibration and bump-test logs with a result each, and one power-event,
// trouble-event, alarm-event and setting-change log of 200 events each; beside them one power-event
// log of each of 100 other serial numbers. Their Log_Head rows hold gases CH4, O2 and CO. Header-only.

#include "platform/WallClock.h"
#include "platform/dao.h"
#include "records/LogStore.h"
#include "records/LogType.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <utility>

namespace manylogs {

// The serial number of the many logs: the first of the list of serial numbers.
inline const QString kSerial = QStringLiteral("A-BENCH");
inline const QDateTime kStart = wallclock::at(QDate(2023, 6, 1), QTime(8, 0));
// The alarm trends, snap logs, calibration and bump-test logs of the serial number, of each kind.
inline constexpr int kOtherLogsOfAKind = 250;
inline constexpr int kEventsOfAnEventLog = 200;
// The logs of the serial number beside its interval trends.
inline constexpr int kLogsBesideTrends = 4 * kOtherLogsOfAKind + 4;

inline QString dateText(const QDateTime &date)
{
    return date.toString(QLatin1String(dao::kDateFormat));
}

// Writes Log_Head rows and their detail rows, the SeqNo of each counted from 1 in its table.
class LogRows
{
public:
    explicit LogRows(dao::Database &db) : m_db(db) {}

    // A log of `serial` with gases CH4, O2 and CO; its SeqNo.
    qint64 head(LogType types, const QDateTime &dates, const QDateTime &last = QDateTime(),
                const QString &serial = kSerial)
    {
        if (!m_head)
            m_head.emplace(m_db.prepare(logstore::InsertStatement(
                QStringLiteral("Log_Head"), {"SeqNo", "SerialNo", "Types", "Dates", "Last", "Gas1Name", "Gas1Unit",
                                             "Gas2Name", "Gas2Unit", "Gas3Name", "Gas3Unit", "Model"})));
        m_head->run({++m_heads, serial, logtype::Code(types), dateText(dates),
                     last.isValid() ? dateText(last) : QVariant(), "CH4", "%LEL", "O2", "vol%", "CO", "ppm", "M1"});
        return m_heads;
    }

    // A row of the detail table `table` of the log `relNo`, its `columns` holding `values`.
    void detail(const char *table, const QStringList &columns, qint64 relNo, const QVariantList &values)
    {
        auto &[statement, seqNo] = m_details[QLatin1String(table)];
        if (!statement)
            statement.emplace(
                m_db.prepare(logstore::InsertStatement(QLatin1String(table), QStringList{"SeqNo", "RelNo"} + columns)));
        statement->run(QVariantList{++seqNo, relNo} + values);
    }

    // The logs written.
    qint64 heads() const { return m_heads; }

private:
    dao::Database &m_db;
    qint64 m_heads = 0;
    std::optional<dao::Statement> m_head;
    std::map<QString, std::pair<std::optional<dao::Statement>, qint64>> m_details;
};

// The logs of the serial number, `intervalTrends` of them interval trends, and one log each of 100
// others, written from SeqNo 1 on; the logs written.
inline qint64 Store(dao::Database &db, int intervalTrends)
{
    LogRows rows(db);
    const auto head = [&rows](LogType types, const QDateTime &dates) { return rows.head(types, dates); };
    for (int t = 0; t < intervalTrends; ++t) {
        const QDateTime start = kStart.addSecs(qint64(t) * 3000);
        const qint64 seqNo = rows.head(LogType::IntervalTrend, start, start.addSecs(2400));
        rows.detail("Interval_Event", {"Datetimes", "Gas1Event", "Gas2Event", "Gas3Event"}, seqNo,
                    {dateText(start.addSecs(600)), -104, -103, -101});
        rows.detail("Interval_Event", {"Datetimes", "Gas1Event", "Gas2Event", "Gas3Event"}, seqNo,
                    {dateText(start.addSecs(1200)), -101, -170, -101});
    }
    for (int k = 0; k < kOtherLogsOfAKind; ++k) {
        const QDateTime at = kStart.addSecs(qint64(k) * 100000);
        head(LogType::AlarmTrend, at);
        rows.detail("SnapShot", {"Dates", "Gas1Name", "Gas1Unit", "Gas1Enable", "Gas1val"}, head(LogType::SnapLog, at),
                    {dateText(at), "CH4", "%LEL", 1, 12.5});
        rows.detail("cHistory", {"Dates", "Gas1Name", "Gas1Unit", "Gas1Before"}, head(LogType::CalibrationHistory, at),
                    {dateText(at), "CH4", "%LEL", 0});
        rows.detail("Bump", {"Dates", "Gas1Name", "Gas1Unit", "Gas1Before"}, head(LogType::BumpTest, at),
                    {dateText(at), "CH4", "%LEL", 50});
    }
    const qint64 power = head(LogType::PowerEvents, kStart);
    const qint64 setting = head(LogType::SettingChanges, kStart);
    const qint64 trouble = head(LogType::TroubleEvents, kStart);
    const qint64 alarm = head(LogType::AlarmEvents, kStart);
    for (int k = 0; k < kEventsOfAnEventLog; ++k) {
        const QString at = dateText(kStart.addSecs(qint64(k) * 70000));
        rows.detail("Power_Event", {"Dates", "Power_Type"}, power, {at, k % 2});
        rows.detail("Setting_Event", {"ChangeDate", "Dates"}, setting, {at, at});
        rows.detail("Trouble_Event", {"GasNo", "GasName", "Alarm_Type", "Dates"}, trouble, {k % 4 + 1, "CO", -130, at});
        rows.detail("Alarm_Event", {"GasNo", "GasName", "Alarm_Type", "Dates"}, alarm, {k % 4 + 1, "CO", -104, at});
    }
    for (int k = 0; k < 100; ++k)
        rows.head(LogType::PowerEvents, kStart, QDateTime(), QStringLiteral("OTHER%1").arg(k));
    return rows.heads();
}

} // namespace manylogs
