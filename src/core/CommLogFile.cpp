/*
 * Appends time-stamped lines to a text log whose path is worked out from Globals::StartFolder on
 * each call, so a changed folder counts from the next line.
 */
#include "core/CommLogFile.h"

#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QTime>

namespace commlog {

QString LogFilePath()
{
    return QDir(Globals::StartFolder).filePath(QStringLiteral("SerialLog.log"));
}

void WriteSerialLog(const QString &text)
{
    QFile file(LogFilePath());
    // Append creates a missing file but not a missing folder.
    if (!file.open(QIODevice::Append))
        return;
    const QString line =
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text + QStringLiteral("\r\n");
    file.write(line.toUtf8());
}

} // namespace commlog
