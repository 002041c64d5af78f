/*
 * Works out the proposed file name and the offered file types for a save, and writes a graph's
 * picture to disk. Name and types both depend on whether text or a picture is saved; for text, the
 * types also depend on the log's row in the data view table.
 */
#include "logviews/DataViewSave.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/DataViewKinds.h"
#include "platform/WholeFile.h"

#include <QBuffer>

namespace dataviewsave {

namespace {

QString suffixOf(Kind kind)
{
    return kind == Kind::Text ? QStringLiteral("csv") : QStringLiteral("bmp");
}

// The path with `suffix` in place of its file name's own.
QString withSuffix(const QString &path, const QString &suffix)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts only inside the file name: in /a.b/log the name starts at 5 and the dot is at
    // 2, so the path is kept whole and becomes /a.b/log.csv.
    const QString stem = dot >= nameStart ? path.left(dot) : path;
    return stem + QLatin1Char('.') + suffix;
}

} // namespace

QString ProposedPath(const QString &lastSavePath, const QString &startFolder, Kind kind)
{
    if (!lastSavePath.isEmpty())
        return withSuffix(lastSavePath, suffixOf(kind));
    const QString folder = startFolder.endsWith(QLatin1Char('/')) ? startFolder : startFolder + QLatin1Char('/');
    return folder + QStringLiteral("Sample.") + suffixOf(kind);
}

QString FileTypes(std::optional<LogType> type, Kind kind)
{
    if (kind == Kind::Picture)
        return modMain::LoadText(textid::PictureFileTypes);
    return modMain::LoadText(dataview::RowOf(type).trendFileTypes ? textid::TrendTextFileTypes : textid::TextFileTypes);
}

std::optional<QString> SavePicture(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so an image that cannot be encoded leaves the file at the path
    // untouched.
    if (!image.save(&buffer, "BMP"))
        return QStringLiteral("The picture could not be made into a bitmap");
    QString error;
    if (!wholefile::replace(path, bytes, &error))
        return error;
    return std::nullopt;
}

} // namespace dataviewsave
