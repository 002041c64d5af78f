#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The lists of trend files that a store, a deletion and the start keep in Data/
// (records/TrendFilePlacement.h): one file a line, named by its path relative to the data folder
// ("24/01/NAME_T1_L1.Dat"), so that a list holds wherever the folder lies when it is read: moved,
// copied, restored from a backup, mounted elsewhere or reached by a link. Lists written before held
// absolute paths; they are still read where those lie inside the folder as it is now.
// A list is outside input: whatever it says, it names no file outside the data folder. A line that
// leaves the folder (an absolute path elsewhere, "..", a folder that a link leads out of it) names
// nothing the program may touch; the reader hands it back as it stands, so that it is told and kept,
// never dropped.
namespace trendfilelist {

// A file a list names.
struct Listed
{
    QString path;      // inside the data folder as it is named now (modTrendFile::DataFolder), cleaned
    QString removable; // the same file reached through its folder's real path, links resolved; empty
                       // when that folder is not there (nor the file, then)
};

// What a list says, read against the data folder as it is now.
struct Contents
{
    QList<Listed> files;
    QList<QByteArray> unusable; // the lines that name no file inside the data folder, as they stand
};

// The line (without its end) that names the file at `path`, inside `dataFolder`
// (modTrendFile::DataFolder); empty for a path outside it.
QByteArray LineOf(const QString &path, const QString &dataFolder);

// The list at `listPath` read against `dataFolder` (modTrendFile::DataFolder); nothing when there is
// no list or no data folder. A line relative to the folder is taken when it stays inside it as
// written (no "..", no leading "/"); an absolute line when it lies inside the folder as it is named
// now, or as its real path (links resolved) is. Either is a trend file (".Dat") whose folder, links
// resolved, lies in the folder too. Throws Failure File when the list cannot be read.
std::optional<Contents> Read(const QString &listPath, const QString &dataFolder);

// The lines that name `files` (of Read), then the `unusable` lines, each with its end.
QByteArray Lines(const QStringList &files, const QString &dataFolder, const QList<QByteArray> &unusable = {});

} // namespace trendfilelist
