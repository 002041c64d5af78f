#include "records/TrendFileList.h"

#include "core/modTrendFile.h"
#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace trendfilelist {

namespace {

const QLatin1String kTrendFileEnd(".Dat");

// The real paths of folders (links resolved), each looked up once: a month folder holds thousands of
// listed files.
class RealFolders
{
public:
    explicit RealFolders(const QString &dataFolder) : m_data(QFileInfo(dataFolder).canonicalFilePath()) {}

    // Whether `folder` is there and lies in the data folder, links resolved: its real path then,
    // empty when it is not there, nothing when it lies elsewhere.
    std::optional<QString> inside(const QString &folder)
    {
        auto known = m_known.constFind(folder);
        if (known == m_known.cend())
            known = m_known.insert(folder, QFileInfo(folder).canonicalFilePath());
        const QString &real = *known;
        if (real.isEmpty() || real == m_data || modTrendFile::IsStrictlyInside(real, m_data))
            return real;
        return std::nullopt;
    }

    const QString &data() const { return m_data; }

private:
    QString m_data;
    QHash<QString, QString> m_known;
};

// The trend file a line names, relative to the data folder; empty when the line leaves the folder
// or names no trend file.
QString relativePath(const QString &line, const QString &dataFolder, const QString &realDataFolder)
{
    QString relative;
    if (QDir::isAbsolutePath(line)) {
        const QString clean = QDir::cleanPath(line);
        for (const QString &folder : {dataFolder, realDataFolder}) {
            if (modTrendFile::IsStrictlyInside(clean, folder)) {
                relative = clean.mid(folder.size() + 1);
                break;
            }
        }
    } else if (QDir::cleanPath(line) == line && line != QLatin1String("..") && !line.startsWith(QLatin1String("../"))) {
        relative = line;
    }
    return relative.endsWith(kTrendFileEnd) ? relative : QString();
}

} // namespace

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
    RealFolders folders(dataFolder);
    Contents contents;
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QString relative = relativePath(QFile::decodeName(line), dataFolder, folders.data());
        const QString path = dataFolder + QLatin1Char('/') + relative;
        const QFileInfo file(path);
        const std::optional<QString> realFolder = relative.isEmpty() ? std::nullopt : folders.inside(file.path());
        if (!realFolder)
            contents.unusable << line;
        else if (realFolder->isEmpty())
            contents.files << Listed{path, QString()};
        else
            contents.files << Listed{path, *realFolder + QLatin1Char('/') + file.fileName()};
    }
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
