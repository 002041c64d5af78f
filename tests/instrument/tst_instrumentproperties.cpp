// The property table of clsInstrument, tested over every row: the flag each setter raises, the
// index rules, the generic access by id and the look-ups by head.

#include "InstrumentSamples.h"

#include <QSet>
#include <QTest>

using instrument::FlagId;
using instrument::IndexRule;
using instrument::PropertyId;
using instrument::PropertyInfo;
using instrument::Shape;
using namespace samples;

namespace {

// The flag of each setter as the settings model names it: Change_<name>, except for these.
const QHash<QString, QString> kFlagExceptions{
    {QStringLiteral("Intervals"), QStringLiteral("Change_Interval")},
    {QStringLiteral("MenuDispZeroFollower"), QStringLiteral("Change_ZeroFollower")},
    {QStringLiteral("MenuDispZeroSuppress"), QStringLiteral("Change_ZeroSuppress")},
    {QStringLiteral("StealthMoter"), QStringLiteral("Change_Stealth")},
    {QStringLiteral("cp"), QStringLiteral("Change_CP")},
    {QStringLiteral("gasName"), QStringLiteral("Change_TableNo")},
    {QStringLiteral("GasDesit"), QStringLiteral("Change_TableNo")},
    {QStringLiteral("GasPoint"), QStringLiteral("Change_TableNo")},
    {QStringLiteral("GasUnit"), QStringLiteral("Change_TableNo")},
    {QStringLiteral("GasFullScale"), QStringLiteral("Change_TableNo")},
    {QStringLiteral("GasEnabled"), QStringLiteral("Change_GasEnable")},
    {QStringLiteral("Warning"), QStringLiteral("Change_Warn")},
    {QStringLiteral("AutoCalib"), QStringLiteral("Change_AutoCal")},
    {QStringLiteral("SpanData2"), QStringLiteral("Change_SpanData")},
};

// The setters that raise no flag: the results the instrument reports, and these.
const QSet<QString> kWithoutFlag =
    kReportedChannelResults
    | QSet<QString>{
        QStringLiteral("RomNumber"),    QStringLiteral("Ver"),         QStringLiteral("SUM"),
        QStringLiteral("SUBRomNumber"), QStringLiteral("SUBVer"),      QStringLiteral("SUBSUM"),
        QStringLiteral("GasTableVer"),  QStringLiteral("GasTableSUM"), QStringLiteral("VN"),
        QStringLiteral("HCMode"),       QStringLiteral("KW"),          QStringLiteral("BP"),
        QStringLiteral("Status"),       QStringLiteral("Mode"),        QStringLiteral("AlarmNo"),
        QStringLiteral("Volt"),         QStringLiteral("Bicon"),       QStringLiteral("LimitValue"),
        QStringLiteral("AnalogValue"),  QStringLiteral("SysDate"),     QStringLiteral("SysDateOffset"),
        QStringLiteral("CommFlags"),    QStringLiteral("FailLine"),    QStringLiteral("MessageString"),
        QStringLiteral("FlowValue"),    QStringLiteral("Key"),         QStringLiteral("ImportFlag"),
        QStringLiteral("AdrealValue"),  QStringLiteral("CalibDate"),   QStringLiteral("CalibBefore"),
        QStringLiteral("CalibAfter"),
    };

// Gives the expected flag name independently of the property table, so that a wrong flag in the
// table is noticed. An empty optional means that the setter raises none.
std::optional<QString> expectedFlag(const QString &property)
{
    // The fields of the gas library are recognised by their prefix, which saves listing them one
    // by one in the set above.
    if (kWithoutFlag.contains(property) || property.startsWith(QLatin1String("LI_")))
        return std::nullopt;
    // The table of exceptions goes first and the general rule is its fallback: Intervals gives
    // Change_Interval, while StationID is not listed there and becomes Change_StationID.
    return kFlagExceptions.value(property, QStringLiteral("Change_") + property);
}

} // namespace

// Most tests take their rows from the property or flag table itself, so a property added there is
// tested without a new line here. It may still need an entry in the two lists above if its flag
// does not follow the general naming.
class tst_InstrumentProperties : public QObject
{
    Q_OBJECT

private slots:
    void everyPropertyHasAccessorsAndName_data();
    void everyPropertyHasAccessorsAndName();
    void setterRaisesOnlyItsFlag_data();
    void setterRaisesOnlyItsFlag();
    void indexOutsideRule_data();
    void indexOutsideRule();
    void flagAccessorsServeTheirRange_data();
    void flagAccessorsServeTheirRange();
    void setValueConvertsToThePropertyType_data();
    void setValueConvertsToThePropertyType();
    void setValueRefusesWhatDoesNotConvert_data();
    void setValueRefusesWhatDoesNotConvert();
    void headsFindTheirProperties_data();
    void headsFindTheirProperties();
    void flagsNameTheirWriteCommand();
    void resetValueOfKeptPropertyIsInvalid();
};

void tst_InstrumentProperties::everyPropertyHasAccessorsAndName_data()
{
    QTest::addColumn<PropertyId>("id");
    // The name is handed over as a C string, so names in the property table have to end in a zero
    // byte.
    for (const PropertyInfo &info : instrument::properties())
        QTest::newRow(info.name.data()) << info.id;
}

// The table's rows are in id order and every name finds its own row.
void tst_InstrumentProperties::everyPropertyHasAccessorsAndName()
{
    QFETCH(PropertyId, id);
    const PropertyInfo &info = instrument::propertyInfo(id);
    // propertyInfo must return the row that carries the requested id, so a row standing in the
    // wrong place fails here. Two rows sharing a name would fail in the next check, because the
    // look-up can give only one id for that name.
    QCOMPARE(info.id, id);
    QCOMPARE(instrument::propertyByName(nameOf(info)), std::optional<PropertyId>(id));
}

void tst_InstrumentProperties::setterRaisesOnlyItsFlag_data()
{
    // Both tests need the same single column, one id per property, so the rows are produced by the
    // other data function.
    everyPropertyHasAccessorsAndName_data();
}

void tst_InstrumentProperties::setterRaisesOnlyItsFlag()
{
    QFETCH(PropertyId, id);
    const PropertyInfo &info = instrument::propertyInfo(id);
    // The same index serves the set, the get and the expected flag. The entry number matters only
    // to properties of the gas library and is passed for the others as well, which keeps the calls
    // uniform.
    const int index = servedIndex(info);
    const QVariant sample = sampleValue(info.type);
    clsInstrument inst;
    // A new object must start with its flags down; otherwise the list compared at the end could
    // contain flags that the setter did not raise.
    QVERIFY(raisedFlags(inst).isEmpty());

    inst.setValue(id, sample, index, kServedEntry);

    QCOMPARE(inst.value(id, index, kServedEntry), sample);
    QStringList expected;
    // Properties without a flag skip this block and leave the expected list empty, so for them the
    // last check demands that no flag is up.
    if (const std::optional<QString> flag = expectedFlag(nameOf(info))) {
        const std::optional<FlagId> flagId = instrument::flagByName(*flag);
        // This check stops the test when the expected name is unknown, before the optional is read
        // in the lines that follow.
        QVERIFY2(flagId, qPrintable(*flag));
        QCOMPARE(info.flag, *flagId);
        // A flag that belongs to the whole object is listed with index 0 even when the property
        // has an index. Flags kept per channel or per list entry carry the index that was set.
        const int flagIndex = instrument::flagInfo(*flagId).kind == FlagKind::Object ? 0 : index;
        expected << QStringLiteral("%1(%2)").arg(*flag).arg(flagIndex);
    }
    // Comparing the whole list shows both that the right flag is up and that no other flag or
    // index was touched.
    QCOMPARE(raisedFlags(inst), expected);
}

void tst_InstrumentProperties::indexOutsideRule_data()
{
    QTest::addColumn<PropertyId>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("entry");
    for (const PropertyInfo &info : instrument::properties()) {
        // A scalar has no index that could lie outside its range.
        if (info.shape == Shape::Scalar)
            continue;
        const QByteArray name(info.name.data(), qsizetype(info.name.size()));
        if (info.shape == Shape::GasLibrary) {
            // The library takes channels 0 to 4 and entries 0 to 30. The rows leave each range by
            // one step at either end while the other number stays valid, so a failure points at
            // one of the two checks.
            QTest::addRow("%s(-1, 0)", name.data()) << info.id << -1 << 0;
            QTest::addRow("%s(5, 0)", name.data()) << info.id << 5 << 0;
            QTest::addRow("%s(0, -1)", name.data()) << info.id << 0 << -1;
            QTest::addRow("%s(0, 31)", name.data()) << info.id << 0 << 31;
            continue;
        }
        QTest::addRow("%s(-1)", name.data()) << info.id << -1 << 0;
        // The first refused index is the number of usable elements and not the size of the
        // storage.
        QTest::addRow("%s(%d)", name.data(), info.usable) << info.id << info.usable << 0;
        // Where storage is larger than the usable part, a second row goes past the storage itself.
        // With 4 usable of 5 stored elements, the indexes tried are -1, 4 and 5.
        if (info.storage > info.usable)
            QTest::addRow("%s(%d)", name.data(), info.storage) << info.id << info.storage << 0;
    }
}

// Guarded: the get gives the zero value and the set changes nothing; bounds only: both throw
// OutOfRange and nothing changes; SensorDate: nothing stored, but its flag rises.
void tst_InstrumentProperties::indexOutsideRule()
{
    QFETCH(PropertyId, id);
    QFETCH(int, index);
    QFETCH(int, entry);
    const PropertyInfo &info = instrument::propertyInfo(id);
    const QVariant sample = sampleValue(info.type);
    clsInstrument inst;
    // The first element serves as a witness: a bad index that was quietly turned into 0 would
    // change it.
    const QVariant firstBefore = inst.value(id, 0, 0);

    // The exception is the expected result for these properties. Both accessors are tried, as each
    // has to check the index itself.
    if (info.rule == IndexRule::BoundsOnly) {
        QVERIFY(isOutOfRange([&] { inst.value(id, index, entry); }));
        QVERIFY(isOutOfRange([&] { inst.setValue(id, sample, index, entry); }));
    } else {
        // The answer is the zero of the type and not the reset value, so an unserved index cannot
        // be mistaken for a channel that still holds -101.
        QCOMPARE(inst.value(id, index), zeroOf(info.type));
        inst.setValue(id, sample, index);
    }
    QCOMPARE(inst.value(id, 0, 0), firstBefore);
    // For the sensor slots the flag rises although the date is dropped, so here a raised flag does
    // not mean that a value was stored.
    const QStringList expectedFlags =
        info.rule == IndexRule::SensorSlots ? QStringList{QStringLiteral("Change_SensorDate(0)")} : QStringList{};
    QCOMPARE(raisedFlags(inst), expectedFlags);
}

void tst_InstrumentProperties::flagAccessorsServeTheirRange_data()
{
    QTest::addColumn<FlagId>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("served");
    for (const instrument::FlagInfo &flag : instrument::flags()) {
        const QByteArray name(flag.name.data(), qsizetype(flag.name.size()));
        switch (flag.kind) {
        // A flag of the whole object ignores the index, so even 9 is served.
        case FlagKind::Object: QTest::addRow("%s", name.data()) << flag.id << 9 << true; break;
        case FlagKind::GasChannel:
            // Channels 0 to 3 have flags. Channel 4, which the gas look-ups can reach, has none.
            QTest::addRow("%s(3)", name.data()) << flag.id << 3 << true;
            QTest::addRow("%s(4)", name.data()) << flag.id << 4 << false;
            QTest::addRow("%s(-1)", name.data()) << flag.id << -1 << false;
            break;
        case FlagKind::ListEntry:
            // List entries run from 0 to 127, so 128 is the first one refused.
            QTest::addRow("%s(127)", name.data()) << flag.id << 127 << true;
            QTest::addRow("%s(128)", name.data()) << flag.id << 128 << false;
            break;
        }
    }
}

// A flag's set stores any 16-bit value as given; outside its range it reads 0 and ignores a set.
void tst_InstrumentProperties::flagAccessorsServeTheirRange()
{
    QFETCH(FlagId, id);
    QFETCH(int, index);
    QFETCH(bool, served);
    clsInstrument inst;
    inst.setChangeFlag(id, 1, index);
    QCOMPARE(inst.changeFlag(id, index), qint16(served ? 1 : 0));
    // Reading back 0 would not show a set that landed at another index. Counting the raised flags
    // over the whole object does: one when served, none when refused.
    QCOMPARE(raisedFlags(inst).size(), served ? 1 : 0);
}

void tst_InstrumentProperties::setValueConvertsToThePropertyType_data()
{
    QTest::addColumn<PropertyId>("id");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("number text to int16")
        << PropertyId::Intervals << QVariant(QStringLiteral("60")) << QVariant::fromValue(qint16(60));
    // A half goes to the nearest even number: 2.5 becomes 2, where ordinary rounding would give 3.
    QTest::newRow("half rounds to even") << PropertyId::CalLimit << QVariant(2.5) << QVariant::fromValue(qint16(2));
    QTest::newRow("int to single") << PropertyId::GasFullScale << QVariant(100) << QVariant::fromValue(100.0f);
    QTest::newRow("number to text") << PropertyId::SpecNo << QVariant(12) << QVariant::fromValue(QStringLiteral("12"));
    QTest::newRow("int32") << PropertyId::RomNumber << QVariant(123456) << QVariant::fromValue(qint32(123456));
}

void tst_InstrumentProperties::setValueConvertsToThePropertyType()
{
    QFETCH(PropertyId, id);
    QFETCH(QVariant, given);
    QFETCH(QVariant, stored);
    clsInstrument inst;
    // The index is left out because the properties in these rows are single values.
    inst.setValue(id, given);
    QCOMPARE(inst.value(id), stored);
}

void tst_InstrumentProperties::setValueRefusesWhatDoesNotConvert_data()
{
    QTest::addColumn<PropertyId>("id");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<int>("kind");
    // A number too large for the type is reported as Overflow: 40000 exceeds 32767. A text that is
    // no number is a TypeMismatch. The kind travels through the data table as an int and is cast
    // back in the test.
    QTest::newRow("int16 overflow") << PropertyId::Intervals << QVariant(40000) << int(Failure::Kind::Overflow);
    QTest::newRow("text to int16") << PropertyId::Intervals << QVariant(QStringLiteral("ten"))
                                   << int(Failure::Kind::TypeMismatch);
    QTest::newRow("text to single") << PropertyId::ConfirmationTime << QVariant(QStringLiteral("x"))
                                    << int(Failure::Kind::TypeMismatch);
    QTest::newRow("single overflow") << PropertyId::ConfirmationTime << QVariant(1e300) << int(Failure::Kind::Overflow);
    QTest::newRow("text to date") << PropertyId::SysDate << QVariant(QStringLiteral("today"))
                                  << int(Failure::Kind::TypeMismatch);
    // An empty QVariant is refused and not stored as an empty text.
    QTest::newRow("nothing to text") << PropertyId::SpecNo << QVariant() << int(Failure::Kind::TypeMismatch);
}

void tst_InstrumentProperties::setValueRefusesWhatDoesNotConvert()
{
    QFETCH(PropertyId, id);
    QFETCH(QVariant, given);
    QFETCH(int, kind);
    clsInstrument inst;
    // The old value is kept for the check after the failure: conversion has to be finished before
    // the member is written or its flag raised, so a refused value leaves no trace.
    const QVariant before = inst.value(id);
    QCOMPARE(failureOf([&] { inst.setValue(id, given); }), std::optional<Failure::Kind>(Failure::Kind(kind)));
    QCOMPARE(inst.value(id), before);
    QVERIFY(raisedFlags(inst).isEmpty());
}

void tst_InstrumentProperties::headsFindTheirProperties_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("XB,R") << QStringLiteral("XB,R") << false
                          << QStringList{QStringLiteral("Confirmation"), QStringLiteral("ConfirmationTime")};
    // Reading and writing are separate look-ups. This head and the next one lead to the same two
    // properties, one through each function.
    QTest::newRow("XS,R") << QStringLiteral("XS,R") << false
                          << QStringList{QStringLiteral("StationID"), QStringLiteral("StationList")};
    QTest::newRow("XS,W") << QStringLiteral("XS,W") << true
                          << QStringList{QStringLiteral("StationID"), QStringLiteral("StationList")};
    QTest::newRow("DH,R") << QStringLiteral("DH,R") << false
                          << QStringList{QStringLiteral("Status"),  QStringLiteral("Mode"),
                                         QStringLiteral("AlarmNo"), QStringLiteral("Volt"),
                                         QStringLiteral("Bicon"),   QStringLiteral("LimitValue")};
    QTest::newRow("GJ,W") << QStringLiteral("GJ,W") << true
                          << QStringList{QStringLiteral("gasName"), QStringLiteral("GasUnit"),
                                         QStringLiteral("GasFullScale"), QStringLiteral("GasEnabled")};
    QTest::newRow("W9,W") << QStringLiteral("W9,W") << true << QStringList{QStringLiteral("SensorDate")};
    // A write head without a property and a head that does not exist both give an empty list and
    // no failure.
    QTest::newRow("MZ,W has no property") << QStringLiteral("MZ,W") << true << QStringList{};
    QTest::newRow("unknown head") << QStringLiteral("ZZ,R") << false << QStringList{};
}

void tst_InstrumentProperties::headsFindTheirProperties()
{
    QFETCH(QString, head);
    QFETCH(bool, write);
    QFETCH(QStringList, names);
    // The names are compared in sequence, so the order in which the look-up returns the properties
    // is tested too.
    const QList<PropertyId> found = write ? instrument::propertiesWrittenBy(head) : instrument::propertiesReadBy(head);
    QStringList foundNames;
    for (PropertyId id : found)
        foundNames << nameOf(instrument::propertyInfo(id));
    QCOMPARE(foundNames, names);
}

void tst_InstrumentProperties::flagsNameTheirWriteCommand()
{
    // Commands kept with the flags end in a comma, whereas the heads passed to the look-ups do
    // not: XP,W, here against XS,W there.
    QCOMPARE(instrument::flagInfo(FlagId::Change_Interval).writeCommand, std::string_view("XP,W,"));
    QCOMPARE(instrument::flagInfo(FlagId::Change_StationID).writeCommand, std::string_view("XS,W,**,"));
    // A flag may have no command of its own; its text is then empty.
    QCOMPARE(instrument::flagInfo(FlagId::Change_ConfirmationTime).writeCommand, std::string_view(""));
    // One read head covers the whole gas library, so the number of properties found must equal the
    // number of library fields.
    QCOMPARE(instrument::propertiesReadBy(QStringLiteral("LI,R")).size(), instrument::kLibraryFieldCount);
}

void tst_InstrumentProperties::resetValueOfKeptPropertyIsInvalid()
{
    // An invalid QVariant stands for a property that the reset leaves as it is. It differs from a
    // valid but empty text, which would be a value to write.
    QVERIFY(!instrument::resetValue(PropertyId::SpecNo).isValid());
    // The reset date is day -101 of the OLE date count, 1899-09-20, in line with the -101 used for
    // unset numbers.
    QCOMPARE(instrument::resetValue(PropertyId::CalibDate), QVariant::fromValue(oledate::fromSerial(-101)));
    QCOMPARE(instrument::resetValue(PropertyId::UserPassword2), QVariant::fromValue(QStringLiteral("9274")));
}

QTEST_GUILESS_MAIN(tst_InstrumentProperties)
#include "tst_instrumentproperties.moc"
