#pragma once

#include "records/LogType.h"

#include <QChar>
#include <QtGlobal>

#include <array>

// The kinds of stored log as the log tree and its list show them: each kind's folder letter (its
// folder in the tree), item letter (its logs in the list), list image and folder caption. A tree or
// list key is an identifier, a blank and one of these letters.
namespace logkinds {

struct LogKind
{
    LogType type;
    QChar folderLetter;   // key letter of the kind's folder
    QChar itemLetter;     // key letter of a listed log
    const char *image;    // list image of its logs (trends choose theirs by Sampling)
    int captionText;      // numbered text of the folder caption
    bool makerModeOnly;   // the folder is shown in maker mode only
    bool listedBySpan;    // listed one item per power-on span of the instrument
};

// Every kind, in the order of the folders below a month folder.
const std::array<LogKind, 13> &All();

// The key letters of the tree's group nodes: a model root (#), serial number (S), station (T), user
// (U) and month (M).
bool IsGroupLetter(QChar letter);
// A group letter or a kind's folder letter: a node whose contents are listed.
bool IsFolderLetter(QChar letter);

// The kind of a folder letter or item letter; nullptr for any other letter.
const LogKind *ByFolderLetter(QChar letter);
const LogKind *ByItemLetter(QChar letter);

} // namespace logkinds
