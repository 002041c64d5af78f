#include "platform/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace userfolder {

namespace {

constexpr mode_t kPrivate = 0700;
constexpr char kProgramFolder[] = "kvdorin";
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A folder held open, closed when it goes: what is judged of it is what is made in it, whatever a
// link names meanwhile.
class OpenFolder
{
public:
    OpenFolder() = default;
    explicit OpenFolder(int fd) : m_fd(fd) {}
    OpenFolder(OpenFolder &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    OpenFolder &operator=(OpenFolder &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Absolute as the system takes a path (the toolkit would also take ":name" for one of its resources).
bool isAbsolute(const QString &path)
{
    return path.startsWith(QLatin1Char('/'));
}

// Whether `path` names a folder of the user's own that no other user can reach, as the runtime
// folder must be; the folder itself is left as it is.
bool isOwnPrivateFolder(const QString &path)
{
    if (!isAbsolute(path))
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {};
    return ::stat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
           && (status.st_mode & 077) == 0 && ::access(name.constData(), W_OK | X_OK) == 0;
}

// 0 when the open folder is the user's own: the user's, and nobody else may write in it but under
// the sticky bit (else anyone could move or remove what is made there); else the system's error.
int notOwnError(int fd)
{
    struct stat status
    {};
    if (::fstat(fd, &status) != 0)
        return errno;
    const bool anyoneMovesEntries = (status.st_mode & S_IWOTH) != 0 && (status.st_mode & S_ISVTX) == 0;
    return status.st_uid == ::geteuid() && !anyoneMovesEntries ? 0 : EACCES;
}

// Makes `name` in the open folder `at` a folder of the user's own that no other user can reach: made
// with mode 0700 when missing; when it exists, a folder (not a link) of the user's, given mode 0700.
// 0, else the system's error.
int makePrivate(int at, const char *name)
{
    if (::mkdirat(at, name, kPrivate) != 0 && errno != EEXIST)
        return errno;
    // Opened without following a link, so that what is checked and changed is the folder itself.
    const int fd = ::openat(at, name, kOpenFolder | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    const OpenFolder folder(fd);
    struct stat status
    {};
    if (::fstat(fd, &status) != 0)
        return errno;
    if (status.st_uid != ::geteuid())
        return EACCES; // another user's, who could read or change what it holds
    if ((status.st_mode & 07777) != kPrivate && ::fchmod(fd, kPrivate) != 0)
        return errno;
    return 0;
}

// Opens the absolute cache folder `cache`, after links, when it is the user's own. When it is
// missing it is made, each missing folder with mode 0700 as the user's own base folders are made,
// only inside its nearest folder that exists, when that one is the user's own. 0, else the
// system's error, and nothing is made.
int openOwnCache(const QString &cache, OpenFolder &opened)
{
    QString existing = QDir::cleanPath(cache);
    QStringList missing;
    int fd = -1;
    while ((fd = ::open(QFile::encodeName(existing).constData(), kOpenFolder)) < 0) {
        if (errno != ENOENT || existing == QLatin1String("/"))
            return errno;
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        missing.prepend(existing.mid(slash + 1));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    OpenFolder folder(fd);
    for (;;) {
        if (const int error = notOwnError(folder.fd()))
            return error;
        if (missing.isEmpty())
            break;
        const QByteArray name = QFile::encodeName(missing.takeFirst());
        if (::mkdirat(folder.fd(), name.constData(), kPrivate) != 0 && errno != EEXIST)
            return errno;
        const int made = ::openat(folder.fd(), name.constData(), kOpenFolder | O_NOFOLLOW);
        if (made < 0)
            return errno;
        folder = OpenFolder(made);
    }
    opened = std::move(folder);
    return 0;
}

// Makes the program's folder in the absolute cache folder `cache`; 0, else the system's error.
int makeInCache(const QString &cache)
{
    OpenFolder own;
    const int error = openOwnCache(cache, own);
    return error != 0 ? error : makePrivate(own.fd(), kProgramFolder);
}

// The cache folders to try, in order, each written as the user would write it: $XDG_CACHE_HOME
// when it is absolute (the base-directory rules pass over a relative one), then ~/.cache.
QStringList cacheFolders()
{
    QStringList folders;
    const QString named = qEnvironmentVariable("XDG_CACHE_HOME");
    if (isAbsolute(named))
        folders << QDir::cleanPath(named);
    const QString home = qEnvironmentVariable("HOME");
    const QString inHome = QDir::cleanPath((home.isEmpty() ? QStringLiteral("/") : home) + QStringLiteral("/.cache"));
    if (!folders.contains(inHome))
        folders << inHome;
    return folders;
}

} // namespace

Folder Prepare()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isOwnPrivateFolder(runtime))
        return {QDir::cleanPath(runtime), {}};
    QList<Refusal> refused;
    for (const QString &cache : cacheFolders()) {
        const QString folder = QDir::cleanPath(cache + QLatin1Char('/') + QLatin1String(kProgramFolder));
        // A home of no absolute path would make it relative to the working directory.
        if (!isAbsolute(cache))
            refused.append({folder, 0});
        else if (const int error = makeInCache(cache); error != 0)
            refused.append({folder, error});
        else
            return {folder, {}};
    }
    return {QString(), refused};
}

QString Problem(const QList<Refusal> &refused, const QString &notAbsolute)
{
    QStringList lines;
    for (const Refusal &each : refused)
        lines << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(each.folder),
                                              each.error == 0 ? notAbsolute : systemText(each.error));
    return lines.join(QLatin1Char('\n'));
}

} // namespace userfolder
