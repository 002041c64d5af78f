#pragma once

#include "platform/ShortSteps.h"
#include "records/LogHeadQuery.h"

#include <QStringList>

namespace dao {
class Database;
}

// Deletion of stored logs. A stored log is its Log_Head row, the detail rows that refer to it by
// RelNo (in every detail table, SensorHistory included where the file has it) and, for a trend log,
// its trend data file. Each deletion is one transaction: every log it selects goes with all its
// detail rows, or, when a statement fails, nothing goes and the Failure of that statement is
// thrown; a value of one log's row that the deletion must read and cannot (a SeqNo, by which it
// goes, or a LogNo, of which its trend file's name is made, that is no whole number) is thrown
// naming that log (text 5902) over the value. Trend files are removed only after the commit, each by the exact name its import gave it
// (trendlog::TrendDatFilePath), never by a pattern; they are noted before the commit
// (trendfiles::NoteRemovals), so that a start after a deletion cut short in between removes them. A
// file that a log not deleted reaches by any path stays: known by its device and inode, through a
// month folder linked to another or mounted over it, or a trend file that is a link to it.
//
// A deletion of many logs goes in steps, each short whatever the logs hold: their rows go a slice
// of logs at a time inside the one transaction, and, once it has committed, their files are
// removed. Given a DeletionProgress, the deletion calls it between its steps, where its caller lets
// the window's events through, and removes the files on a thread of its own meanwhile.
namespace logdeletion {

// What a deletion that committed left undone. Once it has committed a deletion throws nothing: the
// logs are gone, whatever happens to their files.
struct Outcome
{
    QStringList filesLeft;  // files of deleted logs that could not be removed, noted for the next start
    QString removalStopped; // why the removal of the files stopped before it was through, if it did
};

// What a deletion does, told to its progress.
enum class DeletionStage {
    Rows,    // `done` of the `total` logs' rows deleted; nothing is committed yet
    Storing, // the rows of all `total` logs deleted: the deletion is stored next (its trend files
             // noted, its transaction committed), which on a busy disk waits for the disk
    Files,   // committed: `done` of the `total` trend files removed
};
using DeletionProgress = shortsteps::Progress<DeletionStage>;

// Every log of `model` that `filter` selects.
Outcome DeleteLogs(dao::Database &db, const QString &model, const loghead::Filter &filter,
                   const DeletionProgress &progress = {});

// The logs of one listed power-on span (logspans::ListSpans): exactly the logs of `model` and kind
// `types` among `seqNos`, the SeqNo values the span lists.
Outcome DeleteSpan(dao::Database &db, const QString &model, LogType types, const QList<qint32> &seqNos,
                   const DeletionProgress &progress = {});

// The deletion of a model's root. With one stored model (or none) every log of the database goes
// and the data folder is emptied and kept; with more, the logs of `model` and their trend files.
// Before anything is deleted the data folder is checked: one that is not set, or is not the folder
// "Data" beside the database, refuses the deletion with a Failure of kind File.
Outcome DeleteModel(dao::Database &db, const QString &model, const DeletionProgress &progress = {});

} // namespace logdeletion
