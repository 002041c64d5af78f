/*
 * Loads stored leak-check readings into a table of rows and hands them out by row and gas slot.
 * ClearDatas, also run by the constructor, puts the record in its no-data state; a reload then
 * fills it through takeStoredChannels for the channels and loadReadings for the rows. The query
 * uses the serial number and power-on span in m_header, so the header has to be in place before
 * the readings are loaded. LeakChannels works on the loaded record through its public getters.
 */
#include "records/clsLeak.h"

#include "core/StatusCode.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "records/LogStore.h"

#include <algorithm>

using namespace logfields;

namespace {

constexpr float kNoData = kNoDataCode;
constexpr qint16 kNoDataWhole = qint16(kNoDataCode);
// The gases a leak-check log loads, by channel (gas slot): gases 1, 2 and 4.
constexpr int kLoadedChannels[] = {0, 1, 3};

} // namespace

clsLeak::clsLeak()
    : SnapshotRecordBase(snapshotlog::kLeakChannelRules, instrument::kGasChannels, snapshotlog::kLoadedHeader)
{
    ClearDatas();
}

void clsLeak::ClearDatas()
{
    clearPlace();
    clearHeader(snapshotlog::kKeptHeader);
    clearChannels(instrument::kGasChannels, false);
    // Goes one row past the last reading where the table has one: a count of 3 in a table of 10
    // rows resets rows 0 to 3. This needs the old count, so m_leakCount is zeroed only after the
    // loop.
    const qint32 lastRow = std::min(m_leakCount, m_readings.size() - 1);
    for (qint32 i = 0; i <= lastRow; ++i) {
        Reading &row = m_readings.held(i);
        row.date = EmptyDate();
        row.mode.clear();
        row.stationID.clear();
        row.userID.clear();
        for (int gas = 0; gas < instrument::kGasChannels; ++gas) {
            Slot &slot = row.gases[std::size_t(gas)];
            slot.fullScale = slot.value = kNoData;
            slot.desit = slot.point = slot.status = kNoDataWhole;
            slot.unit.clear();
        }
    }
    m_leakCount = 0;
}

void clsLeak::setLeakCount(qint32 count)
{
    m_leakCount = qBound<qint32>(0, count, m_readings.size());
}

const clsLeak::Reading &clsLeak::reading(qint32 row) const
{
    return m_readings.at(row);
}

const clsLeak::Slot &clsLeak::slot(qint32 row, qint16 gasNo) const
{
    const Reading &entry = reading(row);
    if (gasNo < 0 || gasNo >= instrument::kChannels)
        SubscriptOutOfRange();
    return entry.gases[std::size_t(gasNo)];
}

void clsLeak::takeStoredChannels(const trendlog::Channels &stored)
{
    for (const int n : kLoadedChannels)
        m_channels[std::size_t(n)] = stored[std::size_t(n)];
}

void clsLeak::loadReadings(dao::Database &db)
{
    dao::Recordset rows = db.openRecordset(QStringLiteral("SELECT * FROM Leak WHERE SerialNo = ? AND Dates >= ?"
                                                          " AND Dates <= ? ORDER BY Dates, SeqNo"),
                                           {m_header.SerialNo, m_header.PowerOnStart, m_header.PowerOnEnd});
    const qint32 count = rows.recordCount();
    if (count == 0)
        return;
    m_leakCount = count;
    m_readings.grow(count);
    const logstore::HeadRow row(rows);
    for (qint32 i = 0; i < count && !rows.atEnd(); ++i, rows.moveNext()) {
        Reading &reading = m_readings.held(i);
        reading.date = row.date(QStringLiteral("Dates"), EmptyDate());
        reading.userID = row.text(QStringLiteral("UserID"), QString());
        reading.stationID = row.text(QStringLiteral("StationID"), QString());
        reading.mode = row.text(QStringLiteral("Mode"), QString());
        // Slot 2 is passed over and keeps what it held. The fallback values are those ClearDatas
        // sets, so a field that falls back looks like a cleared one.
        for (const int n : kLoadedChannels) {
            Slot &slot = reading.gases[std::size_t(n)];
            slot.fullScale = row.single(gasColumn(n, "Full"), kNoData);
            slot.desit = row.int16(gasColumn(n, "Desit"), kNoDataWhole);
            slot.point = row.int16(gasColumn(n, "Point"), kNoDataWhole);
            slot.unit = row.text(gasColumn(n, "Unit"), QString());
            slot.value = row.single(gasColumn(n, "val"), kNoData);
            slot.status = row.int16(gasColumn(n, "sts"), kNoDataWhole);
        }
    }
}

qint16 LeakChannels(const clsLeak &record)
{
    // Row 1 decides the answer below, so it has to be a loaded reading.
    if (record.LeakCount() < 2)
        return 0;
    constexpr float kNoReading = -118.0f;
    const auto carries = [&record](qint16 channel) {
        return record.GasListInfo(channel, GasChannelInfo::Enable).toBool()
               && record.GasValue(1, channel) != kNoReading;
    };
    // Channel 3 adds 1 and channel 1 adds 2: with both enabled, values of 12 on channel 3 and -118
    // on channel 1 give 1.
    return qint16((carries(3) ? 1 : 0) + (carries(1) ? 2 : 0));
}
