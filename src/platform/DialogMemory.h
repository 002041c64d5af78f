#pragma once

#include <QByteArray>
#include <QString>

// What the toolkit's dialogs remember from one showing to the next: a file dialog the folders the
// user went to (its history and the last of them), its view and its side bar; the colour dialog the
// custom colours the user added. The toolkit would keep them in settings of its own, written as each
// dialog closes, on the window's thread, every write waiting for the disk to make the file and its
// lock durable, wherever they lie: the program gives the toolkit no place for settings of its own
// (InstallToolkitSettings), so that it writes none, and keeps what the dialogs remember itself. While
// the program runs it is kept in memory, the dialog seam (platform/dialogs.h) giving it to each file
// dialog and taking it back; from one run to the next in the user's own folder
// (platform/UserFolder.h), read once the start has made that folder (KeepIn) and written as the
// program ends (Write), the wait for the disk beside the window.
namespace dialogmemory {

// The program's rule for the toolkit's own settings: they are given a place where no file can be
// made, so that the toolkit writes none. It moves every user setting of the process
// (QSettings::setPath), so it is installed where the program starts (shell/main.cpp) and where each
// test program starts (tests/support/TestMain.h), before the first dialog.
void InstallToolkitSettings();

// What the dialogs remember lies in the folder `own` from now on, and what was kept there is read
// (what a file damaged or of another version holds is passed over); without a folder (empty) it
// lasts until the program ends.
void KeepIn(const QString &own);
// The file it is kept in; empty for none.
QString File();

// The file dialogs' state (QFileDialog::saveState), which the seam gives to each file dialog as it
// opens and takes back as it closes; empty before the first.
QByteArray FileDialogState();
void RememberFileDialog(const QByteArray &state);

// Writes what the dialogs remember into its folder, once it differs from what was kept there: a
// file written whole (wholefile::replace), its wait for the disk beside the window while one is
// shown. True when it was written, or nothing was to be written; else false, with why in `error`.
bool Write(QString *error = nullptr);

} // namespace dialogmemory
