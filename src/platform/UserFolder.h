#pragma once

#include <QList>
#include <QString>

// The folder of the program's own files for the user who runs it: what the dialogs remember from
// one run to the next (platform/DialogMemory.h). It is a folder of the
// user's own that no other user can reach, and that no other user can make, move or remove in the
// user's place. It is the first of these that can be had:
//
// - the user's runtime folder ($XDG_RUNTIME_DIR), when it is set to a folder of the user's own
//   that only the user can reach: on most systems it lives in memory, on this computer alone,
//   until the user logs out;
// - else "kvdorin" in the user's cache folder ($XDG_CACHE_HOME), then in ~/.cache, made with mode
//   0700 when missing, and given that mode when it is the user's own and others can reach it. A
//   cache folder serves only when it is the user's own: the folder it names, after links, is the
//   user's, and nobody else may write in it but under the sticky bit (where nobody moves or
//   removes what another made). A missing cache folder is made, its missing folders with mode
//   0700, only inside a folder of the user's own. Nothing is made in a cache folder that does not
//   serve. A relative $XDG_CACHE_HOME is passed over, as the base-directory rules say; a home of a
//   relative path serves for nothing; an unset HOME is "/", as the toolkit takes it.
//
// The temporary folder is no place for it: another user can make a folder of any name there
// first, and it may be emptied while the program runs. Never a path relative to the working
// directory.
namespace userfolder {

// A folder tried for the user's own folder, and why it cannot serve.
struct Refusal
{
    QString folder; // as the user would write it
    int error = 0;  // the system's error number; 0: the folder lies in a home of no absolute path
};

struct Folder
{
    QString path;           // absolute; empty when none could be had
    QList<Refusal> refused; // then: each folder tried, in order
};

// Finds the first place of the user's own (above) and makes the folder there; or, when none can be
// had, each place tried and why. The start does it once it knows that it is the user's only copy
// (shell/frmOpen.h), so that a copy refused makes nothing.
Folder Prepare();

// Each folder refused and why, one a line ("<folder>: <why>"): in the system's words, or
// `notAbsolute` for a folder in a home of no absolute path.
QString Problem(const QList<Refusal> &refused, const QString &notAbsolute);

} // namespace userfolder
