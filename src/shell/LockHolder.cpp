#include "shell/LockHolder.h"

#include <QFile>
#include <QSysInfo>
#include <QTextStream>

#include <pwd.h>
#include <unistd.h>

LockHolder LockHolder::ThisCopy()
{
    QString user;
    if (const passwd *entry = ::getpwuid(::geteuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    return {QSysInfo::machineHostName(), user};
}

std::optional<LockHolder> LockHolder::Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QTextStream in(&file);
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
