/*
 * Derives the path an export offers from the last saved one, or from a default name when there is
 * none.
 */
#include "trendsearch/ExportFileName.h"

#include <QDir>
#include <QFileInfo>

QString OfferedExportPath(const QString &lastSavePath, const QString &startFolder, const QString &suffix)
{
    if (lastSavePath.isEmpty())
        return QDir(startFolder).filePath(QStringLiteral("Sample.") + suffix);
    const QString name = QFileInfo(lastSavePath).fileName();
    // The folder keeps its closing slash: "/a/run.1.txt" splits into "/a/" and "run.1.txt", and
    // for "csv" the result is "/a/run.1.csv".
    const QString folder = lastSavePath.left(lastSavePath.size() - name.size());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot + 1).compare(suffix, Qt::CaseInsensitive) == 0)
        return lastSavePath;
    return folder + (dot >= 0 ? name.left(dot) : name) + QLatin1Char('.') + suffix;
}
