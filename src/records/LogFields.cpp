/*
 * Reads, writes and copies the fields of a log header and of a gas channel by number, and names
 * their database columns. A field number is first turned into a typed pointer to the member
 * (FieldRef); one visitor then reads it into a QVariant and another converts a QVariant into it.
 * The getters and setters that take rules check the index and the rule before making that pointer,
 * so a field that is not held reads Null and drops writes. On a write, the member's type and the
 * rule's Let together decide whether an unsuitable value is skipped or throws a Failure. Column
 * names are made on first use and kept, gasColumn's per thread and channelColumn's for the whole
 * program.
 */
#include "records/LogFields.h"

#include "core/DatabaseSchema.h"
#include "core/StatusCode.h"
#include "core/TextHelpers.h"
#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/SwitchWithDefault.h"
#include "platform/WallClock.h"
#include "platform/locale.h"
#include "platform/oledate.h"

#include <QHash>
#include <QLocale>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

namespace logfields {

namespace {

using FieldRef = std::variant<QString *, qint32 *, qint16 *, float *, QDateTime *, bool *>;

// Lies outside the kinds 0 to 2, so a text field with this kind is read and written as plain text,
// without EmptyFieldText.
constexpr int kNoIdentity = -1;

// The EmptyFieldText kind of an identity field.
int identityKind(qint32 index)
{
    switch (index) {
    case LogBaseInfo::UserID: return 0;
    case LogBaseInfo::StationID: return 1;
    case LogBaseInfo::SerialNo:
    case LogBaseInfo::StationSerialNo: return 2;
    default: return kNoIdentity;
    }
}

// The alternative held by the result is the member's own type, and the visitors choose their
// conversion by it. The pointer is good only as long as `h` is.
FieldRef headerField(LogHeader &h, qint32 index)
{
    switch (index) {
    case LogBaseInfo::Names: return &h.Names;
    case LogBaseInfo::LogNo: return &h.LogNo;
    case LogBaseInfo::Dates: return &h.Dates;
    case LogBaseInfo::Last: return &h.Last;
    case LogBaseInfo::PowerOnStart: return &h.PowerOnStart;
    case LogBaseInfo::PowerOnEnd: return &h.PowerOnEnd;
    case LogBaseInfo::UserID: return &h.UserID;
    case LogBaseInfo::StationID: return &h.StationID;
    case LogBaseInfo::SerialNo: return &h.SerialNo;
    case LogBaseInfo::StationSerialNo: return &h.StationSerialNo;
    case LogBaseInfo::FolderID: return &h.FolderID;
    case LogBaseInfo::Interval: return &h.Interval;
    case LogBaseInfo::Sampling: return &h.Sampling;
    case LogBaseInfo::Dcount: return &h.Dcount;
    case LogBaseInfo::LunchBreak: return &h.LunchBreak;
    case LogBaseInfo::AH1: return &h.AH1;
    // The six range limits share one array: LEL_lo (16) gives entry 0 and vol_hi (21) entry 5. An
    // index with no member, such as 22, makes at() throw std::out_of_range, so callers check the
    // index first.
    default: return &h.Ranges.at(index - LogBaseInfo::LEL_lo);
    }
}

FieldRef channelField(GasChannel &c, qint32 index)
{
    // The stated return type is needed: the members differ in type, and withChannelField can
    // deduce its result only if each of its branches returns the same one.
    return withChannelField(c, index, [](auto &field) -> FieldRef { return &field; });
}

[[noreturn]] void typeMismatch()
{
    throw Failure(Failure::Kind::TypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void overflow()
{
    throw Failure(Failure::Kind::Overflow, QStringLiteral("Overflow"));
}

bool isText(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
}

// The single test of what counts as a number: isNumeric, roundWhole and toFlag all rest on it.
// Empty, Null, dates and NaN give no number, whereas an infinity does and is left to the range
// checks of the callers.
std::optional<double> numberOf(const QVariant &value)
{
    if (!value.isValid() || isNull(value))
        return std::nullopt;
    if (isText(value))
        return texthelpers::localeNumber(value.toString());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && !std::isnan(number) ? std::optional<double>(number) : std::nullopt;
}

// Text is read by the user's locale alone, unlike in numberOf, which goes through
// texthelpers::localeNumber. A value that is not text takes the numberOf path, so a date or Null
// is a type mismatch here.
float localeSingle(const QVariant &value)
{
    double number = 0;
    if (isText(value)) {
        bool ok = false;
        number = QLocale().toDouble(value.toString().trimmed(), &ok);
        if (!ok)
            typeMismatch();
    } else {
        const std::optional<double> parsed = numberOf(value);
        if (!parsed)
            typeMismatch();
        number = *parsed;
    }
    // Checked while still a double, because converting a double beyond the range of float is
    // undefined in C++.
    if (std::fabs(number) > std::numeric_limits<float>::max())
        overflow();
    return float(number);
}

template <typename Integer>
Integer roundTo(const QVariant &value)
{
    return Integer(roundWhole(value, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

void setText(QString &field, qint32 identity, Let let, const QVariant &value)
{
    if (let == Let::Identity && identity != kNoIdentity)
        field = modMain::EmptyFieldText(value.toString(), qint16(identity));
    else
        field = value.toString();
}

// The two Number lets leave the field as it was when the value is no number; the other lets throw.
// A number too large for the field throws Overflow under either kind, since passing isNumeric says
// nothing of the range.
template <typename Integer>
void setInteger(Integer &field, Let let, const QVariant &value)
{
    KV_SWITCH_WITH_DEFAULT (let) {
    case Let::NumberOnly:
        if (isNumeric(value))
            field = roundTo<Integer>(value);
        return;
    case Let::NumberViaSingle:
        if (isNumeric(value))
            field = Integer(roundWhole(modMain::ToSingle(value), std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max()));
        return;
    // Bounded to 16 bits even where the field is wider: LogNo is a qint32, yet 32767 is stored and
    // 40000 throws Overflow.
    case Let::Whole16: field = Integer(roundTo<qint16>(value)); return;
    default: field = roundTo<Integer>(value); return;
    }
}

void setSingle(float &field, Let let, const QVariant &value)
{
    KV_SWITCH_WITH_DEFAULT (let) {
    case Let::NumberOnly:
        if (isNumeric(value))
            field = modMain::ToSingle(value);
        return;
    case Let::LocaleSingle: field = localeSingle(value); return;
    default: field = modMain::ToSingle(value); return;
    }
}

// For date and bool members the type alone picks the conversion, and any let but Ignore acts the
// same. A date that cannot be read leaves the field unchanged, while toFlag throws. Each
// conversion finishes before its assignment, so a throw leaves the old value in place.
void setField(FieldRef ref, qint32 identity, Let let, const QVariant &value)
{
    if (let == Let::Ignore)
        return;
    std::visit(
        [&](auto *field) {
            using Field = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, QString>) {
                setText(*field, identity, let, value);
            } else if constexpr (std::is_same_v<Field, QDateTime>) {
                if (readsAsDate(value))
                    *field = toDate(value);
            } else if constexpr (std::is_same_v<Field, bool>) {
                *field = toFlag(value);
            } else if constexpr (std::is_same_v<Field, float>) {
                setSingle(*field, let, value);
            } else {
                setInteger(*field, let, value);
            }
        },
        ref);
}

// Identity texts pass through EmptyFieldText on reading too, so the value returned can differ from
// the text held in the member.
QVariant valueOf(FieldRef ref, qint32 identity)
{
    return std::visit(
        [&](auto *field) -> QVariant {
            using Field = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, QString>) {
                if (identity != kNoIdentity)
                    return modMain::EmptyFieldText(*field, qint16(identity));
            }
            return QVariant::fromValue(*field);
        },
        ref);
}

// The position of a name is its GasChannelInfo number, and channelColumn builds column names from
// these texts. Reordering or respelling an entry therefore changes which column a field is stored
// in.
const char *const kChannelFieldNames[GasChannelInfo::Count] = {
    "Name",    "Full",   "Desit",   "Point",   "Unit",    "Max",    "Min",       "Avr",   "MaxDate",
    "MinDate", "Enable", "Warning", "Alarm",   "Stel",    "Twa",    "Ratio",     "Third", "LoFlag",
    "Change",  "Factor", "Full_l",  "Desit_l", "Point_l", "Unit_l", "UpperLimit"};

// Placed by LogBaseInfo number. The blanks at 4, 5 and 9 (PowerOnStart, PowerOnEnd,
// StationSerialNo) mark fields without a column, so a caller must test for an empty name before
// using it in a statement.
const char *const kHeaderColumns[LogBaseInfo::Count] = {
    "Names",    "LogNo",  "Dates",    "Last",     "",         "",       "UserID",     "StationID",
    "SerialNo", "",       "FolderID", "Interval", "Sampling", "Dcount", "LunchBreak", "AH1",
    "LEL_lo",   "LEL_hi", "ppm_lo",   "ppm_hi",   "vol_lo",   "vol_hi"};

} // namespace

// A variant holding nullptr is valid and null at once, which is what isNull tests; a default
// QVariant is invalid and stands for Empty.
QVariant Null()
{
    return QVariant::fromValue(nullptr);
}

QDateTime EmptyDate()
{
    return oledate::fromSerial(2);
}

QDateTime NoDataDate()
{
    return oledate::fromSerial(-101);
}

const QDateTime &ZeroDate()
{
    // Made once: every entry of a record that holds no date of its own reads it.
    static const QDateTime zero = oledate::fromSerial(0);
    return zero;
}

QVariant headerValue(const LogHeader &header, const HeaderRules &rules, qint32 index)
{
    if (index < 0 || index >= LogBaseInfo::Count || !rules[index].held)
        return Null();
    // The const_cast lets reading and writing share headerField; valueOf only reads through the
    // pointer, so the header stays unchanged.
    return valueOf(headerField(const_cast<LogHeader &>(header), index), identityKind(index));
}

void setHeaderValue(LogHeader &header, const HeaderRules &rules, qint32 index, const QVariant &value)
{
    // The range test must stand first, as operator[] on the rule table does not check its index. A
    // write to a field that is not held is dropped without an error.
    if (index < 0 || index >= LogBaseInfo::Count || !rules[index].held)
        return;
    setField(headerField(header, index), identityKind(index), rules[index].let, value);
}

QVariant channelValue(const GasChannel &channel, const ChannelRules &rules, qint32 index)
{
    if (index < 0 || index >= GasChannelInfo::Count || !rules[index].held)
        return Null();
    return channelFieldValue(channel, index);
}

void setChannelValue(GasChannel &channel, const ChannelRules &rules, qint32 index, const QVariant &value)
{
    if (index < 0 || index >= GasChannelInfo::Count || !rules[index].held)
        return;
    setField(channelField(channel, index), kNoIdentity, rules[index].let, value);
}

// Applies no rules and does not check the index: a number outside the table falls to the default
// of withChannelField and reads UpperLimit.
QVariant channelFieldValue(const GasChannel &channel, qint32 index)
{
    return valueOf(channelField(const_cast<GasChannel &>(channel), index), kNoIdentity);
}

void copyHeaderField(const LogHeader &from, LogHeader &to, qint32 index)
{
    const FieldRef source = headerField(const_cast<LogHeader &>(from), index);
    // Both pointers come from the same index and so have the same type; otherwise std::get would
    // throw. The member is copied raw, without the EmptyFieldText step of headerValue and
    // setHeaderValue.
    std::visit([&](auto *target) { *target = *std::get<decltype(target)>(source); }, headerField(to, index));
}

QString headerColumn(qint32 index)
{
    if (index < 0 || index >= LogBaseInfo::Count)
        return {};
    return QLatin1String(kHeaderColumns[index]);
}

QString channelFieldName(qint32 index)
{
    if (index < 0 || index >= GasChannelInfo::Count)
        return {};
    return QLatin1String(kChannelFieldNames[index]);
}

// Returns a copy, not a reference, since a later insertion may move the entries of the hash.
QString gasColumn(int channel, const char *field)
{
    // The stores name the same few columns for every row: each name is made once, found by the
    // place of its field text (nearly always a literal) and checked against the text itself.
    struct Made
    {
        QByteArray field;
        QString column;
    };
    thread_local QHash<std::pair<int, const char *>, Made> made;
    Made &entry = made[{channel, field}];
    // The key holds the address of the field text, not its characters. A buffer reused at the same
    // address with another text would find the old entry, so the text is compared and the entry
    // remade when it differs.
    if (entry.column.isEmpty() || entry.field != field)
        entry = {field, schema::gasColumn(channel + 1, QLatin1String(field))};
    return entry.column;
}

// The whole table is built on the first call, and the reference returned stays good for the rest
// of the program. A bad channel or index gets a reference to one shared empty string.
const QString &channelColumn(int channel, qint32 index)
{
    static const auto names = [] {
        std::array<std::array<QString, GasChannelInfo::Count>, schema::kGasColumnChannels> made;
        for (int n = 0; n < schema::kGasColumnChannels; ++n) {
            for (int field = 0; field < GasChannelInfo::Count; ++field)
                made[std::size_t(n)][std::size_t(field)] = gasColumn(n, kChannelFieldNames[field]);
        }
        return made;
    }();
    static const QString none;
    if (channel < 0 || channel >= schema::kGasColumnChannels || index < 0 || index >= GasChannelInfo::Count)
        return none;
    return names[std::size_t(channel)][std::size_t(index)];
}

bool isNumeric(const QVariant &value)
{
    return numberOf(value).has_value();
}

bool readsAsDate(const QVariant &value)
{
    return toDate(value).isValid();
}

// Just the date and time of day go on to wallclock::at, so a time zone carried by the given
// QDateTime is dropped. Numbers are not taken as day numbers: they give an invalid date, which
// callers read as "no date".
QDateTime toDate(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        return date.isValid() ? wallclock::at(date.date(), date.time()) : QDateTime();
    }
    case QMetaType::QDate: return value.toDate().isValid() ? wallclock::at(value.toDate()) : QDateTime();
    default: break;
    }
    if (!isText(value))
        return {};
    // The blank between the date and the time may be a no-break one, as some locales' data write it.
    const QString text = userlocale::withPlainBlanks(value.toString()).trimmed();
    // The whole text must match a format, so their order does not let a date-only format swallow a
    // time. "2024/3/5" fails the first three, matches "yyyy/M/d" and becomes midnight of that day;
    // "2024/2/30" matches none and is invalid.
    for (const QString &format :
         {QStringLiteral("yyyy/M/d H:m:s"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
          QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime date = QDateTime::fromString(text, format);
        if (date.isValid())
            return wallclock::at(date.date(), date.time());
    }
    return {};
}

qint64 roundWhole(const QVariant &value, qint64 minimum, qint64 maximum)
{
    const std::optional<double> number = numberOf(value);
    if (!number)
        typeMismatch();
    // Rounded before the range check, so with a maximum of 32767 the value 32767.4 fits and
    // 32767.5 becomes 32768 and overflows. Under the default rounding mode 2.5 gives 2 and 3.5
    // gives 4.
    const double whole = std::nearbyint(*number);
    if (whole < double(minimum) || whole > double(maximum))
        overflow();
    return qint64(whole);
}

bool toFlag(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Other texts must read as numbers: "0" is false, "-1" is true and "yes" throws, as do Null
    // and Empty.
    const std::optional<double> number = numberOf(value);
    if (!number)
        typeMismatch();
    return *number != 0;
}

float RescaledFactor(float factor, qint16 point, qint16 point_l)
{
    const float rescaled = modMain::ScaleValue(factor, point, point_l);
    return std::isfinite(rescaled) ? rescaled : float(kNoDataCode);
}

// Positions count from 1 and both ends are included: 3 to 5 becomes mid(2, 3). `last` must not be
// below `first` - 1, because mid takes a negative length as the rest of the line.
QString lineChars(const QString &line, qsizetype first, qsizetype last)
{
    return line.mid(first - 1, last - first + 1);
}

void SubscriptOutOfRange()
{
    throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Subscript out of range"));
}

} // namespace logfields
