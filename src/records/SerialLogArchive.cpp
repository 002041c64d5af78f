#include "records/SerialLogArchive.h"

#include <QDir>
#include <QFile>

namespace seriallogarchive {

namespace {
// A second's worth of archives is more than one run makes; beyond it the log stays where it is.
constexpr int MaxNamesPerSecond = 999;
} // namespace

QString ArchiveSerialLog(const QString &startFolder, const QDateTime &now)
{
    const QDir start(startFolder);
    const QString source = start.filePath(QStringLiteral("SerialLog.log"));
    if (!QFile::exists(source) || !start.mkpath(QStringLiteral("ErrorLogs")))
        return {};
    const QDir folder(start.filePath(QStringLiteral("ErrorLogs")));
    const QString stem = QStringLiteral("SerialLog_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    for (int number = 1; number <= MaxNamesPerSecond; ++number) {
        const QString name = number == 1 ? stem : stem + QLatin1Char('_') + QString::number(number);
        const QString target = folder.filePath(name + QStringLiteral(".log"));
        if (QFile::exists(target))
            continue;
        return QFile::rename(source, target) ? target : QString();
    }
    return {};
}

} // namespace seriallogarchive
