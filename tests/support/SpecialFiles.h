#pragma once

// What may stand at the path of one of the program's own files and is no regular file: a named pipe
// (whose open for reading waits for a writer), a link to a device (whose reads never end), a folder
// and a socket. Header-only.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace specialfiles {

enum class Kind { NamedPipe, DeviceLink, Folder, Socket };

inline const Kind kAll[] = {Kind::NamedPipe, Kind::DeviceLink, Kind::Folder, Kind::Socket};

inline const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::NamedPipe: return "a named pipe";
    case Kind::DeviceLink: return "a link to a device";
    case Kind::Folder: return "a folder";
    case Kind::Socket: return "a socket";
    }
    return "";
}

// Why the program reads no file there, as it tells it.
inline QString reasonOf(Kind kind)
{
    switch (kind) {
    case Kind::NamedPipe: return QStringLiteral("Is a named pipe");
    case Kind::DeviceLink: return QStringLiteral("Is a device");
    case Kind::Folder: return QString::fromLocal8Bit(std::strerror(EISDIR));
    case Kind::Socket: return QStringLiteral("Is a socket");
    }
    return {};
}

// Makes it at `path`; whether it was made.
inline bool make(Kind kind, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Kind::NamedPipe: return ::mkfifo(native.constData(), 0600) == 0;
    case Kind::DeviceLink: return QFile::link(QStringLiteral("/dev/zero"), path);
    case Kind::Folder: return ::mkdir(native.constData(), 0700) == 0;
    case Kind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(native.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        // The socket's file stays once the socket is closed.
        if (socket >= 0)
            ::close(socket);
        return bound;
    }
    }
    return false;
}

// Whether `path` still holds what make made there.
inline bool isThere(Kind kind, const QString &path)
{
    struct stat named
    {};
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    switch (kind) {
    case Kind::NamedPipe: return S_ISFIFO(named.st_mode);
    case Kind::DeviceLink:
        return S_ISLNK(named.st_mode) && QFileInfo(path).symLinkTarget() == QLatin1String("/dev/zero");
    case Kind::Folder: return S_ISDIR(named.st_mode);
    case Kind::Socket: return S_ISSOCK(named.st_mode);
    }
    return false;
}

} // namespace specialfiles
