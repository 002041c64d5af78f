/*
 * Joins the arguments into one text, searches that text for the switches and copies them into the
 * program-wide variables. CommandLineText, ReadSwitches and StoreSwitches run in that order, each
 * taking what the one before returns; the quotes added by the first let the second find the end of
 * a folder name that holds blanks.
 */
#include "shell/CommandLine.h"

#include "core/Globals.h"

namespace commandline {

namespace {

const QString kFolderSwitch = QStringLiteral("-D:");

QString quotedArgument(const QString &argument)
{
    const QChar quote(u'"');
    if (!argument.contains(QLatin1Char(' ')))
        return argument;
    // The quotes go after the colon, where folderAfter expects them: -D:C:\My Data becomes
    // -D:"C:\My Data".
    if (argument.startsWith(kFolderSwitch, Qt::CaseInsensitive))
        return argument.left(kFolderSwitch.size()) + quote + argument.mid(kFolderSwitch.size()) + quote;
    return quote + argument + quote;
}

QString folderAfter(const QString &rest)
{
    const QString text = rest.trimmed();
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype closing = text.indexOf(QLatin1Char('"'), 1);
        // The search began at 1 to pass the opening quote; for "ab", closing is 3 and mid(1, 2)
        // gives ab.
        return closing < 0 ? QString() : text.mid(1, closing - 1);
    }
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

} // namespace

QString CommandLineText(const QStringList &arguments)
{
    QStringList quoted;
    for (const QString &argument : arguments)
        quoted << quotedArgument(argument);
    return quoted.join(QLatin1Char(' '));
}

Switches ReadSwitches(const QString &commandLine)
{
    Switches switches;
    switches.debug = commandLine.contains(QLatin1String("-DEBUG"), Qt::CaseInsensitive);
    switches.maker = commandLine.contains(QLatin1String("-NIROD"), Qt::CaseInsensitive);
    const qsizetype folderAt = commandLine.indexOf(kFolderSwitch, 0, Qt::CaseInsensitive);
    if (folderAt >= 0)
        switches.folder = folderAfter(commandLine.mid(folderAt + kFolderSwitch.size()));
    return switches;
}

void StoreSwitches(const Switches &switches)
{
    Globals::DebugMode = switches.debug;
    Globals::DebugView = switches.debug;
    Globals::CommandLineFolder = switches.folder;
    Globals::MakerMode = switches.maker;
}

} // namespace commandline
