#pragma once

#include "core/modTrendFile.h"
#include "records/GasChannelRecord.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendLog.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>

namespace dao { class Database; }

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
    // samples.
    void SaveTrendFile(const modTrendFile::TrendFileWriter &file);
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

    // Stores the log once: nothing when it is stored already. The trend file moves to its name just
    // before the rows are written (trendfiles::Place); an import settles it with its other logs'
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
    }

    std::array<qint32, trendlog::kChannelSlots> m_sampleCounter{};

private:
    // The trend files the stored rows of the log name; nothing when it is not stored. The lookup's
    // failure, and a trend file that cannot be read, set Error.
    std::optional<QStringList> storedTrendFiles(dao::Database &db);
    // Removes the file SaveTrendFile wrote when no store takes it.
    void discardPendingTrendFile() const;
    // Settles the placement of a store of its own once it has ended.
    void settleOwnStore(bool committed) const;

    QString m_trendFileFailure;
    std::optional<trendfiles::Placement> m_placement;
};
