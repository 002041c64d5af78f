#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The dump image: the instrument's 1 MiB flash memory as copied into a file, read into memory once.
// The file is outside input. Every read is bounds-checked: an address outside the image reads as
// erased flash (0xFF). A file that is missing, unreadable, no regular file (a folder, a named pipe,
// a device: never waited on, platform/OwnFile.h) or of any other size than the flash is not an
// image; its status says why, and nothing of it is read.
class DumpImage
{
public:
    static constexpr qint32 kSize = 0x100000;
    static constexpr quint8 kErased = 0xFF;

    enum class Status { Loaded, Missing, Unreadable, WrongSize };

    // No image: every byte reads 0xFF and the status is Missing.
    DumpImage() = default;

    // Reads the file, which holds the flash image when it holds exactly kSize bytes. While a Held of
    // the same path lives, answers the image it read instead.
    static DumpImage fromFile(const QString &path);

    // Holds the image of a file while it lives (below).
    class Held;
    // The same rules applied to bytes already in memory.
    static DumpImage fromBytes(const QByteArray &bytes);

    // A copy of an image file kept beside it, so that nothing of the instrument's logs is lost
    // when it is cleared, or the image replaced by the next transfer.
    struct KeptCopy
    {
        QString path; // the image's path with the time appended: "KVDorin.DAT20240314090507"
        bool kept = false;
        QString error; // why the copy could not be written, when it was not
    };
    // Copies the file at `path`, whole, to its path with `now` appended as yyyyMMddHHmmss; the copy
    // reaches the disk before it takes its name.
    static KeptCopy keepCopy(const QString &path, const QDateTime &now);

    Status status() const { return m_status; }
    bool isLoaded() const { return m_status == Status::Loaded; }
    // The size of the file in bytes: 0 when it is missing or could not be read.
    qint64 fileSize() const { return m_fileSize; }
    // Why a file that is Missing or Unreadable could not be read, in the system's words.
    const QString &readError() const { return m_readError; }

    quint8 byteAt(qint64 address) const;
    // `count` bytes from `address` on; those outside the image read 0xFF. Empty for count <= 0.
    QByteArray bytes(qint64 address, qint32 count) const;
    // Whether the four bytes from `address` are all 0xFF (an unused segment or block).
    bool isBlankAt(qint64 address) const;

private:
    QByteArray m_bytes;
    Status m_status = Status::Missing;
    qint64 m_fileSize = 0;
    QString m_readError;
};

// Holds the image of a file while it lives, so that the readers of one import, which read the
// same unchanging file kind after kind, read it from disk once. A file that is no image is read
// again by each reader.
class DumpImage::Held
{
public:
    explicit Held(const QString &path);
    ~Held();
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

    // The image as the file gave it, or why it gave none.
    const DumpImage &image() const { return m_image; }

private:
    const Held *m_outer;
    QString m_path;
    DumpImage m_image;
    friend class DumpImage;
};
