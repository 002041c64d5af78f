#include "records/LogDeletion.h"

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modTrendFile.h"
#include "platform/BesideWindow.h"
#include "platform/Failure.h"
#include "platform/FileRemoval.h"
#include "platform/ShortSteps.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "records/LogKinds.h"
#include "records/TrendFileList.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>

namespace logdeletion {

namespace {

using storedidentity::SqlPiece;

// The detail tables the file has: those only older files have where it has them.
QStringList detailTables(dao::Database &db)
{
    QStringList tables;
    for (const schema::DetailTable &detail : schema::kDetailTables) {
        const QString table = schema::TableName(detail);
        if (!detail.olderFilesOnly || db.tableExists(table))
            tables << table;
    }
    return tables;
}

// The engine keeps the pages the deletion changes in memory until its commit, up to this much: a
// cache full of changed pages has them written out in the middle of a step, after a wait for the disk
// to make the journal durable. A month of 10,000 logs changes a few thousand pages.
constexpr int kChangedPagesKiB = 256 * 1024;

void keepChangedPagesUntilCommit(dao::Database &db)
{
    // A negative size counts KiB.
    db.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(kChangedPagesKiB));
}

// Commits the deletion once the trend files of its logs are noted: a start after the deletion is
// cut short before they are removed removes them (trendfiles::Tidy). A commit that fails takes the
// notes back.
void commitNoted(dao::Transaction &transaction, const QStringList &trendFiles)
{
    trendfiles::NoteRemovals(trendFiles);
    try {
        transaction.commit();
    } catch (const Failure &) {
        trendfiles::ForgetNotes(trendFiles);
        throw;
    }
}

using Stage = DeletionStage;

// Removes the noted files, counting each into `removed`, but those that a log still stored reaches
// through another path (`staying`: a month folder linked to the deleted log's or mounted over it, a
// trend file that is a link to the deleted log's), then the notes of those that went or stay for
// that log; those that exist and stay otherwise are returned, still noted, for the next start to try
// again.
QStringList removeNotedFiles(const QStringList &files, const trendlog::StoredTrendFiles &staying,
                             const QString &dataFolder, std::atomic<qsizetype> &removed)
{
    trendfilelist::StoredFiles reached(staying, dataFolder);
    QStringList removable;
    for (const QString &path : files) {
        if (reached.reaches(path))
            ++removed;
        else
            removable << path;
    }
    const QStringList left = fileremoval::RemoveAll(removable, removed);
    const QSet<QString> staysNoted(left.cbegin(), left.cend());
    QStringList forgotten;
    for (const QString &path : files) {
        if (!staysNoted.contains(path))
            forgotten << path;
    }
    trendfiles::ForgetNotes(forgotten);
    return left;
}

// Runs `removal` of the committed deletion's `files`, which counts into its argument each file it is
// done with, and returns what it left. With a progress it runs beside the window, which is told how
// far it has come between the steps of its wait; without one, here. The logs are gone by now, so
// nothing is thrown from here: a removal stopped by a failure (the thread it runs on refused, the
// caller's progress failing) leaves the files it did not get to, which stay noted for the next start
// to remove, and says why it stopped.
Outcome removeFiles(const QStringList &files, const DeletionProgress &progress,
                    const std::function<QStringList(std::atomic<qsizetype> &)> &removal)
{
    std::atomic<qsizetype> removed = 0;
    Outcome outcome;
    try {
        if (!progress) {
            outcome.filesLeft = removal(removed);
        } else {
            // Beside the window: the removal touches the files and their notes, `removed` (atomic)
            // and the outcome alone, and reads the data folder, which the caller's command keeps.
            besidewindow::Run([&] { outcome.filesLeft = removal(removed); },
                              [&] { progress(Stage::Files, removed.load(), files.size()); });
        }
    } catch (const std::exception &failure) {
        const auto *ours = dynamic_cast<const Failure *>(&failure);
        outcome.removalStopped = ours ? ours->message() : QString::fromLocal8Bit(failure.what());
        outcome.filesLeft.clear();
        for (const QString &path : files)
            if (QFileInfo::exists(path))
                outcome.filesLeft << path;
    }
    return outcome;
}

// The slice of the logs that a step of the deletion takes (Slices).
const QString kOfSlice = QStringLiteral(" IN (SELECT Log FROM temp.SliceLogs)");
// The columns by which a stored log is named to the user (stoppedBy).
const QString kNamingColumns = QStringLiteral("Names, Types, SerialNo, Dates");

// The Failure of a value of the log on `row` (of kNamingColumns) that the deletion cannot read:
// the log named as its list names it, by its name, kind, serial number and date (text 5902), over
// the value.
Failure stoppedBy(const dao::Recordset &row, const Failure &value)
{
    const QVariant types = row.field(QStringLiteral("Types"));
    bool isCode = false;
    const std::optional<LogType> type = logtype::FromCode(types.toInt(&isCode));
    const logkinds::LogKind *kind = isCode && type ? logkinds::Of(*type) : nullptr;
    const QString named =
        modMain::LoadText(textid::UnreadableLogNamed, {texthelpers::trimBlanks(row.text(QStringLiteral("Names"))),
                                                       kind ? modMain::LoadText(kind->captionText) : types.toString(),
                                                       texthelpers::trimBlanks(row.text(QStringLiteral("SerialNo"))),
                                                       userlocale::generalDateText(row.date(QStringLiteral("Dates")))});
    return Failure(value.kind(), named + QLatin1Char('\n') + value.message());
}

// A log that `where` selects whose SeqNo, by which the deletion goes, is no whole number (a Log_Head
// merged by hand) refuses the deletion: its Failure names the log.
void refuseUnreadableSeqNo(dao::Database &db, const SqlPiece &where)
{
    const dao::Recordset row =
        db.openRecordset(QStringLiteral("SELECT SeqNo, %1 FROM Log_head WHERE ").arg(kNamingColumns) + where.sql
                             + QStringLiteral(" AND typeof(SeqNo) <> 'integer' LIMIT 1"),
                         where.values);
    if (row.atEnd())
        return;
    try {
        row.int32(QStringLiteral("SeqNo"));
    } catch (const Failure &value) {
        throw stoppedBy(row, value);
    }
}

// The log of the slice whose trend file cannot be named, sought one log at a time: looked for only
// once the deletion has failed for it.
std::optional<qint32> logWithUnnamedTrendFile(dao::Database &db)
{
    QList<qint32> deleted;
    for (dao::Recordset rows = db.openRecordset(QStringLiteral("SELECT Log FROM temp.SliceLogs ORDER BY Log"));
         !rows.atEnd(); rows.moveNext())
        deleted << rows.int32(0);
    db.execute(QStringLiteral("CREATE TEMP TABLE CheckedLog (SeqNo INTEGER PRIMARY KEY)"));
    for (const qint32 seqNo : std::as_const(deleted)) {
        db.execute(QStringLiteral("DELETE FROM temp.CheckedLog"));
        db.execute(QStringLiteral("INSERT INTO temp.CheckedLog (SeqNo) VALUES (?)"), {seqNo});
        try {
            trendlog::TrendFilesOf(db, QStringLiteral(" AND SeqNo IN (SELECT SeqNo FROM temp.CheckedLog)"));
        } catch (const Failure &) {
            return seqNo;
        }
    }
    return std::nullopt;
}

// The trend files of the slice's logs. A value of a log's row that its file's name is made of and
// that cannot be read (a LogNo that is no whole number) stops the deletion with a Failure that
// names that log over the value.
QStringList trendFilesOfSlice(dao::Database &db)
{
    try {
        return trendlog::TrendFilesOf(db, QStringLiteral(" AND SeqNo") + kOfSlice);
    } catch (const Failure &value) {
        if (value.kind() != Failure::Kind::TypeMismatch && value.kind() != Failure::Kind::Overflow)
            throw;
        const std::optional<qint32> log = logWithUnnamedTrendFile(db);
        if (!log)
            throw;
        throw stoppedBy(
            db.openRecordset(QStringLiteral("SELECT %1 FROM Log_head WHERE SeqNo = ?").arg(kNamingColumns), {*log}),
            value);
    }
}

// The logs a deletion takes, a slice at a time: the whole numbers `key` of the rows of `table`, in
// their order, into temp.SliceLogs (its column Log). Each slice is as many logs as the slices before
// it took about kSliceMs for, kFirstSize to start with, so that a step stays short whatever the
// logs hold; between two slices the progress is told how many logs are done of how many.
class Slices
{
public:
    Slices(dao::Database &db, const QString &table, const QString &key, const DeletionProgress &progress)
        : m_db(db), m_table(table), m_key(key), m_progress(progress)
    {
        m_db.execute(QStringLiteral("CREATE TEMP TABLE SliceLogs (Log INTEGER PRIMARY KEY)"));
        m_total = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + m_table).toLongLong();
    }
    Slices(const Slices &) = delete;
    Slices &operator=(const Slices &) = delete;

    // A step after the last slice: the progress is told again that every log was taken.
    void stepDone()
    {
        if (m_progress)
            m_progress(Stage::Rows, m_done, m_total);
    }

    // Every log was taken: the progress is told that the deletion is stored next.
    void storing()
    {
        if (m_progress)
            m_progress(Stage::Storing, m_done, m_total);
    }

    // Ends the slice before (telling the progress) and takes the next; false, the table of the
    // slices gone, once every log was taken.
    bool next()
    {
        if (m_taken > 0) {
            m_done += m_taken;
            adaptSize(m_clock.elapsed());
            if (m_progress)
                m_progress(Stage::Rows, m_done, m_total);
        }
        m_clock.start();
        m_db.execute(QStringLiteral("DELETE FROM temp.SliceLogs"));
        m_db.execute(QStringLiteral("INSERT INTO temp.SliceLogs SELECT %1 FROM %2 WHERE %1 > ? ORDER BY %1 LIMIT ?")
                         .arg(m_key, m_table),
                     {m_after, m_size});
        m_taken = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.SliceLogs")).toLongLong();
        if (m_taken == 0) {
            m_db.execute(QStringLiteral("DROP TABLE temp.SliceLogs"));
            return false;
        }
        m_after = m_db.scalar(QStringLiteral("SELECT MAX(Log) FROM temp.SliceLogs")).toLongLong();
        return true;
    }

private:
    static constexpr qint64 kSliceMs = 50;
    // A first slice that even logs of many rows each take well within kSliceMs.
    static constexpr qint64 kFirstSize = 64;
    static constexpr qint64 kMostLogs = 16384;

    void adaptSize(qint64 ms)
    {
        if (ms > kSliceMs)
            m_size = std::max<qint64>(1, m_size / 2);
        else if (ms < kSliceMs / 2 && m_taken == m_size)
            m_size = std::min(2 * m_size, kMostLogs);
    }

    dao::Database &m_db;
    QString m_table;
    QString m_key;
    DeletionProgress m_progress;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_taken = 0;
    qint64 m_size = kFirstSize;
    qint64 m_after = std::numeric_limits<qint64>::min();
    QElapsedTimer m_clock;
};

// Deletes the logs of temp.DeletedLogs with their detail rows, a slice of them at a time, telling the
// progress that the deletion is stored next; returns their trend files.
QStringList deleteInSlices(dao::Database &db, const DeletionProgress &progress)
{
    const QStringList tables = detailTables(db);
    QStringList trendFiles;
    Slices slices(db, QStringLiteral("temp.DeletedLogs"), QStringLiteral("SeqNo"), progress);
    while (slices.next()) {
        trendFiles += trendFilesOfSlice(db);
        for (const QString &table : tables)
            db.execute(QStringLiteral("DELETE FROM %1 WHERE RelNo").arg(table) + kOfSlice);
        db.execute(QStringLiteral("DELETE FROM Log_head WHERE SeqNo") + kOfSlice);
    }
    slices.storing();
    return trendFiles;
}

// The trend files of the logs that stay (not in temp.DeletedLogs): any of them may reach a deleted
// log's file, by another path to it (a month folder linked to another) or as a link to it, whatever
// its name. They are read a row at a time, the progress told between the rows.
trendlog::StoredTrendFiles filesOfLogsThatStay(dao::Database &db, const DeletionProgress &progress)
{
    std::function<void()> betweenRows;
    if (progress) {
        const qsizetype total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.DeletedLogs")).toLongLong();
        betweenRows = shortsteps::Stepper(shortsteps::kRows, [progress, total] { progress(Stage::Rows, 0, total); });
    }
    return trendlog::ReadStoredTrendFiles(db, QStringLiteral(" AND SeqNo NOT IN (SELECT SeqNo FROM temp.DeletedLogs)"),
                                          betweenRows);
}

// Deletes the Log_Head rows that `where` selects with their detail rows, then their trend files, but
// a file that a log still stored reaches through another path.
// The selection is taken first, so that it stays the same while the rows go.
Outcome deleteSelected(dao::Database &db, const SqlPiece &where, const DeletionProgress &progress)
{
    QStringList trendFiles;
    trendlog::StoredTrendFiles staying;
    {
        refuseUnreadableSeqNo(db, where);
        keepChangedPagesUntilCommit(db);
        dao::Transaction transaction(db);
        db.execute(QStringLiteral("CREATE TEMP TABLE DeletedLogs (SeqNo INTEGER PRIMARY KEY)"));
        db.execute(QStringLiteral("INSERT INTO temp.DeletedLogs SELECT SeqNo FROM Log_head WHERE ") + where.sql,
                   where.values);
        staying = filesOfLogsThatStay(db, progress);
        trendFiles = deleteInSlices(db, progress);
        db.execute(QStringLiteral("DROP TABLE temp.DeletedLogs"));
        commitNoted(transaction, trendFiles);
    }
    const QString dataFolder = modTrendFile::DataFolder();
    return removeFiles(trendFiles, progress, [&](std::atomic<qsizetype> &removed) {
        return removeNotedFiles(trendFiles, staying, dataFolder, removed);
    });
}

// Every row of Log_Head and of the detail tables, then everything in the data folder.
Outcome deleteEverything(dao::Database &db, const DeletionProgress &progress)
{
    QStringList trendFiles;
    {
        keepChangedPagesUntilCommit(db);
        dao::Transaction transaction(db);
        // A row that cannot be read does not hold back the deletion of everything: its file goes
        // with the folder. The rows are read a slice at a time, by their place in the table.
        Slices slices(db, QStringLiteral("Log_head"), QStringLiteral("rowid"), progress);
        while (slices.next())
            trendFiles += trendlog::ReadStoredTrendFiles(db, QStringLiteral(" AND rowid") + kOfSlice).files.values();
        // A table of older files is written elsewhere too: only the rows of stored logs go.
        for (const schema::DetailTable &detail : schema::kDetailTables) {
            const QString table = schema::TableName(detail);
            if (detail.olderFilesOnly && db.tableExists(table))
                db.execute(QStringLiteral("DELETE FROM ") + table
                           + QStringLiteral(" WHERE RelNo IN (SELECT SeqNo FROM Log_head)"));
        }
        // The emptying of Log_head and that of the detail tables are steps of their own.
        db.execute(QStringLiteral("DELETE FROM Log_head"));
        slices.stepDone();
        for (const schema::DetailTable &detail : schema::kDetailTables)
            if (!detail.olderFilesOnly)
                db.execute(QStringLiteral("DELETE FROM ") + schema::TableName(detail));
        slices.stepDone();
        slices.storing();
        commitNoted(transaction, trendFiles);
    }
    // The logs' files and their notes go first: a deletion cut short while the folder empties
    // leaves none of them without its note.
    return removeFiles(trendFiles, progress, [&trendFiles](std::atomic<qsizetype> &removed) {
        removeNotedFiles(trendFiles, {}, modTrendFile::DataFolder(), removed);
        return modTrendFile::EmptyDataFolder();
    });
}

void checkDataFolder(const dao::Database &db)
{
    const QString expected = QFileInfo(QFileInfo(db.path()).dir().filePath(QStringLiteral("Data"))).canonicalFilePath();
    const QString actual =
        Globals::DataFolder.isEmpty() ? QString() : QFileInfo(Globals::DataFolder).canonicalFilePath();
    if (actual.isEmpty() || actual != expected)
        throw Failure(Failure::Kind::File, modMain::LoadText(textid::DataFolderNotBesideDatabase,
                                                             {QDir::toNativeSeparators(Globals::DataFolder),
                                                              QDir::toNativeSeparators(db.path())}));
}

} // namespace

Outcome DeleteLogs(dao::Database &db, const QString &model, const loghead::Filter &filter,
                   const DeletionProgress &progress)
{
    return deleteSelected(db, loghead::Where(model, filter), progress);
}

Outcome DeleteSpan(dao::Database &db, const QString &model, LogType types, const QList<qint32> &seqNos,
                   const DeletionProgress &progress)
{
    if (seqNos.isEmpty())
        return {};
    loghead::Filter ofKind;
    ofKind.types = {types};
    SqlPiece where = loghead::Where(model, ofKind);
    QStringList marks;
    for (const qint32 seqNo : seqNos) {
        marks << QStringLiteral("?");
        where.values << seqNo;
    }
    where.sql += QStringLiteral(" AND SeqNo IN (%1)").arg(marks.join(QLatin1Char(',')));
    return deleteSelected(db, where, progress);
}

Outcome DeleteModel(dao::Database &db, const QString &model, const DeletionProgress &progress)
{
    checkDataFolder(db);
    if (loghead::StoredModels(db).size() <= 1)
        return deleteEverything(db, progress);
    return DeleteLogs(db, model, {}, progress);
}

} // namespace logdeletion
