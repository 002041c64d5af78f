#pragma once

#include <QString>

// The folder of the program's own files for the user who runs it: the user's running-copy lock
// (shell/frmOpen.h) and the toolkit's settings (InstallToolkitSettings). It is a folder of the
// user's own that no other user can reach, and that no other user can make in the user's place:
//
// - the user's runtime folder ($XDG_RUNTIME_DIR), when it is set to a folder of the user's own
//   that only the user can reach: it lives in memory, on this computer alone, until the user
//   logs out;
// - else "kvdorin" in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), made with mode
//   0700 when missing, and given that mode when it is the user's own and others can reach it: it
//   lies in the user's home, where no other user can make it first. The temporary folder is no
//   place for it: another user can make a folder of any name there first, and it may be emptied
//   while the program runs.
//
// Never a path relative to the working directory.
namespace userfolder {

struct Folder
{
    QString path;    // absolute; empty when none could be had
    QString problem; // then: the folder tried and why it cannot be used, in the system's words
};

// The folder, made when missing; or, when none can be had, why.
Folder Find();

// Makes `path` a folder of the user's own that no other user can reach: made with mode 0700 when
// missing (its parent must exist); when it exists, a folder (not a link) of the user's, given mode
// 0700. An empty string when it is, else why not in the system's words.
QString MakePrivate(const QString &path);

// The program's rule for the settings the toolkit keeps of its own (the file dialogs' folders and
// history, the colour dialog's custom colours): they lie in "kvdorin-toolkit" in the user's own
// folder (Find), made with mode 0700, so that no other user reads them and, in the runtime folder,
// so that closing a file dialog, which writes them on the window's thread and waits for the disk to
// make them durable, waits for no disk. It moves every user setting of the process
// (QSettings::setPath), so it is installed where the program starts (shell/main.cpp) and where each
// test program starts (tests/support/TestMain.h), before the toolkit first reads them. Where there
// is no such folder the toolkit keeps them where it does by default, in the user's configuration
// folder (the start tells the user that there is none, shell/frmOpen.h). Installed again, it
// follows a changed environment.
void InstallToolkitSettings();

} // namespace userfolder
