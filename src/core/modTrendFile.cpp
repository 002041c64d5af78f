/*
 * Keeps trend readings as fixed-size little-endian records, a date followed by one float per
 * channel, and works out or clears the folders that hold them. TrendFileWriter fills a buffer in
 * memory that commit puts on disk; TrendFileReader loads the whole file in open and answers from
 * that copy, so open has to come first. storedValue and readValue mirror each other and must
 * change together. Both deleting functions start from the resolved DataFolder.
 */
#include "core/modTrendFile.h"

#include "core/Globals.h"
#include "core/StatusCode.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/oledate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstdint>

namespace modTrendFile {

namespace {

constexpr qint32 kValuesOffset = 8;
// Zero bytes fill records that were not written, so a real 0 needs this substitute; -100 is
// thereby reserved and reads back as 0.
constexpr float kStoredZero = -100.0f;
constexpr float kNoData = kNoDataCode;
constexpr int kNoDataSerial = kNoDataCode;
// The range of dates the stored doubles may hold (years 100 to 9999).
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

const QString kForbiddenCharacters = QStringLiteral("*<>:\\/?|\"");

// Records and channels count from 1, and the channels follow the 8-byte date: record 2, channel 3
// lies at kRecordSize + 16.
qint64 valueOffset(qint32 recordNo, qint16 channel)
{
    return qint64(recordNo - 1) * kRecordSize + kValuesOffset + (channel - 1) * 4;
}

bool isValidChannel(qint16 channel)
{
    return channel >= 1 && channel <= kChannelCount;
}

float storedValue(float value)
{
    if (value == 0.0f)
        return kStoredZero;
    if (std::isnan(value))
        return kNoData;
    return value;
}

float readValue(float stored)
{
    if (stored == 0.0f || std::isnan(stored))
        return kNoData;
    if (std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(kStoredZero))
        return 0.0f;
    return stored;
}

// Whether `part` can name one entry of a folder and nothing else.
bool isSafePathPart(const QString &part)
{
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
        return false;
    for (const QChar c : part) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool removeTree(const QString &folder);

QFileInfoList folderEntries(const QString &folder)
{
    // Hidden and system entries are listed too, as one left behind would make rmdir fail; without
    // NoDotAndDotDot the recursion would climb into the parent.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Removes one entry of a folder, keeping read-only files; true when nothing is left of it.
bool removeEntry(const QFileInfo &entry)
{
    // Links are tested first because isDir follows them, and a link to a folder would have its
    // target emptied.
    if (entry.isSymLink())
        return QFile::remove(entry.filePath()); // the link only, never what it points at
    if (entry.isDir())
        return removeTree(entry.filePath());
    // The permission is checked explicitly, since some platforms delete a read-only file when its
    // folder is writable.
    return (entry.permissions() & QFileDevice::WriteOwner) && QFile::remove(entry.filePath());
}

// Removes `folder` and what it holds, keeping read-only files; true when nothing is left of it.
bool removeTree(const QString &folder)
{
    bool emptied = true;
    // removeEntry stands left of the && so that one kept entry does not stop the others from being
    // removed.
    for (const QFileInfo &entry : folderEntries(folder))
        emptied = removeEntry(entry) && emptied;
    return emptied && QDir(folder).rmdir(folder);
}

} // namespace

void TrendFileWriter::WriteTrendValue(qint32 recordNo, qint16 channel, float value, const QDateTime &date)
{
    WriteTrendValue(recordNo, channel, value, oledate::toDays(date));
}

void TrendFileWriter::WriteTrendValue(qint32 recordNo, qint16 channel, float value, double days)
{
    if (recordNo < 1 || recordNo > kMaxRecords || !isValidChannel(channel))
        throw Failure(Failure::Kind::OutOfRange,
                      QStringLiteral("Trend record %1, channel %2 does not exist").arg(recordNo).arg(channel));
    const qint64 recordStart = qint64(recordNo - 1) * kRecordSize;
    // The buffer only grows, so records may be written in any order; channels in the gaps stay
    // zero and read as no-data.
    if (m_bytes.size() < recordStart + kRecordSize)
        m_bytes.resize(recordStart + kRecordSize, '\0');
    // Each channel write also sets the date of the whole record, so the last one wins.
    qToLittleEndian(days, m_bytes.data() + recordStart);
    qToLittleEndian(storedValue(value), m_bytes.data() + valueOffset(recordNo, channel));
}

bool TrendFileWriter::commit(const QString &path, QString *error) const
{
    return wholefile::replace(path, m_bytes, error);
}

bool TrendFileReader::open(const QString &path, QString *error)
{
    m_bytes.clear();
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.size() > qint64(kMaxRecords) * kRecordSize)
        return fail(QStringLiteral("it holds more than %1 records").arg(kMaxRecords));
    m_bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_bytes.clear();
        return fail(file.errorString());
    }
    return true;
}

bool TrendFileReader::ReadTrendValue(qint32 recordNo, qint16 channel, float &value) const
{
    // Set before the checks, so the caller holds the no-data code even on false; true only means
    // that the record and channel exist.
    value = kNoData;
    if (recordNo < 1 || recordNo > RecordCount() || !isValidChannel(channel))
        return false;
    value = readValue(qFromLittleEndian<float>(m_bytes.constData() + valueOffset(recordNo, channel)));
    return true;
}

QDateTime TrendFileReader::ReadTrendDate(qint32 recordNo) const
{
    if (recordNo < 1 || recordNo > RecordCount())
        return oledate::fromSerial(kNoDataSerial);
    const double days = qFromLittleEndian<double>(m_bytes.constData() + qint64(recordNo - 1) * kRecordSize);
    // Written as a negation so that NaN, which fails both comparisons, is rejected too.
    if (!(days >= kFirstDay && days < kLastDay))
        return oledate::fromSerial(kNoDataSerial);
    return oledate::fromDays(days);
}

QString SafeFileName(const QString &text)
{
    QString safe = text;
    for (QChar &c : safe) {
        if (kForbiddenCharacters.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe.fill(QLatin1Char('_'));
    return safe;
}

QString DataFolder()
{
    if (Globals::DataFolder.isEmpty())
        return {};
    return QDir::cleanPath(QDir(Globals::DataFolder).absolutePath());
}

bool IsStrictlyInside(const QString &path, const QString &folder)
{
    // The added slash keeps "/data2" and "/data" itself from counting as inside "/data". Only text
    // is compared, so both paths must be resolved beforehand.
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

QString TrendFolderPath(const QString &folderID)
{
    const QString data = DataFolder();
    // "0524" gives month "05" and year "24", so the path ends in "/24/05".
    const QString month = folderID.left(2);
    const QString year = folderID.right(2);
    if (data.isEmpty() || !isSafePathPart(month) || !isSafePathPart(year))
        return {};
    return data + QLatin1Char('/') + year + QLatin1Char('/') + month;
}

QString TrendFilePath(const QString &folderID, const QString &names)
{
    const QString folder = TrendFolderPath(folderID);
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + SafeFileName(names) + QStringLiteral(".Dat");
}

void DeleteFolder(const QString &path)
{
    // Canonical paths have links and ".." resolved, and are empty for what does not exist, in
    // which case nothing is removed.
    const QString data = QFileInfo(DataFolder()).canonicalFilePath();
    const QString folder = QFileInfo(path).canonicalFilePath();
    if (IsStrictlyInside(folder, data) && QFileInfo(folder).isDir())
        removeTree(folder);
}

QStringList EmptyDataFolder()
{
    const QString data = QFileInfo(DataFolder()).canonicalFilePath();
    QStringList left;
    if (data.isEmpty())
        return left;
    // Failures are collected rather than ending the loop; the data folder itself stays.
    for (const QFileInfo &entry : folderEntries(data))
        if (!removeEntry(entry))
            left << entry.filePath();
    return left;
}

} // namespace modTrendFile
