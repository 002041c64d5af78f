#include "platform/OwnFile.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ownfile {

namespace {

// What the path names: the file a link there leads to, or, where links are refused, the link.
bool look(const QByteArray &path, Links links, struct stat &named)
{
    return (links == Links::Followed ? ::stat(path.constData(), &named) : ::lstat(path.constData(), &named)) == 0;
}

} // namespace

QString KindReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return qt_error_string(EISDIR);
    if (S_ISLNK(mode))
        return QStringLiteral("Is a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("Is a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("Is a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Is a device");
    return QStringLiteral("Is no regular file");
}

File::File(const QString &path, int flags, Links links, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    const auto refuse = [this](mode_t kind) {
        m_error = 0;
        m_errorString = KindReason(kind);
    };
    // Looked at before it is opened too, so that what is no file is not even opened where nothing
    // changes meanwhile: opening some devices does something of its own.
    struct stat named
    {};
    if (look(native, links, named) && !S_ISREG(named.st_mode)) {
        refuse(named.st_mode);
        return;
    }
    // Without waiting: a named pipe opened for reading waits for a writer.
    const int fd = ::open(native.constData(),
                          flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0), mode);
    if (fd < 0) {
        const int error = errno;
        // Refused for its kind: a socket, a named pipe without a reader, a link.
        if (look(native, links, named) && !S_ISREG(named.st_mode)) {
            refuse(named.st_mode);
        } else {
            m_error = error;
            m_errorString = qt_error_string(error);
        }
        return;
    }
    struct stat opened
    {};
    if (::fstat(fd, &opened) != 0) {
        m_error = errno;
        m_errorString = qt_error_string(m_error);
        ::close(fd);
        return;
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        refuse(opened.st_mode);
        return;
    }
    // A regular file never waits; its reads and writes go on as any file's.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
}

File::~File()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int File::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

qint64 File::read(char *data, qint64 size)
{
    for (;;) {
        const ssize_t count = ::read(m_fd, data, size_t(size));
        if (count >= 0)
            return count;
        if (errno != EINTR) {
            m_error = errno;
            m_errorString = qt_error_string(errno);
            return -1;
        }
    }
}

std::optional<QByteArray> File::readAtMost(qint64 most)
{
    std::array<char, 64 * 1024> chunk{};
    QByteArray bytes;
    for (;;) {
        const qint64 count = read(chunk.data(), qint64(chunk.size()));
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        if (bytes.size() + count > most) {
            m_error = EFBIG;
            m_errorString = qt_error_string(EFBIG);
            return std::nullopt;
        }
        bytes.append(chunk.data(), qsizetype(count));
    }
}

std::optional<Identity> IdentityOf(const QString &path)
{
    struct stat reached
    {};
    if (::stat(QFile::encodeName(path).constData(), &reached) != 0)
        return std::nullopt;
    return Identity{.device = reached.st_dev, .inode = reached.st_ino};
}

int MoveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot refuse to replace in a move: a second name, which is refused where
    // anything is there, then the first one taken away.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0)
            return 0;
        const int error = errno;
        ::unlink(target.constData());
        return error;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // Nor a second name (a FAT file system): looked at, then moved.
    struct stat there
    {};
    if (::lstat(target.constData(), &there) == 0)
        return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

} // namespace ownfile
