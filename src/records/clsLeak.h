#pragma once

#include "instrument/GasChannels.h"
#include "records/SnapshotRecordBase.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

namespace dao {
class Database;
}

// One stored leak-check snap log for viewing: its header, gas channels 0 to 3 and every leak check
// (a BASE or PEAK reading) of its power-on span. The records are written by clsSnapShot::Update;
// this class only loads them back (ReLoad).
class clsLeak : public SnapshotRecordBase
{
public:
    struct Slot
    {
        float fullScale = 0;
        qint16 desit = 0;
        qint16 point = 0;
        QString unit;
        float value = 0;
        qint16 status = 0;
    };
    struct Reading
    {
        QDateTime date;
        QString mode; // "BASE" or "PEAK"
        QString stationID;
        QString userID;
        std::array<Slot, instrument::kChannels> gases; // channels 0 to 4
    };

    clsLeak();

    // Resets the flags, key, SeqNo, header (but LogNo, AH1 and the power-on span), channels 0 to 3,
    // readings 0 to LeakCount and LeakCount, and takes the current database path.
    void ClearDatas();

    // GasListInfo reaches channels 0 to 3; Third and UpperLimit are not held.
    CaptionRule captionRule() const override { return CaptionRule::Plain; }

    qint32 LeakCount() const { return m_leakCount; }
    // A count below 0 gives 0, one beyond the reading rows their number.
    void setLeakCount(qint32 count);

    // A row outside the table or a gas slot outside 0 to 4 throws Failure OutOfRange. Rows from
    // LeakCount on hold their reset values.
    QString StationID(qint32 row) const { return reading(row).stationID; }
    QString UserID(qint32 row) const { return reading(row).userID; }
    QDateTime GasDate(qint32 row) const { return reading(row).date; }
    QString GasMode(qint32 row) const { return reading(row).mode; }
    float GasValue(qint32 row, qint16 gasNo) const { return slot(row, gasNo).value; }
    qint16 GasEvent(qint32 row, qint16 gasNo) const { return slot(row, gasNo).status; }
    QString GasUnit(qint32 row, qint16 gasNo) const { return slot(row, gasNo).unit; }
    qint16 GasPoint(qint32 row, qint16 gasNo) const { return slot(row, gasNo).point; }
    qint16 GasDesit(qint32 row, qint16 gasNo) const { return slot(row, gasNo).desit; }
    float GasFullScale(qint32 row, qint16 gasNo) const { return slot(row, gasNo).fullScale; }

protected:
    // The reload (ReLoad) takes channels 0, 1 and 3 (gases 1, 2 and 4), its header with AH1, and
    // every Leak row of the span in date order; LeakCount keeps its value when no row is found.
    void takeStoredChannels(const trendlog::Channels &stored) override;
    void loadReadings(dao::Database &db) override;

private:
    const Reading &reading(qint32 row) const;
    const Slot &slot(qint32 row, qint16 gasNo) const;

    // Channels 0 to 3 are the record's.
    snapshotlog::ReadingRows<Reading> m_readings;
    qint32 m_leakCount = 0;
};

// Which of channels 1 and 3 carry readings in a loaded leak-check log, by its second reading:
// 0 neither, 1 channel 3 only, 2 channel 1 only, 3 both. A log with fewer than two readings has
// none. Selects the layout of the leak-check table and of its export.
qint16 LeakChannels(const clsLeak &record);
