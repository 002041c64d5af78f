#pragma once

// A stand-in for the C library's waits for the disk to make writes durable, as a busy disk (another
// program writing and syncing large files on it), a network share or a failing drive has them:
// each fsync, fdatasync and sync_file_range takes `slowsync::delayMilliseconds` longer.
// `slowsync::onSync`, when set, is told of each before it waits, with the path of the file (or
// folder) synced, on the thread that syncs; `slowsync::failure`, when set, answers for each path the
// errno its sync fails with after its delay, syncing nothing (0: the sync goes on).
// The program's own fsync, fdatasync and sync_file_range, which every caller in the program (the
// database engine and Qt's file saving among them) reaches in place of the library's, are defined in
// SlowSync.cpp, the library kv_slowsync (tests/support/CMakeLists.txt): a test or benchmark that
// includes this header links it. Set the controls before the syncs begin.

#include <atomic>
#include <functional>
#include <string>

namespace slowsync {

extern std::atomic<int> delayMilliseconds;
extern std::function<void(const std::string &path)> onSync;
extern std::function<int(const std::string &path)> failure;
// The syncs asked for since the program started, of every kind.
extern std::atomic<int> count;

} // namespace slowsync
