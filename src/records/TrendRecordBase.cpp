#include "records/TrendRecordBase.h"

#include "instrument/GasChannels.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/dao.h"
#include "records/LogStore.h"
#include "records/TrendFilePlacement.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

TrendRecordBase::TrendRecordBase(const logfields::HeaderRules &headerRules, const logfields::ChannelRules &channelRules)
    : GasChannelRecord(headerRules, channelRules, instrument::kChannels)
{}

QString TrendRecordBase::TrendFilePath() const
{
    return trendlog::TrendDatFilePath(m_header.FolderID, m_header.Names, logtype::Code(logTypes()), m_header.LogNo);
}

void TrendRecordBase::SaveTrendFile(const modTrendFile::TrendFileWriter &file)
{
    m_pendingFile = PendingFile::None;
    try {
        // A data folder that cannot hold the month folder fails the log with that reason, before
        // anything is noted.
        trendlog::MakeMonthFolder(m_header.FolderID);
        trendfiles::Note(TrendFilePath());
        trendlog::WriteTrendFile(file, trendfiles::PendingPath(TrendFilePath()));
        m_trendFileFailure.clear();
        m_pendingFile = PendingFile::Written;
    } catch (const Failure &failure) {
        m_trendFileFailure = failure.message();
    }
}

void TrendRecordBase::MakeTrendFilesDurable(const QList<TrendRecordBase *> &records)
{
    QList<TrendRecordBase *> waiting;
    QStringList paths;
    QSet<QString> seen;
    for (TrendRecordBase *record : records) {
        // Logs of one name share the file: it is made durable once, for the first of them, whose
        // store takes it (the others find it gone, as they would without this).
        const QString pending = trendfiles::PendingPath(record->TrendFilePath());
        if (record->m_pendingFile != PendingFile::Written || seen.contains(pending))
            continue;
        seen.insert(pending);
        waiting << record;
        paths << pending;
    }
    const QStringList reasons = wholefile::makeDurable(paths);
    for (qsizetype n = 0; n < waiting.size(); ++n)
        waiting[n]->takeDurability(reasons[n]);
}

void TrendRecordBase::takeDurability(const QString &reason)
{
    if (reason.isEmpty()) {
        m_pendingFile = PendingFile::Durable;
        return;
    }
    m_trendFileFailure = QStringLiteral("Cannot save the trend file %1 to the disk: %2")
                             .arg(trendfiles::PendingPath(TrendFilePath()), reason);
    discardPendingTrendFile();
}

void TrendRecordBase::storeOnce()
{
    m_placement.reset();
    try {
        // A log whose samples did not reach its trend file would be stored without them.
        if (!m_trendFileFailure.isEmpty())
            throw Failure(Failure::Kind::File, m_trendFileFailure);
        withStoreDatabase([this](dao::Database &db) {
            const bool pendingThere = pendingTrendFileThere();
            const std::optional<QStringList> storedFiles = storedTrendFiles(db, pendingThere);
            if (Error()) {
                discardPendingTrendFile();
                return;
            }
            // The file read for the log takes its name, a stored log's too (it is written anew);
            // a log without a name brings none. No row may name it before it is on the disk.
            if (pendingThere) {
                if (m_pendingFile != PendingFile::Durable)
                    takeDurability(wholefile::makeDurable({trendfiles::PendingPath(TrendFilePath())}).constFirst());
                if (!m_trendFileFailure.isEmpty())
                    throw Failure(Failure::Kind::File, m_trendFileFailure);
                m_placement = trendfiles::Place(TrendFilePath(), storedFiles && storedFiles->contains(TrendFilePath()));
                m_pendingFile = PendingFile::None;
            }
            if (!storedFiles) {
                storeRecord(db);
                if (m_placement)
                    m_placement->rowWritten = true;
            }
        });
    } catch (const Failure &failure) {
        failWith(failure.message());
        settleOwnStore(false);
        throw;
    }
    settleOwnStore(true);
}

void TrendRecordBase::settleOwnStore(bool committed) const
{
    // An import settles the files of all its logs once its transaction has ended.
    if (!storesIntoImport() && m_placement)
        trendfiles::Settle({*m_placement}, committed);
}

bool TrendRecordBase::pendingTrendFileThere() const
{
    return m_pendingFile == PendingFile::Durable || QFileInfo::exists(trendfiles::PendingPath(TrendFilePath()));
}

void TrendRecordBase::discardPendingTrendFile()
{
    QFile::remove(trendfiles::PendingPath(TrendFilePath()));
    m_pendingFile = PendingFile::None;
}

std::optional<QStringList> TrendRecordBase::storedTrendFiles(dao::Database &db, bool pendingThere)
{
    std::optional<QStringList> stored;
    try {
        stored = trendlog::StoredLogTrendFiles(db, m_header, logTypes(), ModelName());
    } catch (const Failure &failure) {
        failWith(failure.message());
        return stored;
    }
    // The file the log brings, else the one in place; one made durable was read back just now.
    if (m_pendingFile == PendingFile::Durable)
        return stored;
    const QString file = pendingThere ? trendfiles::PendingPath(TrendFilePath()) : TrendFilePath();
    if (!m_header.Names.isEmpty() && logstore::WholeRecordCount(file, modTrendFile::kRecordSize) < 0)
        failWith(QStringLiteral("Cannot read the trend file %1").arg(file));
    return stored;
}

qint64 TrendRecordBase::trendFileRecords() const
{
    const qint64 records = logstore::WholeRecordCount(TrendFilePath(), modTrendFile::kRecordSize);
    if (records < 0)
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot read the trend file %1").arg(TrendFilePath()));
    return records;
}

std::optional<qint32> TrendRecordBase::reloadHead(dao::Database &db, std::span<const qint32> headerFields)
{
    const std::optional<StoredHead> head = loadStoredHead(db, true, headerFields);
    if (!head)
        return std::nullopt;
    m_channels = head->channels;
    return head->logNo;
}

modTrendFile::TrendFileReader TrendRecordBase::openTrendFile(qint32 logNo) const
{
    const QString path =
        trendlog::TrendDatFilePath(m_header.FolderID, m_header.Names, logtype::Code(logTypes()), logNo);
    if (path.isEmpty())
        throw Failure(
            Failure::Kind::File,
            QStringLiteral("The trend file of %1 has no valid folder (%2)").arg(m_header.Names, m_header.FolderID));
    modTrendFile::TrendFileReader file;
    QString reason;
    if (!file.open(path, &reason))
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot read the trend file %1: %2").arg(path, reason));
    return file;
}
