#pragma once

#include <QString>
#include <QStringList>

// The command-line switches of the program: "-DEBUG", "-D:<folder>" and "-NIROD".
namespace commandline {

struct Switches
{
    bool debug = false; // "-DEBUG"
    QString folder;     // "-D:": the data folder, empty when not given or not usable
    bool maker = false; // "-NIROD"
};

// The arguments as one command-line text, joined by blanks. An argument that holds a blank is
// quoted again as it was typed: a "-D:" argument after its colon, any other one whole.
QString CommandLineText(const QStringList &arguments);

// Each switch is searched for anywhere in the text, without regard to case. The folder after "-D:" is taken
// from the text as it was written: leading blanks skipped, then either the text between double
// quotes (empty without a closing quote) or the text up to the next blank.
Switches ReadSwitches(const QString &commandLine);

// Stores the switches in the program-wide variables DebugMode, DebugView, CommandLineFolder and
// MakerMode.
void StoreSwitches(const Switches &switches);

} // namespace commandline
