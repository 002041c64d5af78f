#include "shell/LockedFile.h"

#include "platform/DiskWait.h"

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

bool isRegularFile(int fd)
{
    struct stat opened
    {};
    return ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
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

// Opens a regular file; -1 with errno set (EISDIR for anything else of that name) on failure.
int openRegular(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC, 0644);
    if (fd < 0 || isRegularFile(fd))
        return fd;
    ::close(fd);
    errno = EISDIR;
    return -1;
}

} // namespace

LockedFile::~LockedFile()
{
    unlock();
}

LockedFile::Outcome LockedFile::failure(Outcome outcome, int error)
{
    m_error = QString::fromLocal8Bit(std::strerror(error));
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
        const int fd = openRegular(native, O_RDWR | O_CREAT);
        if (fd < 0) {
            const int openError = errno;
            const Outcome checked = CheckForWriter(path);
            // The reason to tell is why the file could not be written.
            return checked == Outcome::HeldElsewhere ? checked : failure(checked, openError);
        }
        if (!lockByte(fd, F_WRLCK)) {
            const int error = errno;
            ::close(fd);
            return failure(heldByAnother(error) ? Outcome::HeldElsewhere : Outcome::Failed, error);
        }
        if (samePath(fd, native)) {
            m_fd = fd;
            m_path = path;
            return Outcome::Locked;
        }
        // The holder before us deleted the file between our open and our lock: try the new one.
        ::close(fd);
    }
    return failure(Outcome::Failed, EAGAIN);
}

LockedFile::Outcome LockedFile::CheckForWriter(const QString &path)
{
    m_error.clear();
    const int fd = openRegular(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return failure(Outcome::Unavailable, errno);
    const bool free = lockByte(fd, F_RDLCK);
    const int error = errno;
    // Closing the descriptor lets the shared lock go.
    ::close(fd);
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
