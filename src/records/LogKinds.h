#pragma once

#include "records/LogType.h"

#include <QChar>
#include <QList>
#include <QtGlobal>

#include <array>
#include <string_view>

// The kinds of stored log as the log tree and its list show them: each kind's folder letter (its
// folder in the tree), item letter (its logs in the list), list image and folder caption, and the
// detail tables that hold its rows. A tree or list key is an identifier, a blank and one of these
// letters. Every stored kind has its row, whole; a kind without one, or a row without its letters,
// image, caption or tables, does not build.
namespace logkinds {

struct LogKind
{
    LogType type;
    QChar folderLetter;         // key letter of the kind's folder
    QChar itemLetter;           // key letter of a listed log
    const char *image;          // list image of its logs (trends choose theirs by Sampling)
    int captionText;            // numbered text of the folder caption
    bool makerModeOnly = false; // the folder is shown in maker mode only
    bool listedBySpan = false;  // listed one item per power-on span of the instrument
    bool trendFiles = false;    // each log keeps its samples in a trend file under the data folder
    // The detail tables (schema::kDetailTables) that hold its rows besides its Log_head row; a null
    // name: none.
    std::array<const char *, 2> detailTables{};

    // Whether its rows lie in `table`.
    constexpr bool HasDetailTable(std::string_view table) const
    {
        for (const char *own : detailTables)
            if (own && own == table)
                return true;
        return false;
    }
};

// Every stored kind, in the order of the folders below a month folder.
const std::array<LogKind, logtype::kStored.size()> &All();

// The row of a kind; none for a kind only print jobs know.
const LogKind *Of(LogType type);

// The kinds whose logs have trend files.
QList<LogType> WithTrendFiles();

// The key letters of the tree's group nodes: a model root (#), serial number (S), station (T), user
// (U) and month (M).
bool IsGroupLetter(QChar letter);
// A group letter or a kind's folder letter: a node whose contents are listed.
bool IsFolderLetter(QChar letter);

// The kind of a folder letter or item letter; nullptr for any other letter.
const LogKind *ByFolderLetter(QChar letter);
const LogKind *ByItemLetter(QChar letter);

} // namespace logkinds
