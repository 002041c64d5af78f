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

bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

} // namespace

bool replace(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file, error);
    if (!writeAll(file, bytes)) {
        file.cancelWriting();
        return fail(file, error);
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
