#include "records/TrendFileList.h"

#include "core/modTrendFile.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "records/TrendLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>

namespace trendfilelist {

namespace {

const QLatin1String kTrendFileEnd(".Dat");
// The longest name of a file or folder the system takes (NAME_MAX).
constexpr qsizetype kLongestName = 255;
// The most folders RealFolders keeps: more than a list of ours has month folders.
constexpr qsizetype kFoldersKept = 4096;
// What is read of a list at a time.
constexpr qsizetype kChunk = qsizetype(1) << 20;

// Both lists read whole stay well within the places a DistinctLines can name.
static_assert(2 * (kLargestList + kLongestLine + 1) < std::numeric_limits<quint32>::max());

enum class LineKind { File, LeadsOut, NoTrendFile };

[[noreturn]] void readFailure(const QString &listPath, const QString &reason)
{
    throw Failure(Failure::Kind::File,
                  QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(listPath), reason));
}

// Whether the line can be a path at all: no NUL, text in the file names' encoding (read back as it
// was written), no name longer than the system takes.
bool isPath(QByteArrayView line, const QString &text)
{
    if (line.contains('\0') || QFile::encodeName(text) != line)
        return false;
    qsizetype nameStart = 0;
    for (qsizetype k = 0; k <= line.size(); ++k) {
        if (k == line.size() || line[k] == '/') {
            if (k - nameStart > kLongestName)
                return false;
            nameStart = k + 1;
        }
    }
    return true;
}

// Whether the line is no trend file's path in the data folder, told by its bytes alone: relative,
// without "..", it cannot leave the folder, and it does not end as a trend file's name. Most lines of
// a damaged list are such, and need no more look.
bool plainlyNoTrendFile(QByteArrayView line)
{
    return !line.startsWith('/') && !line.contains("..") && !line.endsWith(".Dat");
}

// The trend file a line names, relative to the data folder, or what else the line is: a path that
// leaves the folder, or none of a trend file in it.
std::pair<LineKind, QString> relativePath(const QString &line, const QString &dataFolder, const QString &realDataFolder)
{
    QString relative;
    const QString clean = QDir::cleanPath(line);
    if (line.startsWith(QLatin1Char('/'))) {
        for (const QString &folder : {dataFolder, realDataFolder}) {
            if (modTrendFile::IsStrictlyInside(clean, folder)) {
                relative = clean.mid(folder.size() + 1);
                break;
            }
        }
        if (relative.isEmpty())
            return {LineKind::LeadsOut, {}};
    } else if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"))) {
        return {LineKind::LeadsOut, {}};
    } else if (clean == line) {
        relative = line;
    }
    if (!relative.endsWith(kTrendFileEnd))
        return {LineKind::NoTrendFile, {}};
    return {LineKind::File, relative};
}

// Hands each line of `list` to `take`, without its end and its CR, an empty line passed over; false
// as soon as one is longer than kLongestLine or more than kLargestList bytes were read. Throws
// Failure File when the list cannot be read.
template <typename Take>
bool readLines(ownfile::File &list, const QString &listPath, Take take)
{
    const auto takeLine = [&take](const char *begin, qsizetype length) {
        if (length > 0 && begin[length - 1] == '\r')
            --length;
        if (length > kLongestLine)
            return false;
        if (length > 0)
            take(QByteArrayView(begin, length));
        return true;
    };
    // A chunk, after the start of a line not yet ended: no more than a line and its CR.
    QByteArray buffer(kChunk + kLongestLine + 1, Qt::Uninitialized);
    qsizetype held = 0;
    qint64 total = 0;
    for (;;) {
        const qint64 count = list.read(buffer.data() + held, kChunk);
        if (count < 0)
            readFailure(listPath, list.errorString());
        total += count;
        if (total > kLargestList)
            return false;
        const qsizetype end = held + qsizetype(count);
        if (count == 0)
            return takeLine(buffer.constData(), end);
        qsizetype start = 0;
        while (const void *found = std::memchr(buffer.constData() + start, '\n', std::size_t(end - start))) {
            const qsizetype lineEnd = static_cast<const char *>(found) - buffer.constData();
            if (!takeLine(buffer.constData() + start, lineEnd - start))
                return false;
            start = lineEnd + 1;
        }
        held = end - start;
        if (held > kLongestLine + 1)
            return false;
        std::memmove(buffer.data(), buffer.constData() + start, std::size_t(held));
    }
}

} // namespace

void DistinctLines::add(QByteArrayView line)
{
    if (2 * (m_count + 1) > qsizetype(m_slots.size()))
        grow(1);
    const std::size_t slot = slotOf(line, qHash(line));
    if (m_slots[slot] != 0)
        return;
    m_slots[slot] = quint32(m_lines.size() + 1);
    m_lines.append(line.data(), line.size());
    m_lines.append('\n');
    ++m_count;
}

void DistinctLines::add(const DistinctLines &other)
{
    if (other.isEmpty())
        return;
    // Made once for what both hold, the table that is too small let go first.
    if (2 * (m_count + other.m_count) > qsizetype(m_slots.size())) {
        m_slots = {};
        grow(other.m_count);
    }
    other.forEach([this](QByteArrayView line) { add(line); });
}

void DistinctLines::compact()
{
    m_slots = {};
    m_lines.squeeze();
}

QByteArrayView DistinctLines::first() const
{
    return m_lines.isEmpty() ? QByteArrayView() : QByteArrayView(m_lines.constData(), lineEnd(0));
}

std::size_t DistinctLines::slotOf(QByteArrayView line, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint32 held = m_slots[slot];
        if (held == 0)
            return slot;
        const qsizetype start = qsizetype(held) - 1;
        if (m_lines.size() > start + line.size() && m_lines.at(start + line.size()) == '\n'
            && std::memcmp(m_lines.constData() + start, line.data(), std::size_t(line.size())) == 0)
            return slot;
    }
}

void DistinctLines::grow(qsizetype more)
{
    std::size_t size = std::max<std::size_t>(16, 2 * m_slots.size());
    while (size < std::size_t(2 * (m_count + more)))
        size *= 2;
    m_slots.assign(size, 0);
    for (qsizetype start = 0; start < m_lines.size();) {
        const qsizetype end = lineEnd(start);
        const QByteArrayView line(m_lines.constData() + start, end - start);
        m_slots[slotOf(line, qHash(line))] = quint32(start + 1);
        start = end + 1;
    }
}

void Contents::add(const Contents &other)
{
    files.add(other.files);
    unusable.leadingOut.add(other.unusable.leadingOut);
    unusable.noTrendFile.add(other.unusable.noTrendFile);
    tooLarge = tooLarge || other.tooLarge;
}

void Contents::compact()
{
    files.compact();
    unusable.leadingOut.compact();
    unusable.noTrendFile.compact();
}

RealFolders::RealFolders(const QString &dataFolder) : m_data(QFileInfo(dataFolder).canonicalFilePath())
{}

QString RealFolders::real(const QString &folder)
{
    if (const auto known = m_known.constFind(folder); known != m_known.cend())
        return *known;
    if (m_known.size() >= kFoldersKept)
        m_known.clear();
    return *m_known.insert(folder, QFileInfo(folder).canonicalFilePath());
}

std::optional<QString> RealFolders::inside(const QString &folder)
{
    const QString realFolder = real(folder);
    if (realFolder.isEmpty() || realFolder == m_data || modTrendFile::IsStrictlyInside(realFolder, m_data))
        return realFolder;
    return std::nullopt;
}

QString RealFolders::realFile(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = real(slash < 0 ? QStringLiteral(".") : path.left(slash));
    return folder.isEmpty() ? QString() : folder + path.mid(slash);
}

StoredFiles::StoredFiles(const trendlog::StoredTrendFiles &stored, const QString &dataFolder)
    : m_folders(dataFolder), m_named(stored.files)
{
    for (const trendlog::StoredTrendFiles::UnreadableRow &row : stored.unreadable) {
        const QString path = trendlog::TrendDatFilePath(row.folderID, row.names, 0, 0);
        for (const QString &file : {path, m_folders.realFile(path)}) {
            if (const QString log = trendlog::LogOfTrendFile(file); !log.isEmpty())
                m_unreadLogs.insert(log);
        }
    }
}

bool StoredFiles::reaches(const QString &path)
{
    if (m_named.contains(path))
        return true;
    if (!m_reached) {
        m_reached.emplace();
        m_reached->reserve(std::size_t(m_named.size()));
        for (const QString &named : std::as_const(m_named)) {
            if (const std::optional<ownfile::Identity> identity = ownfile::IdentityOf(named))
                m_reached->push_back(*identity);
        }
        std::sort(m_reached->begin(), m_reached->end());
    }
    const std::optional<ownfile::Identity> identity = ownfile::IdentityOf(path);
    return identity && std::binary_search(m_reached->cbegin(), m_reached->cend(), *identity);
}

bool StoredFiles::mayBeNamed(const QString &path)
{
    if (m_unreadLogs.isEmpty())
        return false;
    for (const QString &file : {path, m_folders.realFile(path)}) {
        if (const QString log = trendlog::LogOfTrendFile(file); !log.isEmpty() && m_unreadLogs.contains(log))
            return true;
    }
    return false;
}

QByteArray LineOf(const QString &path, const QString &dataFolder)
{
    const QString clean = QDir::cleanPath(path);
    if (!modTrendFile::IsStrictlyInside(clean, dataFolder))
        return {};
    return QFile::encodeName(clean.mid(dataFolder.size() + 1));
}

QString PathOf(QByteArrayView line, const QString &dataFolder)
{
    return dataFolder + QLatin1Char('/') + QFile::decodeName(line.toByteArray());
}

std::optional<Contents> Read(const QString &listPath, const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        return std::nullopt;
    ownfile::File list(listPath, O_RDONLY, ownfile::Links::Followed);
    if (!list.isOpen()) {
        if (list.error() == ENOENT)
            return std::nullopt;
        readFailure(listPath, list.errorString());
    }
    Contents contents;
    RealFolders folders(dataFolder);
    const bool whole = readLines(list, listPath, [&](QByteArrayView line) {
        if (plainlyNoTrendFile(line)) {
            contents.unusable.noTrendFile.add(line);
            return;
        }
        const QString text = QFile::decodeName(line.toByteArray());
        if (!isPath(line, text)) {
            contents.unusable.noTrendFile.add(line);
            return;
        }
        const auto [kind, relative] = relativePath(text, dataFolder, folders.data());
        if (kind != LineKind::File) {
            (kind == LineKind::LeadsOut ? contents.unusable.leadingOut : contents.unusable.noTrendFile).add(line);
            return;
        }
        const QString path = dataFolder + QLatin1Char('/') + relative;
        if (!folders.inside(path.left(path.lastIndexOf(QLatin1Char('/')))))
            contents.unusable.leadingOut.add(line);
        else
            contents.files.add(relative == text ? line : QByteArrayView(QFile::encodeName(relative)));
    });
    if (!whole)
        return Contents{.files = {}, .unusable = {}, .tooLarge = true};
    return contents;
}

QByteArray Lines(const QStringList &files, const QString &dataFolder)
{
    QByteArray lines;
    for (const QString &path : files) {
        if (const QByteArray line = LineOf(path, dataFolder); !line.isEmpty())
            lines += line + '\n';
    }
    return lines;
}

bool Write(const QString &listPath, const QList<QByteArray> &pieces, QString *error)
{
    wholefile::ReplacingFile list(listPath, wholefile::AtLink::ReplaceTheLink);
    bool written = list.open();
    for (const QByteArray &piece : pieces)
        written = written && wholefile::writeAll(list.file(), piece);
    if (written && list.commit())
        return true;
    if (error)
        *error = list.errorString();
    return false;
}

bool Append(const QString &listPath, const QByteArray &lines, QString *error)
{
    if (QFileInfo(listPath).isSymLink()) {
        // The list is written anew in the link's place, holding what the link led to first.
        ownfile::File led(listPath, O_RDONLY, ownfile::Links::Followed);
        std::optional<QByteArray> before = QByteArray();
        if (led.isOpen())
            before = led.readAtMost(kLargestList);
        else if (led.error() != ENOENT)
            before.reset();
        if (!before) {
            if (error)
                *error = led.errorString();
            return false;
        }
        return Write(listPath, {*before, lines}, error);
    }
    // A link put in its place meanwhile is refused, not followed.
    ownfile::File list(listPath, O_WRONLY | O_APPEND | O_CREAT, ownfile::Links::Refused);
    if (!list.isOpen()) {
        if (error)
            *error = list.errorString();
        return false;
    }
    QFile file;
    if (file.open(list.handle(), QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
        && wholefile::writeAll(file, lines))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace trendfilelist
