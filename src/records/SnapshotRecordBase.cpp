/*
 * Reloads a stored log in steps that feed one another: the head row fills the header, its serial
 * number and date go into the search for the power-on span, and the derived record then loads its
 * readings.
 */
#include "records/SnapshotRecordBase.h"

#include "platform/dao.h"
#include "records/PowerPeriod.h"

#include <QFileInfo>

namespace snapshotlog {

const std::array<qint32, 17> kLoadedHeader{
    LogBaseInfo::Names,    LogBaseInfo::Dates,    LogBaseInfo::Last,     LogBaseInfo::UserID,   LogBaseInfo::StationID,
    LogBaseInfo::SerialNo, LogBaseInfo::Interval, LogBaseInfo::Sampling, LogBaseInfo::FolderID, LogBaseInfo::LunchBreak,
    LogBaseInfo::LEL_lo,   LogBaseInfo::LEL_hi,   LogBaseInfo::ppm_lo,   LogBaseInfo::ppm_hi,   LogBaseInfo::vol_lo,
    LogBaseInfo::vol_hi,   LogBaseInfo::AH1};

} // namespace snapshotlog

// Only a view of loadedHeader is kept, so the array behind it must outlive the record.
SnapshotRecordBase::SnapshotRecordBase(const logfields::ChannelRules &channelRules, int listedChannels,
                                       std::span<const qint32> loadedHeader)
    : GasChannelRecord(snapshotlog::kHeaderRules, channelRules, listedChannels), m_loadedHeader(loadedHeader),
      m_baseDate(logfields::ZeroDate())
{
    m_header.PowerOnStart = m_header.PowerOnEnd = logfields::ZeroDate();
}

void SnapshotRecordBase::ReLoad()
{
    // Tested before anything is changed, so without a file the record stays as it was.
    if (!QFileInfo(databasePath()).isFile())
        return;
    dao::Database db(databasePath());
    // Without a head row the channels stay untouched, yet the span and readings are still looked
    // up.
    if (const std::optional<StoredHead> head = loadStoredHead(db, false, m_loadedHeader))
        takeStoredChannels(head->channels);
    modMain::PowerPeriod(ModelName(), m_header.SerialNo, m_header.Dates, m_header.PowerOnStart, m_header.PowerOnEnd);
    loadReadings(db);
}
