/*
 * Fills the program-wide settings with built-in values, the gas data coming from two constant
 * tables. SetGasTableDefaults and SetLinkDefaults overwrite whatever is there. SetProgramDefaults
 * is made to run more than once: part of its values are set each time, the others only where the
 * present one is zero, empty or out of range. SetGasTableDefaults must run before it, because it
 * puts kNoData in FactAutoCal and would wipe the values that the default gases have written there.
 */
#include "instrument/BuiltInDefaults.h"

#include "core/Globals.h"
#include "core/ProgramPassword.h"
#include "instrument/GasChannels.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/wincolor.h"

#include <QDebug>
#include <QGuiApplication>

namespace builtindefaults {

namespace {

// Marks a channel of FactAutoCal that has no value yet.
constexpr float kNoData = -101;
// True as a 16-bit number with all bits set, the form in which setGasEnabled is given it.
constexpr qint16 kTrue = -1;

// One row of the table below. channel and entry are the indexes into ChgGasList and must lie
// inside it, since they are used without a check.
struct AlternativeGas
{
    int channel;
    int entry;
    const char *name;
    const char *unit;
    qint16 points;
    float digit, fullScale, warning, alarm, stel, twa, autoCal;
};

// Channel 0 has two gases to choose from, the other channels one each. The blanks after "HC" and
// "CO" are part of the names and are copied with them.
constexpr AlternativeGas kAlternativeGases[] = {
    {0, 0, "CH4", "%LEL", 0, 1, 100, 10, 50, -1, -1, 50},     {0, 1, "HC ", "%LEL", 0, 1, 100, 10, 50, -1, -1, 50},
    {1, 0, "O2", "%", 1, 0.1f, 40, 19.5f, 23.5f, -1, -1, 12}, {2, 0, "H2S", "ppm", 1, 0.5f, 100, 10, 30, 15, 10, 25},
    {3, 0, "CO ", "ppm", 0, 1, 500, 25, 50, 200, 25, 50},
};

// The default gas of each channel of InstrumentDefaults. Channel 1 is named "02" (digits), as it
// always has been, unlike the "O2" of ChgGasList.
struct DefaultGas
{
    const char *name;
    qint16 point;
    const char *unit;
    float warning, alarm, stel, twa, desit, fullScale, autoCalib, factAutoCal;
};

// The position in the table is the channel number, so the order of the rows matters.
constexpr DefaultGas kDefaultGases[] = {
    {"CH4", 0, "%LEL", 10, 50, -1, -1, 1, 100, 50, 50},
    {"02", 1, "%", 19.5f, 23.5f, -1, -1, 0.1f, 40, 12, 12},
    {"H2S", 1, "ppm", 10, 30, 15, 10, 0.5f, 100, 10, 10},
    {"CO ", 0, "ppm", 25, 50, 200, 25, 1, 500, 100, 100},
};

constexpr std::array<float, 4> kCalibRanges{50, 12, 25, 50};

// Writes to the instrument and also to the global arrays GasLocked and FactAutoCal, which
// therefore change only for a channel that really gets its default gas.
void setDefaultGas(clsInstrument &defaults, int channel, const DefaultGas &gas)
{
    defaults.setgasName(channel, QString::fromLatin1(gas.name));
    defaults.setGasEnabled(channel, kTrue);
    Globals::GasLocked[std::size_t(channel)] = false;
    defaults.setGasPoint(channel, gas.point);
    defaults.setGasUnit(channel, QString::fromLatin1(gas.unit));
    defaults.setWarning(channel, gas.warning);
    defaults.setAlarm(channel, gas.alarm);
    defaults.setStel(channel, gas.stel);
    defaults.setTwa(channel, gas.twa);
    defaults.setGasDesit(channel, gas.desit);
    defaults.setGasFullScale(channel, gas.fullScale);
    defaults.setAutoCalib(channel, gas.autoCalib);
    Globals::FactAutoCal[std::size_t(channel)] = gas.factAutoCal;
}

void setDefaultGases()
{
    clsInstrument &defaults = Globals::InstrumentDefaults();
    for (int channel = 0; channel < int(std::size(kDefaultGases)); ++channel) {
        // The try is inside the loop, so a failure in one channel is logged and the next channels
        // still get their gases.
        try {
            // A full scale of 0 marks a channel that has not been set up; one with any other full
            // scale keeps all its values.
            if (defaults.GasFullScale(channel) == 0)
                setDefaultGas(defaults, channel, kDefaultGases[channel]);
        } catch (const Failure &failure) {
            qWarning().noquote() << QStringLiteral("Default gas of channel %1: %2").arg(channel).arg(failure.message());
        }
    }
}

qint16 orWhenZero(qint16 value, qint16 replacement)
{
    return value == 0 ? replacement : value;
}

} // namespace

void SetGasTableDefaults()
{
    for (int channel = 0; channel < instrument::kGasChannels; ++channel)
        Globals::FactAutoCal[std::size_t(channel)] = kNoData;
    // Each entry is reset first, so those without a row in the table are left as a plain
    // GasListEntry.
    for (auto &entries : Globals::ChgGasList)
        entries.fill(GasListEntry());
    for (const AlternativeGas &gas : kAlternativeGases) {
        GasListEntry &entry = Globals::ChgGasList[std::size_t(gas.channel)][std::size_t(gas.entry)];
        entry.Enabled = true;
        entry.Locked = false;
        entry.setName(QString::fromLatin1(gas.name));
        entry.setUnit(QString::fromLatin1(gas.unit));
        entry.Points = gas.points;
        entry.Digit = gas.digit;
        entry.FullScale = gas.fullScale;
        entry.Warning = gas.warning;
        entry.Alarm = gas.alarm;
        entry.STEL = gas.stel;
        entry.TWA = gas.twa;
        entry.AutoCal = gas.autoCal;
    }
}

void SetLinkDefaults()
{
    Globals::TrendSearchBefore = -30;
    Globals::TrendSearchAfter = 45;
    Globals::RetrySetting = 3;
    Globals::TimeoutSetting = 3;
}

void SetProgramDefaults()
{
    using namespace Globals;
    // StartFolder must have its value before this function is called.
    DataLocation = StartFolder;
    GraphColor = {wincolor::rgb(0, 255, 0), wincolor::rgb(0, 0, 255), wincolor::rgb(255, 128, 0),
                  wincolor::rgb(255, 0, 0), wincolor::rgb(255, 0, 255)};
    // A font made before the application existed has no face yet. Arial (on Linux its metric
    // twin, Liberation Sans) is the face the page layouts were measured with.
    if (DisplayFont.family().isEmpty()) {
        DisplayFont = QGuiApplication::font();
        DisplayFont.setFamily(QStringLiteral("Arial"));
    }
    // The size is set on each call, even when the font's family is kept.
    DisplayFont.setPointSizeF(9);
    // The raw string keeps the double quotes around the separators as part of the format.
    SqlDateFormat = QStringLiteral(R"(mm"/"dd"/"yyyy hh":"nn":"ss)");
    for (std::size_t i = 0; i < kCalibRanges.size(); ++i)
        if (CalibRange[i] == 0)
            CalibRange[i] = kCalibRanges[i];
    setDefaultGases();
    if (ProgramPassword.isEmpty())
        modMain::SetDefaultProgramPassword();
    // The limits themselves are allowed: 1 and 100 stay, while 0.5 and 150 both become 1.
    for (float &width : PrtWidth)
        if (width < kLeastPrintLineWidth || width > kMostPrintLineWidth)
            width = 1;
    // A wait of 0 counts as not set: 0 becomes 45, but 30 stays 30.
    CalSpanOffWait = orWhenZero(CalSpanOffWait, 45);
    CalSpanOnWait = orWhenZero(CalSpanOnWait, 90);
    CalUnitOnWait = orWhenZero(CalUnitOnWait, 45);
    // Both view options are set on each call, so a reset drops what was chosen since.
    CompletelyView = true;
    CompletelyRead = false;
}

} // namespace builtindefaults
