/*
 * Shows one critical message box; an empty heading or path is left out so that it leaves no blank
 * line, while the reason is added in every case.
 */
#include "core/FileError.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QStringList>

void ShowFileError(const QString &heading, const QString &path, const QString &reason, QWidget *parent)
{
    QStringList lines;
    if (!heading.isEmpty())
        lines << heading;
    if (!path.isEmpty())
        lines << QDir::toNativeSeparators(path);
    lines << reason;
    dialogs::messageBox(lines.join(QLatin1Char('\n')), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        modMain::LoadText(textid::ProgramTitle), parent);
}
