/*
 * Names, shifts and deletes the communication logs of one folder. A failed deletion or rename is
 * warned about, not thrown.
 */
#include "shell/SerialLogFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace seriallog {

namespace {

constexpr int kOldest = 9;

bool removeIfPresent(const QString &path)
{
    if (!QFile::exists(path) || QFile::remove(path))
        return true;
    qWarning().noquote() << QStringLiteral("Communication log: %1 could not be deleted").arg(path);
    return false;
}

} // namespace

QString LogPath(const QString &folder, int number)
{
    const QString name = number == 0 ? QStringLiteral("SerialLog.log") : QStringLiteral("SerialLog%1.log").arg(number);
    return QDir(folder).filePath(name);
}

void RotateSerialLog(const QString &folder)
{
    // From the highest number down, so that 8 has gone to 9 before 7 goes to 8; upwards, each move
    // would delete the log due to move next.
    for (int number = kOldest - 1; number >= 0; --number) {
        const QString from = LogPath(folder, number);
        if (!QFile::exists(from))
            continue;
        const QString to = LogPath(folder, number + 1);
        // QFile::rename does not overwrite, so the target has to go first.
        if (removeIfPresent(to) && !QFile::rename(from, to))
            qWarning().noquote() << QStringLiteral("Communication log: %1 could not be renamed").arg(from);
    }
}

bool DeleteCurrentLog(const QString &folder)
{
    return removeIfPresent(LogPath(folder, 0));
}

} // namespace seriallog
