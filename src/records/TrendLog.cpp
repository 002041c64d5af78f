/*
 * Decodes the log header of a dump image into header and channel fields, names the log and its
 * trend file, and carries the same fields to and from Log_Head rows. ParseHeader moves one
 * position through the block and hands each channel block to ParseChannelBlock, with reads going
 * through BlockBytes so that a short block ends in a Failure. Blank fields travel as negative
 * status codes inside the same number fields as readings, so code that uses a value has to test
 * for them first. Names and FolderID come from the parsed date and serial number, and together
 * with Types and LogNo they give the path of the trend file. The month folder must exist before
 * WriteTrendFile is called. Lookups of stored logs depend on identities being put in their stored
 * form exactly as the row writer does.
 */
#include "records/TrendLog.h"

#include "core/Globals.h"
#include "core/StatusCode.h"
#include "core/TextHelpers.h"
#include "core/modBinaryDump.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "core/modTrendFile.h"
#include "instrument/GasChannels.h"
#include "platform/Failure.h"
#include "platform/NumberFormat.h"
#include "platform/WholeFile.h"
#include "platform/locale.h"
#include "records/LogKinds.h"
#include "records/LogStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

using namespace logfields;

namespace trendlog {

namespace {

constexpr float kNoData = kNoDataCode;
constexpr qint32 kDD = modBinaryDump::kBlankDD;
// The blank code as a float. It is a small whole number, so it converts exactly and can be
// compared with ==.
constexpr float kBlankDD = kDD;
constexpr qint32 kChannelBlockSize = 28;
constexpr qint32 kStationSerialSize = 20;
constexpr float kSpecialFull = 100000;
constexpr float kSpecialRaw = 34564;
constexpr quint8 kMarkByte = 0xEE;
// What peek gives for a byte outside the block, so the end of a block looks the same as unwritten
// flash.
constexpr quint8 kErased = 0xFF;
const char *const kUnits[] = {"vol%", "%LEL", "ppm", "ppb", "%"};

// The low digit 8 lies just above the channel digits 2 to 7, so such a code always ends the run of
// channel blocks. The limits then follow it directly.
bool hasRangeLimits(quint8 endCode)
{
    return endCode == 0x08 || endCode == 0x28 || endCode == 0x48;
}

bool isLoggingInterval(qint32 seconds)
{
    for (const qint32 allowed : {10, 20, 30, 60, 180, 300, 600})
        if (seconds == allowed)
            return true;
    return false;
}

QString unitText(int unitCode)
{
    // The code is the upper half of a byte, 0 to 15, and must not be negative. Codes 0 to 4 pick a
    // unit (1 gives "%LEL") and 5 to 15 give one blank.
    return unitCode < int(std::size(kUnits)) ? QLatin1String(kUnits[unitCode]) : QStringLiteral(" ");
}

float expandedScaled(const BlockBytes &bytes, qint64 index, int point)
{
    return Scaled(modGasCommon::ExpandValue16(bytes.word(index)), point);
}

// The member of a single-precision channel field; null for the other fields.
float GasChannel::*singleField(qint32 index)
{
    // LoadChannelFields falls back on this table for any index without a case of its own. A new
    // float field that is missing here is skipped there without an error and keeps its old value.
    static constexpr std::pair<qint32, float GasChannel::*> kSingles[] = {
        {GasChannelInfo::Full, &GasChannel::Full},       {GasChannelInfo::Desit, &GasChannel::Desit},
        {GasChannelInfo::Max, &GasChannel::Max},         {GasChannelInfo::Min, &GasChannel::Min},
        {GasChannelInfo::Avr, &GasChannel::Avr},         {GasChannelInfo::Warning, &GasChannel::Warning},
        {GasChannelInfo::Alarm, &GasChannel::Alarm},     {GasChannelInfo::Stel, &GasChannel::Stel},
        {GasChannelInfo::Twa, &GasChannel::Twa},         {GasChannelInfo::Ratio, &GasChannel::Ratio},
        {GasChannelInfo::Third, &GasChannel::Third},     {GasChannelInfo::Change, &GasChannel::Change},
        {GasChannelInfo::Factor, &GasChannel::Factor},   {GasChannelInfo::Full_l, &GasChannel::Full_l},
        {GasChannelInfo::Desit_l, &GasChannel::Desit_l}, {GasChannelInfo::UpperLimit, &GasChannel::UpperLimit}};
    for (const auto &[fieldIndex, member] : kSingles)
        if (fieldIndex == index)
            return member;
    return nullptr;
}

// Ratio, Change, Factor, UpperLimit, LoFlag and the _l fields are not touched and keep what was
// loaded.
void blankChannel(GasChannel &channel)
{
    channel.Name.clear();
    channel.Unit.clear();
    for (float *field : {&channel.Full, &channel.Desit, &channel.Avr, &channel.Max, &channel.Min, &channel.Warning,
                         &channel.Alarm, &channel.Stel, &channel.Twa, &channel.Third})
        *field = kNoData;
    channel.Point = qint16(kNoDataCode);
    channel.MaxDate = channel.MinDate = NoDataDate();
    channel.Enable = false;
}

} // namespace

// ---------------------------------------------------------------- BlockBytes

void BlockBytes::require(qint64 index, qint64 count) const
{
    // The sum is made in 64 bits, so an index near the 32-bit limit cannot wrap around and pass. A
    // read may end exactly at the block's end: in 100 bytes a word at 98 is accepted and one at 99
    // throws.
    if (index < 0 || index + count > m_bytes.size())
        throw Failure(
            Failure::Kind::OutOfRange,
            QStringLiteral("%1 bytes from %2 lie outside a block of %3").arg(count).arg(index).arg(m_bytes.size()));
}

quint8 BlockBytes::byte(qint64 index) const
{
    require(index, 1);
    return quint8(m_bytes.at(index));
}

quint16 BlockBytes::word(qint64 index) const
{
    require(index, 2);
    // The quint8 casts keep a byte of 0x80 or more from being sign-extended and spoiling the high
    // half. Bytes 12 34 (hex) give 0x1234, which is 4660.
    return quint16(quint8(m_bytes.at(index)) << 8 | quint8(m_bytes.at(index + 1)));
}

qint32 BlockBytes::blankCode(qint64 index) const
{
    // A blank mark is a pair, so a single byte left at the end of the block throws here instead of
    // counting as "not blank".
    require(index, 2);
    return modBinaryDump::BlankCode(quint8(m_bytes.at(index)), quint8(m_bytes.at(index + 1)));
}

QString BlockBytes::text(qint64 index, qint32 count) const
{
    require(index, count);
    return modBinaryDump::BytesToText(m_bytes, qint32(index), count);
}

QDateTime BlockBytes::date(qint64 index) const
{
    // A date takes six bytes; ParseHeader relies on this when it reads LunchBreak at offset 6
    // after the date.
    require(index, 6);
    return modBinaryDump::BytesToDate(m_bytes, qint32(index));
}

QDateTime BlockBytes::optionalDate(qint64 index) const
{
    // Only DD DD counts as "no date". A pair with any other blank code is still decoded as a date.
    return blankCode(index) == kDD ? EmptyDate() : date(index);
}

quint8 BlockBytes::peek(qint64 index) const
{
    return (index >= 0 && index < m_bytes.size()) ? quint8(m_bytes.at(index)) : kErased;
}

bool BlockBytes::isMark(qint64 index) const
{
    // A lone EE in the last byte is no mark, because the byte after it reads as FF.
    return peek(index) == kMarkByte && peek(index + 1) == kMarkByte;
}

// ---------------------------------------------------------------- values

float Scaled(double value, int point)
{
    // Every reading is scaled: the powers a decimal point takes are looked up, each the exact
    // double std::pow gives for it.
    static constexpr std::array<double, 10> kPowersOfTen{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    // The decimal point is half a byte in the image and can reach 15, beyond the table, so
    // std::pow covers the rest. A Point left at -101 also comes this way: 1 / 10^-101 is 1e101,
    // which the check below refuses.
    const double divisor =
        (point >= 0 && point < int(kPowersOfTen.size())) ? kPowersOfTen[std::size_t(point)] : std::pow(10.0, point);
    const double result = value / divisor;
    // The check has to come before the cast, since converting a double outside the float range is
    // undefined. isfinite also stops a NaN, which would pass the comparison because every
    // comparison with NaN is false.
    if (!std::isfinite(result) || std::fabs(result) > std::numeric_limits<float>::max())
        throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));
    return float(result);
}

double ExpandedWithTop(const BlockBytes &bytes, qint64 index, const GasChannel &channel)
{
    const double value = modGasCommon::ExpandValue16(bytes.word(index));
    // With Full 100000 and Desit 100 the raw 34564 becomes 100100; on any other scale 34564 is an
    // ordinary value. No decimal point is applied to the result. Both constants are whole numbers
    // that a float holds exactly, so == is reliable.
    return (channel.Full == kSpecialFull && value == kSpecialRaw) ? double(channel.Desit) + channel.Full : value;
}

float Reading(const BlockBytes &bytes, qint64 index, int point)
{
    // The codes are negative and 0 means "no mark", so 0 can serve as the test. A code is returned
    // unscaled: DD DD gives -121 whatever the decimal point, and callers can compare it directly.
    const qint32 blank = bytes.blankCode(index);
    return blank != 0 ? float(blank) : expandedScaled(bytes, index, point);
}

// ---------------------------------------------------------------- header

HeaderResult ParseHeader(const BlockBytes &bytes, qint32 &position, const HeaderKind &kind, LogHeader &header,
                         Channels &channels)
{
    // Offsets count from the mark: LogNo at 2, UserID at 5, StationID at 21, SerialNo at 38 and
    // Interval at 58. The serial number's 20 bytes end just where Interval starts.
    const qint32 mark = position;
    header.LogNo = bytes.word(mark + 2);
    header.UserID = modMain::EmptyFieldText(bytes.text(mark + 5, 16), identitykind::UserId);
    header.StationID = modMain::EmptyFieldText(bytes.text(mark + 21, 16), identitykind::StationId);
    header.SerialNo = modMain::EmptyFieldText(bytes.text(mark + 38, 20), identitykind::SerialNo);
    // The serial number becomes part of the log's name, so it is checked before anything is built
    // from it. On this refusal and the next one `position` still points at the mark, while the
    // header already holds the fields read so far.
    if (!modMain::IsIdentifierText(header.SerialNo))
        return HeaderResult::BadSerialNo;
    header.Interval = bytes.word(mark + 58);
    if (kind.checkInterval && !isLoggingInterval(header.Interval))
        return HeaderResult::BadInterval;

    // Interval takes bytes 58 and 59, so the first channel code lies at 60.
    position = mark + 60;
    // Blocks may come in any order and number, since each code names its own channel; a repeated
    // code overwrites the earlier block. The loop ends at the first byte that is no channel code,
    // and a block that runs out before one throws from byte().
    for (quint8 code = bytes.byte(position); IsChannelCode(code, kind.snapshotCodes); code = bytes.byte(position)) {
        // Code 0x27 names slot 5, so a kind with five slots refuses it, while the default of six
        // accepts every channel code. The test comes before the parse so that a refused block
        // changes no channel, and `position` stays on that block.
        if ((code & 0x0F) - 2 >= kind.channelSlots)
            return HeaderResult::BadChannel;
        ParseChannelBlock(bytes, position, header, channels);
        position += kChannelBlockSize;
    }
    // `position` is now on the code that ended the loop. It either announces the range limits or
    // is a single byte to step over.
    if (hasRangeLimits(bytes.byte(position))) {
        for (int i = 0; i < int(header.Ranges.size()); ++i) {
            const qint64 at = position + 1 + 2 * i;
            // Only DD DD is turned into its code. Every other pair is kept as the plain 16-bit
            // number, neither expanded nor scaled.
            header.Ranges[std::size_t(i)] = bytes.blankCode(at) == kDD ? kDD : bytes.word(at);
        }
        // The code byte, six limits of two bytes and one more byte that is not read here: 1 + 12 +
        // 1 = 14.
        position += 14;
    } else {
        position += 1;
    }
    // Six bytes of date, then one byte each for LunchBreak and AH1, which makes the step of 8
    // below.
    header.Dates = bytes.date(position);
    header.LunchBreak = bytes.byte(position + 6);
    header.AH1 = bytes.byte(position + 7);
    position += 8;
    if (kind.stationSerialNo) {
        header.StationSerialNo =
            modMain::EmptyFieldText(bytes.text(position, kStationSerialSize), identitykind::SerialNo);
        position += kStationSerialSize;
    }

    // peek is used here because a header may end at the very end of its block. The missing bytes
    // then read as FF FF and mean "no limits", where a strict read would throw.
    const bool noLimits = (bytes.peek(position) == kErased && bytes.peek(position + 1) == kErased)
                          || (kind.upperLimitsStopAtMark && bytes.isMark(position));
    if (!noLimits) {
        for (int c = 0; c < kind.upperLimitChannels; ++c) {
            // The limits are packed without gaps, and only enabled channels have one. With
            // channels 0 and 2 enabled, the second pair belongs to channel 2. The channels must
            // therefore come in with Enable cleared: a flag left from an earlier log would shift
            // every pair after it.
            if (!channels[c].Enable)
                continue;
            channels[c].UpperLimit = expandedScaled(bytes, position, channels[c].Point);
            position += 2;
        }
    }

    // Needs Dates and SerialNo, so it can run only once both have been read.
    header.Names = LogNameOf(kind.namePrefix, header.Dates, header.SerialNo);
    header.FolderID = FolderIdOf(header.Dates);
    // Done last, so that it replaces whatever a channel block put there, and so that enabling the
    // channel here cannot make the loop above read a limit for it.
    if (kind.temperatureChannel)
        SetTemperatureChannel(channels[GasChannelSource::kTemperatureChannel]);
    return HeaderResult::Accepted;
}

bool IsChannelCode(quint8 code, bool snapshotCodes)
{
    // The high digit is the group and the low digit the channel plus 2. 0x35 is channel 3, but
    // only with snapshotCodes; 0x08 has a valid group and fails on its low digit.
    const quint8 group = code & 0xF0;
    const quint8 channel = code & 0x0F;
    const bool codeGroup = group == 0x00 || group == 0x20 || group == 0x40 || (snapshotCodes && group == 0x30);
    return codeGroup && channel >= 2 && channel <= 7;
}

void ParseChannelBlock(const BlockBytes &bytes, qint32 at, LogHeader &header, Channels &channels)
{
    const quint8 code = bytes.byte(at);
    // Snapshot codes are accepted here for every kind, since the function is not told the kind;
    // ParseHeader has already applied that rule. The check also guards the index below, as a low
    // digit of 0 or 1 would give a negative slot.
    if (!IsChannelCode(code, true))
        throw Failure(Failure::Kind::Invalid, QStringLiteral("No channel code at %1").arg(at));
    GasChannel &channel = channels[std::size_t((code & 0x0F) - 2)];
    channel.Name = texthelpers::trimBlanks(bytes.text(at + 1, 10));
    // This byte lies after Full and Desit in the block but has to be read first, because every
    // number of the channel is scaled by its point. 0x12 means unit 1 (%LEL) and two decimals, so
    // a raw Desit of 5 becomes 0.05.
    const quint8 pointAndUnit = bytes.byte(at + 15);
    channel.Point = pointAndUnit & 0x0F;
    channel.Unit = unitText(pointAndUnit >> 4);
    channel.Full = expandedScaled(bytes, at + 11, channel.Point);
    // Desit is taken as a plain word, unlike Full and the levels, which pass through
    // ExpandValue16.
    channel.Desit = Scaled(bytes.word(at + 13), channel.Point);
    // The four levels go through Reading, so a blank one keeps its status code instead of becoming
    // a scaled number.
    channel.Warning = Reading(bytes, at + 16, channel.Point);
    channel.Alarm = Reading(bytes, at + 18, channel.Point);
    channel.Stel = Reading(bytes, at + 20, channel.Point);
    channel.Twa = Reading(bytes, at + 22, channel.Point);
    const bool lel = channel.Unit == QLatin1String("%LEL");
    // A ratio is read only for a %LEL channel; for other units the bytes are ignored and the field
    // is blank. Here and for Third only DD DD counts as blank.
    channel.Ratio = (lel && bytes.blankCode(at + 24) != kDD) ? expandedScaled(bytes, at + 24, channel.Point) : kBlankDD;
    channel.Third = bytes.blankCode(at + 26) == kDD ? kBlankDD : expandedScaled(bytes, at + 26, channel.Point);
    channel.Enable = true;
    // Past the check above, a code below 0x20 is 0x02 to 0x07. When the blocks of one header
    // disagree, the last one that sets Sampling decides.
    if (code < 0x20)
        header.Sampling = 0;
    else if (code >= 0x40)
        header.Sampling = 1;
}

void MakeMonthFolder(const QString &folderID)
{
    const QString folder = modTrendFile::TrendFolderPath(folderID);
    if (folder.isEmpty())
        throw Failure(Failure::Kind::File, QStringLiteral("No trend folder for the folder id %1").arg(folderID));
    std::error_code error;
    // A folder that already exists is not an error, so this can be called again for each log of
    // the same month. The error_code form is used so that the failure leaves as a Failure and not
    // as a filesystem exception.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error)
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot create the trend folder %1: %2")
                                               .arg(folder, QString::fromLocal8Bit(error.message().c_str())));
}

void WriteTrendFile(const modTrendFile::TrendFileWriter &file, const QString &path)
{
    QString error;
    if (!wholefile::write(path, file.bytes(), &error))
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot write the trend file %1: %2").arg(path, error));
}

void SetTemperatureChannel(GasChannel &channel)
{
    channel.Name = QStringLiteral("Temperature");
    // One decimal matches the step of 0.1 below: a raw 235 scales to 23.5. Ratio, UpperLimit and
    // the statistics are left as they were.
    channel.Point = 1;
    channel.Unit = QStringLiteral("\u00B0C");
    channel.Full = 70;
    channel.Desit = 0.1f;
    channel.Warning = channel.Alarm = channel.Stel = channel.Twa = channel.Third = kBlankDD;
    channel.Enable = true;
}

namespace {

// Appends the two digits of `value` (0 to 99) as the date formats "MM", "yy", "dd", "HH", "mm" and
// "ss" write them. Every log names itself this way, so the date formatter's parsing of its pattern
// is left out.
void appendTwoDigits(QString &text, int value)
{
    text += QLatin1Char(char('0' + value / 10));
    text += QLatin1Char(char('0' + value % 10));
}

} // namespace

QString FolderIdOf(const QDateTime &date)
{
    // An invalid date formats as nothing; a year before 1 has no two plain digits.
    if (!date.isValid() || date.date().year() < 1)
        return date.toString(QStringLiteral("MM")) + userlocale::dateSeparator() + date.toString(QStringLiteral("yy"));
    // A date in March 2024 with "/" as the separator gives "03/24".
    QString id;
    appendTwoDigits(id, date.date().month());
    id += userlocale::dateSeparator();
    appendTwoDigits(id, date.date().year() % 100);
    return id;
}

QString LogNameOf(const char *prefix, const QDateTime &date, const QString &serialNo)
{
    // The 5th at 14:03:09 with prefix "al" and serial "A1" gives "al05140309_A1". Month and year
    // are missing from the name and are found only in the FolderID. An invalid date leaves the
    // digits out: "al_A1".
    QString name;
    name.reserve(qsizetype(std::strlen(prefix)) + 8 + 1 + serialNo.size()); // prefix, ddHHmmss, _, serial
    name += QLatin1String(prefix);
    if (date.isValid()) {
        const QTime time = date.time();
        appendTwoDigits(name, date.date().day());
        appendTwoDigits(name, time.hour());
        appendTwoDigits(name, time.minute());
        appendTwoDigits(name, time.second());
    }
    name += QLatin1Char('_');
    name += serialNo;
    return name;
}

QString TrendDatFilePath(const QString &folderID, const QString &names, qint32 types, qint32 logNo)
{
    // The numbers are filled in before the name is joined on, so a "%1" inside a name is never
    // taken for a place marker. Types 3 and LogNo 12 end the name with "_T3_L12".
    return modTrendFile::TrendFilePath(folderID, names + QStringLiteral("_T%1_L%2").arg(types).arg(logNo));
}

namespace {

// trendFileOfRow reads these columns by position, so their order here and the indexes there must
// change together.
const QString kTrendFileColumns = QStringLiteral("FolderID, Names, Types, LogNo");

// The trend file (or none) of the current row of a set of kTrendFileColumns. Throws the Failure
// of a value that cannot be read.
QString trendFileOfRow(const dao::Recordset &row)
{
    return TrendDatFilePath(row.text(0), row.text(1), row.int32(2), row.int32(3));
}

// The trend files (not empty) of the rows of a set of kTrendFileColumns.
QStringList trendFilesOfRows(dao::Recordset &rows)
{
    // Starts at the set's current row and leaves the set at its end, so the rows cannot be read
    // again afterwards.
    QStringList files;
    for (; !rows.atEnd(); rows.moveNext()) {
        const QString path = trendFileOfRow(rows);
        if (!path.isEmpty())
            files << path;
    }
    return files;
}

// The rows of the logs of every kind that has trend files.
dao::Recordset trendLogRows(dao::Database &db, const QString &andCondition)
{
    // One "?" and one bound code are added per kind, in the same order, so three kinds give "IN
    // (?, ?, ?)".
    QStringList marks;
    QVariantList codes;
    for (const LogType kind : logkinds::WithTrendFiles()) {
        marks << QStringLiteral("?");
        codes << logtype::Code(kind);
    }
    // The condition is joined on after arg() has run, so a "%" in it, as in a LIKE pattern, stays
    // as it is.
    return db.openRecordset(QStringLiteral("SELECT %1 FROM Log_Head WHERE Types IN (%2)")
                                    .arg(kTrendFileColumns, marks.join(QStringLiteral(", ")))
                                + andCondition,
                            codes, dao::Scroll::ForwardOnly);
}

} // namespace

QStringList TrendFilesOf(dao::Database &db, const QString &andCondition)
{
    // One row that cannot be read throws and ends the whole list; ReadStoredTrendFiles is the
    // variant that carries on past such rows.
    dao::Recordset rows = trendLogRows(db, andCondition);
    return trendFilesOfRows(rows);
}

QString LogOfTrendFile(const QString &trendFile)
{
    // The "$" ties the match to the end of the path, so a log name that itself contains "_T1_L2"
    // is cut only at its real ending. "al05_A1_T3_L12.Dat" gives "al05_A1". The optional minus
    // allows for negative codes and numbers.
    static const QRegularExpression kNumbers(QStringLiteral("_T-?\\d+_L-?\\d+\\.Dat$"));
    const QRegularExpressionMatch numbers = kNumbers.match(trendFile);
    return numbers.hasMatch() ? trendFile.left(numbers.capturedStart()) : QString();
}

StoredTrendFiles ReadStoredTrendFiles(dao::Database &db, const QString &andCondition,
                                      const std::function<void()> &afterRow)
{
    StoredTrendFiles stored;
    for (dao::Recordset rows = trendLogRows(db, andCondition); !rows.atEnd(); rows.moveNext()) {
        // The try covers a single row, so a bad value costs only that row's path and the loop goes
        // on. The Failure of the query itself is raised outside it and reaches the caller.
        try {
            const QString path = trendFileOfRow(rows);
            if (!path.isEmpty())
                stored.files.insert(QDir::cleanPath(path));
        } catch (const Failure &failure) {
            stored.unreadable.append({rows.text(0), rows.text(1)});
            if (stored.firstFailure.isEmpty())
                stored.firstFailure = failure.message();
        }
        // Called for unreadable rows too. It stands outside the try, so anything it throws ends
        // the read instead of being booked as a bad row.
        if (afterRow)
            afterRow();
    }
    return stored;
}

void ClearHeader(LogHeader &header, std::initializer_list<qint32> kept)
{
    // A full copy is needed because the reset below wipes the fields that LogNo and `kept` are
    // restored from.
    const LogHeader old = header;
    header = LogHeader();
    header.LogNo = old.LogNo;
    header.Dates = header.Last = header.PowerOnStart = header.PowerOnEnd = EmptyDate();
    // The blank text is passed through EmptyFieldText so that a cleared identity looks the same as
    // one read blank from an image or a row.
    header.UserID = modMain::EmptyFieldText(QStringLiteral(" "), identitykind::UserId);
    header.StationID = modMain::EmptyFieldText(QStringLiteral(" "), identitykind::StationId);
    header.SerialNo = header.StationSerialNo = modMain::EmptyFieldText(QStringLiteral(" "), identitykind::SerialNo);
    // Runs after the defaults so that a kept field wins over them.
    for (const qint32 index : kept)
        copyHeaderField(old, header, index);
}

void ClearChannel(GasChannel &channel, bool keepThird)
{
    // Saved before the reset. UpperLimit always survives; Third is set to -101 with the others and
    // put back only on request.
    const float upperLimit = channel.UpperLimit;
    const float third = channel.Third;
    channel = GasChannel();
    channel.UpperLimit = upperLimit;
    for (float *field : {&channel.Full, &channel.Desit, &channel.Max, &channel.Min, &channel.Avr, &channel.Warning,
                         &channel.Alarm, &channel.Stel, &channel.Twa, &channel.Ratio, &channel.Third, &channel.Change,
                         &channel.Factor, &channel.Full_l, &channel.Desit_l})
        *field = kNoData;
    channel.Point = channel.Point_l = qint16(kNoDataCode);
    // The empty date here, while blankChannel and the loading of a Null column use the no-data
    // date.
    channel.MaxDate = channel.MinDate = EmptyDate();
    channel.Unit_l = QStringLiteral("-101");
    if (keepThird)
        channel.Third = third;
}

// ---------------------------------------------------------------- Log_Head row

const std::array<qint32, GasChannelInfo::Count> kTrendChannelColumns{
    GasChannelInfo::Name,      GasChannelInfo::Full,    GasChannelInfo::Desit,   GasChannelInfo::Enable,
    GasChannelInfo::Point,     GasChannelInfo::Unit,    GasChannelInfo::Max,     GasChannelInfo::Avr,
    GasChannelInfo::Min,       GasChannelInfo::MaxDate, GasChannelInfo::MinDate, GasChannelInfo::Warning,
    GasChannelInfo::Alarm,     GasChannelInfo::Stel,    GasChannelInfo::Twa,     GasChannelInfo::Ratio,
    GasChannelInfo::Full_l,    GasChannelInfo::Desit_l, GasChannelInfo::Point_l, GasChannelInfo::Unit_l,
    GasChannelInfo::Change,    GasChannelInfo::Factor,  GasChannelInfo::LoFlag,  GasChannelInfo::Third,
    GasChannelInfo::UpperLimit};

// The size is written out by hand. With fewer entries than 18 the array would still compile and
// fill up with index 0, so change both together.
const std::array<qint32, 18> kSummaryChannelColumns{
    GasChannelInfo::Name,   GasChannelInfo::Full,    GasChannelInfo::Desit,   GasChannelInfo::Enable,
    GasChannelInfo::Point,  GasChannelInfo::Unit,    GasChannelInfo::Max,     GasChannelInfo::Avr,
    GasChannelInfo::Min,    GasChannelInfo::MaxDate, GasChannelInfo::MinDate, GasChannelInfo::Warning,
    GasChannelInfo::Alarm,  GasChannelInfo::Stel,    GasChannelInfo::Twa,     GasChannelInfo::Ratio,
    GasChannelInfo::LoFlag, GasChannelInfo::Third};

void AddHeaderNumbers(logstore::RowValues &row, const LogHeader &header)
{
    constexpr std::size_t kRanges = std::tuple_size_v<decltype(header.Ranges)>;
    // Built once, on the first call. It relies on the range fields having consecutive indexes from
    // LEL_lo in the order of header.Ranges; LoadHeaderFields makes the same assumption the other
    // way round.
    static const auto rangeColumns = [] {
        std::array<QString, kRanges> names;
        for (std::size_t i = 0; i < kRanges; ++i)
            names[i] = headerColumn(LogBaseInfo::LEL_lo + qint32(i));
        return names;
    }();
    row.add(QStringLiteral("Interval"), header.Interval)
        .add(QStringLiteral("Sampling"), header.Sampling)
        .add(QStringLiteral("Dcount"), header.Dcount)
        .add(QStringLiteral("LunchBreak"), header.LunchBreak);
    for (std::size_t i = 0; i < kRanges; ++i)
        row.add(rangeColumns[i], header.Ranges[i]);
    row.add(QStringLiteral("AH1"), header.AH1);
}

void AddChannelColumns(logstore::RowValues &row, const Channels &channels, int count, std::span<const qint32> fields)
{
    // Columns are added channel by channel, in the order of `fields`. `count` must not exceed
    // kChannelSlots, the size of the array.
    for (int n = 0; n < count; ++n) {
        for (const qint32 field : fields) {
            const QString &column = channelColumn(n, field);
            withChannelField(channels[std::size_t(n)], field, [&](const auto &value) {
                // The field's type is known at compile time inside the lambda, so only texts get
                // the blank treatment and numbers, dates and flags are added as they are.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
                    row.add(column, logstore::BlankWhenEmpty(value));
                else
                    row.add(column, value);
            });
        }
    }
}

logstore::RowValues LogHeadValues(const LogHeader &header, const Channels &channels, LogType types, qint32 romNumber,
                                  const QString &model, bool withLast, bool withUpperLimits)
{
    // The four forms of the row, by Last and the upper limits.
    static logstore::InsertColumns forms[2][2]{{{QStringLiteral("Log_Head"), 1}, {QStringLiteral("Log_Head"), 1}},
                                               {{QStringLiteral("Log_Head"), 1}, {QStringLiteral("Log_Head"), 1}}};
    // The flags serve as indexes: with Last but without upper limits the row uses forms[1][0].
    // Each combination needs its own entry because its set of columns differs.
    logstore::RowValues row(forms[withLast][withUpperLimits]);
    row.add(QStringLiteral("Names"), logstore::BlankWhenEmpty(header.Names));
    row.add(QStringLiteral("Dates"), header.Dates);
    if (withLast)
        row.add(QStringLiteral("Last"), header.Last);
    row.add(QStringLiteral("LogNo"), header.LogNo);
    // The identities are stored through the same functions that storedLogConditions uses. If one
    // side changed alone, logs already stored would no longer be found.
    row.add(QStringLiteral("UserID"), StoredUserID(header.UserID));
    row.add(QStringLiteral("StationID"), StoredStationID(header.StationID));
    row.add(QStringLiteral("SerialNo"), StoredSerialNo(header.SerialNo));
    row.add(QStringLiteral("Types"), logtype::Code(types));
    row.add(QStringLiteral("RomNum"), romNumber);
    row.add(QStringLiteral("FolderID"), logstore::BlankWhenEmpty(header.FolderID));
    AddHeaderNumbers(row, header);
    // UpperLimit is the last channel field.
    const std::span<const qint32> fields(kTrendChannelColumns);
    // Dropping the last entry removes UpperLimit only while it stays last in kTrendChannelColumns;
    // a field added after it would be dropped in its place.
    AddChannelColumns(row, channels, instrument::kChannels, withUpperLimits ? fields : fields.first(fields.size() - 1));
    row.add(QStringLiteral("Model"), model);
    return row;
}

namespace {

// The Log_Head conditions of a stored log of this start date, identity, Types and (when not empty)
// model.
QList<std::pair<QString, QVariant>> storedLogConditions(const LogHeader &header, LogType types, const QString &model)
{
    // LogNo and Names are not compared, so a log read again under another number still matches its
    // stored row.
    QList<std::pair<QString, QVariant>> conditions{{QStringLiteral("Dates"), header.Dates},
                                                   {QStringLiteral("UserID"), StoredUserID(header.UserID)},
                                                   {QStringLiteral("SerialNo"), StoredSerialNo(header.SerialNo)},
                                                   {QStringLiteral("StationID"), StoredStationID(header.StationID)},
                                                   {QStringLiteral("Types"), logtype::Code(types)}};
    if (!model.isEmpty())
        conditions.append({QStringLiteral("Model"), model});
    return conditions;
}

} // namespace

bool LogIsStored(dao::Database &db, const LogHeader &header, LogType types, const QString &model)
{
    return logstore::HeadRowExists(db, storedLogConditions(header, types, model));
}

std::optional<QStringList> StoredLogTrendFiles(dao::Database &db, const LogHeader &header, LogType types,
                                               const QString &model)
{
    dao::Recordset rows = logstore::HeadRowsWhere(db, kTrendFileColumns, storedLogConditions(header, types, model));
    // No row and no file are kept apart: nullopt means the log is not stored, while an empty list
    // means it is stored but its rows name no file.
    if (rows.atEnd())
        return std::nullopt;
    return trendFilesOfRows(rows);
}

QString StoredUserID(const QString &userID)
{
    return logstore::BlankWhenEmpty(userID, 0);
}

QString StoredStationID(const QString &stationID)
{
    return logstore::BlankWhenEmpty(stationID, 1);
}

QString StoredSerialNo(const QString &serialNo)
{
    return modMain::EmptyFieldText(serialNo, identitykind::SerialNo);
}

void LoadHeaderFields(const logstore::HeadRow &row, std::span<const qint32> fields, LogHeader &header)
{
    for (const qint32 index : fields) {
        const QString column = headerColumn(index);
        // A Null column is read as one blank, which EmptyFieldText treats like a blank identity,
        // so both show the same dashes.
        const auto identity = [&](qint16 kind) {
            return modMain::EmptyFieldText(row.text(column, QStringLiteral(" ")), kind);
        };
        switch (index) {
        case LogBaseInfo::Names: header.Names = row.text(column, QStringLiteral("Name None")); break;
        case LogBaseInfo::Dates: header.Dates = row.date(column, logstore::WallClockNow()); break;
        case LogBaseInfo::Last: header.Last = row.date(column, EmptyDate()); break;
        case LogBaseInfo::UserID: header.UserID = identity(0); break;
        case LogBaseInfo::StationID: header.StationID = identity(1); break;
        case LogBaseInfo::SerialNo: header.SerialNo = identity(2); break;
        case LogBaseInfo::FolderID: header.FolderID = row.text(column, QStringLiteral("00/00")); break;
        case LogBaseInfo::Interval: header.Interval = row.int32(column, 0); break;
        case LogBaseInfo::Sampling: header.Sampling = row.int16(column, 0); break;
        case LogBaseInfo::Dcount: header.Dcount = row.int32(column, 0); break;
        case LogBaseInfo::LunchBreak: header.LunchBreak = row.int16(column, 0); break;
        case LogBaseInfo::AH1: header.AH1 = row.int16(column, 0); break;
        default:
            // The range limits share this branch and go to their slot by distance from LEL_lo. Any
            // other index without a case is skipped and leaves the header unchanged.
            if (index >= LogBaseInfo::LEL_lo && index <= LogBaseInfo::vol_hi)
                header.Ranges[std::size_t(index - LogBaseInfo::LEL_lo)] = row.int32(column, kNoDataCode);
            break;
        }
    }
}

void LoadChannelFields(const logstore::HeadRow &row, int channel, std::span<const qint32> fields, GasChannel &gas)
{
    constexpr qint16 kNoData16 = qint16(kNoDataCode);
    for (const qint32 index : fields) {
        const QString &column = channelColumn(channel, index);
        switch (index) {
        case GasChannelInfo::Name: gas.Name = row.text(column, QString()); break;
        case GasChannelInfo::Unit: gas.Unit = row.text(column, QString()); break;
        case GasChannelInfo::Unit_l: gas.Unit_l = row.text(column, QStringLiteral("-101")); break;
        case GasChannelInfo::Point: gas.Point = row.int16(column, kNoData16); break;
        case GasChannelInfo::Point_l: gas.Point_l = row.int16(column, kNoData16); break;
        case GasChannelInfo::LoFlag: gas.LoFlag = row.int16(column, kNoData16); break;
        case GasChannelInfo::MaxDate: gas.MaxDate = row.date(column, NoDataDate()); break;
        case GasChannelInfo::MinDate: gas.MinDate = row.date(column, NoDataDate()); break;
        // A Null flag counts as enabled here, although ClearChannel sets Enable to false.
        case GasChannelInfo::Enable: gas.Enable = row.flag(column, true); break;
        default:
            // singleField gives null for an index it does not know, and that field is then left as
            // it was.
            if (float GasChannel::*const field = singleField(index))
                gas.*field = row.single(column, kNoData);
            break;
        }
    }
}

bool IsHiddenSensor(const QString &thirdSensorName)
{
    return !Globals::MakerMode && thirdSensorName == QLatin1String("H2_CO-H2");
}

void LoadChannels(const dao::Recordset &recordset, Channels &channels)
{
    const logstore::HeadRow row(recordset);
    // Slot 5 is not stored in the row, so whatever `channels` holds there stays.
    for (int n = 0; n < instrument::kChannels; ++n) {
        GasChannel &channel = channels[std::size_t(n)];
        LoadChannelFields(row, n, kTrendChannelColumns, channel);
        if (n == GasChannelSource::kTemperatureChannel) {
            channel.Avr = channel.Max = channel.Min = kBlankDD;
            channel.MaxDate = channel.MinDate = EmptyDate();
        }
        // Tested after the load, as the decision needs the stored name. Only channel 2 is tested;
        // the same name on another channel stays visible.
        if (n == 2 && IsHiddenSensor(channel.Name))
            blankChannel(channel);
        // Has to follow the load of all fields, because it combines Factor with both Point and
        // Point_l.
        channel.Factor = RescaledFactor(channel.Factor, channel.Point, channel.Point_l);
    }
}

// ---------------------------------------------------------------- raw-data export

void WriteRawDataFile(const QString &names, const QStringList &lines)
{
    // The name passes through SafeFileName, so the file on disk can be named differently from the
    // log.
    const QString path =
        QDir(Globals::StartFolder).filePath(modTrendFile::SafeFileName(names) + QStringLiteral(".csv"));
    // The whole text is built in memory and written in one go. It is UTF-8 without a byte order
    // mark, and an empty list gives an empty file.
    QByteArray content;
    for (const QString &line : lines)
        content += line.toUtf8() + "\r\n";
    if (!wholefile::replace(path, content))
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot write the raw-data file %1").arg(path));
}

QString RawDateText(const QDateTime &date)
{
    // The time is left out only at exactly midnight: 00:00:00 gives the date alone, 00:00:10 gives
    // date and time.
    if (date.time() == QTime(0, 0))
        return userlocale::shortDateText(date.date());
    return userlocale::generalDateText(date);
}

QString RawValueText(float value)
{
    return numberformat::userText(value, -1);
}

QString RawDataLine(const QDateTime &date, const std::array<float, kChannelSlots> &values, QString (*valueText)(float))
{
    QString line = RawDateText(date);
    // All six slots are written, used or not, so a channel keeps its place in every line.
    for (const float value : values)
        line += QLatin1Char(',') + valueText(value);
    return line;
}

} // namespace trendlog
