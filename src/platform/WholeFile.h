#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace wholefile
