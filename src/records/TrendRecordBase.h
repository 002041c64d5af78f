#pragma once

#include "core/modTrendFile.h"
#include "records/GasChannelRecord.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendLog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>

namespace dao {
class Database;
}

// What the interval-trend and alarm-trend records share: channels 0 to 4 (4 the temperature
// channel), the log's trend data file with its per-channel sample counters, the store of a log
// that is not stored yet, and the reload of its Log_Head row and samples.
class TrendRecordBase : public GasChannelRecord
{
public:
    CaptionRule captionRule() const override { return CaptionRule::TemperatureChannel; }

    // The log's trend data file (trendlog::TrendDatFilePath); empty when its FolderID is refused.
    QString TrendFilePath() const;

    // Writes the samples of `file` as the log's trend file, its month folder made first
    // (trendlog::MakeMonthFolder, trendlog::WriteTrendFile), under its temporary name until the log is stored
    // (trendfiles). When it cannot be written, the reason (the path and the system's) becomes the
    // TrendFileFailure: the store then fails with it, so that the log is never stored without its
    // samples. The file is not on the disk yet: the store makes it durable before its rows can
    // commit (MakeTrendFilesDurable).
    void SaveTrendFile(const modTrendFile::TrendFileWriter &file);
    // Makes the trend files the records wrote (SaveTrendFile) durable together, so that a store
    // that commits many logs waits for the disk once rather than once per file; an import does it
    // before the transaction that stores them begins, a store of its own for its one file. A file
    // that cannot be made durable is removed and the reason becomes its record's TrendFileFailure:
    // its log is then not stored, as when the file could not be written.
    static void MakeTrendFilesDurable(const QList<TrendRecordBase *> &records);
    const QString &TrendFileFailure() const { return m_trendFileFailure; }
    // Where the last store moved the trend file, and what keeps it there; nothing when it moved
    // none.
    const std::optional<trendfiles::Placement> &TrendFilePlacement() const { return m_placement; }

protected:
    TrendRecordBase(const logfields::HeaderRules &headerRules, const logfields::ChannelRules &channelRules);
    ~TrendRecordBase() override = default;

    // The kind of the log.
    virtual LogType logTypes() const = 0;
    // Writes the log into the database, all or nothing.
    virtual void storeRecord(dao::Database &db) = 0;

    // Stores the log once: nothing when it is stored already. The trend file is made durable, unless
    // an import did so already (MakeTrendFilesDurable), and moves to its name just before the rows
    // are written (trendfiles::Place); an import settles it with its other logs'
    // once its transaction has ended (TrendFilePlacement), a store of its own at once (its note in
    // the list of placed files stays until the next start's tidy). The check's
    // failure (query, trend file) sets Error and stores nothing; a trend file the reader could not
    // write, and a failure of the writer, set Error, leave nothing stored and are thrown to the
    // caller.
    void storeOnce();
    // The whole records of the trend file. Throws Failure File when it cannot be read.
    qint64 trendFileRecords() const;
    // The reload of the Log_Head row of SeqNo (and ModelName, when set): `headerFields` and the
    // channels. Answers the LogNo of the row; nothing without a row.
    std::optional<qint32> reloadHead(dao::Database &db, std::span<const qint32> headerFields);
    // The trend file of the reloaded log, whose LogNo is `logNo`. Throws Failure File, naming the
    // file and the reason, when it cannot be read.
    modTrendFile::TrendFileReader openTrendFile(qint32 logNo) const;

    // Resets the per-channel sample counters of the trend file and forgets its failure and placement
    // (ClearDatas).
    void clearTrendFileState()
    {
        m_sampleCounter.fill(0);
        m_trendFileFailure.clear();
        m_placement.reset();
        m_pendingFile = PendingFile::None;
    }

    std::array<qint32, trendlog::kChannelSlots> m_sampleCounter{};

private:
    // The trend files the stored rows of the log name; nothing when it is not stored. The lookup's
    // failure, and a trend file that cannot be read (the one under the temporary name when
    // `pendingThere`, else the one in place), set Error.
    std::optional<QStringList> storedTrendFiles(dao::Database &db, bool pendingThere);
    // Takes the outcome of making the file under the temporary name durable: why it could not be
    // (wholefile::makeDurable), empty when it was.
    void takeDurability(const QString &reason);
    // Whether a trend file waits under the temporary name for the store to take: known once it
    // was made durable, else looked for.
    bool pendingTrendFileThere() const;
    // Removes the file SaveTrendFile wrote when no store takes it.
    void discardPendingTrendFile();
    // Settles the placement of a store of its own once it has ended.
    void settleOwnStore(bool committed) const;

    // What became of the file SaveTrendFile wrote under the temporary name.
    enum class PendingFile { None, Written, Durable };

    QString m_trendFileFailure;
    std::optional<trendfiles::Placement> m_placement;
    PendingFile m_pendingFile = PendingFile::None;
};
