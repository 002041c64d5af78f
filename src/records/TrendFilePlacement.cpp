#include "records/TrendFilePlacement.h"

#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "platform/BesideWindow.h"
#include "platform/Failure.h"
#include "platform/FileRemoval.h"
#include "platform/ShortSteps.h"
#include "platform/WholeFile.h"
#include "platform/dao.h"
#include "records/TrendFileList.h"
#include "records/TrendLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

#include <fcntl.h>

namespace trendfiles {

namespace {

const QString kPendingSuffix = QStringLiteral(".pending");

// The trend files of a store that has not ended yet.
QString placedListPath()
{
    return QDir(Globals::DataFolder).filePath(QStringLiteral("Placed trend files.txt"));
}

// The listed trend files a start could not settle, for the starts after it; no store touches it.
QString unsettledListPath()
{
    return QDir(Globals::DataFolder).filePath(QStringLiteral("Unsettled trend files.txt"));
}

[[noreturn]] void fileFailure(const QString &what, const QString &path, const QString &reason)
{
    throw Failure(Failure::Kind::File, QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), reason));
}

// No row names a file under its temporary name: removes every one under the data folder.
void removePendingFiles(const QString &dataFolder)
{
    for (QDirIterator files(dataFolder, {QStringLiteral("*") + kPendingSuffix}, QDir::Files,
                            QDirIterator::Subdirectories);
         files.hasNext();)
        QFile::remove(files.next());
}

// Writes the lines into the unsettled list at `listPath`, or removes the list when there are none.
// False when the list could not be written or removed.
bool keepUnsettled(const QString &listPath, const QByteArray &lines)
{
    if (!lines.isEmpty())
        return wholefile::replace(listPath, lines);
    return !QFileInfo::exists(listPath) || QFile::remove(listPath);
}

// The data folder and the lists a start settles (Tidy), taken on the caller's thread.
struct StartLists
{
    QString dataFolder; // as modTrendFile::DataFolder gives it
    QString placed;
    QString unsettled;
};

// How far a start's settling has come, counted by its work and read between the steps of its wait.
struct SettlingCount
{
    std::atomic<TidyStage> stage = TidyStage::Looking;
    std::atomic<qsizetype> done = 0;
    std::atomic<qsizetype> total = 0;
};

// The files the lists name, each once, and into `unusable` their lines that name no file inside the
// data folder, each once.
QList<trendfilelist::Listed> filesOfLists(const QList<std::optional<trendfilelist::Contents>> &lists,
                                          QList<QByteArray> &unusable)
{
    QList<trendfilelist::Listed> files;
    QSet<QString> seen;
    for (const std::optional<trendfilelist::Contents> &list : lists) {
        if (!list)
            continue;
        for (const trendfilelist::Listed &file : list->files) {
            if (!seen.contains(file.path)) {
                seen.insert(file.path);
                files << file;
            }
        }
        for (const QByteArray &line : list->unusable) {
            if (!unusable.contains(line))
                unusable << line;
        }
    }
    return files;
}

// The start's work on the files once the rows are read (Tidy): removes the files left under a
// temporary name (after a store cut short) and the listed files that no row in `stored` names,
// keeps those a row that could not be read may name in the unsettled list, with the lines that name
// no file inside the data folder (into `unusable` too), then removes the list of placed files,
// counting into `count` as it goes.
void settleListedFiles(const StartLists &lists, const trendlog::StoredTrendFiles &stored, SettlingCount &count,
                       QList<QByteArray> &unusable)
{
    const std::optional<trendfilelist::Contents> placed = trendfilelist::Read(lists.placed, lists.dataFolder);
    const std::optional<trendfilelist::Contents> unsettled = trendfilelist::Read(lists.unsettled, lists.dataFolder);
    // Only a store cut short leaves files under a temporary name.
    if (placed)
        removePendingFiles(lists.dataFolder);
    const QList<trendfilelist::Listed> listed = filesOfLists({placed, unsettled}, unusable);
    QStringList stillUnsettled;
    QStringList unnamed;
    for (const trendfilelist::Listed &file : listed) {
        if (stored.files.contains(file.path))
            continue;
        if (stored.unreadableRowMayName(file.path))
            stillUnsettled << file.path;
        else
            unnamed << file.removable;
    }
    // What stays for a log is settled at once; the rest as it goes.
    count.total = listed.size();
    count.done = listed.size() - unnamed.size();
    count.stage = TidyStage::Files;
    fileremoval::RemoveAll(unnamed, count.done);
    // Should what is still to be settled not be kept for the next start, both lists stay.
    if (keepUnsettled(lists.unsettled, trendfilelist::Lines(stillUnsettled, lists.dataFolder, unusable)))
        QFile::remove(lists.placed);
}

// Appends the files (one a line) to the list; false when there was nothing to note.
bool appendNotes(const QStringList &files)
{
    // Without a data folder there is no list of ours to write (never in the working folder).
    const QString dataFolder = modTrendFile::DataFolder();
    if (dataFolder.isEmpty())
        return false;
    const QByteArray lines = trendfilelist::Lines(files, dataFolder);
    if (lines.isEmpty())
        return false;
    QString error;
    if (!wholefile::append(placedListPath(), lines, &error))
        fileFailure(QStringLiteral("Cannot note the trend file in"), placedListPath(), error);
    return true;
}

} // namespace

QString PendingPath(const QString &storedPath)
{
    return storedPath.isEmpty() ? QString() : storedPath + kPendingSuffix;
}

void Note(const QString &storedPath)
{
    appendNotes({storedPath});
}

void NoteRemovals(const QStringList &files)
{
    if (!appendNotes(files))
        return;
    if (const QString reason = wholefile::makeDurable({placedListPath()}).constFirst(); !reason.isEmpty())
        fileFailure(QStringLiteral("Cannot save the list of trend files to the disk at"), placedListPath(), reason);
}

void ForgetNotes(const QStringList &files)
{
    // A list that cannot be read or rewritten is left as it is, untold: a note that outlives its
    // file is harmless. The next start's Tidy keeps every listed file a stored row names (a
    // deletion that did not commit) and removes the others, which for a file already gone is
    // nothing, then the list; and the next store that ends removes the list too.
    const QString dataFolder = modTrendFile::DataFolder();
    if (files.isEmpty() || dataFolder.isEmpty())
        return;
    std::optional<trendfilelist::Contents> listed;
    try {
        listed = trendfilelist::Read(placedListPath(), dataFolder);
    } catch (const Failure &) {
        return;
    }
    if (!listed)
        return;
    QSet<QString> forgotten;
    for (const QString &path : files)
        forgotten.insert(QDir::cleanPath(path));
    QStringList others;
    for (const trendfilelist::Listed &file : std::as_const(listed->files)) {
        if (!forgotten.contains(file.path))
            others << file.path;
    }
    const QByteArray lines = trendfilelist::Lines(others, dataFolder, listed->unusable);
    if (lines.isEmpty())
        QFile::remove(placedListPath());
    else
        wholefile::replace(placedListPath(), lines);
}

Placement Place(const QString &storedPath, bool named)
{
    Placement placement{storedPath, named};
    const QByteArray from = QFile::encodeName(PendingPath(storedPath));
    const QByteArray to = QFile::encodeName(storedPath);
    const auto moveFailed = [&storedPath] {
        fileFailure(QStringLiteral("Cannot move the trend file into place at"), storedPath, qt_error_string(errno));
    };
    // Whether a file was in place already is what a move that refuses to replace one tells; a file
    // system that cannot refuse is asked.
    if (!named) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return placement;
        if (errno == EEXIST)
            placement.keptAnyway = true;
        else if (errno == EINVAL || errno == ENOSYS)
            placement.keptAnyway = QFileInfo::exists(storedPath);
        else
            moveFailed();
    }
    if (std::rename(from.constData(), to.constData()) != 0)
        moveFailed();
    return placement;
}

void Settle(const QList<Placement> &placed, bool committed)
{
    QSet<QString> kept;
    for (const Placement &placement : placed) {
        if (placement.keptAnyway || (committed && placement.rowWritten))
            kept.insert(placement.path);
    }
    for (const Placement &placement : placed) {
        if (!kept.contains(placement.path))
            QFile::remove(placement.path);
    }
}

void EndStore(const QList<Placement> &placed, bool committed)
{
    Settle(placed, committed);
    try {
        const std::optional<trendfilelist::Contents> listed =
            trendfilelist::Read(placedListPath(), modTrendFile::DataFolder());
        if (!listed)
            return;
        for (const trendfilelist::Listed &file : listed->files) {
            if (!file.removable.isEmpty())
                QFile::remove(PendingPath(file.removable));
        }
        if (listed->unusable.isEmpty())
            QFile::remove(placedListPath());
    } catch (const Failure &) {
        // An unreadable list stays: the next start finishes the store.
    }
}

TidyOutcome Tidy(dao::Database &db, const TidyProgress &progress)
{
    const StartLists lists{modTrendFile::DataFolder(), placedListPath(), unsettledListPath()};
    if (lists.dataFolder.isEmpty() || (!QFileInfo::exists(lists.placed) && !QFileInfo::exists(lists.unsettled)))
        return {};
    // The rows first, in steps at the pace of rows read one at a time: no statement runs from
    // inside the work beside the window.
    std::function<void()> betweenRows;
    if (progress)
        betweenRows = shortsteps::Stepper(shortsteps::kRows, [progress] { progress(TidyStage::Looking, 0, 0); });
    const trendlog::StoredTrendFiles stored = trendlog::ReadStoredTrendFiles(db, {}, betweenRows);
    SettlingCount count;
    TidyOutcome outcome{stored.firstFailure, {}, lists.unsettled};
    const auto settle = [&lists, &stored, &count, &outcome] {
        settleListedFiles(lists, stored, count, outcome.unusable);
    };
    if (!progress) {
        settle();
    } else {
        // Beside the window: the work touches the listed files, the files under the data folder left
        // under a temporary name, the two lists, `count` (atomic) and the outcome's unusable lines
        // alone, and reads `lists` and `stored`, which nothing changes until it has ended. At the
        // start nothing else touches the trend files: no command runs before the main window is up.
        besidewindow::Run(settle, [&] { progress(count.stage, count.done, count.total); });
    }
    return outcome;
}

} // namespace trendfiles
