/*
 * Fills an InstrumentIdentity with fixed sample data and formats the fixed-width fields its
 * replies are made of. sample walks the rows of SampleGases, stores each gas and builds the
 * settings that name its channel through levelText, then adds the settings keyed by the command
 * alone. sampleRunningNow starts from the same data and changes only the clock and whether it
 * runs. The settings are finished text, so changing a gas afterwards does not change them, while
 * gasRecord and levelText read the gases on each call.
 */
#include "support/InstrumentIdentity.h"

#include "platform/WallClock.h"
#include "support/InstrumentFrames.h"

namespace {

constexpr int ListEntries = 128;
// Stands for no value: levelText turns any negative level into asterisks, so a real level must not
// be below zero.
constexpr double NoValue = -101;

QByteArray padded(const QByteArray &text, int width)
{
    // The last argument makes leftJustified cut longer text too, so the result has exactly `width`
    // bytes.
    return text.leftJustified(width, ' ', true);
}

// "0.1" has 3 characters with the point at 1, which gives 3 - 1 - 1 = 1; "100" has no point and
// gives 0.
int decimalsOf(const QByteArray &number)
{
    const qsizetype point = number.indexOf('.');
    return point < 0 ? 0 : static_cast<int>(number.size() - point - 1);
}

struct SampleGas
{
    EmulatedGas gas;
    const char *shortName;
    double warning, alarm, alarmHigh, stel, twa, autoCal;
    double limitLow, limitHigh;
};

// The row index is the channel number.
const SampleGas SampleGases[4] = {
    {{"CH4", "100", "1", "%LEL", 1}, "CH4", 10, 50, 100, NoValue, NoValue, 50, 0, 100},
    {{"O2", "25.0", "0.1", "vol%", 1}, "O2", 19.5, 18.0, 23.5, NoValue, NoValue, 20.9, 0, 25},
    {{"CO", "500", "1", "ppm", 1}, "CO", 25, 50, 200, 200, 25, 50, 0, 500},
    {{"H2S", "30.0", "0.1", "ppm", 1}, "H2S", 1.0, 5.0, 30.0, 5.0, 1.0, 25.0, 0, 30},
};

} // namespace

QString InstrumentIdentity::key(const QByteArray &code, const QByteArray &argument)
{
    return QString::fromLatin1(code + ',' + argument);
}

// The fields add up to 2 + 1 + 10 + 8 + 8 + 4 = 33 characters. Full scale and resolution are cut
// at eight as well, so a long text does not shift the fields after it. Channels run from 0 to 3:
// std::array::at throws beyond that.
QByteArray InstrumentIdentity::gasRecord(int channel) const
{
    const EmulatedGas &gas = gases.at(channel);
    if (gas.name.isEmpty())
        return QByteArray(33, '*');
    return instrumentframes::hexDigits(gas.tableNo, 2) + ' ' + padded(gas.name, 10)
           + gas.fullScale.rightJustified(8, ' ', true) + gas.resolution.rightJustified(8, ' ', true)
           + padded(gas.unit, 4);
}

// On a channel with resolution "0.1", 18 becomes "18.0" after four spaces; with resolution "1" it
// becomes "18" after six. A longer number is not cut, so the field is then wider than eight.
QByteArray InstrumentIdentity::levelText(int channel, double level) const
{
    if (level < 0)
        return QByteArray(8, '*');
    return QByteArray::number(level, 'f', decimalsOf(gases.at(channel).resolution)).rightJustified(8, ' ');
}

InstrumentIdentity InstrumentIdentity::sample()
{
    InstrumentIdentity id;
    id.modelWord = "KV-Dorin";
    id.serialNo = padded("KVD1234567", 20);
    id.dummySerial = padded("DUMMY0001", 20);
    id.specNo = padded("SPEC-01", 10);
    id.userId = padded("USER 01", 16);
    id.stationId = padded("STATION 01", 16);
    for (int entry = 0; entry < ListEntries; ++entry) {
        // The first three entries hold a name, the remaining 125 are 16 spaces, so each entry
        // keeps its full width.
        id.userList << padded(entry < 3 ? "USER 0" + QByteArray::number(entry + 1) : QByteArray(), 16);
        id.stationList << padded(entry < 3 ? "STATION 0" + QByteArray::number(entry + 1) : QByteArray(), 16);
    }
    id.clock = wallclock::at(QDate(2024, 3, 1), QTime(12, 0, 0));

    QMap<QString, QByteArray> &s = id.settings;
    for (int channel = 0; channel < 4; ++channel) {
        const SampleGas &sample = SampleGases[channel];
        // Must come before the settings below: level reads the channel's resolution from id.gases,
        // and without it would print no decimals.
        id.gases[channel] = sample.gas;
        const QByteArray ch = "0" + QByteArray::number(channel);
        auto level = [&](double value) { return id.levelText(channel, value); };
        auto limits = [&] { return ch + ',' + level(sample.limitLow) + ',' + level(sample.limitHigh); };
        s[key("A7", ch)] = ch + ',' + level(sample.warning) + ',' + level(sample.alarm) + ',' + level(sample.alarmHigh)
                           + ',' + level(sample.stel) + ',' + level(sample.twa);
        s[key("B9", ch)] = limits();
        s[key("B8", ch)] = limits();
        s[key("B7", ch)] = limits();
        s[key("S4", ch)] = limits();
        s[key("SA", ch)] = ch + ',' + level(sample.autoCal);
        // mid(3) drops the channel and its comma, "02," for channel 2, and leaves the low and high
        // limits.
        s[key("LI", ch + ",01")] = ch + ",01," + sample.shortName + ',' + padded(sample.gas.name, 10) + ','
                                   + sample.gas.fullScale + ',' + sample.gas.resolution + ','
                                   + padded(sample.gas.unit, 4) + ',' + level(sample.warning) + ','
                                   + level(sample.alarm) + ',' + level(sample.alarmHigh) + ',' + level(sample.stel)
                                   + ',' + level(sample.twa) + ',' + level(sample.autoCal) + ',' + limits().mid(3) + ','
                                   + limits().mid(3) + ',' + limits().mid(3) + ',' + limits().mid(3);
    }
    for (int i = 0; i < 6; ++i)
        s[key("V0", QByteArray::number(i))] = QByteArray::number(i) + ",0";

    // Settings with one or more values, in the instrument's read format.
    const std::pair<const char *, const char *> values[] = {
        {"LP", "01"},
        {"XT", "01"},
        {"GT", "00"},
        {"GY", "00"},
        {"LJ", "00"},
        {"LK", "00"},
        {"PN", "0A"},
        {"AP", "0"},
        {"AM", "00"},
        {"AF", "1"},
        {"AB", "0"},
        {"MY", "00"},
        {"SC", "00B4"},
        {"SD", "1"},
        {"SM", "0"},
        {"BK", "001E"},
        {"BJ", "1"},
        {"BL", "0"},
        {"U0", "00"},
        {"U7", "00"},
        {"O7", "0"},
        {"O4", "00"},
        {"XI", "00"},
        {"XL", "0"},
        {"JZ", "1"},
        {"U8", "00"},
        {"SJ", "1"},
        {"SG", "0"},
        {"PG", "0"},
        {"XP", "10"},
        {"XW", "1"},
        {"XA", "0"},
        {"EN", "0"},
        {"B0", "00,00"},
        {"XB", "00,05"},
        {"MR", "00B4,1,0"},
        {"BU", "3C,32,00,0"},
        {"OI", "00,00"},
        {"MO", "0,0000"},
        {"MP", "0,0000"},
        {"US", "1,1,1,1,1"},
        {"UZ", "0,0,0,0,0"},
        {"PS", "240101,240101,240101,240101"},
        {"W9", "240101,240101,240101,240101,240101,240101"},
        {"LQ", "00,00,00,00"},
        {"KW", "0,0"},
        {"BP", "0,0"},
        {"UJ", "0"},
        {"MZ", "0000"},
        {"CP", "0000"},
        {"HF", "0000"},
        {"RA", "0"},
        {"H1", "CAL0001,CAL0002,CAL0003,CAL0004"},
        {"H3", "BMP0001,BMP0002,BMP0003,BMP0004"},
        // Versions and codes.
        {"VP", "1234567"},
        {"VQ", "7654321,ABCD,1.00"},
        {"VN", "1.00"},
        {"VT", "1.00"},
        {"VL", "100"},
        {"VS", "1A2B"},
        {"VV", "3C4D"},
        // Latest calibration and bump results, live readings, status, operation results.
        {"SO", "240301100000,0,100,240301100000,20.9,20.9,240301100000,0,50,240301100000,0.0,25.0"},
        {"BO", "240301110000,1,50,240301110000,1,18.0,240301110000,1,50,240301110000,1,25.0"},
        {"DN", "0,20.9,0,0.0"},
        {"DH", "0,0,0,3.9,0,0,20.9,0,0.0"},
        {"SZ", "0000"},
        {"S2", "0000"},
    };
    // These codes take no argument, so the key is the code alone; a code listed twice would keep
    // its last data.
    for (const auto &[code, data] : values)
        s[QString::fromLatin1(code)] = data;
    // 21 fields with a comma after each and a last one without: 22 fields.
    s[QStringLiteral("HA")] = QByteArray("00000000,").repeated(21) + "00000000";
    return id;
}

InstrumentIdentity InstrumentIdentity::sampleRunningNow(qint64 secondsBehind)
{
    InstrumentIdentity id = sample();
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // Wall-clock time, as the program keeps dates.
    id.clock = wallclock::at(now.date(), now.time()).addSecs(-secondsBehind);
    id.clockRuns = true;
    return id;
}
