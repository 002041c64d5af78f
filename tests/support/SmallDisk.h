#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <sys/mount.h>

// A small file system of its own, where the tests may mount one (as root): the disk fills as on
// a user's machine, with the system's own reason. A test that cannot mount one skips.
class SmallDisk
{
public:
    SmallDisk()
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_dir.path()).constData());
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QTemporaryDir &dir() const { return m_dir; }
    // Fills the disk but for about `bytes`.
    void leaveFree(qint64 bytes)
    {
        QFile filler(m_dir.filePath(QStringLiteral(".filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        QVERIFY(filler.resize(std::max<qint64>(0, filler.size() - bytes)));
    }
    // Frees what leaveFree filled.
    void makeRoom() { QFile::remove(m_dir.filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
