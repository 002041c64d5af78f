/*
 * Converts the gas definitions between settings-file lines and the program-wide tables, in both
 * directions. Each reader turns the 1-based numbers of its line into table indices, parses the
 * remaining fields by position and stores the ones that are present. The writer builds the lines
 * from the same tables, so the field order in the line builders and the positions in the readers
 * have to change together. The ranges differ: the readers accept five channels and nine entries
 * per channel, while the writer puts out four channels and eight entries.
 */
#include "instrument/GasDefinitions.h"

#include "core/Globals.h"
#include "core/modGasCommon.h"
#include "instrument/GasChannels.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/SettingsLine.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"

#include <optional>

namespace modMain {

namespace {

constexpr int kEntries = 9;        // entry numbers 1 to 9
// Entry number 9 (index 8) can therefore be read into ChgGasList but is not among the written
// lines.
constexpr int kWrittenEntries = 8; // the file carries entries 0 to 7 of each gas channel
// The decimal places of a gas's readings: as many as the reading formats show, or none set (a
// channel without a gas, as every channel of a first start is written).
constexpr SettingRange<qint16> kDecimalPlaces{0, modGasCommon::kMostDecimals, true};

// An alarm level of -1 in the file stands for "no value".
std::optional<float> alarmLevel(const SettingsLine &line, int position)
{
    const auto level = line.real(position, 0);
    // The comparison is exact, so -0.5 or -2 pass through unchanged. The replacement -101 is also
    // the reset value of Stel and Twa in the property list. The writer does not turn it back, so a
    // level read as -1 is written as -101.
    if (level && *level == -1.0f)
        return -101.0f;
    return level;
}

// A 1-based number of the line as a 0-based index below `count`; Failure outside.
int tableIndex(qint16 number, int count)
{
    // With a count of 5, the numbers 1 to 5 give the indices 0 to 4, while 0, -1 and 6 throw. The
    // callers index plain tables with the result, so this check has to come before the access.
    if (number < 1 || number > count)
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Subscript out of range"));
    return number - 1;
}

// Converts a truth value to the qint16 form that setGasEnabled takes, -1 for true and 0 for false.
// An absent field stays absent.
std::optional<qint16> truthValue(const std::optional<bool> &value)
{
    // This tests whether the field is present, not whether it is true: a present false goes on to
    // become 0.
    if (!value)
        return std::nullopt;
    return *value ? qint16(-1) : qint16(0);
}

// The Enabled field is written in capitals through this function; the Locked field beside it goes
// through settingstext::truth.
QString upperTruth(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Builds one "Gas Inst" line for channel g from InstrumentDefaults and the three tables in
// Globals. The values stand at the positions 1 to 15 that ReadGasInstLine reads, with the channel
// number written 1-based, so g = 0 gives number 1.
QString gasInstLine(const clsInstrument &defaults, qint16 g)
{
    using namespace settingstext;
    return line(QStringLiteral("Gas Inst"),
                {whole(g + 1), quoted(defaults.gasName(g)), upperTruth(defaults.GasEnabled(g) != 0),
                 truth(Globals::GasLocked[g]), whole(defaults.GasPoint(g)), quoted(defaults.GasUnit(g)),
                 real(defaults.Warning(g)), real(defaults.Alarm(g)), real(defaults.Stel(g)), real(defaults.Twa(g)),
                 real(defaults.GasDesit(g)), real(defaults.GasFullScale(g)), real(defaults.AutoCalib(g)),
                 real(Globals::FactAutoCal[g]), whole(qint32(Globals::GraphColor[g]))});
}

// Builds one "ChgGas" line with the values at the positions 1 to 14 that ReadChgGasLine reads. Two
// numbers lead the line, so each later field stands one position further on than in a "Gas Inst"
// line: the name is at 3 instead of 2.
QString chgGasLine(int n, int e)
{
    using namespace settingstext;
    const GasListEntry &entry = Globals::ChgGasList[n][e];
    return line(QStringLiteral("ChgGas"),
                {whole(n + 1), whole(e + 1), quoted(entry.Name()), upperTruth(entry.Enabled), truth(entry.Locked),
                 whole(entry.Points), quoted(entry.Unit()), real(entry.Warning), real(entry.Alarm), real(entry.STEL),
                 real(entry.TWA), real(entry.Digit), real(entry.FullScale), real(entry.AutoCal)});
}

} // namespace

// Parses the whole line into locals first and stores afterwards. The targets are live program-wide
// variables with no copy to fall back on, so a field that throws halfway must do so before the
// first store.
void ReadGasInstLine(const SettingsLine &line)
{
    const auto gasNo = line.int16IfNumber(1);
    if (!gasNo)
        return;
    // The limit is kChannels, not kGasChannels, so number 5 is accepted and selects the
    // temperature channel, index 4.
    const qint16 g = qint16(tableIndex(*gasNo, instrument::kChannels));
    const auto name = line.text(2);
    const auto enabled = truthValue(line.truth(3));
    const auto locked = line.truth(4);
    const auto points = line.int16(5, 0, kDecimalPlaces);
    const auto unit = line.text(6);
    const auto warning = line.real(7, 0);
    const auto alarm = line.real(8, 0);
    // STEL and TWA go through alarmLevel, which maps -1 to -101; Warning and Alarm above are taken
    // as they stand.
    const auto stel = alarmLevel(line, 9);
    const auto twa = alarmLevel(line, 10);
    const auto digit = line.real(11, 0);
    const auto fullScale = line.real(12, 0);
    const auto autoCal = line.real(13, 0);
    const auto factAutoCal = line.real(14, 0);
    const auto graphColor = line.colour(15, 0);

    // For channel 4 InstrumentDefaults takes only the alarm levels and ignores the rest.
    clsInstrument &defaults = Globals::InstrumentDefaults();
    // Stores begin here. A new field has to be parsed above this point, or a failure in it would
    // leave the channel partly updated.
    applyIfPresent(defaults, &clsInstrument::setgasName, name, g);
    applyIfPresent(defaults, &clsInstrument::setGasEnabled, enabled, g);
    // GasLocked, like FactAutoCal and GraphColor below, is a table in Globals and not a property
    // of InstrumentDefaults, so for channel 4 it is stored as well.
    storeIfPresent(Globals::GasLocked[g], locked);
    applyIfPresent(defaults, &clsInstrument::setGasPoint, points, g);
    applyIfPresent(defaults, &clsInstrument::setGasUnit, unit, g);
    applyIfPresent(defaults, &clsInstrument::setWarning, warning, g);
    applyIfPresent(defaults, &clsInstrument::setAlarm, alarm, g);
    applyIfPresent(defaults, &clsInstrument::setStel, stel, g);
    applyIfPresent(defaults, &clsInstrument::setTwa, twa, g);
    applyIfPresent(defaults, &clsInstrument::setGasDesit, digit, g);
    applyIfPresent(defaults, &clsInstrument::setGasFullScale, fullScale, g);
    applyIfPresent(defaults, &clsInstrument::setAutoCalib, autoCal, g);
    storeIfPresent(Globals::FactAutoCal[g], factAutoCal);
    storeIfPresent(Globals::GraphColor[g], graphColor);
}

// Updates one entry of ChgGasList by working on a copy and assigning it back at the end, so
// parsing and storing can alternate here without a failure leaving a half-changed entry.
void ReadChgGasLine(const SettingsLine &line)
{
    const auto gasNo = line.int16IfNumber(1);
    const auto entryNo = line.int16IfNumber(2);
    if (!gasNo || !entryNo)
        return;
    // Both numbers are checked before any text is parsed. Gas number 2 with entry number 3, for
    // example, selects ChgGasList[1][2].
    GasListEntry &target =
        Globals::ChgGasList[tableIndex(*gasNo, instrument::kChannels)][tableIndex(*entryNo, kEntries)];
    // Starting from the current entry keeps the old value of each field that the line leaves out.
    GasListEntry entry = target;
    const auto name = line.text(3);
    const auto unit = line.text(7);
    // The setters report a refused text by returning false. They are called only for a field that
    // is present, and a refusal throws while the table entry is still untouched.
    if ((name && !entry.setName(*name)) || (unit && !entry.setUnit(*unit)))
        throw Failure(Failure::Kind::Invalid, QStringLiteral("Gas text holds a quote mark"));
    storeIfPresent(entry.Enabled, line.truth(4));
    storeIfPresent(entry.Locked, line.truth(5));
    storeIfPresent(entry.Points, line.int16(6, 0, kDecimalPlaces));
    storeIfPresent(entry.Warning, line.real(8, 0));
    storeIfPresent(entry.Alarm, line.real(9, 0));
    storeIfPresent(entry.STEL, alarmLevel(line, 10));
    storeIfPresent(entry.TWA, alarmLevel(line, 11));
    storeIfPresent(entry.Digit, line.real(12, 0));
    storeIfPresent(entry.FullScale, line.real(13, 0));
    storeIfPresent(entry.AutoCal, line.real(14, 0));
    // The only write to the table, reached when every field has been accepted.
    target = entry;
}

// Builds the block afresh from the current tables at each call: 4 comment lines, 4 gas lines, 5
// separating lines, then 4 groups of one caption and 8 entries, 49 lines in all.
QStringList GasDefinitionLines()
{
    QStringList lines{
        QStringLiteral(";"),
        QStringLiteral("; Gas Instrument Information."),
        QStringLiteral("; Format = No , Name , Enabled , Locked , Points , Unit , Warning , Alarm ,"
                       " STEL , TWA , Digit , FullSacle , AutoCal ,  Fact AutoCal. , GraphColor"),
        QStringLiteral(";"),
    };
    const clsInstrument &defaults = Globals::InstrumentDefaults();
    // Stops before the temperature channel, so the alarm levels that a line with number 5 stored
    // in InstrumentDefaults are not written here.
    for (qint16 g = 0; g < instrument::kGasChannels; ++g)
        lines << gasInstLine(defaults, g);
    lines << QString() << QStringLiteral(";") << QStringLiteral(";Changed Gas Lists")
          << QStringLiteral("; Format = GasNo , No , Name , Enabled , Locked , Points , Unit ,"
                            " Warning , Alarm , STEL , TWA , Digit , FullSacle , AutoCal")
          << QStringLiteral(";");
    for (int n = 0; n < instrument::kGasChannels; ++n) {
        // The caption shows the same 1-based gas number that the entry lines below it carry in
        // their first field.
        lines << QStringLiteral("; GasNo %1").arg(n + 1);
        for (int e = 0; e < kWrittenEntries; ++e)
            lines << chgGasLine(n, e);
    }
    return lines;
}

} // namespace modMain
