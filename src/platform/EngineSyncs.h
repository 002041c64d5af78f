#pragma once

// The database engine waits for the disk as the rest of the program does (platform/DiskWait.h): the
// syncs of a database and of its journal, with the folder that holds them, at a commit and where
// the engine writes changed pages out in the middle of a transaction, go through diskwait::Run, and
// so does the removal of a journal that syncs its folder. The engine opens its files through a
// layer of the program's over its file layer of the system (an SQLite VFS, "kvdorin", over the
// engine's default VFS), which passes every other call on as it is; the layer is the engine's
// default for every database opened after Install, through the program's engine calls and through
// the database driver where it runs on the same engine library. No exception leaves the layer's
// callbacks: what a wait throws is the call's I/O error (an SQLITE_IOERR code, with an errno the
// engine keeps as the system's reason), and so the failure of the write, which the engine rolls
// back; only a journal's removal once made, which is the commit itself, stands.
namespace enginesyncs {

// Makes the layer the engine's default, once; later calls do nothing. dao::Database calls it before
// it opens a database. Throws Failure Database when the engine has no file layer to go over.
void Install();

} // namespace enginesyncs
