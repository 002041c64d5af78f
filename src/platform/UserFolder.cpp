#include "platform/UserFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace userfolder {

namespace {

constexpr mode_t kPrivate = 0700;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString problemOf(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Whether `path` names a folder of the user's own that no other user can reach, as the runtime
// folder must be; the folder itself is left as it is.
bool isOwnPrivateFolder(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {};
    return ::stat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
           && (status.st_mode & 077) == 0 && ::access(name.constData(), W_OK | X_OK) == 0;
}

// Makes the folders of the absolute `path` that are missing, each with mode 0700 as the folders of
// the user's own base folders are made; an empty string, else why not.
QString makeMissingFolders(const QString &path)
{
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    for (const QString &part : parts) {
        made += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(made).constData(), kPrivate) != 0 && errno != EEXIST)
            return systemText(errno);
    }
    return QString();
}

} // namespace

QString MakePrivate(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), kPrivate) != 0 && errno != EEXIST)
        return systemText(errno);
    // Opened without following a link, so that what is checked and changed is the folder itself.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return systemText(errno);
    QString problem;
    struct stat status
    {};
    if (::fstat(fd, &status) != 0)
        problem = systemText(errno);
    else if (status.st_uid != ::geteuid())
        problem = systemText(EACCES); // another user's, who could read or change what it holds
    else if ((status.st_mode & 07777) != kPrivate && ::fchmod(fd, kPrivate) != 0)
        problem = systemText(errno);
    ::close(fd);
    return problem;
}

Folder Find()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isOwnPrivateFolder(runtime))
        return {QDir::cleanPath(runtime), QString()};
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = QDir(cache).filePath(QStringLiteral("kvdorin"));
    // A home of no absolute path would make it relative to the working directory.
    if (!QDir::isAbsolutePath(cache))
        return {QString(), problemOf(folder, systemText(ENOENT))};
    QString problem = makeMissingFolders(cache);
    if (problem.isEmpty())
        problem = MakePrivate(folder);
    if (!problem.isEmpty())
        return {QString(), problemOf(folder, problem)};
    return {QDir::cleanPath(folder), QString()};
}

void InstallToolkitSettings()
{
    const Folder own = Find();
    QString toolkit;
    if (!own.path.isEmpty()) {
        toolkit = QDir(own.path).filePath(QStringLiteral("kvdorin-toolkit"));
        if (const QString problem = MakePrivate(toolkit); !problem.isEmpty()) {
            qWarning().noquote()
                << QStringLiteral("The toolkit's settings cannot be kept in %1").arg(problemOf(toolkit, problem));
            toolkit.clear();
        }
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       toolkit.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                         : toolkit);
}

} // namespace userfolder
