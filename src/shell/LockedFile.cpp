#include "shell/LockedFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 3;

bool samePath(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// Another user's file in a shared folder may be readable but not writable; a lock needs only
// an open descriptor.
int openForLocking(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

LockedFile::~LockedFile()
{
    unlock();
}

LockedFile::Outcome LockedFile::lock(const QString &path)
{
    unlock();
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = openForLocking(native);
        if (fd < 0)
            return Outcome::Failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Outcome::HeldElsewhere : Outcome::Failed;
        }
        if (samePath(fd, native)) {
            m_fd = fd;
            m_path = path;
            return Outcome::Locked;
        }
        // The holder before us deleted the file between our open and our lock: try the new one.
        ::close(fd);
    }
    return Outcome::Failed;
}

bool LockedFile::replaceContent(const QByteArray &content)
{
    if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return false;
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(m_fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return ::fsync(m_fd) == 0;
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
