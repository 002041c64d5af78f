#pragma once

#include "records/LogFields.h"
#include "records/LogType.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

namespace dao {
class Database;
class Recordset;
} // namespace dao
namespace modTrendFile {
class TrendFileWriter;
}
namespace logstore {
class HeadRow;
class RowValues;
} // namespace logstore

// What the record classes share of the trend log header and its Log_Head row: reads of block
// bytes, the header as the dump image lays it (trend logs, snapshots, histories and gas events),
// the trend data files, the Log_Head columns and the loading of those columns with their defaults,
// and the raw-data export of a reload.
namespace trendlog {

// Channel slots of a trend record: gases 0 to 3, the temperature channel 4, and a slot 5 that the
// image may address but nothing stores.
constexpr int kChannelSlots = 6;
using Channels = std::array<logfields::GasChannel, kChannelSlots>;

// Bounds-checked reads of one block of the dump image. The strict reads throw Failure OutOfRange
// for bytes past the block; peek and isMark read them as erased flash (0xFF).
class BlockBytes
{
public:
    explicit BlockBytes(const QByteArray &bytes) : m_bytes(bytes) {}

    qint32 size() const { return qint32(m_bytes.size()); }
    quint8 byte(qint64 index) const;
    // Big-endian.
    quint16 word(qint64 index) const;
    // The status code of the blank mark at index (-121, -118, -101), 0 for any other pair.
    qint32 blankCode(qint64 index) const;
    QString text(qint64 index, qint32 count) const;
    QDateTime date(qint64 index) const;
    // The date at index, the empty date when its first two bytes are DD DD.
    QDateTime optionalDate(qint64 index) const;

    quint8 peek(qint64 index) const;
    bool isMark(qint64 index) const;

private:
    void require(qint64 index, qint64 count) const;
    const QByteArray &m_bytes;
};

// value / 10^point as single precision; throws Failure Overflow beyond its range.
float Scaled(double value, int point);
// The expanded value of the pair at `index` (modGasCommon::ExpandValue16), with the instrument's
// stand-in 34564 for the top of a 100,000 full scale read as one step (Desit) above it.
double ExpandedWithTop(const BlockBytes &bytes, qint64 index, const logfields::GasChannel &channel);
// A value field: its blank mark's code, else ExpandValue16 of the pair / 10^point.
float Reading(const BlockBytes &bytes, qint64 index, int point);

// The log header of a block of the dump image: the mark, LogNo, the identities, Interval, the
// channel blocks, the range limits, the log date, LunchBreak and AH1 are laid out alike in every
// region; what follows them, and what a kind refuses, differs.
// Each kind names what differs from the defaults.
struct HeaderKind
{
    const char *namePrefix = "al";      // "iv" or "al"
    bool checkInterval = false;         // refuse an Interval outside 10, 20, 30, 60, 180, 300, 600
    int channelSlots = kChannelSlots;   // refuse a channel block of this slot (from 0) or above
    bool snapshotCodes = false;         // channel codes 0x32-0x37 name channels as 0x22-0x27 do
    bool stationSerialNo = false;       // the 20-byte serial number of the station follows AH1
    int upperLimitChannels = 0;         // the channels (from 0) that take an upper limit when enabled
    bool upperLimitsStopAtMark = false; // EE EE where the limits would be means none (else only FF FF)
    bool temperatureChannel = false;    // channel 4 is the temperature channel
};
enum class HeaderResult { Accepted, BadSerialNo, BadInterval, BadChannel };

// Parses a header from the mark at `position` into the header and channels and names the log;
// `position` is left after the last byte read. A refused header has set what was read before the
// refusal. Throws Failure for bytes past the block.
HeaderResult ParseHeader(const BlockBytes &bytes, qint32 &position, const HeaderKind &kind,
                         logfields::LogHeader &header, Channels &channels);

void SetTemperatureChannel(logfields::GasChannel &channel);

// Whether a byte is a channel code of a header: 0x02-0x07, 0x22-0x27 or 0x42-0x47 (channels 0-5),
// and 0x32-0x37 too with `snapshotCodes`.
bool IsChannelCode(quint8 code, bool snapshotCodes = false);
// Reads the 28-byte channel block whose code lies at `at` into the channel the code names
// ((code & 0x0F) - 2): name, scale, unit, levels, ratio, third, Enable true; and sets Sampling by
// the code (0x0x: 0, 0x4x: 1, 0x2x and 0x3x: kept). Throws Failure for bytes past the block, and
// Failure Invalid when the byte at `at` is no channel code.
void ParseChannelBlock(const BlockBytes &bytes, qint32 at, logfields::LogHeader &header, Channels &channels);
// Creates the trend folders DataFolder/yy/mm of a FolderID. Throws Failure File when the FolderID is
// refused (modTrendFile::TrendFolderPath) or the folders cannot be made, with the system's reason.
void MakeMonthFolder(const QString &folderID);
// Writes a log's trend file at `path` (TrendDatFilePath of the log), in its month folder made
// beforehand (MakeMonthFolder), without waiting for it to reach the disk (wholefile::write). Throws
// Failure File, naming the path and the system's reason, when it cannot be written; nothing is
// left at `path` then.
void WriteTrendFile(const modTrendFile::TrendFileWriter &file, const QString &path);

// The defaults ClearDatas gives: every header field but LogNo and the `kept` fields (the empty
// date, dashed identities, 0), every channel field but UpperLimit (-101, empty texts, Unit_l
// "-101", Enable false) and, with `keepThird`, Third.
void ClearHeader(logfields::LogHeader &header, std::initializer_list<qint32> kept = {});
void ClearChannel(logfields::GasChannel &channel, bool keepThird = false);

// "mm" + the locale's date separator + "yy" of a log date.
QString FolderIdOf(const QDateTime &date);
// prefix + "ddhhnnss" + "_" + serial number.
QString LogNameOf(const char *prefix, const QDateTime &date, const QString &serialNo);

// The trend data file of a log: <DataFolder>/yy/mm/<Names>_T<types>_L<logNo>.Dat, `types` the stored
// code of its kind (Log_Head Types), the name cleaned by modTrendFile::SafeFileName. The Types and
// LogNo keep the files of logs that share a name apart (an interval and a bar-hole log, or two
// alarm trends, of the same second). Empty when the FolderID is refused (see
// modTrendFile::TrendFolderPath).
QString TrendDatFilePath(const QString &folderID, const QString &names, qint32 types, qint32 logNo);
// The trend data files (not empty) of the trend logs whose Log_Head rows also meet `andCondition`
// (" AND ...", the program's own SQL; empty for every trend log). Throws the Failure of the query.
QStringList TrendFilesOf(dao::Database &db, const QString &andCondition = {});

// The trend data files the Log_Head rows of every trend log name, read row by row: a row with a
// value that cannot be read (a LogNo past 32 bits) names no file of its own, but every file of
// its FolderID and Names may be its file.
struct StoredTrendFiles
{
    struct UnreadableRow
    {
        QString folderID;
        QString names;
    };
    QSet<QString> files; // cleaned paths
    QList<UnreadableRow> unreadable;
    QString firstFailure; // why the first of them could not be read
};
// The trend file's path without the Types and LogNo that end its name (as TrendDatFilePath writes
// them): what every trend file of its log's FolderID and Names has, and so every file a row that
// could not be read may name. Empty for a path that is no trend file's.
QString LogOfTrendFile(const QString &trendFile);
// Of the trend logs whose Log_Head rows also meet `andCondition` (as TrendFilesOf takes it), every
// trend log when it is empty. `afterRow`, when given, is called after each row is read: a caller
// that lets the window's events through between the steps of a long read. Throws the Failure of the
// query.
StoredTrendFiles ReadStoredTrendFiles(dao::Database &db, const QString &andCondition = {},
                                      const std::function<void()> &afterRow = {});

// The channel fields of a trend log's Log_Head row, all 25.
extern const std::array<qint32, GasChannelInfo::Count> kTrendChannelColumns;
// The channel fields of the Log_Head row of a history or event log: settings, statistics, alarm
// levels, Ratio, LoFlag and, last, Third.
extern const std::array<qint32, 18> kSummaryChannelColumns;

// Adds the Log_Head columns Interval, Sampling, Dcount, LunchBreak, the six range limits and AH1.
void AddHeaderNumbers(logstore::RowValues &row, const logfields::LogHeader &header);
// Adds the Log_Head columns of `fields` of channels 0 to `count` - 1 ("Gas1Name" ...); an empty or
// blank Name, Unit or Unit_l is stored as one blank.
void AddChannelColumns(logstore::RowValues &row, const Channels &channels, int count, std::span<const qint32> fields);

// The Log_Head row of a trend log: the header fields (Last only `withLast`), Types, RomNum, the 25
// fields of each channel 0 to 4 (UpperLimit only `withUpperLimits`) and Model; blank texts are
// stored as one blank, identities in their stored form.
logstore::RowValues LogHeadValues(const logfields::LogHeader &header, const Channels &channels, LogType types,
                                  qint32 romNumber, const QString &model, bool withLast, bool withUpperLimits = true);
// Whether a trend log of this start date, identity, Types and (when not empty) model is stored.
bool LogIsStored(dao::Database &db, const logfields::LogHeader &header, LogType types, const QString &model);
// The trend files (not empty) that the stored rows of such a log name; nothing when it is not
// stored. Throws the Failure of the query.
std::optional<QStringList> StoredLogTrendFiles(dao::Database &db, const logfields::LogHeader &header, LogType types,
                                               const QString &model);
// The stored form of the identities: UserID blank -> "", StationID blank -> " ", SerialNo through
// modMain::EmptyFieldText kind 2.
QString StoredUserID(const QString &userID);
QString StoredStationID(const QString &stationID);
QString StoredSerialNo(const QString &serialNo);

// Loads header fields from their Log_Head columns, a Null column giving the field's default: Names
// "Name None", Dates the present time, Last the empty date, identities as blank (dashed), FolderID
// "00/00", the range limits -101, every other number 0.
void LoadHeaderFields(const logstore::HeadRow &row, std::span<const qint32> fields, logfields::LogHeader &header);
// Loads fields of channel `channel` (0 to 5) from their Log_Head columns, a Null column giving
// the field's default: empty Name and Unit, Unit_l "-101", Enable true, the no-data date, -101 for
// every number.
void LoadChannelFields(const logstore::HeadRow &row, int channel, std::span<const qint32> fields,
                       logfields::GasChannel &gas);
// Whether a third sensor (channel 2) of this name is kept from the user: one named exactly
// "H2_CO-H2", outside maker mode.
bool IsHiddenSensor(const QString &thirdSensorName);
// Loads the channel columns of channels 0 to 4 from a Log_Head row, with the defaults of a Null
// column; channel 4 reports its statistics as blank (-121, the empty date); channel 2 is blanked
// when IsHiddenSensor; Factor is rescaled from Point and Point_l (-101 when
// the rescale overflows).
void LoadChannels(const dao::Recordset &row, Channels &channels);

// The raw-data export of a reload: the lines (without line ends) written to
// <StartFolder>/<Names>.csv, each ended by CR LF. Throws Failure File when it cannot be written.
void WriteRawDataFile(const QString &names, const QStringList &lines);
// A date as the raw-data file writes it: the general date, the date alone at midnight.
QString RawDateText(const QDateTime &date);
// A value in its shortest general form with the user's decimal symbol.
QString RawValueText(float value);
// A line of the raw-data file: the date, then each value as `valueText` writes it, after a comma.
QString RawDataLine(const QDateTime &date, const std::array<float, kChannelSlots> &values, QString (*valueText)(float));

} // namespace trendlog
