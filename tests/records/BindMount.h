#pragma once

// A folder mounted over another while the object lives (as `mount --bind` mounts it), unmounted as
// it goes: one folder reached by two paths that no link shows. Only root may mount, and not in every
// container; mounted() says whether it is, why() why not. Header-only.

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

class BindMount
{
public:
    // Mounts `folder` over the folder `over`.
    BindMount(const QString &folder, const QString &over) : m_over(QFile::encodeName(over))
    {
        m_mounted = ::mount(QFile::encodeName(folder).constData(), m_over.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (!m_mounted)
            m_why =
                QStringLiteral("A folder cannot be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~BindMount()
    {
        if (m_mounted)
            ::umount2(m_over.constData(), MNT_DETACH);
    }
    BindMount(const BindMount &) = delete;
    BindMount &operator=(const BindMount &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &why() const { return m_why; }

private:
    QByteArray m_over;
    bool m_mounted = false;
    QString m_why;
};
