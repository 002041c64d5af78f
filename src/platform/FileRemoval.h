#pragma once

#include <QStringList>

#include <atomic>

// The removal of many files at a time (a deletion's trend files, the start's settling of them). A
// file whose blocks lie on the disk is removed only once the file system has freed them, and where
// it discards what it frees (a solid-state drive or a virtual disk mounted with online discard) or
// answers over a network, each removal waits for the disk: removed one after the other, ten
// thousand files wait ten thousand times in turn. Removals made side by side wait together.
namespace fileremoval {

// The most files removed side by side.
inline constexpr int kSideBySide = 8;
// The fewest files a removal beside another is worth its thread for.
inline constexpr qsizetype kFilesPerRemover = 64;

// Removes the files at `paths` (an empty path names none), up to kSideBySide at a time, each
// beside the others on a thread of its own (here alone, for a few files, or where no thread can be
// had), roughly in their order, counting each into `done` once it is through with it. Returns the
// paths of the files that stay, in their order: those that could not be removed and are still
// there; a file already gone counts as removed. It touches the files and `done` alone, so that it
// may itself run beside the window (besidewindow::Run).
QStringList RemoveAll(const QStringList &paths, std::atomic<qsizetype> &done);

} // namespace fileremoval
