#include "platform/WholeFile.h"

#include <QFile>
#include <QSaveFile>

namespace wholefile {
namespace {

bool fail(const QFileDevice &file, QString *error)
{
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace

bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    // A short write (a full disk) gives no reason; the write of the rest that follows fails at
    // once and leaves the system's reason in the file's error.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

bool replace(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file, error);
    if (!writeAll(file, bytes)) {
        // Cancelling puts its own text in place of the reason.
        fail(file, error);
        file.cancelWriting();
        return false;
    }
    return file.commit() || fail(file, error);
}

bool writeAt(const QString &path, qint64 offset, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (offset < 0 || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file.seek(offset)
        || !writeAll(file, bytes))
        return fail(file, error);
    return true;
}

bool append(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) || !writeAll(file, bytes))
        return fail(file, error);
    return true;
}

} // namespace wholefile
