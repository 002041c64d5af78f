#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The dump image: the instrument's 1 MiB flash memory as copied into a file, read into memory once.
// The file is outside input. Every read is bounds-checked: an address outside the image reads as
// erased flash (0xFF). A file that is missing, unreadable or shorter than the flash is not an
// image; its status says why, and nothing of it is read.
class DumpImage
{
public:
    static constexpr qint32 kSize = 0x100000;
    static constexpr quint8 kErased = 0xFF;

    enum class Status { Loaded, Missing, Unreadable, Short };

    // No image: every byte reads 0xFF and the status is Missing.
    DumpImage() = default;

    // Reads the first kSize bytes of the file; bytes beyond the flash size are not part of the image.
    static DumpImage fromFile(const QString &path);
    // The same rules applied to bytes already in memory.
    static DumpImage fromBytes(const QByteArray &bytes);

    Status status() const { return m_status; }
    bool isLoaded() const { return m_status == Status::Loaded; }

    quint8 byteAt(qint64 address) const;
    // `count` bytes from `address` on; those outside the image read 0xFF. Empty for count <= 0.
    QByteArray bytes(qint64 address, qint32 count) const;
    // Whether the four bytes from `address` are all 0xFF (an unused segment or block).
    bool isBlankAt(qint64 address) const;

private:
    QByteArray m_bytes;
    Status m_status = Status::Missing;
};
