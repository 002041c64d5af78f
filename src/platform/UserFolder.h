#pragma once

#include <QString>

// The folder of the program's own files for the user who runs it: the toolkit's settings
// (InstallToolkitSettings). It is a folder of the
// user's own that no other user can reach, and that no other user can make, move or remove in the
// user's place. It is the first of these that can be had:
//
// - the user's runtime folder ($XDG_RUNTIME_DIR), when it is set to a folder of the user's own
//   that only the user can reach: it lives in memory, on this computer alone, until the user
//   logs out;
// - else "kvdorin" in the user's cache folder ($XDG_CACHE_HOME), then in ~/.cache, made with mode
//   0700 when missing, and given that mode when it is the user's own and others can reach it. A
//   cache folder serves only when it is the user's own: the folder it names, after links, is the
//   user's, and nobody else may write in it but under the sticky bit (where nobody moves or
//   removes what another made). A missing cache folder is made, its missing folders with mode
//   0700, only inside a folder of the user's own. Nothing is made in a cache folder that does not
//   serve. A relative $XDG_CACHE_HOME is passed over, as the base-directory rules say; an unset
//   HOME is "/", as the toolkit takes it.
//
// The temporary folder is no place for it: another user can make a folder of any name there
// first, and it may be emptied while the program runs. Never a path relative to the working
// directory.
namespace userfolder {

struct Folder
{
    QString path;    // absolute; empty when none could be had
    QString problem; // then: each folder tried and why it cannot be used, in the system's words,
                     // one a line
};

// Finds the first place of the user's own (above) and makes the folder there; or, when none can be
// had, why. The start does it once (shell/main.cpp) and hands the folder to what lies in it.
Folder Prepare();

// Makes `path` a folder of the user's own that no other user can reach: made with mode 0700 when
// missing (its parent must exist); when it exists, a folder (not a link) of the user's, given mode
// 0700. An empty string when it is, else why not in the system's words.
QString MakePrivate(const QString &path);

// The program's rule for the settings the toolkit keeps of its own (the file dialogs' folders and
// history, the colour dialog's custom colours): they lie in "kvdorin-toolkit" in the user's own
// folder `own` (Prepare), made with mode 0700, so that no other user reads them and, in the runtime
// folder, so that closing a file dialog, which writes them on the window's thread and waits for the
// disk to make them durable, waits for no disk. It moves every user setting of the process
// (QSettings::setPath), so it is installed where the program starts (shell/main.cpp) and where each
// test program starts (tests/support/TestMain.h), before the toolkit first reads them. Where there
// is no such folder the toolkit keeps them where it does by default, in the user's configuration
// folder (the start tells the user that there is none, shell/frmOpen.h).
void InstallToolkitSettings(const Folder &own);

} // namespace userfolder
