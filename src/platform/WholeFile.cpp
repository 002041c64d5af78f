#include "platform/WholeFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(file, error);
    if (!writeAll(file, bytes)) {
        fail(file, error);
        file.close();
        file.remove();
        return false;
    }
    return true;
}

QStringList makeDurable(const QStringList &paths)
{
    // The files are held open a batch at a time, so that many files cannot exhaust the process's
    // descriptors.
    constexpr qsizetype kBatch = 64;
    QStringList reasons(paths.size());
    for (qsizetype first = 0; first < paths.size(); first += kBatch) {
        const qsizetype end = std::min(paths.size(), first + kBatch);
        std::vector<std::pair<qsizetype, int>> opened;
        for (qsizetype n = first; n < end; ++n) {
            const int fd = ::open(QFile::encodeName(paths[n]).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                reasons[n] = qt_error_string(errno);
                continue;
            }
            // Only starts the writeback; a failure of it shows again in the wait below.
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            opened.emplace_back(n, fd);
        }
        for (const auto &[n, fd] : opened) {
            if (::fdatasync(fd) != 0)
                reasons[n] = qt_error_string(errno);
            ::close(fd);
        }
    }
    return reasons;
}

} // namespace wholefile
