#include "records/TrendFileList.h"

#include "core/modTrendFile.h"
#include "platform/Failure.h"
#include "records/TrendLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace trendfilelist {

namespace {

const QLatin1String kTrendFileEnd(".Dat");
// The longest name of a file or folder the system takes (NAME_MAX).
constexpr qsizetype kLongestName = 255;

enum class LineKind { File, LeadsOut, NoTrendFile };

// Whether the line can be a path at all: no NUL, text in the file names' encoding (read back as it
// was written), no name longer than the system takes.
bool isPath(const QByteArray &line, const QString &text)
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

// The trend file a line names, relative to the data folder, or what else the line is: a path that
// leaves the folder, or none of a trend file in it.
std::pair<LineKind, QString> relativePath(const QString &line, const QString &dataFolder, const QString &realDataFolder)
{
    QString relative;
    const QString clean = QDir::cleanPath(line);
    if (QDir::isAbsolutePath(line)) {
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

// Reads the lines of `list`, each without its end, into `take`; false as soon as one is longer than
// kLongestLine. Throws Failure File when the list cannot be read.
template <typename Take>
bool readLines(QFile &list, Take take)
{
    // A line of kLongestLine, "\r\n" and the NUL that readLine ends what it read with.
    std::array<char, kLongestLine + 3> buffer{};
    for (;;) {
        const qint64 read = list.readLine(buffer.data(), qint64(buffer.size()));
        if (read <= 0)
            break;
        qsizetype length = qsizetype(read);
        const bool ended = buffer[std::size_t(length - 1)] == '\n';
        if (ended)
            --length;
        if (length > 0 && buffer[std::size_t(length - 1)] == '\r')
            --length;
        if (length > kLongestLine || (!ended && !list.atEnd()))
            return false;
        if (length > 0)
            take(QByteArray(buffer.data(), length));
    }
    if (list.error() != QFileDevice::NoError)
        throw Failure(
            Failure::Kind::File,
            QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(list.fileName()), list.errorString()));
    return true;
}

} // namespace

RealFolders::RealFolders(const QString &dataFolder) : m_data(QFileInfo(dataFolder).canonicalFilePath())
{}

const QString &RealFolders::real(const QString &folder)
{
    auto known = m_known.constFind(folder);
    if (known == m_known.cend())
        known = m_known.insert(folder, QFileInfo(folder).canonicalFilePath());
    return *known;
}

std::optional<QString> RealFolders::inside(const QString &folder)
{
    const QString &realFolder = real(folder);
    if (realFolder.isEmpty() || realFolder == m_data || modTrendFile::IsStrictlyInside(realFolder, m_data))
        return realFolder;
    return std::nullopt;
}

QString RealFolders::realFile(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString &folder = real(slash < 0 ? QStringLiteral(".") : path.left(slash));
    return folder.isEmpty() ? QString() : folder + path.mid(slash);
}

StoredFiles::StoredFiles(const trendlog::StoredTrendFiles &stored, const QString &dataFolder) : m_folders(dataFolder)
{
    for (const QString &path : stored.files) {
        m_named.insert(path);
        if (const QString real = m_folders.realFile(path); !real.isEmpty())
            m_named.insert(real);
    }
    for (const trendlog::StoredTrendFiles::UnreadableRow &row : stored.unreadable) {
        const QString path = trendlog::TrendDatFilePath(row.folderID, row.names, 0, 0);
        for (const QString &file : {path, m_folders.realFile(path)}) {
            if (const QString log = trendlog::LogOfTrendFile(file); !log.isEmpty())
                m_unreadLogs.insert(log);
        }
    }
}

bool StoredFiles::names(const QString &path)
{
    if (m_named.contains(path))
        return true;
    const QString real = m_folders.realFile(path);
    return !real.isEmpty() && m_named.contains(real);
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

std::optional<Contents> Read(const QString &listPath, const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        return std::nullopt;
    QFile list(listPath);
    if (!list.exists())
        return std::nullopt;
    if (!list.open(QIODevice::ReadOnly))
        throw Failure(Failure::Kind::File,
                      QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(listPath), list.errorString()));
    Contents contents;
    if (list.size() > kLargestList) {
        contents.tooLarge = true;
        return contents;
    }
    RealFolders folders(dataFolder);
    const bool whole = readLines(list, [&](const QByteArray &line) {
        const QString text = QFile::decodeName(line);
        if (!isPath(line, text)) {
            contents.noTrendFile << line;
            return;
        }
        const auto [kind, relative] = relativePath(text, dataFolder, folders.data());
        if (kind != LineKind::File) {
            (kind == LineKind::LeadsOut ? contents.leadingOut : contents.noTrendFile) << line;
            return;
        }
        const QString path = dataFolder + QLatin1Char('/') + relative;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const std::optional<QString> realFolder = folders.inside(path.left(slash));
        if (!realFolder)
            contents.leadingOut << line;
        else if (realFolder->isEmpty())
            contents.files << Listed{path, QString()};
        else
            contents.files << Listed{path, *realFolder + path.mid(slash)};
    });
    if (!whole)
        return Contents{{}, {}, {}, true};
    return contents;
}

QByteArray Lines(const QStringList &files, const QString &dataFolder, const QList<QByteArray> &unusable)
{
    QByteArray lines;
    for (const QString &path : files) {
        if (const QByteArray line = LineOf(path, dataFolder); !line.isEmpty())
            lines += line + '\n';
    }
    for (const QByteArray &line : unusable)
        lines += line + '\n';
    return lines;
}

} // namespace trendfilelist
