#include "shell/LockedFile.h"

#include "platform/DiskWait.h"
#include "platform/OwnFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 3;
// The one byte every holder locks: far beyond the two lines of names a lock file holds.
constexpr off_t kLockedByte = off_t(1) << 30;

bool samePath(int fd, const QByteArray &path)
{
    struct stat opened
    {};
    struct stat named
    {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// Takes (or tries) the lock of type F_WRLCK or F_RDLCK on the locked byte, without waiting.
bool lockByte(int fd, short type)
{
    struct flock range
    {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kLockedByte;
    range.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool heldByAnother(int error)
{
    return error == EAGAIN || error == EACCES;
}

} // namespace

LockedFile::~LockedFile()
{
    unlock();
}

LockedFile::Outcome LockedFile::failure(Outcome outcome, int error)
{
    return failure(outcome, QString::fromLocal8Bit(std::strerror(error)));
}

LockedFile::Outcome LockedFile::failure(Outcome outcome, const QString &reason)
{
    m_error = reason;
    return outcome;
}

bool LockedFile::writeFailure(int error)
{
    failure(Outcome::Failed, error);
    return false;
}

LockedFile::Outcome LockedFile::lock(const QString &path)
{
    unlock();
    m_error.clear();
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ownfile::File file(path, O_RDWR | O_CREAT, ownfile::Links::Refused, 0644);
        if (!file.isOpen()) {
            const QString openError = file.errorString();
            const Outcome checked = CheckForWriter(path);
            // The reason to tell is why the file could not be written.
            return checked == Outcome::HeldElsewhere ? checked : failure(checked, openError);
        }
        if (!lockByte(file.handle(), F_WRLCK)) {
            const int error = errno;
            return failure(heldByAnother(error) ? Outcome::HeldElsewhere : Outcome::Failed, error);
        }
        if (samePath(file.handle(), native)) {
            m_fd = file.release();
            m_path = path;
            return Outcome::Locked;
        }
        // The holder before us deleted the file between our open and our lock: try the new one.
    }
    return failure(Outcome::Failed, EAGAIN);
}

LockedFile::Outcome LockedFile::CheckForWriter(const QString &path)
{
    m_error.clear();
    bool free = false;
    int error = 0;
    {
        const ownfile::File file(path, O_RDONLY, ownfile::Links::Refused);
        if (!file.isOpen())
            return failure(Outcome::Unavailable, file.errorString());
        free = lockByte(file.handle(), F_RDLCK);
        error = errno;
        // Closing the descriptor lets the shared lock go.
    }
    if (!free && heldByAnother(error))
        return failure(Outcome::HeldElsewhere, error);
    return Outcome::ReadOnly;
}

bool LockedFile::replaceContent(const QByteArray &content)
{
    m_error.clear();
    if (m_fd < 0)
        return writeFailure(EBADF);
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return writeFailure(errno);
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(m_fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error is a full disk too.
        if (n <= 0)
            return writeFailure(n < 0 ? errno : ENOSPC);
        written += n;
    }
    const int error = diskwait::Sync(m_fd);
    return error == 0 || writeFailure(error);
}

void LockedFile::removeAndUnlock()
{
    if (m_fd < 0)
        return;
    QFile::remove(m_path);
    unlock();
}

void LockedFile::unlock()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
