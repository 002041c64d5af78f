/*
 * Compares two setting blocks, given as hexadecimal text, and lists each setting that differs as a
 * label, a tab and its new value. Two tables drive the work: one describes a gas section and is
 * applied once per gas at a shifted start, the other describes the settings common to the
 * instrument. Both public functions turn their texts into bytes and pass them to changeLines,
 * which walks the tables in order, so table order is line order. They differ in strictness:
 * ChangeLines throws on malformed input, while ReadableChangeLines compares whatever leading part
 * can be read.
 */
#include "records/SettingChangeDecoder.h"

#include "core/modBinaryDump.h"
#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "platform/Failure.h"
#include "platform/NumberFormat.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

namespace settingchange {

namespace {

// How a field's bytes become text, carried out in valueText. The kind also fixes how many bytes
// are read there: two for Number, FourDigits and Level, three for Date, and one for the others
// except Text, which goes by the field's length, and Secret, which reads none.
enum class Value : quint8 {
    Decimal,    // the byte, 0 to 255
    Number,     // the two bytes, high byte first, 0 to 65,535
    FourDigits, // the two bytes as four digits, with leading zeros, the last four of five
    Text,       // the bytes as text, a zero byte a blank
    Bits,       // the byte as eight base-2 digits
    Letter,     // the character of code byte + 65: A for 0
    Date,       // the three bytes, "/" between them
    OnOff,      // "ON" for 1, else "OFF"
    Level,      // an alarm level with the gas section's decimals, or its blank mark
    Choice,     // the text the byte's value chooses
    Secret,     // a password: "****"
};

enum class Label : quint8 {
    Common,     // the label as it stands
    Gas,        // "gas", the gas number and the label
    GasOpening, // "★ gas", the gas number and the label
    AnyGas,     // the label as it stands, in every gas section
};

struct Choice
{
    int value;
    const char *text;
};

// A byte not listed is no error but takes the text of `other`, so a two-way setting needs only one
// listed value. An empty `other` leaves nothing after the tab of the line.
struct Choices
{
    std::span<const Choice> listed;
    const char *other; // the text of every other value
};

// The length must agree with the kind of value: appendChanges checks bounds and compares bytes by
// the length, but valueText reads as many bytes as the kind needs. A length too small would let it
// read past the checked range and miss changes in the later bytes.
struct Field
{
    int offset; // within the gas section, or in the block for the common settings
    int length;
    const char *label;
    Value value;
    Label form = Label::Common;
    // Must be set for Value::Choice, since valueText dereferences it without a test.
    const Choices *choices = nullptr;
};

// Distance from one gas section to the next. The entries of kGasFields fill it exactly, offsets 0
// to 33, and the common settings begin at 136, which is 4 × 34.
constexpr int kGasSectionSize = 34;
constexpr int kUnitDecimalsOffset = 2;

constexpr Choice kDestination[] = {{0, "国内"}};
constexpr Choice kDateFormat[] = {{0, "Day/Month/Year"}, {1, "Month/Day/Year"}};
constexpr Choice kLelType[] = {{0, "TZK"}, {1, "IEC"}, {2, "USA"}};
constexpr Choice kAlarmMode[] = {{1, "自己保持"}};
constexpr Choice kTwaKind[] = {{1, "積算"}};
constexpr Choice kBuzzerVolume[] = {{1, "HI"}};
constexpr Choice kConfirmation[] = {{0, "OFF"}, {1, "LED"}, {2, "BUZZER"}, {3, "LED+BUZZER"}};
constexpr Choice kExpiryAction[] = {{0, "使用を確認する"}, {1, "使用不可"}};
constexpr Choice kExpiryGases[] = {{0, "4ガス"}};

constexpr Choices kDestinationChoices{kDestination, "輸出"};
constexpr Choices kDateFormatChoices{kDateFormat, "Year/Month/Day"};
constexpr Choices kLelTypeChoices{kLelType, ""};
constexpr Choices kAlarmModeChoices{kAlarmMode, "自動リセット"};
constexpr Choices kTwaKindChoices{kTwaKind, "TWA"};
constexpr Choices kBuzzerVolumeChoices{kBuzzerVolume, "LOW"};
constexpr Choices kConfirmationChoices{kConfirmation, ""};
constexpr Choices kExpiryActionChoices{kExpiryAction, "何もしない"};
constexpr Choices kExpiryGasesChoices{kExpiryGases, "ALLガス"};

// Offsets count from the start of the gas section, so one table serves every gas.
constexpr Field kGasFields[] = {
    {0, 1, " COMB", Value::Decimal, Label::GasOpening},
    {1, 1, " SUBCOMB", Value::Decimal, Label::Gas},
    {kUnitDecimalsOffset, 1, " 単位・小数桁", Value::Bits, Label::Gas},
    {3, 10, " ガス名", Value::Text, Label::Gas},
    {13, 2, " 1st警報点", Value::Level, Label::Gas},
    {15, 2, " 2nd警報点", Value::Level, Label::Gas},
    {17, 2, " 3rd警報点", Value::Level, Label::Gas},
    {19, 2, " STEL警報点", Value::Level, Label::Gas},
    {21, 2, " TWA警報点", Value::Level, Label::Gas},
    {23, 2, " CAL濃度", Value::Level, Label::Gas},
    {25, 1, " CALグループ", Value::Letter, Label::Gas},
    {26, 3, " メンテナンスお知らせ日", Value::Date, Label::Gas},
    {29, 3, " センサ交換日", Value::Date, Label::Gas},
    {32, 1, "サプレスのONOFF設定", Value::OnOff, Label::AnyGas},
    {33, 1, "ゼロ追尾のONOFF設定", Value::OnOff, Label::AnyGas},
};

// Offsets count from the start of the block and run from 136 to 213 without a gap. No entry is a
// Level or carries a gas label, which is why changeLines can pass 0 for the gas and the decimals.
constexpr Field kCommonFields[] = {
    {136, 10, "SEP No", Value::Text},
    {146, 1, "仕向け", Value::Choice, Label::Common, &kDestinationChoices},
    {147, 2, "バックライト時間", Value::FourDigits},
    {149, 1, "自動バックライトONFF", Value::OnOff},
    {150, 1, "日付書式", Value::Choice, Label::Common, &kDateFormatChoices},
    {151, 1, "LCD上下反転", Value::OnOff},
    {152, 1, "LCDバックグラウンド設定", Value::OnOff},
    {153, 1, "LCDコントラスト数値", Value::Decimal},
    {154, 1, "ロングライフモードのONOFF設定", Value::OnOff},
    {155, 1, "可燃性LEL数値設定", Value::Choice, Label::Common, &kLelTypeChoices},
    {156, 1, "余力表示設定", Value::OnOff},
    {157, 1, "IRセンサ単位", Value::Decimal},
    {158, 1, "IRｾﾝｻAir調整ONOFF", Value::OnOff},
    {159, 1, "UP調整フラグ", Value::Decimal},
    {160, 1, "警報動作", Value::Choice, Label::Common, &kAlarmModeChoices},
    {161, 1, "TWA / 積算", Value::Choice, Label::Common, &kTwaKindChoices},
    {162, 1, "アラーム機能", Value::OnOff},
    {163, 1, "ステルス設定ONOFF", Value::OnOff},
    {164, 1, "ステルスモータ設定", Value::OnOff},
    {165, 1, "ブザー音量", Value::Choice, Label::Common, &kBuzzerVolumeChoices},
    {166, 1, "ｺﾝﾌｧｰﾒｰｼｮﾝ選択", Value::Choice, Label::Common, &kConfirmationChoices},
    {167, 1, "ｺﾝﾌｧｰﾒｰｼｮﾝ音時間", Value::Decimal},
    {168, 1, "ポンプ停止表示", Value::OnOff},
    {169, 1, "アラームサイレンス", Value::OnOff},
    {170, 1, "リークブザー", Value::OnOff},
    {171, 1, "リークチェックF.S.", Value::Decimal},
    {172, 1, "リークチェックモード", Value::OnOff},
    {173, 2, "調整期限", Value::Number},
    {175, 1, "調整期限の表示", Value::OnOff},
    {176, 1, "調整期限ﾁｪｯｸ方法", Value::Choice, Label::Common, &kExpiryActionChoices},
    {177, 1, "調整期限ﾁｪｯｸガス", Value::Choice, Label::Common, &kExpiryGasesChoices},
    {178, 2, "バンプ期限設定値", Value::Number},
    {180, 1, "バンプ期限 ONOFF", Value::OnOff},
    {181, 1, "バンプ期限切れ動作", Value::Choice, Label::Common, &kExpiryActionChoices},
    {182, 1, "バンプ期限ﾁｪｯｸガス", Value::Choice, Label::Common, &kExpiryGasesChoices},
    {183, 3, "バッテリー交換日", Value::Date},
    {186, 1, "メンテナンスお知らせ表示", Value::OnOff},
    {187, 1, "メンテナンス切れ動作", Value::Choice, Label::Common, &kExpiryActionChoices},
    {188, 1, "メンテナンスﾁｪｯｸガス", Value::Choice, Label::Common, &kExpiryGasesChoices},
    {189, 2, "メンテナンスお知らせ日数", Value::Number},
    {191, 1, "バンプ時間秒", Value::Decimal},
    {192, 1, "バンプ許容差％", Value::Decimal},
    {193, 1, "バンプ失敗後の調整時間", Value::Decimal},
    {194, 1, "バンプ失敗後調整", Value::OnOff},
    {195, 1, "BLE機能ONOFF", Value::OnOff},
    {196, 1, "ID表示", Value::OnOff},
    {197, 1, "ゼロ追尾表示", Value::OnOff},
    {198, 1, "ゼロサプレス表示", Value::OnOff},
    {199, 1, "ランチブレーク", Value::OnOff},
    {200, 1, "キー操作音", Value::OnOff},
    {201, 1, "DISPモード設定ONOFF", Value::OnOff},
    {202, 1, "オートゼロ", Value::OnOff},
    {203, 1, "デマンドゼロ", Value::OnOff},
    {204, 1, "USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ", Value::OnOff},
    {205, 1, "MEINTEﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ", Value::OnOff},
    {206, 2, "USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号", Value::Secret},
    {208, 2, "MEINTEﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号", Value::Secret},
    {210, 1, "ﾊﾟｽﾜｰﾄﾞ保護", Value::OnOff},
    {211, 2, "インターバル周期", Value::Number},
    {213, 1, "上書き設定", Value::OnOff},
};

// The strict reading, used by ChangeLines: one character that is no hexadecimal digit rejects the
// whole text.
QByteArray blockOf(const QString &text)
{
    // A character outside Latin-1 becomes "?" here, which the digit test then refuses.
    const QByteArray digits = text.toLatin1();
    for (const char c : digits) {
        // Needed because fromHex skips invalid characters silently, which would move every later
        // byte to a wrong offset. The cast keeps bytes above 127 from reaching isxdigit as
        // negative numbers, for which it is undefined.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw Failure(Failure::Kind::Invalid, QStringLiteral("A setting block holds hexadecimal digits only"));
    }
    return QByteArray::fromHex(digits);
}

// The bytes of the leading pairs of hexadecimal digits of the text.
QByteArray readableBytesOf(const QString &text)
{
    const QByteArray digits = text.toLatin1();
    const auto isDigit = [&digits](qsizetype at) { return std::isxdigit(static_cast<unsigned char>(digits.at(at))); };
    qsizetype readable = 0;
    // Advances by whole pairs and stops at the first bad one, so the bytes kept stay at their true
    // offsets: "0A1G22" gives the single byte 0A, and the last digit of "0A1" is dropped.
    while (readable + 1 < digits.size() && isDigit(readable) && isDigit(readable + 1))
        readable += 2;
    return QByteArray::fromHex(digits.left(readable));
}

// Read access to a block by byte offset. byte and word do not check the range, so callers compare
// the offset with the size first.
class Block
{
public:
    explicit Block(const QByteArray &bytes) : m_bytes(bytes) {}

    int size() const { return int(m_bytes.size()); }

    quint8 byte(int at) const { return quint8(m_bytes.at(at)); }
    // High byte first: 0x01 followed by 0x2C gives 300.
    quint16 word(int at) const { return quint16(byte(at) << 8 | byte(at + 1)); }
    QByteArray bytes(int at, int length) const { return m_bytes.mid(at, length); }
    QString text(int at, int length) const { return modBinaryDump::BytesToText(m_bytes, at, length); }

private:
    QByteArray m_bytes;
};

// FormatValue: 1 to 3 decimals, any other count none.
QString formatValue(float value, int decimals)
{
    return numberformat::userText(value, decimals >= 1 && decimals <= 3 ? decimals : 0);
}

QString levelText(const Block &block, int at, int decimals)
{
    const quint8 high = block.byte(at);
    // A blank mark is the same byte twice, shown as its four digits, such as "DDDD". It is tested
    // before the expansion, which would otherwise turn the mark into a number.
    if (high == block.byte(at + 1) && (high == 0xDD || high == 0xFE || high == 0xFF))
        return QString::number(high, 16).toUpper().repeated(2);
    const float expanded = modGasCommon::ExpandValue16(block.word(at));
    // The stored level is a whole number scaled by the decimals: an expanded value of 150 with 1
    // decimal is divided by 10 and formatted as 15 with one decimal.
    return formatValue(float(expanded / std::pow(10.0, decimals)), decimals);
}

// The character of code value + 65 in the instrument's code page: "A" for 0; "?" past the code page.
QString letterText(quint8 value)
{
    // Added as an int so that the sum cannot wrap: 190 gives 255, the last code of one byte, and
    // 191 gives 256, shown as "?".
    const int code = value + 'A';
    if (code > 0xFF)
        return QStringLiteral("?");
    return modBinaryDump::BytesToText(QByteArray(1, char(code)), 0, 1);
}

QString choiceText(const Choices &choices, int value)
{
    for (const Choice &choice : choices.listed) {
        if (choice.value == value)
            return QString::fromUtf8(choice.text);
    }
    return QString::fromUtf8(choices.other);
}

QString valueText(const Field &field, const Block &block, int at, int decimals)
{
    switch (field.value) {
    case Value::Decimal: return QString::number(block.byte(at));
    case Value::Number: return QString::number(block.word(at));
    // The remainder keeps the last four digits: 12345 gives "2345", and 7 is padded to "0007".
    case Value::FourDigits: return QStringLiteral("%1").arg(block.word(at) % 10000, 4, 10, QLatin1Char('0'));
    case Value::Text: return block.text(at, field.length);
    case Value::Bits: return QStringLiteral("%1").arg(block.byte(at), 8, 2, QLatin1Char('0'));
    case Value::Letter: return letterText(block.byte(at));
    case Value::Date:
        return QStringLiteral("%1/%2/%3").arg(block.byte(at)).arg(block.byte(at + 1)).arg(block.byte(at + 2));
    case Value::OnOff: return block.byte(at) == 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
    case Value::Level: return levelText(block, at, decimals);
    case Value::Choice: return choiceText(*field.choices, block.byte(at));
    case Value::Secret: return QStringLiteral("****");
    }
    // Reached only by a value outside the enumeration, as the switch names every kind.
    return {};
}

bool changed(const Field &field, const Block &older, const Block &newer, int at)
{
    // Texts are compared as decoded, so different bytes that read the same give no line. Other
    // kinds compare raw bytes, so a line can appear though old and new would be shown alike: an
    // OnOff byte going from 0 to 2 is listed as "OFF".
    if (field.value == Value::Text)
        return older.text(at, field.length) != newer.text(at, field.length);
    return older.bytes(at, field.length) != newer.bytes(at, field.length);
}

QString labelText(const Field &field, int gas)
{
    const QString label = QString::fromUtf8(field.label);
    switch (field.form) {
    case Label::Gas: return QStringLiteral("gas%1").arg(gas) + label;
    case Label::GasOpening: return QStringLiteral("★ gas%1").arg(gas) + label;
    // Both forms leave the gas number out, so the AnyGas settings of different gases have the same
    // label.
    case Label::Common:
    case Label::AnyGas: break;
    }
    return label;
}

// Only the fields that lie wholly within the first `limit` bytes of both blocks.
void appendChanges(QStringList &lines, std::span<const Field> fields, const Block &older, const Block &newer, int start,
                   int gas, int decimals, int limit)
{
    for (const Field &field : fields) {
        const int at = start + field.offset;
        // The range test must stay first, as changed and valueText read the bytes without one.
        if (at + field.length <= limit && changed(field, older, newer, at))
            lines << labelText(field, gas) + QLatin1Char('\t') + valueText(field, newer, at, decimals);
    }
}

QStringList changeLines(const Block &before, const Block &after)
{
    // The shorter block sets the limit, so bytes that only one block has are never compared. An
    // empty block gives no lines.
    const int limit = std::min(before.size(), after.size());
    QStringList lines;
    for (int gas = 1; gas <= instrument::kGasChannels; ++gas) {
        const int start = kGasSectionSize * (gas - 1);
        const int decimalsAt = start + kUnitDecimalsOffset;
        // The low four bits of the newer block's unit byte hold the decimals, so new levels are
        // shown in their new scale: 0x12 gives 2. For gas 2 the section starts at 34 and this byte
        // is at 36. It gets its own range test because it is read before appendChanges checks any
        // field.
        const int decimals = decimalsAt < limit ? after.byte(decimalsAt) & 0x0F : 0;
        appendChanges(lines, kGasFields, before, after, start, gas, decimals, limit);
    }
    appendChanges(lines, kCommonFields, before, after, 0, 0, 0, limit);
    return lines;
}

} // namespace

QStringList ChangeLines(const QString &older, const QString &newer)
{
    // Lengths are in characters, two per byte. This runs before the digits are checked, and
    // guarantees that both blocks have the same size and at least kDecodedBytes bytes.
    if (older.size() != newer.size() || older.size() % 2 != 0 || older.size() < 2 * kDecodedBytes)
        throw Failure(Failure::Kind::Invalid,
                      QStringLiteral("Two setting blocks of the same length, %1 bytes at least, are compared")
                          .arg(kDecodedBytes));
    return changeLines(Block(blockOf(older)), Block(blockOf(newer)));
}

QStringList ReadableChangeLines(const QString &older, const QString &newer)
{
    // Nothing is refused here: a damaged or short text just ends the comparison earlier, and
    // settings beyond that point are left out without notice.
    return changeLines(Block(readableBytesOf(older)), Block(readableBytesOf(newer)));
}

} // namespace settingchange
