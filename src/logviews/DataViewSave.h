#pragma once

#include "records/LogType.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <optional>

// What the data view's save command decides before it writes: the file it proposes and the file
// types it offers; and the writing of the graph's picture. The text itself is the export's
// (DataViewCommands::SaveExportFile in the shell).
namespace dataviewsave {

enum class Kind {
    Text,    // the text export of the log (the table view, and a bar-hole log)
    Picture, // the graph's picture as a bitmap
};

// The last file chosen with the suffix of the kind ("csv" or "bmp") in place of its own, or added
// when its name has none; without one, "Sample.csv" or "Sample.bmp" in the start folder.
QString ProposedPath(const QString &lastSavePath, const QString &startFolder, Kind kind);

// The file types offered: the four text types of an interval or alarm trend, the three of every
// other log, the bitmap of a picture.
QString FileTypes(std::optional<LogType> type, Kind kind);

// Writes the image as a bitmap file in place of `path`, whole or not at all; the reason when it
// was not written.
std::optional<QString> SavePicture(const QImage &image, const QString &path);

} // namespace dataviewsave
