#include "records/TrendFilePlacement.h"

#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "platform/BesideWindow.h"
#include "platform/Failure.h"
#include "platform/FileRemoval.h"
#include "platform/OwnFile.h"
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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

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

// Writes the pieces of lines as the unsettled list at `listPath`, or removes the list when there are
// none. Throws Failure File, with the system's reason, when it cannot be written.
void keepUnsettled(const QString &listPath, const QList<QByteArray> &pieces)
{
    const QString what = QStringLiteral("Cannot write the list of trend files");
    if (std::any_of(pieces.cbegin(), pieces.cend(), [](const QByteArray &piece) { return !piece.isEmpty(); })) {
        QString error;
        if (!trendfilelist::Write(listPath, pieces, &error))
            fileFailure(what, listPath, error);
        return;
    }
    // A link there goes too, never what it leads to.
    QFile list(listPath);
    const QFileInfo there(listPath);
    if ((there.exists() || there.isSymLink()) && !list.remove())
        fileFailure(what, listPath, list.errorString());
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

// What both lists say, each file and each line once, at the cost of their lines alone.
trendfilelist::Contents filesOfLists(std::optional<trendfilelist::Contents> placed,
                                     std::optional<trendfilelist::Contents> unsettled)
{
    trendfilelist::Contents listed = placed ? std::move(*placed) : trendfilelist::Contents();
    if (unsettled) {
        unsettled->compact();
        listed.add(*unsettled);
    }
    listed.compact();
    return listed;
}

// Whether the character breaks a line or a paragraph, or turns the direction of the text around it:
// the controls beyond the first 128 characters, the separators of lines and paragraphs, and the
// marks, embeddings, overrides and isolates of bidirectional text.
bool breaksOrTurns(char16_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029
           || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The line as the start tells it (UnusableLines).
QString shownLine(QByteArrayView line)
{
    constexpr qsizetype most = UnusableLines::kShownCharacters;
    // No character takes more than four bytes: these are more than enough.
    const QString text = QFile::decodeName(line.first(std::min(line.size(), 4 * most)).toByteArray());
    bool cut = line.size() > 4 * most;
    QString shown;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text.at(k).unicode();
        QString symbol;
        if (c < 0x20)
            symbol = QChar(0x2400 + c); // the control pictures: U+2400 for a NUL
        else if (c == 0x7F)
            symbol = QChar(0x2421);
        else if (breaksOrTurns(c))
            symbol = QStringLiteral("[U+%1]").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        else if (text.at(k).isHighSurrogate() && k + 1 < text.size())
            symbol = text.mid(k++, 2);
        else
            symbol = text.at(k);
        if (shown.size() + symbol.size() > most) {
            cut = true;
            break;
        }
        shown += symbol;
    }
    if (cut)
        shown += QChar(0x2026);
    return shown;
}

UnusableLines told(const trendfilelist::DistinctLines &lines)
{
    return {.count = lines.count(), .first = lines.isEmpty() ? QString() : shownLine(lines.first())};
}

// Renames the list at `listPath`, too large to be read, to a name of its own beside it that no start
// reads: "<name> (set aside).txt", or with a number when anything has that name (a link to nothing
// included). Never replaces a file, and never copies one. Throws Failure File, with the system's
// reason, when it cannot be renamed.
QString setAside(const QString &listPath)
{
    const QFileInfo list(listPath);
    int error = EEXIST;
    for (int k = 1; k <= 100 && error == EEXIST; ++k) {
        const QString mark = k == 1 ? QStringLiteral(" (set aside)") : QStringLiteral(" (set aside %1)").arg(k);
        const QString keptAs = list.dir().filePath(list.completeBaseName() + mark + QStringLiteral(".txt"));
        error = ownfile::MoveWithoutReplacing(listPath, keptAs);
        if (error == 0)
            return keptAs;
    }
    fileFailure(QStringLiteral("Cannot set aside the list of trend files"), listPath, qt_error_string(error));
}

// The list at `listPath` read (trendfilelist::Read), or set aside into `outcome` when it is too large
// to be read: nothing then, as for no list.
std::optional<trendfilelist::Contents> readOrSetAside(const QString &listPath, const QString &dataFolder,
                                                      TidyOutcome &outcome)
{
    std::optional<trendfilelist::Contents> contents = trendfilelist::Read(listPath, dataFolder);
    if (!contents || !contents->tooLarge)
        return contents;
    outcome.setAside << SetAsideList{.list = listPath, .keptAs = setAside(listPath)};
    return std::nullopt;
}

// The listed files that no stored log reaches, removed side by side a batch at a time
// (fileremoval::RemoveAll), so that their paths take no more memory than a batch's, however long
// the lists. The lines of those that cannot be removed are kept for a later start.
class ListedRemoval
{
public:
    ListedRemoval(std::atomic<qsizetype> &done, QByteArray &kept) : m_done(done), m_kept(kept) {}

    // The file that `line` names, removed at `path` (empty when its folder is gone).
    void add(QByteArrayView line, const QString &path)
    {
        m_lines << line.toByteArray();
        m_paths << path;
        if (m_paths.size() == kBatch)
            removeBatch();
    }
    void finish() { removeBatch(); }

private:
    // Enough for every remover to be worth its thread (fileremoval::kFilesPerRemover).
    static constexpr qsizetype kBatch = 4096;

    void removeBatch()
    {
        // The files that stay, in the order of the batch.
        qsizetype k = 0;
        for (const QString &staying : fileremoval::RemoveAll(m_paths, m_done)) {
            while (m_paths[k] != staying)
                ++k;
            m_kept += m_lines[k++] + '\n';
        }
        m_lines.clear();
        m_paths.clear();
    }

    std::atomic<qsizetype> &m_done;
    QByteArray &m_kept;
    QList<QByteArray> m_lines;
    QStringList m_paths;
};

// The start's work on the files once the rows are read (Tidy): sets aside a list too large to be
// read, removes the files left under a temporary name (after a store cut short) and the listed files
// that no stored log in `stored` reaches by any path, keeps those a row that could not be read may
// name and those that could not be removed in the unsettled list, with the lines that name no file
// inside the data folder (told in `outcome`), then removes the list of placed files, counting into
// `count` as it goes. Each step takes as long as the lists are: what is listed is looked up, never
// searched for. Throws Failure File for a list that cannot be read, set aside or written.
void settleListedFiles(const StartLists &lists, const trendlog::StoredTrendFiles &stored, SettlingCount &count,
                       TidyOutcome &outcome)
{
    const bool storeCut = QFileInfo::exists(lists.placed);
    std::optional<trendfilelist::Contents> placed = readOrSetAside(lists.placed, lists.dataFolder, outcome);
    std::optional<trendfilelist::Contents> unsettled = readOrSetAside(lists.unsettled, lists.dataFolder, outcome);
    // Only a store cut short leaves files under a temporary name.
    if (storeCut)
        removePendingFiles(lists.dataFolder);
    const trendfilelist::Contents listed = filesOfLists(std::move(placed), std::move(unsettled));
    outcome.unusable = {.leadingOut = told(listed.unusable.leadingOut),
                        .noTrendFile = told(listed.unusable.noTrendFile)};
    count.total = listed.files.count();
    count.stage = TidyStage::Files;
    trendfilelist::StoredFiles storedFiles(stored, lists.dataFolder);
    trendfilelist::RealFolders folders(lists.dataFolder);
    QByteArray kept;
    ListedRemoval removal(count.done, kept);
    // What stays for a log is settled at once; the rest as it goes.
    listed.files.forEach([&](QByteArrayView line) {
        const QString path = trendfilelist::PathOf(line, lists.dataFolder);
        if (storedFiles.reaches(path)) {
            ++count.done;
        } else if (storedFiles.mayBeNamed(path)) {
            kept += line.toByteArray() + '\n';
            ++count.done;
        } else {
            removal.add(line, folders.realFile(path));
        }
    });
    removal.finish();
    // Should what is still to be settled not be kept for the next start, both lists stay, the
    // store's list holding it.
    try {
        keepUnsettled(lists.unsettled, {kept, listed.unusable.leadingOut.lines(), listed.unusable.noTrendFile.lines()});
    } catch (const Failure &) {
        if (QFileInfo::exists(lists.placed))
            outcome.keptIn = lists.placed;
        throw;
    }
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
    if (!trendfilelist::Append(placedListPath(), lines, &error))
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
    QSet<QByteArray> forgotten;
    for (const QString &path : files)
        forgotten.insert(trendfilelist::LineOf(path, dataFolder));
    QByteArray lines;
    listed->files.forEach([&](QByteArrayView line) {
        if (!forgotten.contains(line.toByteArray()))
            lines += line.toByteArray() + '\n';
    });
    lines += listed->unusableLines();
    if (lines.isEmpty())
        QFile::remove(placedListPath());
    else
        trendfilelist::Write(placedListPath(), {lines});
}

Placement Place(const QString &storedPath, bool named)
{
    Placement placement{.path = storedPath, .keptAnyway = named, .rowWritten = false};
    const QString pending = PendingPath(storedPath);
    const auto moveFailed = [&storedPath](int error) {
        fileFailure(QStringLiteral("Cannot move the trend file into place at"), storedPath, qt_error_string(error));
    };
    // Whether a file was in place already is what a move that refuses to replace one tells.
    if (!named) {
        const int error = ownfile::MoveWithoutReplacing(pending, storedPath);
        if (error == 0)
            return placement;
        if (error != EEXIST)
            moveFailed(error);
        placement.keptAnyway = true;
    }
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(storedPath).constData()) != 0)
        moveFailed(errno);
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
        listed->files.forEach([](QByteArrayView line) {
            QFile::remove(PendingPath(trendfilelist::PathOf(line, modTrendFile::DataFolder())));
        });
        if (listed->unusableLines().isEmpty() && !listed->tooLarge)
            QFile::remove(placedListPath());
    } catch (const Failure &) {
        // An unreadable list stays: the next start finishes the store.
    }
}

TidyOutcome Tidy(dao::Database &db, const TidyProgress &progress)
{
    const StartLists lists{
        .dataFolder = modTrendFile::DataFolder(), .placed = placedListPath(), .unsettled = unsettledListPath()};
    if (lists.dataFolder.isEmpty() || (!QFileInfo::exists(lists.placed) && !QFileInfo::exists(lists.unsettled)))
        return {};
    // The rows first, in steps at the pace of rows read one at a time: no statement runs from
    // inside the work beside the window.
    std::function<void()> betweenRows;
    if (progress)
        betweenRows = shortsteps::Stepper(shortsteps::kRows, [progress] { progress(TidyStage::Looking, 0, 0); });
    const trendlog::StoredTrendFiles stored = trendlog::ReadStoredTrendFiles(db, {}, betweenRows);
    SettlingCount count;
    TidyOutcome outcome{
        .unreadRow = stored.firstFailure, .unusable = {}, .keptIn = lists.unsettled, .setAside = {}, .failure = {}};
    const auto settle = [&lists, &stored, &count, &outcome] {
        try {
            settleListedFiles(lists, stored, count, outcome);
        } catch (const Failure &failure) {
            outcome.failure = failure.message();
        }
    };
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
