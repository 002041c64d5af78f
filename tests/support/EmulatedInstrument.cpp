/*
 * Answers an instrument's text commands from data in memory: an identity with its settings, two
 * memories and a clock. answer() cuts a frame into a head such as "GJ,R", a two-character code and
 * the data, tries the special commands first and falls through to the general reading and writing
 * of settings. Settings are kept as text in the form a read returns, so writes convert their
 * values before storing them. Long operations set one shared countdown, which the completion polls
 * lower. Refused commands get a NAK.
 */
#include "support/EmulatedInstrument.h"

#include "platform/WallClock.h"

#include <cstring>
#include <optional>

using namespace instrumentframes;

namespace {

// How a setting's fields are read back and written: per field 'h' hexadecimal (two digits at
// least), 'H' hexadecimal of four digits, 'd' decimal, 't' text (a last text field takes the rest
// of the data, commas included).
struct SettingFormat
{
    const char *code;
    // The length of this string is the setting's field count. A non-empty writeFields needs as
    // many characters, because convertWrite() indexes both with the same position.
    const char *readFields;
    const char *writeFields; // empty: the setting cannot be written
};

// Read and write forms can differ: "GT" is written in decimal and read in hexadecimal, so writing
// 30 stores 1E.
const SettingFormat SettingFormats[] = {
    {"LP", "h", "h"},         {"XT", "h", "h"},         {"GT", "h", "d"},       {"GY", "h", "d"},
    {"LJ", "h", "d"},         {"LK", "h", ""},          {"PN", "h", "d"},       {"AP", "d", "d"},
    {"AM", "h", "d"},         {"AF", "d", "d"},         {"AB", "d", "d"},       {"MY", "h", "d"},
    {"SC", "H", "H"},         {"SD", "d", "d"},         {"SM", "d", "d"},       {"BK", "H", "H"},
    {"BJ", "d", "d"},         {"BL", "d", "d"},         {"U0", "h", "d"},       {"U7", "h", "d"},
    {"O7", "d", "d"},         {"O4", "h", "d"},         {"XI", "h", "d"},       {"XL", "d", "d"},
    {"JZ", "d", "d"},         {"U8", "h", "d"},         {"SJ", "d", "d"},       {"SG", "d", "d"},
    {"PG", "d", "d"},         {"XP", "d", "d"},         {"XW", "d", "d"},       {"XA", "d", "d"},
    {"EN", "d", "d"},         {"B0", "hh", "dd"},       {"XB", "hh", "dh"},     {"MR", "Hdd", "Hdd"},
    {"BU", "hhhd", "hhhd"},   {"OI", "hh", "dd"},       {"MO", "dt", "dt"},     {"MP", "dt", "dt"},
    {"US", "ddddd", "ddddd"}, {"UZ", "ddddd", "ddddd"}, {"PS", "tttt", "tttt"}, {"W9", "tttttt", "tttttt"},
    {"LQ", "hhhh", "dddd"},   {"KW", "dd", "dd"},       {"BP", "dd", "dd"},     {"UJ", "t", "t"},
    {"MZ", "t", "t"},         {"CP", "t", "t"},         {"HF", "t", "t"},       {"RA", "t", "t"},
};

// Commands that name a gas channel or an entry in their first field; their data is kept as sent.
const char *const ChannelCommands[] = {"A7", "B9", "B8", "B7", "S4", "SA", "V0"};

// Commands that are only acknowledged.
const char *const AcknowledgedHeads[] = {"DW,W", "FB,W", "FB,R", "AJ,W", "AJ,R", "XH,W", "SQ,W", "W7,W",
                                         "S1,D", "S2,W", "MX,R", "RL,S", "RL,E", "RM,S", "RM,E"};

// Operations that run a while; their completion is polled with the "C" command.
const char *const PolledOperations[] = {"XC,W", "XY,W", "UX,W", "SZ,W"};
// "SZ,C" is handled apart because its final answer carries a stored value. "LR,C" has no partner
// in PolledOperations because "LR,W" starts a wait only with data "1".
const char *const CompletionPolls[] = {"XC,C", "XY,C", "UX,C", "LR,C"};

// A template, so that it takes the lists above with their different lengths. The comparison is by
// content, not by pointer.
template <typename List>
bool contains(const List &list, const QByteArray &text)
{
    for (const char *entry : list) {
        if (text == entry)
            return true;
    }
    return false;
}

// Null for a code that is not in the table, which write() turns into a NAK. The pointer refers to
// the static table, so nobody has to free it.
const SettingFormat *settingFormat(const QByteArray &code)
{
    for (const SettingFormat &format : SettingFormats) {
        if (code == format.code)
            return &format;
    }
    return nullptr;
}

// A negative value as its low 16 bits, as the instrument stores it.
QByteArray hexText(int value, int digits)
{
    // -5 becomes FFFB; without the mask it would widen to 32 bits.
    return value < 0 ? hexDigits(value & 0xFFFF, 0) : hexDigits(value, digits);
}

QByteArray ack(const QByteArray &head, const QByteArray &data = {})
{
    return reply(head, ACK, data);
}

QByteArray nak(const QByteArray &head)
{
    return reply(head, NAK);
}

// The first field and what follows its comma.
std::pair<QByteArray, QByteArray> splitFirst(const QByteArray &data)
{
    // "03,A,B" gives "03" and "A,B"; later commas stay in the second part.
    const qsizetype comma = data.indexOf(',');
    if (comma < 0)
        return {data, {}};
    return {data.left(comma), data.mid(comma + 1)};
}

// A written value in the read format; nothing when a number field is no number. Fields the
// write leaves out keep their stored value.
std::optional<QByteArray> convertWrite(const SettingFormat &format, const QByteArray &data, const QByteArray &stored)
{
    const int count = static_cast<int>(std::strlen(format.readFields));
    // Empty data still splits into one empty field. A number field then refuses it, while a text
    // field stores the empty text.
    QList<QByteArray> fields = data.split(',');
    // With the format "dt" the data "1,a,b" becomes the fields "1" and "a,b". Formats that end in
    // a number simply ignore surplus fields.
    if (format.readFields[count - 1] == 't' && fields.size() > count) {
        const QByteArray rest = fields.mid(count - 1).join(',');
        fields = fields.mid(0, count - 1);
        fields << rest;
    }
    const QList<QByteArray> old = stored.split(',');
    QList<QByteArray> result;
    for (int i = 0; i < count; ++i) {
        if (i >= fields.size()) {
            result << old.value(i, "0");
            continue;
        }
        if (format.readFields[i] == 't') {
            result << fields.at(i);
            continue;
        }
        bool ok = false;
        const char written = format.writeFields[i];
        // The base comes from the write format, the stored form from the read format. For "XB"
        // (read "hh", write "dh") the data "10,1F" is stored as "0A,1F". One bad number rejects
        // the whole write, so no part of it is stored.
        const int value = fields.at(i).trimmed().toInt(&ok, written == 'h' || written == 'H' ? 16 : 10);
        if (!ok)
            return std::nullopt;
        const char read = format.readFields[i];
        result << (read == 'd' ? QByteArray::number(value) : hexText(value, read == 'H' ? 4 : 2));
    }
    return result.join(',');
}

std::optional<int> hexNumber(const QByteArray &digits, int width)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    // The width must match exactly: for width 2, "0A" gives 10, while "A" and "00A" give nothing.
    if (!ok || digits.size() != width)
        return std::nullopt;
    return value;
}

} // namespace

EmulatedInstrument::EmulatedInstrument()
    : m_identity(InstrumentIdentity::sample()), m_image(ImageSize, '\xFF'), m_secondMemory(SecondMemorySize, '\xFF')
{
    // clock() adds the time elapsed on this timer, so it has to run from the start.
    m_clockAge.start();
}

void EmulatedInstrument::setIdentity(const InstrumentIdentity &identity)
{
    m_identity = identity;
    // The new identity brings its own clock value, so the elapsed time has to count from now.
    m_clockAge.restart();
}

void EmulatedInstrument::setImage(const QByteArray &image)
{
    // Cutting and then padding gives exactly ImageSize bytes for any input, which block() relies
    // on when it slices by number.
    m_image = image.left(ImageSize).leftJustified(ImageSize, '\xFF');
}

void EmulatedInstrument::setSecondMemory(const QByteArray &memory)
{
    // Brought to its fixed size in the same way, for page().
    m_secondMemory = memory.left(SecondMemorySize).leftJustified(SecondMemorySize, '\xFF');
}

QDateTime EmulatedInstrument::clock() const
{
    // A stopped clock returns the same time on every call, which lets a test compare exact values.
    return m_identity.clockRuns ? m_identity.clock.addMSecs(m_clockAge.elapsed()) : m_identity.clock;
}

void EmulatedInstrument::setClock(const QByteArray &digits)
{
    // The century is put in front because the clock sends only two year digits: "240314090507" is
    // 2024-03-14 09:05:07.
    const QDate date = QDate::fromString(QString::fromLatin1("20" + digits.left(6)), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(QString::fromLatin1(digits.mid(6)), QStringLiteral("HHmmss"));
    // Malformed digits leave the clock as it was; the sender still gets its frame echoed.
    if (digits.size() != 12 || !date.isValid() || !time.isValid())
        return;
    m_identity.clock = wallclock::at(date, time);
    m_clockAge.restart();
}

EmulatedInstrument::Answer EmulatedInstrument::answer(const Frame &frame)
{
    const QByteArray &body = frame.body;
    if (body.size() < 4)
        return {};
    const QByteArray head = body.left(4);
    const QByteArray code = body.left(2);
    // "GJ,W,01,02,03,04" splits into the head "GJ,W", the code "GJ" and the data "01,02,03,04".
    // Data is empty when the body ends with the head.
    const QByteArray data = body.mid(5);
    if (body.at(2) != ',' || (body.size() > 4 && body.at(4) != ','))
        return {nak(head)};

    if (head == "RC,R")
        return {ack(head, m_identity.modelWord)};
    if (head == "RO,W")
        return {ack(head), true};
    if (head == "HC,R")
        return {ack(head, clock().toString(QStringLiteral("yyMMddHHmmss")).toLatin1())};
    if (head == "HC,W") {
        setClock(data);
        return {frame.raw}; // the instrument echoes the clock write
    }
    if (head == "GJ,R") {
        QList<QByteArray> records;
        for (int channel = 0; channel < 4; ++channel)
            records << m_identity.gasRecord(channel);
        return {ack(head, records.join(','))};
    }
    if (head == "GJ,W")
        return {gasTable(head, data)};
    if (head == "EP,R")
        return {block(head, data)};
    if (head == "EF,R")
        return {page(head, data)};
    if (code == "XS" || code == "XZ")
        return {list(head, data)};
    if (code == "IN" || code == "HN" || code == "BS")
        return {identityText(head, data)};
    // Has to come before the general R and W branches, which would look these codes up as settings
    // and refuse those they do not find.
    if (contains(AcknowledgedHeads, head))
        return {ack(head)};
    if (contains(PolledOperations, head) || (head == "LR,W" && data == "1")) {
        // All operations share this one count, so starting another restarts the wait. "XC,W"
        // erases the image at once, not when the polls report completion.
        m_busyLeft = m_busyPolls;
        if (head == "XC,W")
            m_image.fill('\xFF');
        return {ack(head)};
    }
    if (head == "LR,W")
        return {ack(head)};
    if (contains(CompletionPolls, head))
        return {poll(head, {})};
    if (head == "SZ,C")
        return {poll(head, m_identity.settings.value(QStringLiteral("SZ")))};
    if (head == "S2,C")
        return {ack(head, m_identity.settings.value(QStringLiteral("S2")))};
    if (head.at(3) == 'R')
        return {read(head, code, data)};
    if (head.at(3) == 'W')
        return {write(head, code, data)};
    return {nak(head)};
}

QByteArray EmulatedInstrument::read(const QByteArray &head, const QByteArray &code, const QByteArray &argument) const
{
    QString key = QString::fromLatin1(code);
    if (code == "LI") {
        key = InstrumentIdentity::key(code, argument);
        // A missing library entry is acknowledged with stars, whereas other missing settings get a
        // NAK below.
        if (!m_identity.settings.contains(key))
            return ack(head, argument + ",***,**********"); // an empty library entry
    } else if (contains(ChannelCommands, code)) {
        // "SA,R," without a channel reads channel 0.
        key = InstrumentIdentity::key(code, argument.isEmpty() ? QByteArray("00") : argument);
    }
    const auto found = m_identity.settings.constFind(key);
    return found == m_identity.settings.cend() ? nak(head) : ack(head, *found);
}

QByteArray EmulatedInstrument::write(const QByteArray &head, const QByteArray &code, const QByteArray &data)
{
    if (contains(ChannelCommands, code)) {
        const QString key = InstrumentIdentity::key(code, splitFirst(data).first);
        // Only entries that already exist can be written, so a write cannot add a channel. The
        // data is stored with its first field, which a later read returns too.
        if (!m_identity.settings.contains(key))
            return nak(head);
        m_identity.settings[key] = data;
        return ack(head, data);
    }
    const SettingFormat *format = settingFormat(code);
    // Refuses codes without a format and those that can only be read, such as "LK".
    if (!format || !*format->writeFields)
        return nak(head);
    const QString key = QString::fromLatin1(code);
    const auto value = convertWrite(*format, data, m_identity.settings.value(key));
    if (!value)
        return nak(head);
    m_identity.settings[key] = *value;
    // The reply carries the stored form, not the sent one: "GT" written as 30 is answered with 1E.
    return ack(head, *value);
}

QByteArray EmulatedInstrument::list(const QByteArray &head, const QByteArray &data)
{
    const bool stations = head.startsWith("XS");
    const auto [entry, name] = splitFirst(data);
    // Points into the identity, so reading and writing share the lookup and the reply. With
    // "XS,W,03,DOCK" it ends at station entry 3 and the answer's data is "03,DOCK".
    QByteArray *target = nullptr;
    if (entry == "**") {
        target = stations ? &m_identity.stationId : &m_identity.userId;
    } else {
        QList<QByteArray> &entries = stations ? m_identity.stationList : m_identity.userList;
        const auto index = hexNumber(entry, 2);
        // An index past the end is refused, so a write cannot lengthen the list.
        if (!index || *index >= entries.size())
            return nak(head);
        target = &entries[*index];
    }
    if (head.at(3) == 'W')
        *target = name;
    return ack(head, entry + ',' + *target);
}

QByteArray EmulatedInstrument::identityText(const QByteArray &head, const QByteArray &data)
{
    // Bound by reference, so the assignment below changes the identity itself. The last case is
    // "BS", the only other code answer() sends here.
    QByteArray &text = head.startsWith("IN")   ? m_identity.serialNo
                       : head.startsWith("HN") ? m_identity.dummySerial
                                               : m_identity.specNo;
    if (head.at(3) == 'W')
        text = data;
    return ack(head, text);
}

QByteArray EmulatedInstrument::gasTable(const QByteArray &head, const QByteArray &data)
{
    const QList<QByteArray> tableNos = data.split(',');
    if (tableNos.size() != 4)
        return nak(head);
    // Filled aside and assigned only at the end, so a bad number on a later channel leaves the
    // present gases untouched.
    std::array<EmulatedGas, 4> gases;
    for (int channel = 0; channel < 4; ++channel) {
        const auto tableNo = hexNumber(tableNos.at(channel), 2);
        if (!tableNo)
            return nak(head);
        // The key joins channel and table number: channel 2 with "05" looks up "02,05".
        const QByteArray entry = m_identity.settings.value(
            InstrumentIdentity::key("LI", "0" + QByteArray::number(channel) + ',' + tableNos.at(channel)));
        const QList<QByteArray> fields = entry.split(',');
        // A missing entry splits into a single field and so falls under the limit of 7. The star
        // test matches the empty entry read() answers, whose ten stars land in field 3 behind
        // channel, number and "***".
        if (*tableNo == 0 || fields.size() < 7 || fields.at(3).startsWith('*'))
            continue; // no gas on the channel
        gases[channel] = {fields.at(3).trimmed(), fields.at(4), fields.at(5), fields.at(6).trimmed(), *tableNo};
    }
    m_identity.gases = gases;
    return ack(head, data);
}

QByteArray EmulatedInstrument::block(const QByteArray &head, const QByteArray &data) const
{
    const auto number = hexNumber(data, 4);
    // The number counts blocks, not bytes, and must lie below the number of whole blocks in the
    // image.
    if (!number || *number >= ImageSize / BlockSize)
        return nak(head);
    return blockReply(*number, m_image.mid(*number * BlockSize, BlockSize));
}

QByteArray EmulatedInstrument::page(const QByteArray &head, const QByteArray &data) const
{
    const auto number = hexNumber(data, 4);
    if (!number || *number >= SecondMemorySize / PageSize)
        return nak(head);
    // Unlike block(), which hands over the raw bytes, this sends two hexadecimal characters per
    // byte behind the repeated page number.
    return ack(head, data + ',' + m_secondMemory.mid(*number * PageSize, PageSize).toHex().toUpper());
}

QByteArray EmulatedInstrument::poll(const QByteArray &head, const QByteArray &result)
{
    // With a count of 2 the first two polls get SUB and the third gets the ACK with the result. If
    // nothing was started, the first poll is acknowledged at once.
    if (m_busyLeft > 0) {
        --m_busyLeft;
        return reply(head, SUB);
    }
    return ack(head, result);
}
