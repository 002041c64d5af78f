/*
 * Turns the names of a lock's holder into two lines of UTF-8 text and back, so the line order and
 * encoding in content() and Read must change together.
 */
#include "shell/LockHolder.h"

#include "platform/OwnFile.h"

#include <QSysInfo>
#include <QTextStream>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

LockHolder LockHolder::ThisCopy()
{
    QString user;
    // The entry lies in storage that later lookups may overwrite, so the name is copied at once.
    if (const passwd *entry = ::getpwuid(::geteuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    return {QSysInfo::machineHostName(), user};
}

std::optional<LockHolder> LockHolder::Read(const QString &path)
{
    // Far more than the two names a lock file holds.
    constexpr qint64 kMostRead = 64 * 1024;
    ownfile::File file(path, O_RDONLY, ownfile::Links::Refused);
    if (!file.isOpen())
        return std::nullopt;
    QByteArray content(kMostRead, Qt::Uninitialized);
    const qint64 read = file.read(content.data(), kMostRead);
    if (read < 0)
        return std::nullopt;
    // Bytes past the count read are uninitialized and must not be parsed. An empty file gives two
    // empty names, not nullopt, so isNamed() is false.
    content.truncate(read);
    QTextStream in(content);
    in.setEncoding(QStringConverter::Utf8);
    LockHolder holder;
    holder.computer = in.readLine().trimmed();
    holder.user = in.readLine().trimmed();
    return holder;
}

QByteArray LockHolder::content() const
{
    return (computer + QStringLiteral("\r\n") + user + QStringLiteral("\r\n")).toUtf8();
}
