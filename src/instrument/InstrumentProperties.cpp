/*
 * Answers lookups in the constant tables kProperties and kFlags: a name to an id, an id to its
 * command heads or reset value, and a command head to the properties it concerns. The searches
 * walk the rows in table order and build their result anew at each call, so no state is kept
 * between calls. The head columns are stored as blank-separated text and are split when they are
 * asked for.
 */
#include "instrument/InstrumentProperties.h"

#include <algorithm>

namespace instrument {

namespace {

// "DN,R DH,R" gives the two heads "DN,R" and "DH,R". An empty column gives an empty list because
// empty parts are skipped; otherwise it would yield one empty head.
QStringList headsOf(std::string_view heads)
{
    return tableText(heads).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Shared search behind propertiesReadBy and propertiesWrittenBy; headsOfRow picks the column to
// look in.
template <typename Heads>
QList<PropertyId> propertiesWithHead(QStringView head, Heads headsOfRow)
{
    QList<PropertyId> found;
    for (const PropertyInfo &info : kProperties) {
        const QStringList heads = headsOf(headsOfRow(info));
        // Only the table's head is cut to four characters, so the argument must already have that
        // length: "XS,W" matches both "XS,W,**," and "XS,W,", while "XS,W," as the argument
        // matches nothing. The comparison is case-sensitive.
        const auto matches = [head](const QString &candidate) { return QStringView(candidate).left(4) == head; };
        // A row is added once at most, even if several of its heads match.
        if (std::any_of(heads.begin(), heads.end(), matches))
            found << info.id;
    }
    return found;
}

// Wraps the reset value so that the QVariant holds exactly T, for instance a float and not a
// double. T has to agree with the type column of the row.
template <typename T>
QVariant resetVariant(const ResetValue &value)
{
    return QVariant::fromValue(resetAs<T>(value));
}

} // namespace

// The comparison is exact and case-sensitive, so "cp" is found and "CP" is not. The names are also
// enumerators of PropertyId and therefore unique, so the first match is the only one.
std::optional<PropertyId> propertyByName(QStringView name)
{
    for (const PropertyInfo &info : kProperties) {
        if (name == tableText(info.name))
            return info.id;
    }
    return std::nullopt;
}

// FlagId::None has no row in kFlags, so the name "None" gives no result, like an unknown name.
std::optional<FlagId> flagByName(QStringView name)
{
    for (const FlagInfo &info : kFlags) {
        if (name == tableText(info.name))
            return info.id;
    }
    return std::nullopt;
}

// The list is empty for a property that no reply fills, such as RA.
QStringList readHeads(PropertyId id)
{
    return headsOf(propertyInfo(id).readHeads);
}

// These are the full commands, trailing commas and "**" included, not the four-character heads
// that propertiesWrittenBy expects.
QStringList writeHeads(PropertyId id)
{
    return headsOf(propertyInfo(id).writeHeads);
}

// One reply can fill several properties: "DH,R" gives Status, Mode, AlarmNo, Volt, Bicon and
// LimitValue, in that order.
QList<PropertyId> propertiesReadBy(QStringView head)
{
    return propertiesWithHead(head, [](const PropertyInfo &info) { return info.readHeads; });
}

// "XS,W" gives StationID and then StationList. Properties with an empty write column, among them
// the whole gas library, are not found by a four-character head.
QList<PropertyId> propertiesWrittenBy(QStringView head)
{
    return propertiesWithHead(head, [](const PropertyInfo &info) { return info.writeHeads; });
}

// Chooses the C++ type from the row's type column. CalibDate with reset(-101) gives the date
// 1899-09-20, while LI_Unit with reset("-101") stays a text.
QVariant resetValue(PropertyId id)
{
    const PropertyInfo &info = propertyInfo(id);
    // Has to come before the switch: a kept row carries the number 0 and an empty text, which
    // would otherwise be returned as if they were real reset values.
    if (info.reset.kind == ResetValue::Kind::Kept)
        return {};
    // resetAs reads the text for a Text property and the number for the other types without
    // looking at the kind, so a row's reset must be written in the form that suits its type.
    switch (info.type) {
    case ValueType::Int16: return resetVariant<qint16>(info.reset);
    case ValueType::Int32: return resetVariant<qint32>(info.reset);
    case ValueType::Single: return resetVariant<float>(info.reset);
    case ValueType::Text: return resetVariant<QString>(info.reset);
    case ValueType::Date: return resetVariant<QDateTime>(info.reset);
    }
    // Reached only if the type is none of the enumerators; the result is then an invalid QVariant,
    // the same as for a kept value.
    return {};
}

} // namespace instrument
