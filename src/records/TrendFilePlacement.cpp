#include "records/TrendFilePlacement.h"

#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/dao.h"
#include "records/TrendLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <cstdio>

namespace trendfiles {

namespace {

const QString kPendingSuffix = QStringLiteral(".pending");

QString listPath()
{
    return QDir(Globals::DataFolder).filePath(QStringLiteral("Placed trend files.txt"));
}

[[noreturn]] void fileFailure(const QString &what, const QString &path, const QString &reason)
{
    throw Failure(Failure::Kind::File, QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), reason));
}

// The trend files the Log_Head rows name.
QSet<QString> namedFiles(dao::Database &db)
{
    QSet<QString> named;
    for (const QString &path : trendlog::TrendFilesOf(db))
        named.insert(QDir::cleanPath(path));
    return named;
}

} // namespace

QString PendingPath(const QString &storedPath)
{
    return storedPath.isEmpty() ? QString() : storedPath + kPendingSuffix;
}

void Place(const QString &storedPath)
{
    QString error;
    if (!wholefile::append(listPath(), QFile::encodeName(storedPath) + '\n', &error))
        fileFailure(QStringLiteral("Cannot note the trend file in"), listPath(), error);
    const QString pending = PendingPath(storedPath);
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(storedPath).constData()) != 0)
        fileFailure(QStringLiteral("Cannot move the trend file into place at"), storedPath, qt_error_string(errno));
}

void Settle(dao::Database &db)
{
    const QString dataFolder = modTrendFile::DataFolder();
    if (dataFolder.isEmpty())
        return;
    QFile list(listPath());
    if (!list.exists())
        return;
    if (!list.open(QIODevice::ReadOnly))
        fileFailure(QStringLiteral("Cannot read"), listPath(), list.errorString());
    const QList<QByteArray> placed = list.readAll().split('\n');
    list.close();
    const QSet<QString> named = namedFiles(db);
    for (const QByteArray &line : placed) {
        // The list is outside input: only trend files inside the data folder are removed.
        const QString path = QDir::cleanPath(QFile::decodeName(line));
        if (modTrendFile::IsStrictlyInside(path, dataFolder) && path.endsWith(QLatin1String(".Dat")) && !named.contains(path))
            QFile::remove(path);
    }
    list.remove();
}

void Tidy(dao::Database &db)
{
    Settle(db);
    // Without a data folder there is nothing of ours to look through (never the working folder).
    const QString dataFolder = modTrendFile::DataFolder();
    if (dataFolder.isEmpty())
        return;
    for (QDirIterator files(dataFolder, {QStringLiteral("*") + kPendingSuffix}, QDir::Files,
                            QDirIterator::Subdirectories);
         files.hasNext();)
        QFile::remove(files.next());
}

} // namespace trendfiles
