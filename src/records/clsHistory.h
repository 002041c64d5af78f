#pragma once

#include "instrument/GasChannels.h"
#include "records/GasChannelRecord.h"
#include "records/LogType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace dao {
class Database;
}

// One calibration history (Sampling 0) or bump-test log (Sampling 1)
// of one instrument: its header with the serial number of the station that calibrated or tested,
// five gas channels, and dated entries, each holding one result per gas (readings before and
// after, judgement, low-range flag and the gas settings of that result).
//
// Parsed from the history blocks of the dump image by clsHistorys::ReadBinaryLog (SetHeader,
// SetData), stored under the one Log_Head row of its identity, model and kind by HistoryUpdate,
// loaded back with every stored entry by ReLoad.
class clsHistory : public GasChannelRecord
{
public:
    static constexpr qint32 kDateEntries = 301;   // Dates(0) to Dates(300) before a reload grows them
    static constexpr qint32 kResultEntries = 513; // result cells of entries 0 to 512 likewise

    // One gas result of one entry. RealSeqNo is the SeqNo of the detail row behind the entry.
    struct Result
    {
        qint32 RealSeqNo = 0;
        float Before = 0;
        float After = 0;
        QString gasName;
        qint16 Judge = 0; // 0 none; from the image the stored judgement + 1; 2 PASS, 1 FAIL
        qint16 LoFlag = 0;
        qint16 LunchBreak = 0;
        float FullScale = 0;
        float Digit = 0;
        qint16 Points = 0;
        QString unit;
        float Ratio = 0;
        float Change_l = 0;
        float Factor_l = 0;
        float Degit_l = 0;
        qint16 Point_l = 0;
        float FullScale_l = 0;
        QString unit_l;
    };

    clsHistory();

    // Resets the header, channels 0 to 3, the results of gases 0 to 3 in entries 0 to 511 and the
    // entry count, and takes the current database path. Key, SeqNo, ModelName, DataCount, LogNo,
    // AH1, the range limits, Third, channel 4 and the gas settings of the results are kept.
    void ClearDatas();

    // GasListInfo reaches channels 0 to 3.
    CaptionRule captionRule() const override { return CaptionRule::FullScaleAsStored; }

    // ---------------------------------------------------------------- entries
    // The entries filled from the dump image. A let below 0 gives 0, one beyond the entry table its
    // size.
    qint16 Dcount() const { return m_dcount; }
    void setDcount(qint16 count);
    // The entries (detail rows) loaded by ReLoad.
    qint32 DataCount() const { return m_dataCount; }

    // Each entry index outside the tables, or gas outside 0 to 4, throws Failure OutOfRange and
    // changes nothing.
    QDateTime Dates(qint32 index) const;
    void setDates(qint32 index, const QDateTime &date);
    qint32 RealSeqNo(qint32 index) const { return result(0, index).RealSeqNo; }

#define KV_HISTORY_RESULT_FIELD(type, name)                       \
    type name(qint16 gasNo, qint32 index) const                   \
    {                                                             \
        return result(gasNo, index).name;                         \
    }                                                             \
    void set##name(qint16 gasNo, qint32 index, const type &value) \
    {                                                             \
        result(gasNo, index).name = value;                        \
    }
    KV_HISTORY_RESULT_FIELD(float, Before)
    KV_HISTORY_RESULT_FIELD(float, After)
    KV_HISTORY_RESULT_FIELD(QString, gasName)
    KV_HISTORY_RESULT_FIELD(qint16, Points)
    KV_HISTORY_RESULT_FIELD(float, FullScale)
    KV_HISTORY_RESULT_FIELD(float, Ratio)
    KV_HISTORY_RESULT_FIELD(float, Digit)
    KV_HISTORY_RESULT_FIELD(qint16, LunchBreak)
    KV_HISTORY_RESULT_FIELD(QString, unit)
    KV_HISTORY_RESULT_FIELD(float, Change_l)
    KV_HISTORY_RESULT_FIELD(float, Factor_l)
    KV_HISTORY_RESULT_FIELD(float, Degit_l)
    KV_HISTORY_RESULT_FIELD(qint16, Point_l)
    KV_HISTORY_RESULT_FIELD(float, FullScale_l)
    KV_HISTORY_RESULT_FIELD(QString, unit_l)
#undef KV_HISTORY_RESULT_FIELD

    // Exchanged as numbers; a let rounds to a whole number (halves to even) and throws Failure
    // Overflow outside 16 bits.
    float Judge(qint16 gasNo, qint32 index) const
    {
        return result(gasNo, index).Judge;
    }
    void setJudge(qint16 gasNo, qint32 index, float value);
    float LoFlag(qint16 gasNo, qint32 index) const
    {
        return result(gasNo, index).LoFlag;
    }
    void setLoFlag(qint16 gasNo, qint32 index, float value);

    // ---------------------------------------------------------------- dump image
    // Parses the header of a history block from the mark at `position`. True when it is accepted:
    // the position is then after the station serial number and the log's month folders exist.
    // False for a block whose serial number is no identifier (a continuation block; the position
    // is unchanged) and for a header that cannot be decoded (see parseHeader).
    bool SetHeader(const QByteArray &block, qint32 &position);
    // Decodes the 7-byte result item at `position` into the entry of the header date and moves the
    // position 7 on; an item of a channel the header did not define is passed over. Throws Failure
    // for bytes past the block or an entry table that is full.
    bool SetData(const QByteArray &block, qint32 &position);
    // Files one gas result under the entry of `date`, a new entry for a new date; does nothing
    // with 300 entries in use. Throws Failure OutOfRange for a gas outside 0 to 4. `decimals` is
    // not used.
    void AddHistory(qint16 gasNo, const QDateTime &date, float before, float after, const QString &name,
                    qint16 decimals);

    enum class HeaderResult {
        Accepted,
        NotAHeader, // the serial number is no identifier: a continuation block
        Damaged,    // a channel the record cannot hold, bytes past the block, or no month folder
    };
    HeaderResult parseHeader(const QByteArray &block, qint32 &position);
    // The kind of a result item code: 0 calibration, 1 bump test.
    static qint16 itemKind(quint8 code)
    {
        return code >= 0x70 ? 1 : 0;
    }

    // ---------------------------------------------------------------- database
    // The record's kind: a calibration history or a bump test.
    LogType Types() const;
    // Replaces the one Log_Head row of the record's identity, model and kind (under the SeqNo it
    // has, or a new one) and adds a cHistory or Bump row for every entry not stored under it yet,
    // all in one transaction. When the stored row cannot be looked up, Error is set and nothing is
    // written. A failure of the writing sets Error, leaves the database as it was and is thrown.
    void HistoryUpdate();
    // Loads the stored log of SeqNo and ModelName: header fields 2, 6, 7, 8, 10 and 15 and one
    // entry per detail row, newest first; the tables grow to hold every row. Nothing happens
    // without a database file. Throws Failure for a database that cannot be read.
    void ReLoad();

    // Appends the text as one line to the communication log SerialLog.log in the start folder.
    // Throws Failure File when it cannot be written.
    static void SetSerialLog(const QString &text);

private:
    using Entry = std::array<Result, instrument::kChannels>; // gases 0 to 4

    // The cell of a gas and entry, as held or (not yet written) as it reads; each throws Failure
    // OutOfRange outside the tables.
    const Result &result(qint16 gasNo, qint32 index) const;
    // The cell to write: its entry is made, as it reads until then, when it is written first.
    Result &result(qint16 gasNo, qint32 index);
    // The held date and entry at `index` (within the tables), made when missing.
    QDateTime &heldDate(qint32 index);
    Entry &heldEntry(qint32 index);
    void clearResults();
    void setEntryCapacity(qint32 entries);
    // The SeqNo of the stored Log_Head row of the record's identity, model and kind; -1 when there
    // is none. Throws the Failure of the query.
    qint32 FindStoredSeqNo(dao::Database &db) const;
    // The header replaced (or added) and the new entries added, in one transaction.
    void storeHistory(dao::Database &db);
    // The Log_Head row, and the detail rows of the entries not stored under it yet; `now` is the
    // time of storing.
    void insertHead(dao::Database &db, qint32 seqNo, const QDateTime &now) const;
    void insertNewEntries(dao::Database &db, qint32 headSeqNo, const QDateTime &now) const;
    void loadHead(dao::Database &db, std::optional<LogType> &types);
    void loadEntries(dao::Database &db, std::optional<LogType> types);

    // Channels: gases 0 to 4; slot 5 is never used.
    // The tables of dates and results are m_dateEntries and m_resultEntries long. Only the entries
    // from 0 to the last one written are held: a record of a few entries costs a few entries, and
    // the entries after them read as the tables would hold them untouched.
    std::vector<QDateTime> m_dates;
    std::vector<Entry> m_results; // by entry, then gas
    qint32 m_dateEntries = kDateEntries;
    qint32 m_resultEntries = kResultEntries;
    qint16 m_dcount = 0;
    qint32 m_dataCount = 0;
};
