#include "records/LogDeletion.h"

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modTrendFile.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "platform/locale.h"
#include "records/LogKinds.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// Removes the noted files, then the notes of those that went; those that exist and stay are
// returned, still noted, for the next start to try again.
QStringList removeNotedFiles(const QStringList &files)
{
    QStringList left;
    QStringList gone;
    for (const QString &path : files) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            left << path;
        else
            gone << path;
    }
    trendfiles::ForgetNotes(gone);
    return left;
}

const QString kOfDeletedLogs = QStringLiteral(" AND SeqNo IN (SELECT SeqNo FROM temp.DeletedLogs)");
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

// The deleted log whose trend file cannot be named, sought one log at a time: looked for only once
// the deletion has failed for it.
std::optional<qint32> logWithUnnamedTrendFile(dao::Database &db)
{
    QList<qint32> deleted;
    for (dao::Recordset rows = db.openRecordset(QStringLiteral("SELECT SeqNo FROM temp.DeletedLogs ORDER BY SeqNo"));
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

// The trend files of the deleted logs. A value of a log's row that its file's name is made of and
// that cannot be read (a LogNo that is no whole number) stops the deletion with a Failure that
// names that log over the value.
QStringList trendFilesOfDeleted(dao::Database &db)
{
    try {
        return trendlog::TrendFilesOf(db, kOfDeletedLogs);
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

// Deletes the Log_Head rows that `where` selects with their detail rows, then their trend files.
// The selection is taken first, so that it stays the same while the rows go.
Outcome deleteSelected(dao::Database &db, const SqlPiece &where)
{
    QStringList trendFiles;
    {
        refuseUnreadableSeqNo(db, where);
        dao::Transaction transaction(db);
        db.execute(QStringLiteral("CREATE TEMP TABLE DeletedLogs (SeqNo INTEGER PRIMARY KEY)"));
        db.execute(QStringLiteral("INSERT INTO temp.DeletedLogs SELECT SeqNo FROM Log_head WHERE ") + where.sql,
                   where.values);
        trendFiles = trendFilesOfDeleted(db);
        const QString selected = QStringLiteral(" WHERE RelNo IN (SELECT SeqNo FROM temp.DeletedLogs)");
        for (const QString &table : detailTables(db))
            db.execute(QStringLiteral("DELETE FROM ") + table + selected);
        db.execute(QStringLiteral("DELETE FROM Log_head WHERE SeqNo IN (SELECT SeqNo FROM temp.DeletedLogs)"));
        db.execute(QStringLiteral("DROP TABLE temp.DeletedLogs"));
        commitNoted(transaction, trendFiles);
    }
    return {removeNotedFiles(trendFiles)};
}

// Every row of Log_Head and of the detail tables, then everything in the data folder.
Outcome deleteEverything(dao::Database &db)
{
    QStringList trendFiles;
    {
        dao::Transaction transaction(db);
        // A row that cannot be read does not hold back the deletion of everything: its file goes
        // with the folder.
        trendFiles = trendlog::ReadStoredTrendFiles(db).files.values();
        // A table of older files is written elsewhere too: only the rows of stored logs go.
        for (const schema::DetailTable &detail : schema::kDetailTables) {
            const QString table = schema::TableName(detail);
            if (detail.olderFilesOnly && db.tableExists(table))
                db.execute(QStringLiteral("DELETE FROM ") + table
                           + QStringLiteral(" WHERE RelNo IN (SELECT SeqNo FROM Log_head)"));
        }
        db.execute(QStringLiteral("DELETE FROM Log_head"));
        for (const schema::DetailTable &detail : schema::kDetailTables)
            if (!detail.olderFilesOnly)
                db.execute(QStringLiteral("DELETE FROM ") + schema::TableName(detail));
        commitNoted(transaction, trendFiles);
    }
    // The logs' files and their notes go first: a deletion cut short while the folder empties
    // leaves none of them without its note.
    removeNotedFiles(trendFiles);
    return {modTrendFile::EmptyDataFolder()};
}

void checkDataFolder(const dao::Database &db)
{
    const QString expected = QFileInfo(QFileInfo(db.path()).dir().filePath(QStringLiteral("Data"))).canonicalFilePath();
    const QString actual =
        Globals::DataFolder.isEmpty() ? QString() : QFileInfo(Globals::DataFolder).canonicalFilePath();
    if (actual.isEmpty() || actual != expected)
        throw Failure(Failure::Kind::File,
                      QStringLiteral("The data folder \"%1\" is not the folder \"Data\" beside the database \"%2\"."
                                     " Nothing was deleted.")
                          .arg(QDir::toNativeSeparators(Globals::DataFolder), QDir::toNativeSeparators(db.path())));
}

} // namespace

Outcome DeleteLogs(dao::Database &db, const QString &model, const loghead::Filter &filter)
{
    return deleteSelected(db, loghead::Where(model, filter));
}

Outcome DeleteSpan(dao::Database &db, const QString &model, LogType types, const QList<qint32> &seqNos)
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
    return deleteSelected(db, where);
}

Outcome DeleteModel(dao::Database &db, const QString &model)
{
    checkDataFolder(db);
    if (loghead::StoredModels(db).size() <= 1)
        return deleteEverything(db);
    return DeleteLogs(db, model, {});
}

} // namespace logdeletion
