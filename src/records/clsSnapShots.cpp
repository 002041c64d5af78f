#include "records/clsSnapShots.h"

#include "core/Globals.h"

bool clsSnapShots::ReadBinaryLog(const QString &path)
{
    const DumpImage image = loadImage(path);
    if (!image.isLoaded())
        return false;
    const std::pair<qint32, qint32> regions[] = {{kFirstRegion, kFirstRegionBlocks},
                                                 {kSecondRegion, kSecondRegionBlocks}};
    for (const auto &[first, blocks] : regions) {
        for (qint32 n = 0; n < blocks; ++n) {
            const qint32 address = first + n * kBlockSize;
            const QByteArray block = image.bytes(address, kBlockSize);
            if (!eventlog::IsMarkedBlock(block))
                continue;
            const QString key = DumpRecordKey(address);
            clsSnapShot *record = Item(key);
            if (!record)
                record = &Add(key, 0);
            record->ReadBlock(block);
            announce(*record);
        }
    }
    return true;
}

void clsSnapShots::Clear()
{
    m_notified.clear();
    LogCollection<clsSnapShot>::Clear();
}

void clsSnapShots::announce(const clsSnapShot &record)
{
    const QString identity =
        eventlog::MakeLogIdentity(record.GasBaseInfo(LogBaseInfo::SerialNo).toString(),
                                  record.GasBaseInfo(LogBaseInfo::StationID).toString(),
                                  record.GasBaseInfo(LogBaseInfo::UserID).toString());
    if (m_notified.contains(identity) || !Globals::DebugMode)
        return;
    setMessageString(eventlog::NewDataAnnouncement(QStringLiteral("SnapShot")));
    m_notified.remember(identity);
}
