#pragma once

#include "core/clsToken.h"
#include "instrument/GasChannels.h"
#include "instrument/InstrumentProperties.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <array>
#include <span>
#include <string_view>
#include <variant>

class clsInstrument;

// What a reply tells the link control about the link itself. The parser reads it; the control
// stores it (uclKvif::ParseReply).
namespace replynews {

// "RC,R" holding the model name: the instrument answered the connect poll.
struct ConnectAnswer
{};
// "UX,C", "DW,C", "XC,C", "XY,C", "LR,C": whether the polled operation is complete.
struct OperationCompletion
{
    bool complete = false;
};
// "SZ,C" and "S2,C": the zero or span calibration result, four characters; empty while busy.
struct ZeroCalResult
{
    QString result;
};
struct SpanCalResult
{
    QString result;
};
// "DN,R": the live readings of gas channels 0 to 3.
struct LiveReadings
{
    std::array<float, instrument::kGasChannels> values{};
};
// "EF,R": one page of the memory dump listing, its number and its data as hexadecimal text.
struct DumpPage
{
    qint32 page = 0;
    QString hexData;
};
// "S1,D" acknowledged: the calibration factors the instrument echoed back.
struct CalibrationFactors
{
    QString echoed;
};

} // namespace replynews

using LinkNews =
    std::variant<std::monostate, replynews::ConnectAnswer, replynews::OperationCompletion, replynews::ZeroCalResult,
                 replynews::SpanCalResult, replynews::LiveReadings, replynews::DumpPage, replynews::CalibrationFactors>;

// What one reply came to.
struct ParsedReply
{
    bool accepted = false;
    // What an accepted reply tells the link control, for the control to store (none for most
    // replies).
    LinkNews news;
    // The line the reply calls for in the communication log ("<<< Format error >>>", …); empty
    // for none.
    QString logLine;
};

// Turns one reply frame of the instrument into stored values: checks its checksum and length,
// cuts out its head, result character and data fields, and then, chosen by the head from one
// table, stores the fields in the clsInstrument it is given (lowering the change flags of what it
// stored), compares a write reply with the value the upload sent, judges an acknowledgement, or
// reads what the reply tells the link itself (connection, zero and span results, completion of a
// clear, live readings, a memory dump page), which it returns for the link control to store.
//
// The table names the properties of clsInstrument's own property table: a setting with one value
// per reply finds its property by its read head there; replies with several fields list their
// fields as rules (field number, property, index, conversion). A conversion that fails ends the
// parse: what was stored stays, and the reply is refused unless its row is "accepted first".
class ReplyParser
{
public:
    // The replies fill `instrument` (none: a reply that stores in it is refused); the clock-write
    // reply must echo `lastFrame`, the frame sent last; the connect reply must hold `modelName`.
    ReplyParser(clsInstrument *instrument, const QByteArray &lastFrame, const QString &modelName);

    // The reply from STX through its terminator. Each CR of it is replaced by a comma (once the
    // checksum has been checked).
    ParsedReply Parse(QByteArray &reply);

    // How a field becomes a value (or, in a write reply, what it is compared with).
    enum class Conv : quint8 {
        Text,          // as received
        Trimmed,       // without blanks around it (compared with the trimmed property)
        Hex,           // replyfields::Hex
        Dec,           // replyfields::Dec
        Long,          // replyfields::Long
        Single,        // replyfields::Single
        SingleOrStars, // Single; eight asterisks give -101
        Threshold,     // modGasCommon::ThresholdValue
        Flag,          // 1 when the field begins with "1"; compared as the flag text "1" / "0"
        HexSingle,     // modHexSingle::HexToSingle
        Reading,       // replyfields::Reading
        DecAtMost1,    // Dec, a value above 1 taken as 1
        ConfirmTime,   // Hex as single precision, 0 taken as 0.5
        DataFrom3rd,   // not a field: the data text from its third character on
    };
    // The test a first field must pass before the row stores or compares anything.
    enum class Guard : quint8 { None, Hex, Dec, FourChars, SpecTypeDigit, InsideDigits };
    // What a reply whose guard fails does.
    enum class GuardFail : quint8 { Refuse, AcceptKeep, StoreMinusOne, StoreZero };
    // How a write reply of a setting with one value is accepted.
    enum class WriteTest : quint8 { Same, FlagText, Always };
    // The log line of a refused field count.
    enum class CountLog : quint8 { None, Format, Response };

    // The index a field rule stores at: a fixed index, or the channel / entry number in f0.
    static constexpr qint8 IndexFromF0 = -1;
    struct Field
    {
        instrument::PropertyId property;
        qint8 field; // its place, f0 = 0
        qint8 index; // the property's index, or IndexFromF0
        Conv conv;
    };

    struct Row;
    using Handler = bool (ReplyParser::*)(const Row &);
    struct Row
    {
        std::string_view head;
        Handler handler;
        bool acceptedFirst = false; // a conversion failure still accepts the reply
        Guard guard = Guard::None;
        Conv conv = Conv::Text; // settings with one value
        GuardFail guardFail = GuardFail::Refuse;
        WriteTest test = WriteTest::Same;
        qint8 count = -1; // the exact field count asked for, -1 any
        CountLog countLog = CountLog::None;
        std::span<const Field> fields = {};
    };

    // Every head the parser knows, in table order.
    static std::span<const Row> Rows();
    // The property of a setting with one value per reply, found by its read head ("XT,R") in
    // clsInstrument's property table.
    static instrument::PropertyId SettingProperty(std::string_view head);

private:
    struct NoInstrument
    {};

    const Row *rowOf(const QByteArray &head) const;
    clsInstrument &instrument() const;
    QString field(int n) const { return m_tokens.Tokens(qint16(n)); }
    int fieldCount() const { return m_tokens.TokenCount(); }
    bool parse(QByteArray &reply);
    bool guardHolds(Guard guard, const QString &text) const;
    QVariant converted(Conv conv, const QString &text) const;
    int indexOf(const Field &rule) const;
    void lowerFlag(instrument::PropertyId property, int index) const;
    bool countHolds(const Row &row);
    void logLine(CountLog line);

    // Handlers of the table.
    bool storeSetting(const Row &row);
    bool compareSetting(const Row &row);
    bool storeFields(const Row &row);
    bool compareFields(const Row &row);
    bool checkCount(const Row &row);
    bool acceptAlways(const Row &row);
    bool acknowledge(const Row &row);
    bool acknowledgeSilently(const Row &row);
    bool completion(const Row &row);
    bool connect(const Row &row);
    bool readClock(const Row &row);
    bool clockEcho(const Row &row);
    bool storeGasRecords(const Row &row);
    bool storeLibraryEntry(const Row &row);
    bool storeAlarmPoints(const Row &row);
    bool storeLatestResults(const Row &row);
    bool storeListEntry(const Row &row);
    bool storeInitialGo(const Row &row);
    bool checkAutoCalWrite(const Row &row);
    bool zeroPoll(const Row &row);
    bool spanPoll(const Row &row);
    bool storeLiveReadings(const Row &row);
    bool collectDumpPage(const Row &row);
    bool storeCalibrationFactors(const Row &row);

    static const Row kRows[];

    clsInstrument *const m_instrument;
    const QByteArray m_lastFrame;
    const QString m_modelName;
    LinkNews m_news;
    QString m_logLine;
    QByteArray m_frame; // the whole reply, CR replaced by commas
    char m_result = 0;  // the result character
    QString m_data;     // the data text
    clsToken m_tokens;
};
