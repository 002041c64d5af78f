#pragma once

#include "core/clsToken.h"
#include "instrument/InstrumentProperties.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <span>
#include <string_view>

class clsInstrument;
class uclKvif;

// Turns one reply frame of the instrument into stored values: checks its checksum and length,
// cuts out its head, result character and data fields, and then, chosen by the head from one
// table, stores the fields in the link's clsInstrument (lowering the change flags of what it
// stored), compares a write reply with the value the upload sent, judges an acknowledgement, or
// fills a field of the link (connection, zero and span results, completion of a clear).
//
// The table names the properties of clsInstrument's own property table: a setting with one value
// per reply finds its property by its read head there; replies with several fields list their
// fields as rules (field number, property, index, conversion). A conversion that fails ends the
// parse: what was stored stays, and the reply is refused unless its row is "accepted first".
class ReplyParser
{
public:
    explicit ReplyParser(uclKvif &link);

    // The reply from STX through its terminator. Each CR of it is replaced by a comma (once the
    // checksum has been checked). True when the reply is accepted.
    bool Parse(QByteArray &reply);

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
        qint8 field;  // its place, f0 = 0
        qint8 index;  // the property's index, or IndexFromF0
        Conv conv;
    };

    struct Row;
    using Handler = bool (ReplyParser::*)(const Row &);
    struct Row
    {
        std::string_view head;
        Handler handler;
        bool acceptedFirst = false;  // a conversion failure still accepts the reply
        Guard guard = Guard::None;
        Conv conv = Conv::Text;      // settings with one value
        GuardFail guardFail = GuardFail::Refuse;
        WriteTest test = WriteTest::Same;
        qint8 count = -1;            // the exact field count asked for, -1 any
        CountLog countLog = CountLog::None;
        std::span<const Field> fields = {};
    };

    // Every head the parser knows, in table order.
    static std::span<const Row> Rows();
    // The property of a setting with one value per reply, found by its read head ("XT,R") in
    // clsInstrument's property table.
    static instrument::PropertyId SettingProperty(std::string_view head);

private:
    struct NoInstrument {};

    const Row *rowOf(const QByteArray &head) const;
    clsInstrument &instrument() const;
    QString field(int n) const { return m_tokens.Tokens(qint16(n)); }
    int fieldCount() const { return m_tokens.TokenCount(); }
    bool guardHolds(Guard guard, const QString &text) const;
    QVariant converted(Conv conv, const QString &text) const;
    int indexOf(const Field &rule) const;
    void lowerFlag(instrument::PropertyId property, int index) const;
    bool countHolds(const Row &row) const;
    void logLine(CountLog line) const;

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

    uclKvif &m_link;
    QByteArray m_frame;  // the whole reply, CR replaced by commas
    char m_result = 0;   // the result character
    QString m_data;      // the data text
    clsToken m_tokens;
};
