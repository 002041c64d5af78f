#pragma once

#include "records/GasChannelRecord.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

namespace dao {
class Database;
}

namespace snapshotlog {

// The readings tables hold this many rows before a reload grows them.
constexpr qint32 kReadingRows = 273;

// The header fields of a snapshot or leak-check log: those of every log, Last, the power-on span,
// without Dcount.
constexpr logfields::HeaderRules kHeaderRules = logfields::withoutFields(
    logfields::withFields(logfields::kLogHeaderRules, {{LogBaseInfo::Last, logfields::Let::Ignore},
                                                       {LogBaseInfo::PowerOnStart, logfields::Let::DateOnly},
                                                       {LogBaseInfo::PowerOnEnd, logfields::Let::DateOnly}}),
    {LogBaseInfo::Dcount});
constexpr logfields::ChannelRules kLeakChannelRules =
    logfields::gasChannelRules(logfields::Let::Single, logfields::LowRange::Settable);

// The header fields a reload reads from the Log_Head row: Names, Dates, Last, the identities,
// Interval, Sampling, FolderID, LunchBreak (the snapshot mode), the range limits and, read by the
// leak-check record only, AH1 last.
extern const std::array<qint32, 17> kLoadedHeader;
// What ClearDatas keeps of the header besides LogNo.
constexpr std::initializer_list<qint32> kKeptHeader = {LogBaseInfo::AH1, LogBaseInfo::PowerOnStart,
                                                       LogBaseInfo::PowerOnEnd};

// The reading rows of a record: kReadingRows rows until a reload grows them. Only the rows from
// the first to the last one written are held, so that a record read from the image, which fills
// one row, costs one row; the others read as a new row, dated at date value 0.
template <typename Row>
class ReadingRows
{
public:
    qint32 size() const { return m_size; }
    // The row at `index`; Failure OutOfRange outside the table.
    const Row &at(qint32 index) const
    {
        check(index);
        return std::size_t(index) < m_held.size() ? m_held[std::size_t(index)] : unwritten();
    }
    // The row at `index` to write, made as it reads when it is written first; Failure OutOfRange
    // outside the table.
    Row &held(qint32 index)
    {
        check(index);
        while (m_held.size() <= std::size_t(index))
            m_held.push_back(unwritten());
        return m_held[std::size_t(index)];
    }
    // Makes the table at least `count` rows long.
    void grow(qint32 count) { m_size = std::max(m_size, count); }

private:
    void check(qint32 index) const
    {
        if (index < 0 || index >= m_size)
            logfields::SubscriptOutOfRange();
    }
    static const Row &unwritten()
    {
        static const Row row = [] {
            Row made;
            made.date = logfields::ZeroDate();
            return made;
        }();
        return row;
    }

    std::vector<Row> m_held;
    qint32 m_size = kReadingRows;
};

} // namespace snapshotlog

// What the snapshot and leak-check records share: the header field table, BaseDate, a power-on
// span that starts at date value 0, and the reload of a stored log with the readings of its
// power-on span.
class SnapshotRecordBase : public GasChannelRecord
{
public:
    const QDateTime &BaseDate() const { return m_baseDate; }
    void setBaseDate(const QDateTime &date) { m_baseDate = date; }

    // Loads the stored log of SeqNo and ModelName: its header and channels, its power-on span
    // (LogBaseInfo 4 and 5, modMain::PowerPeriod) and the readings of its serial number within the
    // span (loadReadings). Nothing happens without a database file. Throws Failure for a database
    // that cannot be read.
    void ReLoad();

protected:
    // `loadedHeader`: the header fields the reload reads.
    SnapshotRecordBase(const logfields::ChannelRules &channelRules, int listedChannels,
                       std::span<const qint32> loadedHeader);
    ~SnapshotRecordBase() override = default;

    // Takes what the record keeps of the stored log's channels.
    virtual void takeStoredChannels(const trendlog::Channels &stored) = 0;
    // Loads the readings of the power-on span.
    virtual void loadReadings(dao::Database &db) = 0;

private:
    std::span<const qint32> m_loadedHeader;
    QDateTime m_baseDate;
};
