#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share. Each target is one function in libFuzzer's form,
//     extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// built either with libFuzzer (fuzz/run) or with ReplayMain.cpp, which runs it over the files
// given on its command line (ctest replays each corpus that way).
namespace fuzzsupport {

// Objects a target keeps from input to input are made once and never destroyed, like the
// application (see StartApplication).
template <typename T>
T &Kept()
{
    static T *kept = new T;
    return *kept;
}

// Starts, once, what the program's units need: a QApplication on the offscreen platform, the
// English texts, and a start folder and data folder of this run (the program-wide StartFolder,
// DataLocation and DataFolder point there).
void StartApplication();
// The folder of this run in which a target writes its files; removed when the run ends.
QString WorkFolder();
// Removes what the last input left: the trend files under the data folder, the communication log
// and its archived copies, the dump image and the copies an import keeps of it.
void ClearRunFiles();

QByteArray Bytes(const uint8_t *data, size_t size);
// A blank 1 MiB flash image with the input's chunks laid over it. A chunk is a 3-byte
// little-endian address (taken modulo the image size), a 2-byte little-endian length and that
// many bytes (fewer at the input's end); a chunk that runs past the image's end is cut there.
QByteArray ImageFromChunks(const QByteArray &input);
// Replaces the file's content; stops the run when it cannot.
void WriteFile(const QString &path, const QByteArray &bytes);
// A broken rule is a finding: the message goes to standard error and the run aborts.
[[noreturn]] void Fail(const QString &message);

} // namespace fuzzsupport
