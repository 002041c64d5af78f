#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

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
namespace trendfilelist {

// The longest line of a list the program writes: a path the system takes (PATH_MAX, its ending
// NUL left out). A longer line is no list of ours.
inline constexpr qsizetype kLongestLine = 4095;
// The largest list read, far beyond what the program writes for every trend file a database holds.
inline constexpr qint64 kLargestList = qint64(256) << 20;

// A file a list names.
struct Listed
{
    QString path;      // inside the data folder as it is named now (modTrendFile::DataFolder), cleaned
    QString removable; // the same file reached through its folder's real path, links resolved; empty
                       // when that folder is not there (nor the file, then)
};

// What a list says, read against the data folder as it is now. Each kind of line is kept without its
// end ("\n", or "\r\n" as a copy edited on another system has it).
struct Contents
{
    QList<Listed> files;
    QList<QByteArray> leadingOut;  // the lines that name a path outside the data folder
    QList<QByteArray> noTrendFile; // the lines that are no trend file's path in it: bytes no path
                                   // holds (a NUL, text not in the file names' encoding, a name longer
                                   // than the system takes), or a path of another file
    // Larger than kLargestList, or a line longer than kLongestLine: nothing of it was read.
    bool tooLarge = false;

    // The lines of both kinds that name no file the program may touch, as a list keeps them.
    QList<QByteArray> unusable() const { return leadingOut + noTrendFile; }
};

// The line (without its end) that names the file at `path`, inside `dataFolder`
// (modTrendFile::DataFolder); empty for a path outside it.
QByteArray LineOf(const QString &path, const QString &dataFolder);

// The list at `listPath` read against `dataFolder` (modTrendFile::DataFolder); nothing when there is
// no list or no data folder. A line relative to the folder is taken when it stays inside it as
// written (no "..", no leading "/"); an absolute line when it lies inside the folder as it is named
// now, or as its real path (links resolved) is. Either is a trend file (".Dat") whose folder, links
// resolved, lies in the folder too. Throws Failure File when the list cannot be read. The time it
// takes grows with the list's size alone.
std::optional<Contents> Read(const QString &listPath, const QString &dataFolder);

// The lines that name `files` (of Read), then the `unusable` lines, each with its end.
QByteArray Lines(const QStringList &files, const QString &dataFolder, const QList<QByteArray> &unusable = {});

// The real paths of folders (links resolved), each looked up once: a month folder holds thousands of
// listed files.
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
    const QString &real(const QString &folder);

    QString m_data;
    QHash<QString, QString> m_known;
};

// The trend files the stored logs name (trendlog::ReadStoredTrendFiles), known by the paths they are
// named by and by their real paths, so that a file is known whatever path reaches it: a month folder
// linked to another makes two paths of one file. It looks at the folders (not the files) as it is
// made, each once.
class StoredFiles
{
public:
    StoredFiles(const trendlog::StoredTrendFiles &stored, const QString &dataFolder);

    // Whether a stored log names the file at `path`, by that path or through another.
    bool names(const QString &path);
    // Whether a stored row that could not be read may name it (trendlog::StoredTrendFiles).
    bool mayBeNamed(const QString &path);

private:
    RealFolders m_folders;
    QSet<QString> m_named;      // each file by its path and by its real path
    QSet<QString> m_unreadLogs; // the files of the rows that could not be read, without their numbers
};

} // namespace trendfilelist
