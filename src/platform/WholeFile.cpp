#include "platform/WholeFile.h"

#include "platform/DiskWait.h"
#include "platform/OwnFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wholefile {
namespace {

bool fail(const QFileDevice &file, QString *error)
{
    if (error)
        *error = file.errorString();
    return false;
}

// The name of a replacement's temporary file: the name of the file it replaces, then the program's
// own mark, then six of these letters or digits, which keep two temporaries of one file apart. The
// mark tells the temporary from a file a user keeps beside the file (a copy named
// "KVDorin.ini.backup" or "KVDorin.ini.copy01"): no user names a file so, and only what bears it is
// ever removed as a temporary.
const QString kTemporaryMark = QStringLiteral(".kvdorin-writing-");
constexpr char kTemporaryCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kTemporarySuffixLength = 6;

// The path of a temporary file beside `target`, of that name.
QString temporaryPath(const QString &target)
{
    QString suffix(kTemporarySuffixLength, QChar());
    for (QChar &character : suffix)
        character = QLatin1Char(
            kTemporaryCharacters[QRandomGenerator::global()->bounded(int(sizeof kTemporaryCharacters - 1))]);
    return target + kTemporaryMark + suffix;
}

// Whether `name` is the name of a temporary file of a replacement of the file named `target`.
bool isTemporaryName(const QString &name, const QString &target)
{
    const QString marked = target + kTemporaryMark;
    if (name.size() != marked.size() + kTemporarySuffixLength || !name.startsWith(marked))
        return false;
    const QLatin1String characters(kTemporaryCharacters);
    for (qsizetype at = marked.size(); at < name.size(); ++at)
        if (!characters.contains(name.at(at)))
            return false;
    return true;
}

// The file that a replacement of the one at `path` replaces: the file a link there names, or that one.
QString replacedPath(const QString &path)
{
    const QFileInfo named(path);
    return named.isSymLink() ? named.symLinkTarget() : path;
}

} // namespace

ReplacingFile::ReplacingFile(const QString &path, AtLink atLink)
    : m_target(atLink == AtLink::ReplaceTheLink ? path : replacedPath(path)),
      m_replacesLink(atLink == AtLink::ReplaceTheLink)
{}

ReplacingFile::~ReplacingFile()
{
    removeTemporary();
}

bool ReplacingFile::open()
{
    constexpr int kAttempts = 100;
    m_error.clear();
    const QByteArray target = QFile::encodeName(m_target);
    // What is there: the file a link leads to, or the link where that is what is replaced.
    struct stat old
    {};
    const bool there = (m_replacesLink ? ::lstat(target.constData(), &old) : ::stat(target.constData(), &old)) == 0;
    const bool file = there && S_ISREG(old.st_mode);
    if (there && !file && !S_ISLNK(old.st_mode)) {
        m_error = ownfile::KindReason(old.st_mode);
        return false;
    }
    // What cannot be written in place is not replaced either.
    if (file && ::access(target.constData(), W_OK) != 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString temporary = temporaryPath(m_target);
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            m_error = qt_error_string(errno);
            return false;
        }
        // The old file's permissions; a new file's, or a replaced link's, are the system's.
        if (file)
            ::fchmod(fd, old.st_mode & 07777);
        m_temporary = temporary;
        if (m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
            return true;
        m_error = m_file.errorString();
        ::close(fd);
        removeTemporary();
        return false;
    }
    m_error = qt_error_string(EEXIST);
    return false;
}

bool ReplacingFile::commit()
{
    if (!m_file.isOpen()) {
        m_error = qt_error_string(EBADF);
        return false;
    }
    int error = diskwait::Sync(m_file.handle());
    m_file.close();
    if (error == 0
        && ::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        error = errno;
    if (error != 0) {
        m_error = qt_error_string(error);
        removeTemporary();
        return false;
    }
    // In place: nothing of it is temporary any more.
    m_temporary.clear();
    return true;
}

void ReplacingFile::cancel()
{
    removeTemporary();
}

void ReplacingFile::removeTemporary()
{
    m_file.close();
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
}

void removeLeftTemporaries(const QString &path)
{
    const QFileInfo target(replacedPath(path));
    const QDir folder = target.dir();
    const QString name = target.fileName();
    // Regular files only, as a replacement makes them: never a folder, nor a link to another file.
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (isTemporaryName(entry, name))
            QFile::remove(folder.filePath(entry));
    }
}

bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    // A short write (a full disk) gives no reason; the write of the rest that follows fails at
    // once and leaves the system's reason in the file's error.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

bool replace(const QString &path, const QByteArray &bytes, QString *error, AtLink atLink)
{
    ReplacingFile file(path, atLink);
    if (file.open() && writeAll(file.file(), bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool writeAt(const QString &path, qint64 offset, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (offset < 0 || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file.seek(offset)
        || !writeAll(file, bytes))
        return fail(file, error);
    return true;
}

bool append(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) || !writeAll(file, bytes))
        return fail(file, error);
    return true;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    const ownfile::File opened(path, O_WRONLY | O_CREAT | O_TRUNC, ownfile::Links::Refused);
    if (!opened.isOpen()) {
        if (error)
            *error = opened.errorString();
        return false;
    }
    QFile file;
    if (file.open(opened.handle(), QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes))
        return true;
    fail(file, error);
    file.close();
    QFile::remove(path);
    return false;
}

QStringList makeDurable(const QStringList &paths)
{
    // The files are held open a batch at a time, so that many files cannot exhaust the process's
    // descriptors.
    constexpr qsizetype kBatch = 64;
    QStringList reasons(paths.size());
    // Beside the window: the syncs touch the files, their descriptors and `reasons` alone.
    diskwait::Run([&paths, &reasons] {
        for (qsizetype first = 0; first < paths.size(); first += kBatch) {
            const qsizetype end = std::min(paths.size(), first + kBatch);
            std::vector<std::pair<qsizetype, int>> opened;
            for (qsizetype n = first; n < end; ++n) {
                ownfile::File file(paths[n], O_RDONLY, ownfile::Links::Followed);
                if (!file.isOpen()) {
                    reasons[n] = file.errorString();
                    continue;
                }
                const int fd = file.release();
                // Only starts the writeback; a failure of it shows again in the wait below.
                ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
                opened.emplace_back(n, fd);
            }
            for (const auto &[n, fd] : opened) {
                if (::fdatasync(fd) != 0)
                    reasons[n] = qt_error_string(errno);
                ::close(fd);
            }
        }
    });
    return reasons;
}

} // namespace wholefile
