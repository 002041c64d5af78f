/*
 * Loads flash images, keeps copies of image files and answers reads by address. fromFile first
 * walks the chain of live Held objects from s_held outwards and opens the file only when none has
 * a loaded image for that path; fromBytes then decides by size. The chain is a plain static
 * pointer without a lock, so Held objects must end in the reverse order of their creation.
 */
#include "core/DumpImage.h"

#include "platform/OwnFile.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The innermost image held (DumpImage::Held); none outside an import.
const DumpImage::Held *s_held = nullptr;

} // namespace

// The image is read while s_held still names the outer holder, so a nested Held of the same path
// takes the image already loaded.
DumpImage::Held::Held(const QString &path) : m_outer(s_held), m_path(path), m_image(fromFile(path))
{
    s_held = this;
}

DumpImage::Held::~Held()
{
    s_held = m_outer;
}

DumpImage DumpImage::fromFile(const QString &path)
{
    for (const Held *held = s_held; held; held = held->m_outer) {
        if (held->m_path == path && held->m_image.isLoaded())
            return held->m_image;
    }
    DumpImage image;
    ownfile::File file(path, O_RDONLY, ownfile::Links::Followed);
    if (!file.isOpen()) {
        image.m_status = file.error() == ENOENT ? Status::Missing : Status::Unreadable;
        image.m_readError = file.errorString();
        return image;
    }
    // More than the flash holds is no image, and no more of it is read.
    const std::optional<QByteArray> bytes = file.readAtMost(kSize);
    // A file that is too large passes on with no bytes; fromBytes then finds size 0 instead of
    // kSize and answers WrongSize, not Unreadable.
    if (!bytes && file.error() != EFBIG) {
        image.m_status = Status::Unreadable;
        image.m_readError = file.errorString();
        return image;
    }
    image = fromBytes(bytes.value_or(QByteArray()));
    struct stat opened
    {};
    // Set after fromBytes, whose result replaces the whole object; a file of the wrong size gets
    // its size too.
    if (::fstat(file.handle(), &opened) == 0)
        image.m_fileSize = opened.st_size;
    return image;
}

DumpImage::KeptCopy DumpImage::keepCopy(const QString &path, const QDateTime &now)
{
    KeptCopy copy{.path = path + now.toString(QStringLiteral("yyyyMMddHHmmss")), .kept = false, .error = {}};
    ownfile::File image(path, O_RDONLY, ownfile::Links::Followed);
    // No more than the flash holds: an image is never larger.
    const std::optional<QByteArray> bytes = image.isOpen() ? image.readAtMost(kSize) : std::nullopt;
    if (!bytes)
        copy.error = image.errorString();
    else
        copy.kept = wholefile::replace(copy.path, *bytes, &copy.error);
    return copy;
}

DumpImage DumpImage::fromBytes(const QByteArray &bytes)
{
    DumpImage image;
    if (bytes.size() != kSize) {
        image.m_status = Status::WrongSize;
        return image;
    }
    image.m_bytes = bytes;
    image.m_status = Status::Loaded;
    return image;
}

quint8 DumpImage::byteAt(qint64 address) const
{
    if (address < 0 || address >= m_bytes.size())
        return kErased;
    return static_cast<quint8>(m_bytes.at(address));
}

QByteArray DumpImage::bytes(qint64 address, qint32 count) const
{
    if (count <= 0)
        return {};
    QByteArray out(count, static_cast<char>(kErased));
    // The part of [address, address + count) that lies inside the image.
    const qint64 from = std::max<qint64>(address, 0);
    // For address -2 and count 4, from is 0 and to is 2: two image bytes land at offset 2, behind
    // two of 0xFF.
    const qint64 to = std::min<qint64>(address + count, m_bytes.size());
    if (from < to)
        std::memcpy(out.data() + (from - address), m_bytes.constData() + from, to - from);
    return out;
}

bool DumpImage::isBlankAt(qint64 address) const
{
    // Addresses outside the image count as blank, since byteAt answers kErased there.
    for (qint64 a = address; a < address + 4; ++a) {
        if (byteAt(a) != kErased)
            return false;
    }
    return true;
}
