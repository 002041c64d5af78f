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

// What the lists name, each file and each line once.
struct Gathered
{
    QList<trendfilelist::Listed> files;
    QList<QByteArray> leadingOut;
    QList<QByteArray> noTrendFile;

    QList<QByteArray> unusable() const { return leadingOut + noTrendFile; }
};

Gathered filesOfLists(const QList<std::optional<trendfilelist::Contents>> &lists)
{
    Gathered gathered;
    QSet<QString> seenFiles;
    QSet<QByteArray> seenLines;
    const auto gather = [&seenLines](const QList<QByteArray> &lines, QList<QByteArray> &into) {
        for (const QByteArray &line : lines) {
            if (!seenLines.contains(line)) {
                seenLines.insert(line);
                into << line;
            }
        }
    };
    for (const std::optional<trendfilelist::Contents> &list : lists) {
        if (!list)
            continue;
        for (const trendfilelist::Listed &file : list->files) {
            if (!seenFiles.contains(file.path)) {
                seenFiles.insert(file.path);
                gathered.files << file;
            }
        }
        gather(list->leadingOut, gathered.leadingOut);
        gather(list->noTrendFile, gathered.noTrendFile);
    }
    return gathered;
}

// The line as the start tells it (UnusableLines).
QString shownLine(const QByteArray &line)
{
    constexpr qsizetype shown = UnusableLines::kShownCharacters;
    // No character takes more than four bytes: these are more than enough.
    QString text = QFile::decodeName(line.left(4 * shown));
    bool cut = line.size() > 4 * shown;
    if (text.size() > shown) {
        text.truncate(text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown);
        cut = true;
    }
    for (QChar &c : text) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode()); // the control pictures: U+2400 for a NUL
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    if (cut)
        text += QChar(0x2026);
    return text;
}

UnusableLines told(const QList<QByteArray> &lines)
{
    return {lines.size(), lines.isEmpty() ? QString() : shownLine(lines.constFirst())};
}

// Renames the list at `listPath`, too large to be read, to a name of its own beside it that no start
// reads: "<name> (set aside).txt", or with a number when that is taken. Never replaces a file.
// Throws Failure File, with the system's reason, when it cannot be renamed.
QString setAside(const QString &listPath)
{
    const QFileInfo list(listPath);
    QFile file(listPath);
    for (int k = 1; k <= 100; ++k) {
        const QString mark = k == 1 ? QStringLiteral(" (set aside)") : QStringLiteral(" (set aside %1)").arg(k);
        const QString keptAs = list.dir().filePath(list.completeBaseName() + mark + QStringLiteral(".txt"));
        if (QFileInfo::exists(keptAs))
            continue;
        if (file.rename(keptAs))
            return keptAs;
        break;
    }
    fileFailure(QStringLiteral("Cannot set aside the list of trend files"), listPath, file.errorString());
}

// The list at `listPath` read (trendfilelist::Read), or set aside into `outcome` when it is too large
// to be read: nothing then, as for no list.
std::optional<trendfilelist::Contents> readOrSetAside(const QString &listPath, const QString &dataFolder,
                                                      TidyOutcome &outcome)
{
    std::optional<trendfilelist::Contents> contents = trendfilelist::Read(listPath, dataFolder);
    if (!contents || !contents->tooLarge)
        return contents;
    outcome.setAside << SetAsideList{listPath, setAside(listPath)};
    return std::nullopt;
}

// The start's work on the files once the rows are read (Tidy): sets aside a list too large to be
// read, removes the files left under a temporary name (after a store cut short) and the listed files
// that no row in `stored` names by any path, keeps those a row that could not be read may name in
// the unsettled list, with the lines that name no file inside the data folder (told in `outcome`),
// then removes the list of placed files, counting into `count` as it goes. Each step takes as long
// as the lists are: what is listed is looked up, never searched for.
void settleListedFiles(const StartLists &lists, const trendlog::StoredTrendFiles &stored, SettlingCount &count,
                       TidyOutcome &outcome)
{
    const bool storeCut = QFileInfo::exists(lists.placed);
    const std::optional<trendfilelist::Contents> placed = readOrSetAside(lists.placed, lists.dataFolder, outcome);
    const std::optional<trendfilelist::Contents> unsettled = readOrSetAside(lists.unsettled, lists.dataFolder, outcome);
    // Only a store cut short leaves files under a temporary name.
    if (storeCut)
        removePendingFiles(lists.dataFolder);
    const Gathered listed = filesOfLists({placed, unsettled});
    trendfilelist::StoredFiles named(stored, lists.dataFolder);
    QStringList stillUnsettled;
    QStringList unnamed;
    for (const trendfilelist::Listed &file : listed.files) {
        if (named.names(file.path))
            continue;
        if (named.mayBeNamed(file.path))
            stillUnsettled << file.path;
        else
            unnamed << file.removable;
    }
    outcome.leadingOut = told(listed.leadingOut);
    outcome.noTrendFile = told(listed.noTrendFile);
    // What stays for a log is settled at once; the rest as it goes.
    count.total = listed.files.size();
    count.done = listed.files.size() - unnamed.size();
    count.stage = TidyStage::Files;
    fileremoval::RemoveAll(unnamed, count.done);
    // Should what is still to be settled not be kept for the next start, both lists stay.
    if (keepUnsettled(lists.unsettled, trendfilelist::Lines(stillUnsettled, lists.dataFolder, listed.unusable())))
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
    if (!listed || listed->tooLarge)
        return;
    QSet<QString> forgotten;
    for (const QString &path : files)
        forgotten.insert(QDir::cleanPath(path));
    QStringList others;
    for (const trendfilelist::Listed &file : std::as_const(listed->files)) {
        if (!forgotten.contains(file.path))
            others << file.path;
    }
    const QByteArray lines = trendfilelist::Lines(others, dataFolder, listed->unusable());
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
        if (listed->unusable().isEmpty() && !listed->tooLarge)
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
    TidyOutcome outcome{stored.firstFailure, {}, {}, lists.unsettled, {}};
    const auto settle = [&lists, &stored, &count, &outcome] { settleListedFiles(lists, stored, count, outcome); };
    if (!progress) {
        settle();
    } else {
        // Beside the window: the work touches the listed files, the files under the data folder left
        // under a temporary name, the two lists, `count` (atomic) and the outcome alone, and reads
        // `lists` and `stored`, which nothing changes until it has ended; the outcome holds only
        // what the start tells, however long the lists. At the
        // start nothing else touches the trend files: no command runs before the main window is up.
        besidewindow::Run(settle, [&] { progress(count.stage, count.done, count.total); });
    }
    return outcome;
}

} // namespace trendfiles
