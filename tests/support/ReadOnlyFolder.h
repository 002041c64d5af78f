#pragma once

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, this thread may not override file permissions, even when the tests run as root:
// the override capabilities are taken out of the thread's effective set, and given back after.
class NoPermissionOverride
{
public:
    NoPermissionOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct limited[2] = {m_saved[0], m_saved[1]};
        limited[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_limited = syscall(SYS_capset, &m_header, limited) == 0;
    }
    ~NoPermissionOverride()
    {
        if (m_limited)
            syscall(SYS_capset, &m_header, m_saved);
    }
    NoPermissionOverride(const NoPermissionOverride &) = delete;
    NoPermissionOverride &operator=(const NoPermissionOverride &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_limited = false;
};

// Stands in for a file or folder the user may not write to: while it lives, it has no write
// permission (a folder may still be searched) and this thread may not override file permissions.
class ReadOnlyPath
{
public:
    enum What { Folder, File };

    ReadOnlyPath(const QString &path, What what) : m_path(path), m_permissions(QFile::permissions(path))
    {
        const QFile::Permissions searched = what == Folder ? QFile::ExeOwner | QFile::ExeGroup : QFile::Permissions();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | searched);
    }
    ~ReadOnlyPath() { QFile::setPermissions(m_path, m_permissions); }
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

private:
    QString m_path;
    QFile::Permissions m_permissions;
    NoPermissionOverride m_noOverride;
};

// A folder the user may not write to.
class ReadOnlyFolder : public ReadOnlyPath
{
public:
    explicit ReadOnlyFolder(const QString &path) : ReadOnlyPath(path, Folder) {}
};

// A file the user may not write to, in a folder that may be written.
class ReadOnlyFile : public ReadOnlyPath
{
public:
    explicit ReadOnlyFile(const QString &path) : ReadOnlyPath(path, File) {}
};
