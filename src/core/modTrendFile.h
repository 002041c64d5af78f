#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The trend data file of a trend log: fixed 28-byte records without a header. Record n (from 1)
// starts at (n - 1) x 28: the sample date as the little-endian 8-byte double of days since
// 1899-12-30, then channels 1 to 5 as little-endian 4-byte singles.
// A stored 0.0 is a slot never written (no data, read as -101); a reading of 0 is stored as -100.0.
namespace modTrendFile {

constexpr qint32 kRecordSize = 28;
constexpr qint16 kChannelCount = 5;
// Far beyond what a dump image can hold; keeps a damaged record number from exhausting memory.
constexpr qint32 kMaxRecords = 1 << 20;

// A trend file built in memory and written anew in one piece, so that no reader ever sees a file
// half written or left over from an earlier parse.
class TrendFileWriter
{
public:
    // Writes `date` into record `recordNo` and `value` into its slot `channel` (1 to 5). A value of
    // 0 is stored as -100.0, a value that is not a number as -101 (no data). Writing past the last
    // record extends the file by whole records whose unwritten slots hold no data. Throws Failure
    // (OutOfRange) for a record number outside 1 to kMaxRecords or a channel outside 1 to 5.
    void WriteTrendValue(qint32 recordNo, qint16 channel, float value, const QDateTime &date);
    // The same with the date given as its stored days (oledate::toDays).
    void WriteTrendValue(qint32 recordNo, qint16 channel, float value, double days);

    qint32 RecordCount() const { return static_cast<qint32>(m_bytes.size() / kRecordSize); }
    const QByteArray &bytes() const { return m_bytes; }

    // Replaces the file at `path` with the records written so far (through a temporary file
    // renamed into place). The folder must exist. False, with the system's reason in `error` when
    // given, when the file could not be written.
    bool commit(const QString &path, QString *error = nullptr) const;

private:
    QByteArray m_bytes;
};

// A trend file read into memory once. Only whole records are read: a partial last record is not
// part of the file.
class TrendFileReader
{
public:
    // False when the file is missing, unreadable or larger than kMaxRecords records; `error` then
    // says which.
    bool open(const QString &path, QString *error = nullptr);

    qint32 RecordCount() const { return static_cast<qint32>(m_bytes.size() / kRecordSize); }

    // The value of slot `channel` (1 to 5) of record `recordNo` (from 1): -101 for a slot never
    // written or holding no number, 0 for a stored -100.0, else the value stored. False (and -101)
    // when the record is not in the file or the channel is outside 1 to 5.
    bool ReadTrendValue(qint32 recordNo, qint16 channel, float &value) const;

    // The date of record `recordNo`; the no-data date (1899-09-20) when the record is not in the
    // file or its date is no valid date.
    QDateTime ReadTrendDate(qint32 recordNo) const;

private:
    QByteArray m_bytes;
};

// `text` with each of * < > : \ / ? | " and each control character replaced by "_"; a result of
// "." or ".." becomes underscores, so that the text can only name an entry of its folder.
QString SafeFileName(const QString &text);

// The folder of the trend files of a month: DataFolder/yy/mm, yy the last two and mm the first
// two characters of `folderID` ("mm/yy"). Empty when either part is empty, "." or "..", holds a
// path separator or a control character, or when the data folder is not set.
QString TrendFolderPath(const QString &folderID);

// The trend file of a log: TrendFolderPath(folderID) / SafeFileName(names) + ".Dat".
// Empty when the folder is refused.
QString TrendFilePath(const QString &folderID, const QString &names);

// The data folder, absolute and cleaned; empty when it is not set.
QString DataFolder();
// Whether `path` lies inside `folder` (both cleaned and absolute); never inside an empty folder.
bool IsStrictlyInside(const QString &path, const QString &folder);

// Deletes the folder with its files and subfolders, except read-only files and the folders that
// hold them. Refuses (does nothing for) any folder that is not inside the data folder, and the data
// folder itself. Errors are ignored: whatever could not be deleted stays.
void DeleteFolder(const QString &path);

// Deletes everything inside the data folder as DeleteFolder would, keeping the folder itself.
// Returns the entries of the data folder that are left, in whole or in part (none when the data
// folder is not set or does not exist).
QStringList EmptyDataFolder();

} // namespace modTrendFile
