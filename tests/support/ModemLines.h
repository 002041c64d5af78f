#pragma once

// A stand-in for the C library's question of a serial device's modem lines (the TIOCMGET ioctl),
// for a pseudo-terminal, which has none to tell: while `modemlines::lines` holds TIOCM_* bits, a
// device that answers that it has no modem lines answers those bits instead, as a serial adapter
// would; a device that is gone (a pseudo-terminal whose other end was closed) still answers with
// its error. `modemlines::requests` counts the questions, answered by the stand-in or not.
// The program's own ioctl, which every caller in the program (QSerialPort among them) reaches in
// place of the library's, is defined in ModemLines.cpp, the library kv_modemlines
// (tests/support/CMakeLists.txt): a test that includes this header links it.

#include <atomic>

namespace modemlines {

// The lines a device without modem lines answers (TIOCM_CTS, TIOCM_DSR, ...); -1, as at the start:
// it answers that it has none.
extern std::atomic<int> lines;
// The questions of a device's modem lines asked since the program started.
extern std::atomic<int> requests;

} // namespace modemlines
