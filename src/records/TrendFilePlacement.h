#pragma once

#include "platform/ShortSteps.h"
#include "records/TrendFileList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

// Keeps the trend files under Data/ in step with the Log_Head rows that name them, however a store
// ends. A log's trend file is noted in a list in Data/ (records/TrendFileList.h: by its path
// relative to the data folder, so that the list holds wherever the folder lies when it is read) and
// then written under a temporary name; just before its rows are written it moves to its own name.
// Once the transaction has ended, committed or not, an import removes the files it placed that no
// row names, the temporary files the list names, and the list (EndStore): from what it did, without
// looking through Data/ or the stored logs. A record stored on its own, outside an import, settles
// only its own file (Settle) and leaves its note in the list. A deletion notes the trend files of
// the logs it deletes in the same list before its transaction commits, and takes the notes back once
// the files are gone. A list found at start is a store or a deletion that was cut short, or such a
// note: Tidy finishes it there. What a start cannot settle it keeps in a list of its own, which no
// store touches, until a later start settles it.
namespace trendfiles {

// The temporary name of the trend file at `storedPath`, in the same folder; empty for an empty path
// (a log whose folder is refused has no file).
QString PendingPath(const QString &storedPath);

// Notes the trend file in the list before it is written under its temporary name; nothing without
// a path or a data folder. Throws Failure File, with the path and the system's reason, when the
// list cannot be written.
void Note(const QString &storedPath);

// A trend file moved to its stored name, and what keeps it there once the store has ended.
struct Placement
{
    QString path;
    // A file was there already, or a stored row names it: it stays however the store ends.
    bool keptAnyway = false;
    // The row of its log was written in the store's transaction: it stays when that commits.
    bool rowWritten = false;
};

// Moves the pending file (noted before it was written) to its stored name. `named`: a stored
// Log_Head row names the file. Throws Failure File, with the path and the system's reason, when it
// cannot be moved.
Placement Place(const QString &storedPath, bool named);

// Notes the trend files of the logs a deletion removes, before its transaction commits, and waits
// until the list is on the disk: a start after the deletion was cut short between its commit and
// the removal of the files removes those that no stored log names (Tidy). Nothing without files or
// a data folder. Throws Failure File, with the path and the system's reason, when the list cannot
// be written.
void NoteRemovals(const QStringList &files);

// Takes the notes of the files out of the list (a deletion's, once its files are gone or once its
// transaction failed), and the list with them when it names nothing else. A list that cannot be
// read or written stays as it is, for the next start.
void ForgetNotes(const QStringList &files);

// Removes the placed files that no row names once the transaction has ended (`committed` or not);
// a file placed twice stays when either placement keeps it.
void Settle(const QList<Placement> &placed, bool committed);

// Ends an import's store: settles its placements, then removes the temporary files the list names,
// then the list, unless a line of it names no file inside the data folder, or it is too large to be
// read: the next start tells it.
void EndStore(const QList<Placement> &placed, bool committed);

// What the start's settling of the trend files does (Tidy), told to its progress.
enum class TidyStage {
    Looking, // the stored logs' rows and the lists read, Data/ looked through for files left under
             // a temporary name
    Files,   // `done` of the `total` listed files settled: removed, or kept for a log
};
using TidyProgress = shortsteps::Progress<TidyStage>;

// Lines of the lists, of one kind, that name no file the start may touch: how many (each line
// counted once), and the first as the start tells it: its first kShownCharacters characters as
// shown, elided ("…") when it is longer. A character that would not show as itself is shown by a
// symbol: a control character (a NUL of a list of zeros) by its picture, one that breaks a line or
// a paragraph or turns the direction of the text around it by its code ("[U+2029]").
struct UnusableLines
{
    static constexpr qsizetype kShownCharacters = 200;
    qsizetype count = 0;
    QString first;
};

// A list larger than any the program writes (trendfilelist::Contents::tooLarge), set aside unread
// for the user under another name in the same folder.
struct SetAsideList
{
    QString list;
    QString keptAs;
};

// What the start's settling left for a later start, for the start to tell.
struct TidyOutcome
{
    QString unreadRow; // why a stored row could not be read; empty when every one was
    trendfilelist::UnusableKinds<UnusableLines> unusable; // the lines of the lists it kept unused
    QString keptIn; // the list that keeps what was left for a later start, by its name now
    QList<SetAsideList> setAside;
    // Why the lists could not be settled: one that could not be read (or was no regular file once
    // opened) or set aside, or the start's own list that could not be written. The lists then stay
    // as they are, but those set aside before, which setAside still names.
    QString failure;
};

// At start, when the list shows a store that was cut short: removes every file under Data/ left
// under a temporary name and the listed files that no Log_Head row names, by their path or through
// another (a month folder linked to another), then the list. A row with a value that cannot be read
// is passed over; the listed files it may name stay, kept in the start's own list, and every later
// start settles them in the same way until none is left. A line of a list that names no file inside
// the data folder (trendfilelist::Read) stays in the start's list as it stands, and nothing it names
// is touched; a list too large to be read is set aside whole, unread. A listed file is removed
// only when no stored log reaches it by any path (trendfilelist::StoredFiles); one that cannot be
// removed stays listed for the next start. Throws the Failure of the query; a list that cannot be
// read, set aside or written stops the settling there, as its outcome says (TidyOutcome::failure).
// Its work on the lists takes as long as reading them, and memory in proportion to them.
// The rows are read first, here; the files are then looked at and removed in one piece of work,
// which, given a progress, runs beside the window (besidewindow::Run), whatever their number and
// however slow each removal. The progress is told between the steps of both, where the caller lets
// the window's events through: in the read at the pace of rows (shortsteps::kRows), however many
// there are. Without one all runs here at once.
TidyOutcome Tidy(dao::Database &db, const TidyProgress &progress = {});

} // namespace trendfiles
