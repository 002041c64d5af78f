// clsInstrument's own rules: identifiers, the logging interval's flag, the sensor-date slots,
// the index rules of the named members, the change flags and the reset.

#include "InstrumentSamples.h"
#include "platform/WallClock.h"

#include <QSet>
#include <QTest>

using instrument::FlagId;
using instrument::PropertyId;
using instrument::PropertyInfo;
using instrument::Shape;
using namespace samples;

namespace {

// The two placeholder lengths are not interchangeable: serial numbers fall back to twenty dashes,
// while station and user identifiers and the entries of both lists fall back to sixteen.
const QString kDashes16(16, QLatin1Char('-'));
const QString kDashes20(20, QLatin1Char('-'));

// The members that the reset leaves alone: the results the instrument reports, and these.
const QSet<QString> kKeptByReset = kReportedChannelResults
                                   | QSet<QString>{
                                       QStringLiteral("SUM"),
                                       QStringLiteral("Ver"),
                                       QStringLiteral("SUBSUM"),
                                       QStringLiteral("SUBVer"),
                                       QStringLiteral("SpecNo"),
                                       QStringLiteral("HcTableNo"),
                                       QStringLiteral("HCMode"),
                                       QStringLiteral("EN"),
                                       QStringLiteral("cp"),
                                       QStringLiteral("HF"),
                                       QStringLiteral("KW"),
                                       QStringLiteral("BP"),
                                       QStringLiteral("V0"),
                                       QStringLiteral("DispID"),
                                       QStringLiteral("BuzzerSilence"),
                                       QStringLiteral("LunchBreak"),
                                       QStringLiteral("Confirmation"),
                                       QStringLiteral("ConfirmationTime"),
                                       QStringLiteral("BumpLimit"),
                                       QStringLiteral("DispBumpLimit"),
                                       QStringLiteral("BumpCheck"),
                                       QStringLiteral("LcdContrast"),
                                       QStringLiteral("FailLine"),
                                       QStringLiteral("FlowValue"),
                                       QStringLiteral("ImportFlag"),
                                       QStringLiteral("AdrealValue"),
                                       QStringLiteral("LimitValue"),
                                       QStringLiteral("AnalogValue"),
                                       // gas channels
                                       QStringLiteral("AlarmLoLimit"),
                                       QStringLiteral("AlarmHiLimit"),
                                       QStringLiteral("StelLoLimit"),
                                       QStringLiteral("StelHiLimit"),
                                       QStringLiteral("TWALoLimit"),
                                       QStringLiteral("TWAHiLimit"),
                                       QStringLiteral("CalLoLimit"),
                                       QStringLiteral("CalHiLimit"),
                                       // gas library entry 0
                                       QStringLiteral("LI_Name3"),
                                       QStringLiteral("LI_AlarmLoLimit"),
                                       QStringLiteral("LI_AlarmHiLimit"),
                                       QStringLiteral("LI_StelLoLimit"),
                                       QStringLiteral("LI_StelHiLimit"),
                                       QStringLiteral("LI_TWALoLimit"),
                                       QStringLiteral("LI_TWAHiLimit"),
                                       QStringLiteral("LI_CalLoLimit"),
                                       QStringLiteral("LI_CalHiLimit"),
                                   };

// Every index a property serves (the library: entries 0 and 1 of every channel).
QList<QPair<int, int>> servedIndices(const PropertyInfo &info)
{
    // The pairs are (index, entry), and entry stays 0 outside the gas library. Taking two library
    // entries lets the callers fill one that the reset presets and one that it leaves alone.
    QList<QPair<int, int>> indices;
    // A scalar leaves before the loop, so its usable count plays no part and the result is the
    // single pair (0, 0).
    if (info.shape == Shape::Scalar)
        return {{0, 0}};
    for (int i = 0; i < info.usable; ++i) {
        // With usable at 5 this branch yields ten pairs, (0, 0), (0, 1) up to (4, 1), where the
        // other shapes yield five.
        if (info.shape == Shape::GasLibrary)
            indices << qMakePair(i, 0) << qMakePair(i, 1);
        else
            indices << qMakePair(i, 0);
    }
    return indices;
}

// Every property at every served index set to its sample value.
void setEverything(clsInstrument &inst)
{
    // Values go in through the generic setter, so change flags rise along with them. The reset
    // tests depend on that: they need both the values and the flags disturbed before ClearDatas
    // runs.
    for (const PropertyInfo &info : instrument::properties()) {
        for (const auto &[index, entry] : servedIndices(info))
            inst.setValue(info.id, sampleValue(info.type), index, entry);
    }
}

} // namespace

// Checks clsInstrument through its named accessors and through the property and flag tables, so
// that the two views have to agree. A test function builds its own instrument, hence no state
// passes from one test to the next and their order is free. The reset tests fill the object with
// sample values first, call ClearDatas, and then tell reset members from kept ones by comparing
// with the sample. Tests with a _data partner run once for each row that the partner adds.
class tst_clsInstrument : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a data function with its test by the _data suffix, so both have to be renamed
    // together, and both must stay private slots to be found.
    void identifiersAreTrimmedOrDashes_data();
    void identifiersAreTrimmedOrDashes();
    void intervalsFlagRisesOnlyOnChange();
    void sensorDateSlots();
    void namedIndexRules();
    void boundsOnlyLevelReachesChannel4();
    void newObjectIsZeroFilledWhereResetKeeps();
    void setChangeFlagsGroups_data();
    void setChangeFlagsGroups();
    void twoFlagsKeepTheirValues();
    void clearDatasGivesTheDefaults_data();
    void clearDatasGivesTheDefaults();
    void clearDatasKeepsWhatItDoesNotReset();
    void clearDatasLowersFlags();
    void clearDatasPresetsOnlyLibraryEntry0();
};

void tst_clsInstrument::identifiersAreTrimmedOrDashes_data()
{
    // The column names are the keys that QFETCH looks up in the test, and the column types must
    // match the types fetched there.
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("flag");
    QTest::newRow("serial with blanks") << "SerialNo"
                                        << " 1234A "
                                        << "1234A"
                                        << "Change_SerialNo";
    QTest::newRow("serial empty") << "SerialNo"
                                  << "" << kDashes20 << "Change_SerialNo";
    QTest::newRow("serial blanks only") << "SerialNo"
                                        << "   " << kDashes20 << "Change_SerialNo";
    // The station identifier shows the shorter placeholder: two blanks trim to nothing and become
    // sixteen dashes, not twenty.
    QTest::newRow("station blanks only") << "StationID"
                                         << "  " << kDashes16 << "Change_StationID";
    // Only the ends are trimmed. " A B " becomes "A B", with the blank in the middle intact.
    QTest::newRow("user inner blank kept") << "UserID"
                                           << " A B "
                                           << "A B"
                                           << "Change_UserID";
    // DummySerial is the exception among these identifiers: " 12 " is stored with its blanks, yet
    // the flag rises as it does for the others.
    QTest::newRow("second serial unchanged") << "DummySerial"
                                             << " 12 "
                                             << " 12 "
                                             << "Change_DummySerial";
}

void tst_clsInstrument::identifiersAreTrimmedOrDashes()
{
    QFETCH(QString, property);
    QFETCH(QString, given);
    QFETCH(QString, stored);
    QFETCH(QString, flag);
    clsInstrument inst;
    // The lookup result is dereferenced at once, so the names in the rows must be spelled exactly
    // as in the property table.
    const PropertyId id = *instrument::propertyByName(property);
    inst.setValue(id, given);
    QCOMPARE(inst.value(id).toString(), stored);
    // Comparing the whole list proves two things at once: the expected flag is up, and no other
    // listed flag rose with it. Object flags are reported with index 0.
    QCOMPARE(raisedFlags(inst), QStringList{flag + QStringLiteral("(0)")});
}

void tst_clsInstrument::intervalsFlagRisesOnlyOnChange()
{
    clsInstrument inst;
    // A new object already reads as 0 here, so writing 0 is no change and the flag stays down. The
    // later write of 60 does change the value and sets the flag to -1.
    inst.setIntervals(0);
    QCOMPARE(inst.Change_Interval(), qint16(0));
    inst.setIntervals(60);
    QCOMPARE(inst.Intervals(), qint16(60));
    QCOMPARE(inst.Change_Interval(), qint16(-1));
    // The flag is lowered by hand while the value stays 60. If the second write of 60 raised it
    // again, the setter would be ignoring the equal value.
    inst.setChange_Interval(0);
    inst.setIntervals(60);
    QCOMPARE(inst.Change_Interval(), qint16(0));
}

void tst_clsInstrument::sensorDateSlots()
{
    clsInstrument inst;
    // Slot 3 holds its default before any reset, unlike slot 4, which starts empty in a new
    // object.
    QCOMPARE(inst.SensorDate(3), QStringLiteral("170101"));
    // Slots 4 and 5 lie beyond the four gas channels but still store values. Slot 0 is written as
    // well, to have one that the reset does reach.
    inst.setSensorDate(4, QStringLiteral("240101"));
    inst.setSensorDate(5, QStringLiteral("240202"));
    inst.setSensorDate(0, QStringLiteral("230303"));
    QCOMPARE(inst.SensorDate(4), QStringLiteral("240101"));
    QCOMPARE(inst.SensorDate(5), QStringLiteral("240202"));
    QCOMPARE(inst.SensorDate(0), QStringLiteral("230303"));

    // ClearDatas puts slot 0 back to its default and passes over 4 and 5, so their texts from
    // before the call must survive.
    inst.ClearDatas();
    QCOMPARE(inst.SensorDate(0), QStringLiteral("170101"));
    QCOMPARE(inst.SensorDate(4), QStringLiteral("240101"));
    QCOMPARE(inst.SensorDate(5), QStringLiteral("240202"));

    // Index 6 is the first one past the slots. The write is dropped without a failure, and reading
    // the same index gives empty text.
    inst.setSensorDate(6, QStringLiteral("999999"));
    QCOMPARE(inst.SensorDate(6), QString());
    // The flag takes no index: one flag stands for all the slots.
    QCOMPARE(inst.Change_SensorDate(), qint16(-1));
}

// The index rules of the members the settings model names, each at its first refused index.
void tst_clsInstrument::namedIndexRules()
{
    // Two ways of refusing an index are covered. The lists, V0, CalGroup and GasFullScale drop the
    // write and read back as empty or 0, while the members in the isOutOfRange checks fail with
    // OutOfRange. A caller therefore gets no signal from the first group.
    clsInstrument inst;
    inst.setStationList(128, QStringLiteral("X"));
    inst.setUserList(128, QStringLiteral("X"));
    QCOMPARE(inst.StationList(128), QString());
    QCOMPARE(inst.UserList(128), QString());
    QCOMPARE(inst.Change_StationList(128), qint16(0));
    // The last served entry is written too, which pins the list length at exactly 128 entries, 0
    // to 127.
    inst.setStationList(127, QStringLiteral("LAST"));
    QCOMPARE(inst.StationList(127), QStringLiteral("LAST"));

    // V0 serves 0 to 5. Both 6 and -1 are dropped quietly, so the lower bound is guarded as well
    // as the upper one.
    inst.setV0(5, QStringLiteral("five"));
    inst.setV0(6, QStringLiteral("six"));
    inst.setV0(-1, QStringLiteral("minus"));
    QCOMPARE(inst.V0(5), QStringLiteral("five"));
    QCOMPARE(inst.V0(6), QString());
    QCOMPARE(inst.V0(-1), QString());

    // These two channel members stop at channel 3, although Warning accepts index 4.
    inst.setCalGroup(4, 3);
    QCOMPARE(inst.CalGroup(4), qint16(0));
    inst.setGasFullScale(4, 50);
    QCOMPARE(inst.GasFullScale(4), 0.0f);
    // The order is that of the flag table, not of the writes: V0 comes first although
    // StationList(127) was written before it. The list flag carries its entry number, whereas V0
    // has a single flag.
    QCOMPARE(raisedFlags(inst),
             (QStringList{QStringLiteral("Change_V0(0)"), QStringLiteral("Change_StationList(127)")}));

    // The lambda delays the call until failureOf can catch its failure. A call that succeeds, or
    // fails with another kind, makes the check false.
    QVERIFY(isOutOfRange([&] { inst.KW(2); }));
    QVERIFY(isOutOfRange([&] { inst.setBP(-1, 1); }));
    QVERIFY(isOutOfRange([&] { inst.LimitValue(5); }));
    QVERIFY(isOutOfRange([&] { inst.setAnalogValue(25, 1); }));
    QVERIFY(isOutOfRange([&] { inst.setWarning(5, 1); }));
    QVERIFY(isOutOfRange([&] { inst.Warning(-1); }));
    // Here the channel is valid and the library entry, 31, is what gets refused.
    QVERIFY(isOutOfRange([&] { inst.setLI_Name(0, 31, QStringLiteral("X")); }));
    // Index 25 failed above, so storing at 24 shows that the bound is not one too low.
    inst.setAnalogValue(24, 1.5f);
    QCOMPARE(inst.AnalogValue(24), 1.5f);
}

// A level of the fifth record is stored and raises that record's flag, which the flag's own
// accessor (channels 0..3) does not show.
void tst_clsInstrument::boundsOnlyLevelReachesChannel4()
{
    // Level and flag accessor disagree on their range: Warning takes 0 to 4, Change_Warn 0 to 3.
    // Beyond its range the flag accessor reads 0 and ignores writes instead of failing.
    clsInstrument inst;
    inst.setWarning(4, 25);
    QCOMPARE(inst.Warning(4), 25.0f);
    QCOMPARE(inst.Change_Warn(4), qint16(0));
    // raisedFlags asks only for served flag indices, so a flag on the fifth record does not appear
    // in its list.
    QVERIFY(raisedFlags(inst).isEmpty());
    inst.setChange_Warn(4, -1);
    QCOMPARE(inst.Change_Warn(4), qint16(0));
}

void tst_clsInstrument::newObjectIsZeroFilledWhereResetKeeps()
{
    // The object is const, so only getters can run and the values seen are the constructor's own.
    // These members matter because ClearDatas would not set them.
    const clsInstrument inst;
    QCOMPARE(inst.Warning(4), 0.0f);
    QCOMPARE(inst.AlarmLoLimit(0), 0.0f);
    // An unset date is serial 0, a real date, and not a null QDateTime.
    QCOMPARE(inst.LogMaxDate(0), oledate::fromSerial(0));
    QCOMPARE(inst.SpecNo(), QString());
    QCOMPARE(inst.HcTableNo(), qint16(0));
    QCOMPARE(inst.LI_Name(1, 1), QString());
    QCOMPARE(inst.SensorDate(4), QString());
    QVERIFY(raisedFlags(inst).isEmpty());
}

void tst_clsInstrument::setChangeFlagsGroups_data()
{
    QTest::addColumn<qint16>("flag");
    QTest::addColumn<qint16>("idFlag");
    // The two arguments are given opposite values, and the second row swaps them. A flag that
    // follows the wrong argument then fails in either row.
    QTest::newRow("settings") << qint16(-1) << qint16(0);
    QTest::newRow("identities") << qint16(0) << qint16(-1);
}

// Change_StationID, Change_UserID and the list-entry flags take idFlag; every other flag of the
// object and of channels 0..3 takes flag, except Change_dlogOnOff and Change_AlarmType.
void tst_clsInstrument::setChangeFlagsGroups()
{
    QFETCH(qint16, flag);
    QFETCH(qint16, idFlag);
    clsInstrument inst;
    inst.SetChangeFlags(flag, idFlag);

    const QSet<QString> identityFlags{QStringLiteral("Change_StationID"), QStringLiteral("Change_UserID"),
                                      QStringLiteral("Change_StationList"), QStringLiteral("Change_UserList")};
    const QSet<QString> keptFlags{QStringLiteral("Change_dlogOnOff"), QStringLiteral("Change_AlarmType")};
    int identityCount = 0;
    int settingCount = 0;
    for (const instrument::FlagInfo &info : instrument::flags()) {
        const QString name = nameOf(info);
        // The index ranges are written out here rather than taken from servedFlagIndices, which
        // keeps the test independent of that helper.
        const int indices = info.kind == FlagKind::GasChannel ? 4 : info.kind == FlagKind::ListEntry ? 128 : 1;
        for (int i = 0; i < indices; ++i) {
            // Kept flags are tested first and must read 0, the value of a new object. In the
            // "settings" row Change_Warn(2) must be -1, Change_UserList(127) 0 and
            // Change_dlogOnOff 0.
            const qint16 expected = keptFlags.contains(name) ? 0 : identityFlags.contains(name) ? idFlag : flag;
            QVERIFY2(inst.changeFlag(info.id, i) == expected, qPrintable(QStringLiteral("%1(%2)").arg(name).arg(i)));
            (identityFlags.contains(name) ? identityCount : settingCount) += keptFlags.contains(name) ? 0 : 1;
        }
    }
    // Two single identifiers plus two lists of 128 entries make 258.
    QCOMPARE(identityCount, 2 + 2 * 128);
    // 72 object flags plus 20 channel flags on four channels make 152, with the two kept flags
    // left out. Adding a flag to the table means updating this sum.
    QCOMPARE(settingCount, 72 + 20 * 4);

    inst.ClearChangeFlags();
    QVERIFY(raisedFlags(inst).isEmpty());
}

void tst_clsInstrument::twoFlagsKeepTheirValues()
{
    clsInstrument inst;
    // The value is 1, not the usual -1, so the test also notices if the flag were rewritten as -1
    // on the way.
    inst.setChange_dlogOnOff(1);
    inst.setAlarmType(2, 3);
    QCOMPARE(inst.Change_AlarmType(2), qint16(-1));
    // The three calls that lower flags run in a row, so surviving them all shows that none touches
    // these two.
    inst.SetChangeFlags(0, 0);
    inst.ClearChangeFlags();
    inst.ClearDatas();
    QCOMPARE(inst.Change_dlogOnOff(), qint16(1));
    QCOMPARE(inst.Change_AlarmType(2), qint16(-1));
    // The reset does put the alarm type itself back to 0; only its flag stays up.
    QCOMPARE(inst.AlarmType(2), qint16(0));
    QCOMPARE(raisedFlags(inst),
             (QStringList{QStringLiteral("Change_dlogOnOff(0)"), QStringLiteral("Change_AlarmType(2)")}));
}

void tst_clsInstrument::clearDatasGivesTheDefaults_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("expected");
    // The helpers give the expected variants the same C++ types that sampleValue uses, qint16 and
    // float, instead of int and double.
    const auto int16 = [](int v) { return QVariant::fromValue(qint16(v)); };
    const auto single = [](float v) { return QVariant::fromValue(v); };
    const auto text = [](const QString &v) { return QVariant::fromValue(v); };
    QTest::newRow("SerialNo") << "SerialNo" << 0 << text(kDashes20);
    QTest::newRow("DummySerial") << "DummySerial" << 0 << text(kDashes20);
    QTest::newRow("StationID") << "StationID" << 0 << text(kDashes16);
    QTest::newRow("UserID") << "UserID" << 0 << text(kDashes16);
    QTest::newRow("StationList(0)") << "StationList" << 0 << text(kDashes16);
    QTest::newRow("UserList(127)") << "UserList" << 127 << text(kDashes16);
    QTest::newRow("RomNumber") << "RomNumber" << 0 << QVariant::fromValue(qint32(0));
    QTest::newRow("SpecType") << "SpecType" << 0 << text(QStringLiteral("0"));
    QTest::newRow("UserPassword2") << "UserPassword2" << 0 << text(QStringLiteral("9274"));
    QTest::newRow("PasswordStr") << "PasswordStr" << 0 << text(QStringLiteral("9274"));
    QTest::newRow("MaintePassword") << "MaintePassword" << 0 << text(QStringLiteral("6815"));
    QTest::newRow("BLEsuspendON") << "BLEsuspendON" << 0 << int16(-1);
    QTest::newRow("MainteDays") << "MainteDays" << 0 << int16(365);
    QTest::newRow("BumpTime") << "BumpTime" << 0 << int16(2);
    QTest::newRow("CalLimit") << "CalLimit" << 0 << int16(1);
    QTest::newRow("UseMaintePassword") << "UseMaintePassword" << 0 << int16(1);
    QTest::newRow("AlarmOnOff") << "AlarmOnOff" << 0 << int16(1);
    QTest::newRow("GY") << "GY" << 0 << int16(1);
    QTest::newRow("CalGroup(3)") << "CalGroup" << 3 << int16(0);
    // SysDate resets to serial 0, unlike CalibDate in the last row.
    QTest::newRow("SysDate") << "SysDate" << 0 << QVariant::fromValue(oledate::fromSerial(0));
    QTest::newRow("GasPoint") << "GasPoint" << 3 << int16(-101);
    QTest::newRow("GasFullScale") << "GasFullScale" << 3 << single(-101);
    QTest::newRow("GasDesit") << "GasDesit" << 0 << single(0);
    QTest::newRow("GasEnabled") << "GasEnabled" << 0 << int16(0);
    QTest::newRow("gasName") << "gasName" << 1 << text(QString());
    QTest::newRow("AlarmH") << "AlarmH" << 2 << single(-101);
    QTest::newRow("Ratio") << "Ratio" << 2 << single(-101);
    QTest::newRow("MainteDate") << "MainteDate" << 2 << text(QStringLiteral("170101"));
    // OLE serials count days from 30 December 1899. 20 September lies 101 days earlier (10 + 31 +
    // 30 + 30), so this is serial -101, the date form of the -101 in the numeric rows.
    QTest::newRow("CalibDate") << "CalibDate" << 0 << QVariant::fromValue(wallclock::at(QDate(1899, 9, 20)));
}

void tst_clsInstrument::clearDatasGivesTheDefaults()
{
    QFETCH(QString, property);
    QFETCH(int, index);
    QFETCH(QVariant, expected);
    clsInstrument inst;
    // Without this step a default could simply be left over from the constructor, and the test
    // would pass even if ClearDatas did nothing.
    setEverything(inst);
    inst.ClearDatas();
    QCOMPARE(inst.value(*instrument::propertyByName(property), index), expected);
}

void tst_clsInstrument::clearDatasKeepsWhatItDoesNotReset()
{
    clsInstrument inst;
    setEverything(inst);
    inst.ClearDatas();
    // Walking the table covers properties that have no row of their own in the defaults test. A
    // new property that the reset leaves alone has to be added to kKeptByReset, or this loop
    // fails.
    for (const PropertyInfo &info : instrument::properties()) {
        const QString name = nameOf(info);
        const QVariant sample = sampleValue(info.type);
        // The library's reset reaches entry 0 of channels 0..3 only.
        const QList<QPair<int, int>> indices =
            info.shape == Shape::GasLibrary ? QList<QPair<int, int>>{{0, 0}, {3, 0}} : servedIndices(info);
        for (const auto &[index, entry] : indices) {
            const QVariant now = inst.value(info.id, index, entry);
            // Channel 4 (and the sensor-date slots 4 and 5) is never reset.
            const bool kept = kKeptByReset.contains(name) || (info.shape == Shape::GasChannel && index >= 4);
            // A kept member must still equal its sample, and the rest must equal the table's reset
            // value. For example, MainteDays goes from 7 to 365, while Warning(4) stays 2.5.
            QVERIFY2(kept ? now == sample : now == instrument::resetValue(info.id),
                     qPrintable(QStringLiteral("%1(%2, %3) = %4").arg(name).arg(index).arg(entry).arg(now.toString())));
        }
    }
    // The loop skips library entry 1 and library channel 4, because its rule for kept members
    // covers only gas-channel indices. Both are checked here by hand.
    QCOMPARE(inst.LI_Name(0, 1), sampleValue(ValueType::Text).toString());
    QCOMPARE(inst.LI_Name(4, 0), sampleValue(ValueType::Text).toString());
    QCOMPARE(inst.Warning(4), 2.5f);
}

void tst_clsInstrument::clearDatasLowersFlags()
{
    clsInstrument inst;
    setEverything(inst);
    // This flag is raised directly, so that both flags spared by ClearDatas are up before the
    // call. The AlarmType flags were raised by setEverything.
    inst.setChange_dlogOnOff(-1);
    inst.ClearDatas();
    QCOMPARE(raisedFlags(inst),
             (QStringList{QStringLiteral("Change_dlogOnOff(0)"), QStringLiteral("Change_AlarmType(0)"),
                          QStringLiteral("Change_AlarmType(1)"), QStringLiteral("Change_AlarmType(2)"),
                          QStringLiteral("Change_AlarmType(3)")}));
}

void tst_clsInstrument::clearDatasPresetsOnlyLibraryEntry0()
{
    clsInstrument inst;
    // Two members that the reset presets and two that it keeps are written in the same library
    // entry, so the result shows that the choice is made per member and not per entry.
    inst.setLI_Unit(2, 0, QStringLiteral("ppm"));
    inst.setLI_Point(2, 0, 1);
    inst.setLI_Name3(2, 0, QStringLiteral("N3"));
    inst.setLI_CalHiLimit(2, 0, 9);
    inst.ClearDatas();
    // The unit is text, so its preset is the string "-101" where the point and the full scale hold
    // the number. The name becomes empty instead.
    QCOMPARE(inst.LI_Unit(2, 0), QStringLiteral("-101"));
    QCOMPARE(inst.LI_Point(2, 0), qint16(-101));
    QCOMPARE(inst.LI_FullScale(2, 0), -101.0f);
    QCOMPARE(inst.LI_Name(2, 0), QString());
    QCOMPARE(inst.LI_Name3(2, 0), QStringLiteral("N3"));
    QCOMPARE(inst.LI_CalHiLimit(2, 0), 9.0f);
    // Channel 4 was never written and the reset does not reach it, so its unit is still the empty
    // text of a new object rather than "-101".
    QCOMPARE(inst.LI_Unit(4, 0), QString());
}

// The guiless main creates a QCoreApplication, which is enough as no widgets are used. The moc
// file is included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_clsInstrument)
#include "tst_clsinstrument.moc"
