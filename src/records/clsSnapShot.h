#pragma once

#include "core/DatabaseSchema.h"
#include "records/LogType.h"
#include "records/SnapshotRecordBase.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

// One snapshot: the readings the instrument stored when the user took a snapshot in one of its
// modes (LogBaseInfo 14, stored as Log_Head.LunchBreak): 0 and 1 snap logs, 2 and 3 leak checks,
// PEAK and BASE, 4 and 5 benzene select.
//
// Read from a snapshot block of the dump image into reading row 0 by clsSnapShots::ReadBinaryLog
// (ReadBlock: SetHeader and SetData), stored once by its mode by Update, and loaded back with
// every snapshot of its power-on span by ReLoad.
class clsSnapShot : public SnapshotRecordBase
{
public:
    struct Reading
    {
        qint32 SeqNo = 0;
        QDateTime date;
        QString StationID;
        QString UserID;
        QString HCname;        // the gas 1 name of the row
        qint32 LunchBreak = 0; // the snapshot mode of the row's log
        // The readings of the row's gas columns.
        std::array<float, schema::kGasColumnChannels> values{};
        std::array<float, schema::kGasColumnChannels> statuses{};
    };

    clsSnapShot();

    // Resets the flags, key, SeqNo, header (but LogNo, AH1 and the power-on span), channels 0 to 3
    // (but Third and UpperLimit), reading rows 0 to SnapCount (the readings of gases 4 and 5
    // kept) and SnapCount, and takes the current database path.
    void ClearDatas();

    // GasListInfo reaches channels 0 to 4; Third is not held.
    CaptionRule captionRule() const override { return CaptionRule::TemperatureChannel; }

    // ---------------------------------------------------------------- readings
    qint32 SnapCount() const { return m_snapCount; }
    // A count below 0 gives 0, one beyond the reading rows their number.
    void setSnapCount(qint16 count);

    // A row outside the table or a gas outside 0 to 5 throws Failure OutOfRange.
    float GasValue(qint16 gasNo, qint32 index) const { return reading(index).values[slot(gasNo)]; }
    float GasEvent(qint16 gasNo, qint32 index) const { return reading(index).statuses[slot(gasNo)]; }
    void setGasEvent(qint16 gasNo, qint32 index, float status) { reading(index).statuses[slot(gasNo)] = status; }
    // The row's snapshot mode; throws Failure Overflow outside 16 bits.
    qint16 LunchBreak(qint32 row) const;
    QString HCname(qint32 row) const { return reading(row).HCname; }
    QString StationID(qint32 row) const { return reading(row).StationID; }
    QString UserID(qint32 row) const { return reading(row).UserID; }
    QDateTime GasDate(qint32 row) const { return reading(row).date; }

    // ---------------------------------------------------------------- dump image
    // Reads one snapshot block: SetHeader from its mark, then SetData two bytes after the header.
    // False, and the record is not stored by Update, when the header is rejected or the header or
    // the readings run past the block.
    bool ReadBlock(const QByteArray &block);
    // Parses the header of a snapshot block from the mark at `position`: true when accepted, the
    // position then after the last upper limit (or where they would begin), the log's month
    // folders made and channel 4 the temperature channel. A header whose serial number is no
    // identifier, that runs past the block or whose folders cannot be made is refused: false, the
    // position moved 96 bytes on.
    bool SetHeader(const QByteArray &block, qint32 &position);
    // Decodes the 15 bytes of readings at `position` into reading row 0 for snapshot modes 0 to 3
    // and moves the position 15 on; reads nothing for the other modes. A channel the header did not
    // define reads -101. Throws Failure OutOfRange for bytes past the block.
    bool SetData(const QByteArray &block, qint32 &position);

    // ---------------------------------------------------------------- database
    // Stores the record once, by its mode: a Log_Head row with its SnapShot row (modes 0, 1, 4, 5)
    // or Leak row (modes 2, 3), in one transaction; nothing for another mode, a refused block or a
    // log already stored. When the stored check fails, Error is set and nothing is written; a
    // failure of the writing sets Error, leaves the database as it was and is thrown.
    void Update();

protected:
    // The reload (ReLoad) takes channels 0 to 4, the temperature channel keeping its statistics,
    // and every SnapShot row of the span in date order, each with the mode of its own log.
    void takeStoredChannels(const trendlog::Channels &stored) override;
    void loadReadings(dao::Database &db) override;

private:
    const Reading &reading(qint32 row) const;
    Reading &reading(qint32 row);
    static std::size_t slot(qint16 gasNo);
    // Stores the log as `types` on the store database unless it is stored already.
    void write(LogType types);
    void writeOnce(dao::Database &db, LogType types);

    snapshotlog::ReadingRows<Reading> m_readings;
    qint32 m_snapCount = 0;
    bool m_storable = true;
};
