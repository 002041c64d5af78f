#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes that either reach the disk whole or report that they did not. Every write here is
// unbuffered: a buffered file accepts the bytes and loses a short write (a full disk) when it
// flushes on close, so the caller would report success for a cut file.
class QFileDevice;

namespace wholefile {

// Writes all of bytes to the open file, going on after a short write; false when a write fails,
// the system's reason then in the file's errorString.
bool writeAll(QFileDevice &file, const QByteArray &bytes);

// Replaces the file at path with bytes; the old file stays as it was unless all of them were written.
bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes bytes at offset into the existing or new file at path, keeping the rest of it.
bool writeAt(const QString &path, qint64 offset, const QByteArray &bytes, QString *error = nullptr);

// Appends bytes to the file at path, creating it when missing.
bool append(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes bytes as the whole file at path, created or emptied first; a file that could not be
// written whole is removed. Unlike replace it does not wait for the bytes to reach the disk: a
// caller that needs them there makes the files it wrote durable together (makeDurable).
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Makes the files at paths durable: their bytes on the disk, as replace leaves a file. The
// writeback of all of them is started first and then waited for file by file, so that the disk
// is asked once rather than once per file. Answers, in the order of paths, why each file could
// not be made durable (the system's reason), empty for a file that was.
QStringList makeDurable(const QStringList &paths);

} // namespace wholefile
