#pragma once

#include "platform/OwnFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstring>
#include <optional>
#include <vector>

namespace trendlog {
struct StoredTrendFiles;
}

// The lists of trend files that a store, a deletion and the start keep in Data/
// (records/TrendFilePlacement.h): one file a line, named by its path relative to the data folder
// ("24/01/NAME_T1_L1.Dat"), so that a list holds wherever the folder lies when it is read: moved,
// copied, restored from a backup, mounted elsewhere or reached by a link. Lists written before held
// absolute paths; they are still read where those lie inside the folder as it is now.
// A list is outside input: whatever it says, it names no file outside the data folder. A line that
// leaves the folder (an absolute path elsewhere, "..", a folder that a link leads out of it), and a
// line that is no trend file's path at all (a list half written before a power cut, zeros, a copy
// edited by hand), names nothing the program may touch; the reader hands it back as it stands, so
// that it is told and kept, never dropped. A list larger than any the program writes is not read.
// A list is taken for what it is (platform/OwnFile.h): a named pipe, a device, a socket or a folder
// in its place is never waited on nor read, and a list is written only as a file of its own in its
// place, never through a link there.
namespace trendfilelist {

// The longest line of a list the program writes: a path the system takes (PATH_MAX, its ending
// NUL left out). A longer line is no list of ours.
inline constexpr qsizetype kLongestLine = 4095;
// The largest list read, counted by the bytes read. A list of the program's names each trend file
// of a store or a deletion once, in a line of 30 to 60 bytes: a Delete of every log of a database
// of several million trend logs notes them all in one list, which this still holds.
inline constexpr qint64 kLargestList = qint64(256) << 20;

// Lines, each once, in the order first met, packed one after another with their ends ("\n"), however
// short they are (a list of two-byte lines holds 30 million in 64 MiB). While lines are added, a
// table of 8 to 16 bytes a line held finds a line held already at once; compacted, they cost their
// bytes alone.
class DistinctLines
{
public:
    // Adds the line (without its end) unless it is held already.
    void add(QByteArrayView line);
    // Adds the lines of `other` that are not held already.
    void add(const DistinctLines &other);
    // Lets go of what finds a line held already, until the next add makes it anew: once every line
    // is added, the lines cost their bytes alone.
    void compact();

    qsizetype count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The first line added, without its end; empty when there is none.
    QByteArrayView first() const;
    // Every line with its end, in the order added, as a list holds them.
    const QByteArray &lines() const { return m_lines; }
    // Calls `take` with each line, without its end, in the order added.
    template <typename Take>
    void forEach(Take take) const
    {
        for (qsizetype start = 0; start < m_lines.size();) {
            const qsizetype end = lineEnd(start);
            take(QByteArrayView(m_lines.constData() + start, end - start));
            start = end + 1;
        }
    }

private:
    // Where the line that begins at `start` ends (its "\n").
    qsizetype lineEnd(qsizetype start) const
    {
        return static_cast<const char *>(std::memchr(m_lines.constData() + start, '\n', m_lines.size() - start))
               - m_lines.constData();
    }
    // The slot that holds the line, or the free slot where it goes.
    std::size_t slotOf(QByteArrayView line, std::size_t hash) const;
    // Makes the table anew, larger, for the lines held and `more` to come.
    void grow(qsizetype more);

    QByteArray m_lines;
    // Open addressing by the lines' hashes, never more than half full: where a line begins in
    // m_lines, plus one; 0 is free. Empty when compacted.
    std::vector<quint32> m_slots;
    qsizetype m_count = 0;
};

// The kinds of lines that name no file the program may touch, and what is kept of each.
template <typename Lines>
struct UnusableKinds
{
    Lines leadingOut;  // the lines that name a path outside the data folder
    Lines noTrendFile; // the lines that are no trend file's path in it: bytes no path holds (a NUL,
                       // text not in the file names' encoding, a name longer than the system takes),
                       // or a path of another file
};

// What lists say, read against the data folder as it is now, each file and each line once. Each
// line is kept without its end ("\n", or "\r\n" as a copy edited on another system has it).
struct Contents
{
    // The trend files named, each by the line a list of ours names it with (LineOf).
    DistinctLines files;
    UnusableKinds<DistinctLines> unusable;
    // Larger than kLargestList, or a line longer than kLongestLine: nothing of it was read.
    bool tooLarge = false;

    // Adds what `other` says that this does not.
    void add(const Contents &other);
    // Once everything is added: DistinctLines::compact.
    void compact();
    // The lines of both unusable kinds, each with its end, as a list keeps them.
    QByteArray unusableLines() const { return unusable.leadingOut.lines() + unusable.noTrendFile.lines(); }
};

// The line (without its end) that names the file at `path`, inside `dataFolder`
// (modTrendFile::DataFolder); empty for a path outside it.
QByteArray LineOf(const QString &path, const QString &dataFolder);
// The path of the file that a line of Contents::files names inside `dataFolder`.
QString PathOf(QByteArrayView line, const QString &dataFolder);

// The list at `listPath` read against `dataFolder` (modTrendFile::DataFolder); nothing when there is
// no list or no data folder. A line relative to the folder is taken when it stays inside it as
// written (no "..", no leading "/"); an absolute line when it lies inside the folder as it is named
// now, or as its real path (links resolved) is. Either is a trend file (".Dat") whose folder, links
// resolved, lies in the folder too. Throws Failure File when the list cannot be read, or is no
// regular file once opened (whatever a link there leads to). The time it takes grows with the list's
// size alone, and so does the memory it takes: about the size of the lines it keeps.
std::optional<Contents> Read(const QString &listPath, const QString &dataFolder);

// The lines that name `files`, each with its end.
QByteArray Lines(const QStringList &files, const QString &dataFolder);

// Writes the pieces of lines, one after the other, as the whole list at `listPath`, a file of its
// own in the list's place (a link there replaced, never the file it leads to), on the disk once it
// returns true; false with the system's reason in `error`, the list then as it was.
bool Write(const QString &listPath, const QList<QByteArray> &pieces, QString *error = nullptr);
// Appends `lines` to the list at `listPath`, made when missing. A link in the list's place is
// replaced by a list of its own with what the link led to, then the lines. False with the reason in
// `error`: the list is no regular file, or cannot be read or written.
bool Append(const QString &listPath, const QByteArray &lines, QString *error = nullptr);

// The real paths of folders (links resolved), each looked up once while it is among the last few
// thousand looked up: a month folder holds thousands of listed files, and a damaged list may name a
// new folder in each line, which must not cost more than the line.
class RealFolders
{
public:
    explicit RealFolders(const QString &dataFolder);

    // Whether `folder` is there and lies in the data folder, links resolved: its real path then,
    // empty when it is not there, nothing when it lies elsewhere.
    std::optional<QString> inside(const QString &folder);
    // The file at `path` reached through its folder's real path; empty when that folder is not there.
    QString realFile(const QString &path);

    const QString &data() const { return m_data; }

private:
    QString real(const QString &folder);

    QString m_data;
    QHash<QString, QString> m_known;
};

// The trend files the stored logs reach (trendlog::ReadStoredTrendFiles): each file by the path a
// stored row names it with, and by what it is (its device and inode, links followed), so that a file
// is known whatever path reaches it (a month folder linked to another or mounted over it, a trend
// file that is a link to another, a second name of a file). It looks up each stored file once, the
// first time it is asked, and each listed file once as it is asked about it.
class StoredFiles
{
public:
    StoredFiles(const trendlog::StoredTrendFiles &stored, const QString &dataFolder);

    // Whether a stored log reaches the file at `path`, by that path or through another.
    bool reaches(const QString &path);
    // Whether a stored row that could not be read may name it (trendlog::StoredTrendFiles).
    bool mayBeNamed(const QString &path);

private:
    RealFolders m_folders;
    QSet<QString> m_named;                                   // each file by the path a stored row names it with
    std::optional<std::vector<ownfile::Identity>> m_reached; // sorted; looked up at the first question
    QSet<QString> m_unreadLogs; // the files of the rows that could not be read, without their numbers
};

} // namespace trendfilelist
