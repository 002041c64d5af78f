/*
 * Exercises the settings file from both ends: values are put into the program's globals,
 * modMain::SaveSettings writes them, the globals are reset, and modMain::LoadSettings has to bring
 * them back. Other tests write a file by hand and look at what a load makes of it, or compare the
 * written lines as text. The state under test is shared and program-wide, so init() sets the
 * values of a first start before each test, and setFirstStartState() runs again between a save and
 * a load. Comparisons go through snapshot(), which turns the globals into named texts. The file's
 * path follows StartFolder, which lies in a temporary folder of the running test.
 */
#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/ProgramPassword.h"
#include "core/TextResources.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/SettingsFile.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "support/FileSizeLimit.h"
#include "support/SavedProgramState.h"
#include "support/SpecialFiles.h"
#include "support/StoredPassword.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QPasswordDigestor>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>
#include <optional>

using namespace Globals;

// Sets the program-wide values that one kind of line of the settings file carries.
using SetValues = std::function<void()>;
// Both types are columns of test tables, and QTest::addColumn and QFETCH carry their values by
// meta type. The macro has to stand at global scope, so the declarations come before the unnamed
// namespace.
Q_DECLARE_METATYPE(SetValues)
Q_DECLARE_METATYPE(std::optional<specialfiles::Kind>)

namespace {

// Stores one alternative gas at channel n, entry e, both counted from 0 while the file counts both
// from 1: setEntry(1, 0, ...) is the line "ChgGas 2 1". The entry is built from scratch and
// replaces the old one whole, so Locked falls back to its default. A name or unit the entry
// refuses ends this function before anything is stored; QVERIFY returns from here only, not from
// the caller.
void setEntry(int n, int e, const QString &name, const QString &unit, qint16 points, float digit, float fullScale,
              float warning, float alarm, float stel, float twa, float autoCal)
{
    GasListEntry entry;
    entry.Enabled = true;
    QVERIFY(entry.setName(name));
    QVERIFY(entry.setUnit(unit));
    entry.Points = points;
    entry.Digit = digit;
    entry.FullScale = fullScale;
    entry.Warning = warning;
    entry.Alarm = alarm;
    entry.STEL = stel;
    entry.TWA = twa;
    entry.AutoCal = autoCal;
    ChgGasList[n][e] = entry;
}

// The state of a first start without a settings file: the load step's values, the built-in
// defaults and the main window's default port settings.
void setFirstStartState(const QString &startFolder)
{
    // Both objects are replaced whole, so a field that an earlier step changed and that is not
    // named below is reset too. Anything left over between a save and a load would look like a
    // value read from the file.
    InstrumentDefaults() = clsInstrument();
    modMain::SettingsWindow = modMain::MainWindowSettings();
    // modMain::SettingsFilePath() follows StartFolder, so this has to be the test's own folder
    // before a test saves or loads.
    StartFolder = startFolder;
    ExecuteCount = 0;
    SerialLogFile = false;
    FactoryRecordSuffix.clear();
    CommPortNo = 0;
    CommSettings = QStringLiteral("115200,e,8,1");
    TimeoutSetting = 3;
    DelaySetting = 0;
    RetrySetting = 3;
    AutoLoad = AutoRemove = AutoTerminate = false;
    // A new QFont also drops bold, italic and underline, which setDistinctValues() and some table
    // rows turn on.
    DisplayFont = QFont(QStringLiteral("Sans Serif"));
    DisplayFont.setPointSizeF(9);
    // linesOfTheBuiltInDefaults() expects these as decimal numbers on the "Graph Color" line, for
    // instance 0x00FF00 as 65280 and 0x0080FF as 33023. All five are on that line, and the first
    // four again at the end of the "Gas Inst" lines.
    GraphColor = {0x00FF00, 0xFF0000, 0x0080FF, 0x0000FF, 0xFF00FF};
    LimitDays = 0;
    // The "Calib. Range" line holds four numbers. The fifth element has no place in the file,
    // which is why every state set up here leaves it at 0.
    CalibRange = {50, 12, 25, 50, 0};
    PrtWidth = {1, 1};
    // storedPassword() has to give the same text each time for the same password, because
    // reading() compares ProgramPassword with a second call of it. modMain::SetProgramPassword()
    // would not do here: it takes a new salt at each call.
    ProgramPassword = storedPassword(modMain::DefaultProgramPassword());
    DataLocation = startFolder;
    CalUnitOnWait = 45;
    CalSpanOnWait = 90;
    CalSpanOffWait = 45;
    CompletelyView = true;
    CompletelyRead = false;
    TrendSearchBefore = -30;
    TrendSearchAfter = 45;
    GasLocked = {};
    // -101 stands for "no value". Only the first four elements have a "Gas Inst" line when the
    // program saves, so the fifth stays 0 in the states the tests write.
    FactAutoCal = {-101, -101, -101, -101, 0};
    // Emptying the list first matters, since setEntry() touches single entries: after the calls
    // below, five entries hold a gas and the others are blank.
    ChgGasList = {};
    setEntry(0, 0, QStringLiteral("CH4"), QStringLiteral("%LEL"), 0, 1, 100, 10, 50, -1, -1, 50);
    setEntry(0, 1, QStringLiteral("HC "), QStringLiteral("%LEL"), 0, 1, 100, 10, 50, -1, -1, 50);
    setEntry(1, 0, QStringLiteral("O2"), QStringLiteral("%"), 1, 0.1f, 40, 19.5f, 23.5f, -1, -1, 12);
    setEntry(2, 0, QStringLiteral("H2S"), QStringLiteral("ppm"), 1, 0.5f, 100, 10, 30, 15, 10, 25);
    setEntry(3, 0, QStringLiteral("CO "), QStringLiteral("ppm"), 0, 1, 500, 25, 50, 200, 25, 50);
}

QString number(double value)
{
    // Nine significant digits are enough to tell any two different float values apart, so a value
    // that changed in the last bit on its way through the file shows up. It also means that 0.1f
    // appears as 0.100000001 in expected texts. QString::number ignores the default locale, which
    // keeps snapshots comparable when a test switches to a comma locale.
    return QString::number(value, 'g', 9);
}

// Every value the settings file keeps, by name, as text.
QMap<QString, QString> snapshot()
{
    // The keys are the names that the tables of reading_data() and
    // valueOutsideWhatTheProgramTakesSkipsItsLine_data() use, and the values are compared as text.
    // Changing a key or a format here means changing those tables as well.
    QMap<QString, QString> values;
    const clsInstrument &d = InstrumentDefaults();
    const modMain::MainWindowSettings &w = modMain::SettingsWindow;
    values[QStringLiteral("ExecuteCount")] = number(ExecuteCount);
    values[QStringLiteral("SerialLogFile")] = number(SerialLogFile);
    values[QStringLiteral("FactoryRecordSuffix")] = FactoryRecordSuffix;
    values[QStringLiteral("CommPortNo")] = number(CommPortNo);
    values[QStringLiteral("CommSettings")] = CommSettings;
    values[QStringLiteral("TimeoutSetting")] = number(TimeoutSetting);
    values[QStringLiteral("DelaySetting")] = number(DelaySetting);
    values[QStringLiteral("RetrySetting")] = number(RetrySetting);
    values[QStringLiteral("AutoLoad")] = QStringLiteral("%1,%2,%3").arg(AutoLoad).arg(AutoRemove).arg(AutoTerminate);
    // family() and pointSizeF() return what was asked for, not the font the system picks in its
    // place, so the result does not depend on the installed fonts.
    values[QStringLiteral("Font")] = QStringLiteral("%1,%2,%3,%4,%5")
                                         .arg(DisplayFont.family(), number(DisplayFont.pointSizeF()))
                                         .arg(DisplayFont.bold())
                                         .arg(DisplayFont.italic())
                                         .arg(DisplayFont.underline());
    values[QStringLiteral("ScaleColor")] = number(w.ScaleColor);
    values[QStringLiteral("BackColor")] = number(w.BackColor);
    values[QStringLiteral("CursorColor")] = number(w.CursorColor);
    values[QStringLiteral("LimitDays")] = number(LimitDays);
    // Index 4 is included although a save writes only four calibration ranges: a load that changed
    // the fifth by mistake would then be noticed.
    for (int i = 0; i < 5; ++i) {
        values[QStringLiteral("GraphColor%1").arg(i)] = number(GraphColor[i]);
        values[QStringLiteral("CalibRange%1").arg(i)] = number(CalibRange[i]);
    }
    values[QStringLiteral("PrtWidth")] = number(PrtWidth[0]) + QLatin1Char(',') + number(PrtWidth[1]);
    values[QStringLiteral("ProgramPassword")] = ProgramPassword;
    values[QStringLiteral("DataLocation")] = DataLocation;
    values[QStringLiteral("CalWaits")] =
        QStringLiteral("%1,%2,%3").arg(CalUnitOnWait).arg(CalSpanOnWait).arg(CalSpanOffWait);
    values[QStringLiteral("CompletelyView")] = number(CompletelyView);
    values[QStringLiteral("CompletelyRead")] = number(CompletelyRead);
    values[QStringLiteral("TrendSearch")] = QStringLiteral("%1,%2").arg(TrendSearchBefore).arg(TrendSearchAfter);
    values[QStringLiteral("DataSelect")] =
        QStringLiteral("%1,%2,%3").arg(w.DataSelect[0]).arg(w.DataSelect[1]).arg(w.DataSelect[2]);
    values[QStringLiteral("Size")] =
        QStringLiteral("%1,%2,%3").arg(w.WindowState).arg(number(w.Width), number(w.Height));
    values[QStringLiteral("DefaultValue1")] = QStringLiteral("%1,%2,%3,%4,%5,%6")
                                                  .arg(d.CalLimit())
                                                  .arg(d.LcdBackLight())
                                                  .arg(d.AlarmMode())
                                                  .arg(d.Intervals())
                                                  .arg(d.DispCalLimit())
                                                  .arg(d.CalCheck());
    values[QStringLiteral("DefaultValue2")] =
        QStringLiteral("%1,%2,%3,%4").arg(d.LogOverWrite()).arg(d.FlowValue()).arg(d.AutoZero()).arg(d.DemandZero());
    for (int g = 0; g < 5; ++g) {
        // Builds keys such as "Warning(0)", with the channel counted from 0; the line "Gas Inst 1"
        // in a file therefore shows up under "(0)".
        const auto channel = [&](const char *field) {
            return QStringLiteral("%1(%2)").arg(QLatin1String(field)).arg(g);
        };
        values[channel("gasName")] = d.gasName(g);
        values[channel("GasUnit")] = d.GasUnit(g);
        values[channel("GasEnabled")] = number(d.GasEnabled(g));
        values[channel("GasPoint")] = number(d.GasPoint(g));
        values[channel("Warning")] = number(d.Warning(g));
        values[channel("Alarm")] = number(d.Alarm(g));
        values[channel("Stel")] = number(d.Stel(g));
        values[channel("Twa")] = number(d.Twa(g));
        values[channel("GasDesit")] = number(d.GasDesit(g));
        values[channel("GasFullScale")] = number(d.GasFullScale(g));
        values[channel("AutoCalib")] = number(d.AutoCalib(g));
        values[channel("GasLocked")] = number(GasLocked[g]);
        values[channel("FactAutoCal")] = number(FactAutoCal[g]);
        // Nine entries are looked at although a save writes eight per channel. The ninth can be
        // reached by a hand-written line "ChgGas 2 9", which reading_data() checks as ChgGas(1,8).
        for (int e = 0; e < 9; ++e) {
            const GasListEntry &x = ChgGasList[g][e];
            // The fields follow the column order of a "ChgGas" line, not the parameter order of
            // setEntry(). The first built-in gas gives "CH4|1|0|0|%LEL|10|50|-1|-1|1|100|50":
            // enabled, not locked, 0 decimals, unit, warning 10, alarm 50, no STEL or TWA, digit
            // 1, full scale 100, auto-calibration 50.
            values[QStringLiteral("ChgGas(%1,%2)").arg(g).arg(e)] =
                QStringList{x.Name(),      number(x.Enabled), number(x.Locked),    number(x.Points),
                            x.Unit(),      number(x.Warning), number(x.Alarm),     number(x.STEL),
                            number(x.TWA), number(x.Digit),   number(x.FullScale), number(x.AutoCal)}
                    .join(QLatin1Char('|'));
        }
    }
    return values;
}

// Distinct values, other than the first start's, for everything the file writes.
void setDistinctValues()
{
    // A save writes the counter one higher, so roundTripOfEveryKey() expects 42 back.
    ExecuteCount = 41;
    SerialLogFile = true;
    FactoryRecordSuffix = QStringLiteral("F-01");
    CommPortNo = 7;
    CommSettings = QStringLiteral("9600,n,8,1");
    TimeoutSetting = 12;
    DelaySetting = 250;
    RetrySetting = 5;
    AutoLoad = true;
    AutoRemove = false;
    AutoTerminate = true;
    DisplayFont = QFont(QStringLiteral("Noto Sans Mono"));
    // 10.25 is exact in binary and has two decimals, so it survives the four decimals a font size
    // is written with. Of the three style flags italic alone stays off, so a shifted column would
    // show.
    DisplayFont.setPointSizeF(10.25);
    DisplayFont.setBold(true);
    DisplayFont.setUnderline(true);
    modMain::SettingsWindow.ScaleColor = 0x123456;
    // With the top bit set this does not fit a signed 32-bit number; the file carries it as
    // -2147483633.
    modMain::SettingsWindow.BackColor = 0x8000000F; // a system colour
    modMain::SettingsWindow.CursorColor = 0x00FFFF;
    modMain::SettingsWindow.DataSelect = {true, false, true};
    modMain::SettingsWindow.WindowState = 2;
    modMain::SettingsWindow.Width = 9000.5f;
    modMain::SettingsWindow.Height = 6120;
    GraphColor = {1, 2, 3, 4, 5};
    LimitDays = 14;
    CalibRange = {100, 25, 50, 200, 0};
    // Both widths have a fractional part, so roundTripUnderCommaLocale() can see the decimal comma
    // on the line.
    PrtWidth = {2.5f, 3.25f};
    ProgramPassword = storedPassword(QStringLiteral("Kept Secret"));
    DataLocation = QStringLiteral("/var/lib/kv dorin");
    CalUnitOnWait = 121;
    CalSpanOnWait = 122;
    CalSpanOffWait = 31;
    CompletelyView = false;
    CompletelyRead = true;
    TrendSearchBefore = -60;
    TrendSearchAfter = 90;
    clsInstrument &d = InstrumentDefaults();
    d.setCalLimit(180);
    d.setLcdBackLight(20);
    d.setAlarmMode(0);
    d.setIntervals(60);
    d.setDispCalLimit(1);
    d.setCalCheck(2);
    d.setLogOverWrite(0);
    d.setFlowValue(96);
    d.setAutoZero(1);
    d.setDemandZero(0);
    // Four channels, as many as a save writes "Gas Inst" and "ChgGas" lines for. The fifth keeps
    // the first start's values, which a load then has to leave alone.
    for (int g = 0; g < 4; ++g) {
        d.setgasName(g, QStringLiteral("Gas %1").arg(g));
        d.setGasUnit(g, QStringLiteral("u %1").arg(g));
        // GasEnabled holds -1 for yes, the number a load stores for TRUE, and 0 for no.
        d.setGasEnabled(g, g % 2 ? -1 : 0);
        d.setGasPoint(g, qint16(g));
        d.setWarning(g, 1.5f + g);
        d.setAlarm(g, 2.25f + g);
        // -101 is the mark for "no value". -1.5 lies close to -1, which a load turns into -101,
        // and has to come back unchanged.
        d.setStel(g, g == 0 ? -101 : -1.5f);
        // The three smallest values are written with an exponent, as 0.00001 is written as 1E-05;
        // 0.5 is not. The full scales below do the same at the upper end with 1.25e7.
        d.setTwa(g, std::array{1e-5f, 2e-5f, 3e-5f, 0.5f}[g]);
        d.setGasDesit(g, 0.1f);
        d.setGasFullScale(g, std::array{1.25e7f, 100.0f, 5000.0f, 0.5f}[g]);
        d.setAutoCalib(g, 33.3f);
        GasLocked[g] = g % 2 == 0;
        FactAutoCal[g] = std::array{44.4f, 45.4f, 46.4f, 47.4f}[g];
        // The names contain a semicolon and the units a tab, which outside quote marks would start
        // a comment or a new column. They come back whole only because gas texts stand between
        // quote marks in the file.
        for (int e = 0; e < 8; ++e)
            setEntry(g, e, QStringLiteral("N %1;%2").arg(g).arg(e), QStringLiteral("ppm\t%1").arg(e), qint16(e), 0.5f,
                     100.0f * (e + 1), 10, 20, e == 0 ? -101 : 15, 12.5f, 60);
    }
}

// The value of a level, full scale or decimals setting that has none.
constexpr float kNoValue = -101;

// A user's gas in each channel of InstrumentDefaults: name, unit, the channel's locked flag and
// graph colour, and the numbers `numbers` gives for the channel (decimal places, warning, alarm,
// STEL, TWA, digit, full scale, auto-calibration value, factory auto-calibration value).
void setGases(const std::function<std::array<float, 9>(int)> &numbers)
{
    clsInstrument &d = InstrumentDefaults();
    for (int g = 0; g < 4; ++g) {
        // The order here is decimals, warning, alarm, STEL, TWA, digit, full scale and the two
        // calibration values. setAlternativeGases() takes digit and full scale before the levels,
        // so an array cannot be moved from one function to the other.
        const std::array<float, 9> n = numbers(g);
        d.setgasName(g, QStringLiteral("CO %1").arg(g));
        d.setGasUnit(g, QStringLiteral("ppm"));
        // Here the last channel is the one switched off, and below the second is the one not
        // locked, so exchanging the two columns would change the result.
        d.setGasEnabled(g, g == 3 ? 0 : -1);
        d.setGasPoint(g, qint16(n[0]));
        d.setWarning(g, n[1]);
        d.setAlarm(g, n[2]);
        d.setStel(g, n[3]);
        d.setTwa(g, n[4]);
        d.setGasDesit(g, n[5]);
        d.setGasFullScale(g, n[6]);
        d.setAutoCalib(g, n[7]);
        FactAutoCal[g] = n[8];
        GasLocked[g] = g != 1;
        // The colour is written twice, on the "Graph Color" line and on the channel's "Gas Inst"
        // line further down. Both fill GraphColor, and on reading the later line decides.
        GraphColor[g] = 654321 + g;
    }
}

// A user's alternative gases in entries 1 to 8 of each channel, with the numbers `numbers` gives
// for the entry (decimal places, digit, full scale, warning, alarm, STEL, TWA, auto-calibration).
void setAlternativeGases(const std::function<std::array<float, 8>(int, int)> &numbers)
{
    for (int g = 0; g < 4; ++g) {
        for (int e = 0; e < 8; ++e) {
            const std::array<float, 8> n = numbers(g, e);
            setEntry(g, e, QStringLiteral("NH3 %1").arg(e), QStringLiteral("ppm"), qint16(n[0]), n[1], n[2], n[3], n[4],
                     n[5], n[6], n[7]);
            // This has to follow setEntry(), which replaces the whole entry and with it the flag.
            ChgGasList[g][e].Locked = e % 2 == 1;
        }
    }
}

// The first start's values in the forms the file gives them back, as a start holds them once it
// has read a file the program wrote: a delay of 0 is written as 100, and the alarm levels of -1
// of the built-in alternative gases ("no value" in the file) are read as -101. An empty record
// suffix is written as the key alone, which leaves the built-in empty suffix: a suffix is set.
void settleFirstStartValues()
{
    DelaySetting = 100;
    FactoryRecordSuffix = QStringLiteral("_B");
    // All entries of all channels are visited, but blank ones hold 0 in both levels and stay as
    // they are. The built-in CH4, HC and O2 entries change from -1 to -101; H2S and CO have real
    // levels.
    for (auto &entries : ChgGasList) {
        for (GasListEntry &entry : entries) {
            for (float *level : {&entry.STEL, &entry.TWA})
                if (*level == -1)
                    *level = kNoValue;
        }
    }
}

// Gives a password text the form in which its line in the file holds it. Each pass turns one
// character into two, so a text of 10 characters becomes 40. Characters that do not fit in one
// byte make ScrambleText throw.
QString scrambledTwice(const QString &text)
{
    return modMain::ScrambleText(modMain::ScrambleText(text));
}

// Undoes scrambledTwice(), so a test can look at the stored hash behind a password line.
QString unscrambledTwice(const QString &text)
{
    return modMain::UnscrambleText(modMain::UnscrambleText(text));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot named like it, and that slot then runs once per row, with
// init() before and cleanup() after each row. No test may therefore rely on what another one left
// behind.
class tst_SettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTripOfEveryKey();
    void everyLineReadsBackAsWritten_data();
    void everyLineReadsBackAsWritten();
    void roundTripUnderCommaLocale();
    void linesOfTheBuiltInDefaults();
    void writtenValues_data();
    void writtenValues();
    void reading_data();
    void reading();
    void valueOutsideWhatTheProgramTakesSkipsItsLine_data();
    void valueOutsideWhatTheProgramTakesSkipsItsLine();
    void missingFileChangesNothing_data();
    void missingFileChangesNothing();
    void gasTextsRefuseQuoteMarks();
    void freeTextRoundTrip_data();
    void freeTextRoundTrip();

    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambleRefusesWideCharacters();
    void passwordIsStoredAsSaltedHash();
    void clearPasswordOfOlderFileIsRewrittenHashed();
    void passwordIsKeptAsASlowKey();
    void olderHashVerifiesOnceAndIsRewritten_data();
    void olderHashVerifiesOnceAndIsRewritten();
    void storedForms_data();
    void storedForms();
    void passwordCheckIgnoresCase();
    void defaultPasswordFollowsLanguage_data();
    void defaultPasswordFollowsLanguage();

    void failedWriteKeepsOldFile();
    void writeIntoMissingFolderFails();

private:
    // These helpers are plain private functions and not slots; as slots Qt Test would run them as
    // tests.
    void writeFile(const QByteArray &content);
    QStringList writtenLines();
    QString writtenLine(const QString &key);

    // Held in an optional because its life has to begin in init() and end in cleanup(), once for
    // each test or table row, while the test object itself lives through the whole run.
    std::optional<SavedProgramState> m_saved;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The order counts. The saved state is created before anything is changed. The language is set
// before setFirstStartState(), because the default password put in there depends on it.
void tst_SettingsFile::init()
{
    m_saved.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    modMain::setTextLanguage(modMain::TextLanguage::English);
    setFirstStartState(m_dir->path());
}

// Qt Test calls this after a failed test too. Resetting m_dir deletes the folder with the settings
// file in it; the saved state, created first in init(), goes last.
void tst_SettingsFile::cleanup()
{
    m_dir.reset();
    m_saved.reset();
}

// Replaces the settings file with exactly these bytes: the file is opened without text
// translation, so line ends are what the caller wrote. It is closed when the function returns, so
// a following LoadSettings() finds the complete content.
void tst_SettingsFile::writeFile(const QByteArray &content)
{
    QFile file(modMain::SettingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Returns the lines of the settings file without their CR LF, or an empty list if it cannot be
// opened. Splitting "a CR LF b CR LF" gives "a", "b" and an empty piece, which is removed. If the
// final line end is missing, one marker text is returned instead, so a comparison fails with a
// readable message.
QStringList tst_SettingsFile::writtenLines()
{
    QFile file(modMain::SettingsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    if (!text.endsWith(QLatin1String("\r\n")))
        return {QStringLiteral("<file does not end with CR LF>")};
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Returns the first line whose text before the first tab equals the key exactly, or an empty
// string. For "Gas Inst" and "ChgGas", which occur many times, that is the line of the first gas.
// Comment lines start with a semicolon and do not match a key.
QString tst_SettingsFile::writtenLine(const QString &key)
{
    for (const QString &line : writtenLines())
        if (line.section(QLatin1Char('\t'), 0, 0) == key)
            return line;
    return QString();
}

// Saves one value for each kind of line and reads the file over the first start's state, in which
// nearly all of them differ. Without that reset the load would find the right values already in
// place and could not fail.
void tst_SettingsFile::roundTripOfEveryKey()
{
    setDistinctValues();
    QMap<QString, QString> expected = snapshot();
    QVERIFY(modMain::SaveSettings());

    setFirstStartState(m_dir->path());
    modMain::LoadSettings();

    expected[QStringLiteral("ExecuteCount")] = QStringLiteral("42");
    const QMap<QString, QString> actual = snapshot();
    // Compared key by key, so that a failure names the value that was lost and shows both texts.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(
            actual.value(it.key()) == it.value(),
            qPrintable(QStringLiteral("%1: %2 read back as %3").arg(it.key(), it.value(), actual.value(it.key()))));
    // Comes after the comparison because a successful check may replace ProgramPassword, as
    // olderHashVerifiesOnceAndIsRewritten() shows. The password was set with capitals and is
    // entered here without them.
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("kept secret")));
}

// Each row changes the values of one kind of line. The key column holds the exact text before the
// first tab, since the test looks the written line up by it.
void tst_SettingsFile::everyLineReadsBackAsWritten_data()
{
    QTest::addColumn<QString>("key"); // the line the values are written on
    QTest::addColumn<SetValues>("set");

    QTest::newRow("run counter") << "Execute Count" << SetValues([] { ExecuteCount = 1000; });
    // 2147483647 is refused on reading, so this is the highest counter a file can give. What the
    // program writes from it must again be a line it accepts.
    QTest::newRow("run counter at the top of its range")
        << "Execute Count" << SetValues([] { ExecuteCount = std::numeric_limits<qint32>::max() - 1; });
    QTest::newRow("communication log kept") << "Serial Log File" << SetValues([] { SerialLogFile = true; });
    QTest::newRow("record suffix") << "Factory Record Suffix"
                                   << SetValues([] { FactoryRecordSuffix = QStringLiteral("Line 7"); });
    QTest::newRow("port number") << "IrCOMM Num" << SetValues([] { CommPortNo = 300; });
    QTest::newRow("port settings") << "COMM Settings"
                                   << SetValues([] { CommSettings = QStringLiteral("19200,o,7,2"); });
    // The upper end: 3276 has to come back, while 3277 is refused in
    // valueOutsideWhatTheProgramTakesSkipsItsLine().
    QTest::newRow("time-out") << "Timeout" << SetValues([] { TimeoutSetting = 3276; });
    QTest::newRow("delay") << "Delay" << SetValues([] { DelaySetting = 5; });
    QTest::newRow("retries") << "Retry" << SetValues([] { RetrySetting = 9; });
    QTest::newRow("automatic mode") << "Auto Load Mode" << SetValues([] {
        AutoLoad = true;
        AutoRemove = true;
    });
    QTest::newRow("font") << "Font" << SetValues([] {
        DisplayFont = QFont(QStringLiteral("DejaVu Sans"));
        DisplayFont.setPointSizeF(12);
        DisplayFont.setItalic(true);
    });
    // The row mixes the lowest and the highest plain colour, 0 and 0xFFFFFF, with two that have
    // the top bit set. The latter are negative numbers in the file and must not be refused for
    // that.
    QTest::newRow("graph colours") << "Graph Color" << SetValues([] {
        modMain::SettingsWindow.ScaleColor = 0;
        modMain::SettingsWindow.BackColor = 0xFFFFFF;
        modMain::SettingsWindow.CursorColor = 0x8000000D; // a system colour
        GraphColor = {0x0A0B0C, 0, 0xFFFFFF, 0x8000000F, 0x123456};
    });
    QTest::newRow("calibration ranges") << "Calib. Range" << SetValues([] { CalibRange = {10, 20, 30, 40, 0}; });
    QTest::newRow("first default values") << "DefaultValue1" << SetValues([] {
        clsInstrument &d = InstrumentDefaults();
        d.setCalLimit(60);
        d.setLcdBackLight(0);
        d.setAlarmMode(2);
        d.setIntervals(10);
        d.setDispCalLimit(1);
        d.setCalCheck(1);
    });
    QTest::newRow("second default values") << "DefaultValue2" << SetValues([] {
        clsInstrument &d = InstrumentDefaults();
        d.setLogOverWrite(1);
        d.setFlowValue(200);
        d.setAutoZero(1);
        d.setDemandZero(0);
    });
    // A first start writes every channel without a gas: no decimal places, levels or full scale.
    QTest::newRow("gases, none set") << "Gas Inst" << SetValues([] {});
    QTest::newRow("gases without decimal places, levels or full scale") << "Gas Inst" << SetValues([] {
        setGases([](int g) {
            return std::array{kNoValue, 5.0f + g, 10.0f + g, kNoValue, kNoValue,
                              kNoValue, kNoValue, kNoValue,  kNoValue};
        });
    });
    // Decimal places run from 0 to 3 over the channels. A 0 here has to stay a real value and not
    // turn into the "no value" mark.
    QTest::newRow("gases with decimal places, without levels") << "Gas Inst" << SetValues([] {
        setGases([](int g) {
            return std::array{float(g), kNoValue, kNoValue, kNoValue, kNoValue, 0.1f, 100.0f, 50.0f, 51.0f};
        });
    });
    // Gives 9, 8, 7 and 6 decimal places. 9 is the most that is accepted; a line with 10 is
    // skipped.
    QTest::newRow("gases, every value set") << "Gas Inst" << SetValues([] {
        setGases(
            [](int g) { return std::array{float(9 - g), 5.5f, 10.0f, 200.0f, 25.0f, 0.5f, 1000.0f, 50.0f, 45.5f}; });
    });
    QTest::newRow("alternative gases without decimal places, levels or full scale") << "ChgGas" << SetValues([] {
        setAlternativeGases([](int, int) {
            return std::array{kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue};
        });
    });
    // The different divisors spread the gaps, so that values and -101 stand next to each other in
    // changing patterns. For e = 6 this gives 6 decimals, digit 0.5, no full scale (6 % 3 is 0),
    // warning 16, no alarm (6 % 2 is 0), no STEL, TWA 12.5 and auto-calibration 60 (6 % 4 is 2).
    QTest::newRow("alternative gases, no value beside values") << "ChgGas" << SetValues([] {
        setAlternativeGases([](int g, int e) {
            return std::array{e % 2 ? kNoValue : float(e),
                              0.5f,
                              e % 3 ? 100.0f * g : kNoValue,
                              10.0f + e,
                              e % 2 ? 20.0f : kNoValue,
                              kNoValue,
                              12.5f,
                              e % 4 ? 60.0f : kNoValue};
        });
    });
    QTest::newRow("wait after the zero calibration") << "CalUnitOnWait" << SetValues([] { CalUnitOnWait = 600; });
    QTest::newRow("wait before the span calibration") << "CalSpanOnWait" << SetValues([] { CalSpanOnWait = 1; });
    // A wait of 0 is allowed and must not be replaced by a default; below it, -1 is refused.
    QTest::newRow("wait after the span valve") << "CalSpanOffWait" << SetValues([] { CalSpanOffWait = 0; });
    QTest::newRow("tree grouping") << "Data Select" << SetValues([] {
        modMain::SettingsWindow.DataSelect = {false, true, true};
    });
    QTest::newRow("window size") << "Size Values" << SetValues([] {
        modMain::SettingsWindow.WindowState = 1;
        modMain::SettingsWindow.Width = 12000.5f;
        modMain::SettingsWindow.Height = 9000;
    });
    // 100 is the widest line that is accepted; 100.5 makes a load skip the line.
    QTest::newRow("print line widths") << "Prt Width" << SetValues([] { PrtWidth = {7.5f, 100}; });
    QTest::newRow("logs opened whole") << "Completely View" << SetValues([] { CompletelyView = false; });
    QTest::newRow("whole flash transferred") << "Completely Read" << SetValues([] { CompletelyRead = true; });
    QTest::newRow("trend search") << "Trend Search" << SetValues([] {
        TrendSearchBefore = -120;
        TrendSearchAfter = 0;
    });
    QTest::newRow("days before a due date") << "LIMITDAYS" << SetValues([] { LimitDays = 30; });
    // The quote mark in this password does no harm, though free texts with one are not kept: the
    // line holds a scrambled hash made of letters.
    QTest::newRow("program password") << "KV-Dorin" << SetValues([] {
        ProgramPassword = storedPassword(QStringLiteral("A user's own"));
    });
    QTest::newRow("data folder") << "DataLocation" << SetValues([] { DataLocation = QStringLiteral("/srv/kv data"); });
}

// Whatever the program holds, a user's values and "no value" (-101) beside them, the file it
// writes gives it back whole at the next start: every line is read, none is refused for a value
// the program wrote itself.
void tst_SettingsFile::everyLineReadsBackAsWritten()
{
    QFETCH(QString, key);
    QFETCH(SetValues, set);
    // Runs before the row's own values, so that those win. The row for the delay, for one, sets 5
    // over the 100 put in here.
    settleFirstStartValues();
    set();
    QMap<QString, QString> expected = snapshot();
    QVERIFY(modMain::SaveSettings());
    // The comparison below covers all values; this makes sure that the line the row is about was
    // written at all.
    QVERIFY2(!writtenLine(key).isEmpty(), qPrintable(key));
    // The run counter is written one higher than it stands; what is written comes back.
    bool counted = false;
    expected[QStringLiteral("ExecuteCount")] =
        number(writtenLine(QStringLiteral("Execute Count")).section(QLatin1Char('\t'), 1).toInt(&counted));
    QVERIFY(counted);

    // Read over two states that differ in every value the file holds: a line left unread keeps
    // the value of one of them, unlike what was written.
    for (const bool distinct : {false, true}) {
        setFirstStartState(m_dir->path());
        // The distinct values are laid over the first start's and do not touch everything: the
        // fifth channel and StartFolder stay, so the load still finds the same file.
        if (distinct)
            setDistinctValues();
        modMain::LoadSettings();
        const QMap<QString, QString> actual = snapshot();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(actual.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2 read back as %3 (over the %4 values)")
                                    .arg(it.key(), it.value(), actual.value(it.key()),
                                         distinct ? QStringLiteral("distinct") : QStringLiteral("first start's"))));
    }
}

// With German as the default locale numbers are written with a comma, and a file has to be
// readable with either separator. Otherwise a change of the system's language would make an
// existing settings file useless.
void tst_SettingsFile::roundTripUnderCommaLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setDistinctValues();
    const QMap<QString, QString> expected = snapshot();
    QVERIFY(modMain::SaveSettings());
    QCOMPARE(writtenLine(QStringLiteral("Prt Width")), QStringLiteral("Prt Width\t2,5\t3,25"));
    // Counting from 0, field 7 of a "Gas Inst" line is the warning level, after the key, number,
    // name, enabled, locked, decimals and unit. Channel 0 has 1.5.
    QCOMPARE(writtenLine(QStringLiteral("Gas Inst")).section(QLatin1Char('\t'), 7, 7), QStringLiteral("1,5"));

    setFirstStartState(m_dir->path());
    modMain::LoadSettings();
    QMap<QString, QString> actual = snapshot();
    // The counter came back one higher than it was saved. It is set equal so that the two maps can
    // be compared as a whole.
    actual[QStringLiteral("ExecuteCount")] = expected.value(QStringLiteral("ExecuteCount"));
    QCOMPARE(actual, expected);

    // A file written under a point locale reads the same.
    writeFile("Prt Width\t1.5\t3,25\r\nTimeout\t2,5\r\nSize Values\t0\t1.000\t2.5\r\n");
    // "1.000" has to be 1 and not one thousand, although the point is the group separator in
    // German. "2,5" for the time-out gives 2, since halves go to the even number.
    modMain::LoadSettings();
    QCOMPARE(PrtWidth[0], 1.5f);
    QCOMPARE(PrtWidth[1], 3.25f);
    QCOMPARE(TimeoutSetting, qint16(2));
    QCOMPARE(modMain::SettingsWindow.Width, 1.0f);
    QCOMPARE(modMain::SettingsWindow.Height, 2.5f);
}

// Pins down the complete text of a file written from the first start's values, comments and blank
// lines included. A change to the writer that moves, adds or rewords a line has to be repeated
// here.
void tst_SettingsFile::linesOfTheBuiltInDefaults()
{
    QVERIFY(modMain::SaveSettings());
    // The columns of a channel without a gas, up to the graph colour: name, enabled, locked,
    // decimals, unit, warning, alarm, STEL, TWA, digit, full scale and the two calibration values.
    // The digit is 0 where its neighbours are -101. Enabled is written in capitals and locked is
    // not, and the comparison is exact.
    const QString noGas = QStringLiteral("''\tFALSE\tFalse\t-101\t''\t-101\t-101\t-101\t-101\t0\t-101\t-101\t-101\t");
    // "<date>" and "<password>" hold the places of two lines whose text differs from run to run;
    // they are checked by form further down. The delay appears as 100 although the state has 0.
    // "DefaultValue2" has five numbers for four settings, with a fixed 0 in third place.
    QStringList expected{
        ";",
        ";            KV-Dorin Data logger program",
        "<date>",
        ";         Delimiter is tab,comma(,) character",
        ";           This file is changed set menu",
        ";",
        ";       Made for the KV-Dorin portable gas monitor",
        ";",
        "",
        "Execute Count\t1",
        "Serial Log File\tOFF",
        "Factory Record Suffix\t",
        "IrCOMM Num\t0",
        "COMM Settings\t115200,e,8,1",
        "Timeout\t3",
        "Delay\t100",
        "Retry\t3",
        "",
        ";",
        "; Formats = Autoload enable, Auto remove data enable",
        ";",
        "Auto Load Mode\tFalse\tFalse\tFalse",
        "",
        ";",
        "; Formats = Name , Size , Bold , Italic , Underline (Font setting)",
        ";",
        "Font\t'Sans Serif'\t9\tFalse\tFalse\tFalse",
        "",
        ";",
        "; Formats = Scale , Back , Cursor (RGB) (Color datas), Gas1, Gas2, Gas3, Gas4",
        ";",
        "Graph Color\t1\t15790320\t16728128\t65280\t16711680\t33023\t255\t16711935",
        "",
        ";",
        "; Formats = Gas1...Gas6 (Calibration Range ... Serial Value Format)",
        ";",
        "Calib. Range\t50\t12\t25\t50",
        "",
        ";",
        "; Gas Instrument Information.",
        ";",
        "; CalibLimit, BackLightTime, AlarmPattern, IntervalCycle, Cal Disp,  Cal Proc",
        "DefaultValue1\t1\t1\t0\t0\t0\t0",
        "; Overwrite, FlowDA, Oxy alarm type, Auto Zero, Demand Zero, Enabled UserPassword",
        "DefaultValue2\t0\t0\t0\t0\t0",
        ";",
        "; Gas Instrument Information.",
        "; Format = No , Name , Enabled , Locked , Points , Unit , Warning , Alarm , STEL , TWA ,"
        " Digit , FullSacle , AutoCal ,  Fact AutoCal. , GraphColor",
        ";",
        "Gas Inst\t1\t" + noGas + "65280",
        "Gas Inst\t2\t" + noGas + "16711680",
        "Gas Inst\t3\t" + noGas + "33023",
        "Gas Inst\t4\t" + noGas + "255",
        "",
        ";",
        ";Changed Gas Lists",
        "; Format = GasNo , No , Name , Enabled , Locked , Points , Unit , Warning , Alarm , STEL ,"
        " TWA , Digit , FullSacle , AutoCal",
        ";",
    };
    const QStringList firstEntries{
        "'CH4'\tTRUE\tFalse\t0\t'%LEL'\t10\t50\t-1\t-1\t1\t100\t50",
        "'O2'\tTRUE\tFalse\t1\t'%'\t19.5\t23.5\t-1\t-1\t0.1\t40\t12",
        "'H2S'\tTRUE\tFalse\t1\t'ppm'\t10\t30\t15\t10\t0.5\t100\t25",
        "'CO '\tTRUE\tFalse\t0\t'ppm'\t25\t50\t200\t25\t1\t500\t50",
    };
    // Channel and entry are counted from 1, as in the file. The fifth channel and the ninth entry
    // exist in memory but get no line.
    for (int n = 1; n <= 4; ++n) {
        expected << QStringLiteral("; GasNo %1").arg(n);
        for (int e = 1; e <= 8; ++e) {
            // A blank entry of the list has 0 in its number columns, unlike a channel without a
            // gas above, where most of them are -101.
            QString values = QStringLiteral("''\tFALSE\tFalse\t0\t''\t0\t0\t0\t0\t0\t0\t0");
            if (e == 1)
                values = firstEntries[n - 1];
            else if (n == 1 && e == 2)
                values = QStringLiteral("'HC '\tTRUE\tFalse\t0\t'%LEL'\t10\t50\t-1\t-1\t1\t100\t50");
            expected << QStringLiteral("ChgGas\t%1\t%2\t").arg(n).arg(e) + values;
        }
    }
    expected << ";"
             << "; Calibration Timer 1 : Cal.Unit On After Zero Calib, Bitween wait time."
             << "CalUnitOnWait\t45"
             << "; Calibration Timer 2 : Span Gas valve On To Span Calib, Bitween wait time."
             << "CalSpanOnWait\t90"
             << "; Calibration Timer 3 : Span valve Off After Cal.Unit Off, Bitween wait time."
             << "CalSpanOffWait\t45"
             << ""
             << "; "
             << "; Format = SerialNo,StationID,UserID"
             << "Data Select\tFalse\tFalse\tFalse"
             << ""
             << ";"
             << "; Formats = Form status , Form width , Form height (Twips value)"
             << ";"
             << "Size Values\t0\t7680\t5760"
             << ""
             << ";"
             << "; Formats = Printing Data Line Width, Printing Scale Line Width"
             << ";"
             << "Prt Width\t1\t1"
             << ""
             << ";"
             << "; Format = True or False"
             << ";"
             << "Completely View\tTrue"
             << ""
             << ";"
             << "; ; Format = Before Event , After Event"
             << ";"
             << "Trend Search\t-30\t45"
             << ""
             << ";"
             << "Completely Read\tFalse"
             << ";"
             << "; Format = Days before a due date from which it is marked as near"
             << "LIMITDAYS\t0"
             << ";"
             << "<password>"
             << ";"
             << "DataLocation\t" + m_dir->path();

    QStringList actual = writtenLines();
    // Checked first, because the lines below index both lists with the same position.
    QCOMPARE(actual.size(), expected.size());
    QVERIFY(actual[2].startsWith(QLatin1String(";      Last update = ")));
    actual[2] = QStringLiteral("<date>");
    // The position found in the expected list is used in the written one; that holds because both
    // have the same length and order.
    const qsizetype passwordLine = expected.indexOf(QStringLiteral("<password>"));
    const QStringList password = actual[passwordLine].split(QLatin1Char('\t'));
    QCOMPARE(password.size(), 2);
    QCOMPARE(password[0], QStringLiteral("KV-Dorin"));
    // The salt is new for each password set, so the text cannot be foretold. It is enough that the
    // unscrambled value has the form of a hash.
    QVERIFY(modMain::IsProgramPasswordHash(unscrambledTwice(password[1])));
    actual[passwordLine] = QStringLiteral("<password>");
    // A comparison line by line reports the first line that differs rather than two long lists.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(actual[i], expected[i]);
}

void tst_SettingsFile::writtenValues_data()
{
    // The setting is written as "name=value", where the name picks a branch in writtenValues().
    // The line column is the complete line expected in the file.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("line");
    // A 0 in the time-out, the delay or the number of retries is replaced when writing, by 3, 100
    // and 3. Reading follows a different rule: there a retry count of 0 becomes 1.
    QTest::newRow("time-out 0 as 3") << "TimeoutSetting=0"
                                     << "Timeout\t3";
    QTest::newRow("delay 0 as 100") << "DelaySetting=0"
                                    << "Delay\t100";
    QTest::newRow("retry 0 as 3") << "RetrySetting=0"
                                  << "Retry\t3";
    QTest::newRow("run counter one higher") << "ExecuteCount=7"
                                            << "Execute Count\t8";
    QTest::newRow("empty data location") << "DataLocation="
                                         << "DataLocation\t";
    QTest::newRow("empty port settings") << "CommSettings="
                                         << "COMM Settings\t";
    QTest::newRow("empty password") << "ProgramPassword="
                                    << "KV-Dorin\t";
    QTest::newRow("font name with blanks") << "Font=Noto Sans Mono"
                                           << "Font\t'Noto Sans Mono'\t9\tFalse\tFalse\tFalse";
    QTest::newRow("font size with four decimals") << "FontSize=10.123456"
                                                  << "Font\t'Sans Serif'\t10.1235\tFalse\tFalse\tFalse";
    // Singles are written with up to seven significant digits and, when very large or small, with
    // a signed exponent of at least two digits: 12345678 becomes 1.234568E+07 and 0.00001 becomes
    // 1E-05.
    QTest::newRow("large and small singles") << "PrtWidth=12345678,0.00001"
                                             << "Prt Width\t1.234568E+07\t1E-05";
    // 0x8000000F is 2147483663; less 4294967296 that is -2147483633, the same 32 bits read as a
    // signed number.
    QTest::newRow("system colour as a negative number")
        << "BackColor=0x8000000F"
        << "Graph Color\t1\t-2147483633\t16728128\t65280\t16711680\t33023\t255\t16711935";
    // The four settings 1, 128, 1, 1 become five numbers, since a 0 is put between the second and
    // the third. Reading has to skip that slot again.
    QTest::newRow("reserved slot of the second default line") << "DefaultValue2=1,128,1,1"
                                                              << "DefaultValue2\t1\t128\t0\t1\t1";
}

void tst_SettingsFile::writtenValues()
{
    QFETCH(QString, setting);
    QFETCH(QString, line);
    const QString name = setting.section(QLatin1Char('='), 0, 0);
    // Takes everything behind the first equals sign, so the value may be empty or contain commas.
    const QString value = setting.section(QLatin1Char('='), 1);
    const QStringList parts = value.split(QLatin1Char(','));
    if (name == QLatin1String("TimeoutSetting"))
        TimeoutSetting = value.toShort();
    else if (name == QLatin1String("DelaySetting"))
        DelaySetting = value.toShort();
    else if (name == QLatin1String("RetrySetting"))
        RetrySetting = value.toShort();
    else if (name == QLatin1String("ExecuteCount"))
        ExecuteCount = value.toInt();
    else if (name == QLatin1String("DataLocation"))
        DataLocation = value;
    else if (name == QLatin1String("CommSettings"))
        CommSettings = value;
    else if (name == QLatin1String("ProgramPassword"))
        ProgramPassword = value;
    else if (name == QLatin1String("Font"))
        DisplayFont.setFamily(value);
    else if (name == QLatin1String("FontSize"))
        DisplayFont.setPointSizeF(value.toDouble());
    else if (name == QLatin1String("PrtWidth"))
        PrtWidth = {parts[0].toFloat(), parts[1].toFloat()};
    else if (name == QLatin1String("BackColor"))
        modMain::SettingsWindow.BackColor = value.toUInt(nullptr, 0);
    else if (name == QLatin1String("DefaultValue2")) {
        // The four parts are the settings in the order of the line, without the reserved third
        // slot.
        clsInstrument &d = InstrumentDefaults();
        d.setLogOverWrite(parts[0].toShort());
        d.setFlowValue(parts[1].toShort());
        d.setAutoZero(parts[2].toShort());
        d.setDemandZero(parts[3].toShort());
    } else
        QFAIL("unknown setting");
    QVERIFY(modMain::SaveSettings());
    // The key to look for is taken from the expected line itself, so a row cannot ask for one line
    // and compare another.
    QCOMPARE(writtenLine(line.section(QLatin1Char('\t'), 0, 0)), line);
}

// Each case starts from the first start's state (retry 3, trend search -30 and 45, no gas in
// InstrumentDefaults) with the time-out it names, reads the file and compares values.
void tst_SettingsFile::reading_data()
{
    // A time-out of 9 before the load tells two outcomes apart: 9 afterwards means the line was
    // skipped, 3 that the built-in value or a fallback was put in.
    QTest::addColumn<int>("timeoutBefore");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("comments and blank lines only")
        << 9 << QByteArray(";\r\n\r\n; Timeout\t5\r\n\t\r\n   \r\n") << QStringList{"TimeoutSetting=9"};
    QTest::newRow("key in lower case") << 3 << QByteArray("timeout\t5\r\n") << QStringList{"TimeoutSetting=5"};
    QTest::newRow("key with two blanks is not the key")
        << 3 << QByteArray("Auto  Load Mode\tTrue\tTrue\tTrue\r\n") << QStringList{"AutoLoad=0,0,0"};
    QTest::newRow("letters give the fallback, later lines are read")
        << 3 << QByteArray("Timeout\tabc\r\nRetry\t4\r\n") << QStringList{"TimeoutSetting=3", "RetrySetting=4"};
    // The text behind the tab is neither a plain number nor a separate comment. The whole line is
    // dropped and the time-out stays 9, not 5 or 3.
    QTest::newRow("comment glued to the value drops it")
        << 9 << QByteArray("Timeout\t5;seconds\r\n") << QStringList{"TimeoutSetting=9"};
    // 40000 is above 32767, the largest 16-bit number, while -32768 is the smallest and still
    // taken. The third line also has no second number, so the 45 stays.
    QTest::newRow("out of 16 bits skips only that line")
        << 9 << QByteArray("Timeout\t40000\r\nRetry\t4\r\nTrend Search\t-32768\r\n")
        << QStringList{"TimeoutSetting=9", "RetrySetting=4", "TrendSearch=-32768,45"};
    QTest::newRow("halves to even, 2.5") << 3 << QByteArray("Timeout\t2.5\r\n") << QStringList{"TimeoutSetting=2"};
    QTest::newRow("halves to even, 3.5") << 3 << QByteArray("Timeout\t3.5\r\n") << QStringList{"TimeoutSetting=4"};
    // Reading lifts 0 to 1, whereas a save would have written 3 for it.
    QTest::newRow("retry 0 becomes 1") << 3 << QByteArray("Retry\t0\r\n") << QStringList{"RetrySetting=1"};
    QTest::newRow("a short line leaves the missing values")
        << 3 << QByteArray("Graph Color\t1\t2\t3\t4\t5\t6\t7\t8\r\nTrend Search\t-10\r\n")
        << QStringList{"TrendSearch=-10,45"};
    QTest::newRow("a key given twice takes the later line")
        << 3 << QByteArray("Timeout\t5\r\nTimeout\t6\r\n") << QStringList{"TimeoutSetting=6"};
    QTest::newRow("data select words") << 3 << QByteArray("Data Select\tTRUE\tTRUE\tfalse\r\n")
                                       << QStringList{"DataSelect=1,1,0"};
    // Each flag knows its own word: "Serial Log File" is on for ON in either case, while
    // "Completely View" counts ON as false.
    QTest::newRow("serial log file is ON") << 3 << QByteArray("Serial Log File\ton\r\nCompletely View\tON\r\n")
                                           << QStringList{"SerialLogFile=1", "CompletelyView=0"};
    QTest::newRow("key alone keeps the value") << 3 << QByteArray("DataLocation\t\r\nCOMM Settings\r\nKV-Dorin\t\r\n")
                                               << QStringList{"CommSettings=115200,e,8,1", "PasswordIsDefault=1"};
    // Quote marks with nothing between them count as a value, unlike a key that stands alone. As a
    // text that is the empty text; for the port number it gives the fallback 4.
    QTest::newRow("quoted empty text is a value") << 3 << QByteArray("Factory Record Suffix\t''\r\nIrCOMM Num\t''\r\n")
                                                  << QStringList{"FactoryRecordSuffix=", "CommPortNo=4"};
    // The scale colour 7 stands before the refused number and is still not stored. All values of
    // the line have to be checked before the first is put in place.
    QTest::newRow("refused background colour skips the colour line")
        << 3 << QByteArray("Graph Color\t7\t2147483647\t0\t1\t1\t1\t1\t1\r\nLIMITDAYS\t3\r\n")
        << QStringList{"ScaleColor=1", "GraphColor0=65280", "LimitDays=3"};
    QTest::newRow("window state the window refuses")
        << 3 << QByteArray("Size Values\t5\t100\t100\r\n") << QStringList{"Size=0,7680,5760"};
    QTest::newRow("the least font size the dialog offers")
        << 3 << QByteArray("Font\t'Mono'\t6\tTrue\r\n") << QStringList{"Font=Mono,6,1,0,0"};
    // The limit is taken from modMain::kMostFontSize, so this row and the one just above the limit
    // in the other table move with it.
    QTest::newRow("the largest font size the dialog offers")
        << 3 << QByteArray("Font\t'Mono'\t" + QByteArray::number(modMain::kMostFontSize) + "\tTrue\r\n")
        << QStringList{QStringLiteral("Font=Mono,%1,1,0,0").arg(modMain::kMostFontSize)};
    QTest::newRow("font size the font refuses")
        << 3 << QByteArray("Font\t'Mono'\t0\tTrue\r\n") << QStringList{"Font=Sans Serif,9,0,0,0"};
    // The second character lies below F, the lowest that scrambling produces. The password stays
    // as it was and the time-out on the next line is still read.
    QTest::newRow("password that unscrambles outside one byte")
        << 3 << QByteArray("KV-Dorin\tFA\r\nTimeout\t8\r\n") << QStringList{"PasswordIsDefault=1", "TimeoutSetting=8"};
    // A damaged hash is refused like any bad line, never taken for the password itself.
    const QString salt(32, QLatin1Char('a'));
    const QString key(64, QLatin1Char('b'));
    // Wraps a stored form as a complete line of the file, so that the rows below differ only in
    // the hash. The salt has 32 hexadecimal digits and the key 64.
    const auto passwordLine = [](const QString &stored) {
        return "KV-Dorin\t" + scrambledTwice(stored).toLatin1() + "\r\n";
    };
    QTest::newRow("hash with more rounds than taken")
        << 3 << passwordLine(QStringLiteral("PBKDF2-SHA256:1000001:%1:%2").arg(salt, key))
        << QStringList{"PasswordIsDefault=1"};
    QTest::newRow("hash cut short") << 3 << passwordLine(QStringLiteral("PBKDF2-SHA256:100000:%1:bbb").arg(salt))
                                    << QStringList{"PasswordIsDefault=1"};
    QTest::newRow("older hash cut short")
        << 3 << passwordLine(QStringLiteral("SHA256:%1").arg(salt)) << QStringList{"PasswordIsDefault=1"};
    // The 1 in third place is passed over: 0, 64, 1, 1, 0 gives log overwrite 0, flow 64, auto
    // zero 1 and demand zero 0.
    QTest::newRow("second default line, reserved third slot")
        << 3 << QByteArray("DefaultValue2\t0\t64\t1\t1\t0\r\n") << QStringList{"DefaultValue2=0,64,1,0"};
    QTest::newRow("first default line, display of the limit as a number")
        << 3 << QByteArray("DefaultValue1\t30\t10\t0\t600\t1\t2\r\n") << QStringList{"DefaultValue1=30,10,0,600,1,2"};
    // 62 parts in all. The line is skipped although its second part alone would be a good
    // time-out.
    QTest::newRow("too many tokens skip the line")
        << 9 << QByteArray("Timeout\t5" + QByteArray("\tx").repeated(60) + "\r\nRetry\t4\r\n")
        << QStringList{"TimeoutSetting=9", "RetrySetting=4"};

    // Gas definition lines.
    const QByteArray fullGasLine = "Gas Inst\t1\t''\tTRUE\tTrue\t2\t''\t5\t6\t-1\t-1.5\t0.5\t100\t50\t51\t99\r\n";
    // Shows how the columns are converted: TRUE becomes -1 for enabled and 1 for locked, a STEL of
    // exactly -1 becomes -101, and a TWA of -1.5 is kept as a number.
    QTest::newRow("gas line with empty name and unit")
        << 3 << fullGasLine
        << QStringList{"gasName(0)=",       "GasUnit(0)=",     "GasEnabled(0)=-1",    "GasLocked(0)=1",
                       "GasPoint(0)=2",     "Warning(0)=5",    "Alarm(0)=6",          "Stel(0)=-101",
                       "Twa(0)=-1.5",       "GasDesit(0)=0.5", "GasFullScale(0)=100", "AutoCalib(0)=50",
                       "FactAutoCal(0)=51", "GraphColor0=99"};
    // The second line ends after the enabled column. What the first line set for locked and the
    // warning level must stay.
    QTest::newRow("short gas line keeps the rest")
        << 3 << QByteArray(fullGasLine + "Gas Inst\t1\t'H2S'\tFALSE\r\n")
        << QStringList{"gasName(0)=H2S", "GasEnabled(0)=0", "GasLocked(0)=1", "Warning(0)=5"};
    // Channel index 4 of InstrumentDefaults takes the four levels but leaves name, enabled,
    // decimals and full scale unchanged. GasLocked, FactAutoCal and GraphColor have a fifth
    // element, so those three columns arrive.
    QTest::newRow("gas 5 reaches only what channel 4 takes")
        << 3 << QByteArray("Gas Inst\t5\t'NH3'\tTRUE\tTrue\t1\t'ppm'\t25\t50\t-1\t10\t1\t100\t50\t60\t7\r\n")
        << QStringList{"gasName(4)=",       "GasEnabled(4)=0",   "GasPoint(4)=0", "GasLocked(4)=1",
                       "Warning(4)=25",     "Alarm(4)=50",       "Stel(4)=-101",  "Twa(4)=10",
                       "GasFullScale(4)=0", "FactAutoCal(4)=60", "GraphColor4=7"};
    QTest::newRow("gas 6 skips the line, later lines are read")
        << 3 << QByteArray("Gas Inst\t6\t'X'\tTRUE\r\nGas Inst\t1\t'CO'\r\n")
        << QStringList{"gasName(0)=CO", "gasName(4)="};
    QTest::newRow("gas number that is no number ignores the line")
        << 3 << QByteArray("Gas Inst\tone\t'CO'\r\nChgGas\t1\tx\t'CO'\r\n")
        << QStringList{"gasName(0)=", "ChgGas(0,0)=CH4|1|0|0|%LEL|10|50|-1|-1|1|100|50"};
    QTest::newRow("gas number beyond 16 bits")
        << 3 << QByteArray("Gas Inst\t70000\t'CO'\r\nChgGas\t1\t70000\t'CO'\r\nTimeout\t8\r\n")
        << QStringList{"gasName(0)=", "TimeoutSetting=8"};
    // The ninth entry is the last one a line can reach, at index 8, though a save writes only
    // eight. The -1 for STEL and TWA is read as -101 here too.
    QTest::newRow("changed gas entry 9 is entry 8")
        << 3 << QByteArray("ChgGas\t2\t9\t'NO2'\tTRUE\tTrue\t1\t'ppm'\t3\t5\t-1\t-1\t0.1\t20\t10\r\n")
        << QStringList{"ChgGas(1,8)=NO2|1|1|1|ppm|3|5|-101|-101|0.100000001|20|10"};
    // Neither entry 10 nor gas 6 exists, and both lines are dropped without ending the load: the
    // third line still puts SO2 into entry 2 of gas 2. Columns it does not have keep the blank
    // entry's zeros.
    QTest::newRow("changed gas entry 10 skips the line")
        << 3 << QByteArray("ChgGas\t2\t10\t'NO2'\r\nChgGas\t6\t1\t'NO2'\r\nChgGas\t2\t2\t'SO2'\r\n")
        << QStringList{"ChgGas(1,1)=SO2|0|0|0||0|0|0|0|0|0|0", "ChgGas(1,8)=|0|0|0||0|0|0|0|0|0|0"};
    // The name and both flags stand before the number that does not fit, and none of them may be
    // stored.
    QTest::newRow("changed gas line with a bad number stores nothing")
        << 3 << QByteArray("ChgGas\t1\t1\t'NH3'\tTRUE\tTrue\t99999\r\n")
        << QStringList{"ChgGas(0,0)=CH4|1|0|0|%LEL|10|50|-1|-1|1|100|50"};
    // The blank at the end of the name is inside the quote marks and belongs to it.
    QTest::newRow("short changed gas line keeps the rest")
        << 3 << QByteArray("ChgGas\t1\t1\t'CH4 '\tFALSE\r\n")
        << QStringList{"ChgGas(0,0)=CH4 |0|0|0|%LEL|10|50|-1|-1|1|100|50"};
}

void tst_SettingsFile::reading()
{
    QFETCH(int, timeoutBefore);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    TimeoutSetting = qint16(timeoutBefore);
    writeFile(file);
    modMain::LoadSettings();

    QMap<QString, QString> actual = snapshot();
    // The stored hash is too long to spell out in a table, so rows can ask for PasswordIsDefault
    // instead, which is 1 as long as a load left the password alone.
    actual[QStringLiteral("PasswordIsDefault")] =
        number(ProgramPassword == storedPassword(modMain::DefaultProgramPassword()));
    for (const QString &expectation : expected) {
        const QString name = expectation.section(QLatin1Char('='), 0, 0);
        // Catches a misspelt name in a table; without it the missing value would read as empty and
        // could match a row that expects an empty text.
        QVERIFY2(actual.contains(name), qPrintable(name));
        QCOMPARE(actual.value(name), expectation.section(QLatin1Char('='), 1));
    }
}

// A number outside what the program itself can set or use (NaN and the infinities too) leaves
// every target of its line at its built-in value, and the next line is still read.
void tst_SettingsFile::valueOutsideWhatTheProgramTakesSkipsItsLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("unchanged"); // values of snapshot() the line leaves as they were

    const QStringList font{"Font"};
    QTest::newRow("font size 1e30") << QByteArray("Font\t'Arial'\t1e30\tFalse\tFalse\tFalse") << font;
    QTest::newRow("font size 1e6") << QByteArray("Font\t'Arial'\t1e6\tTrue") << font;
    // The sizes the font dialog offers, the ones every window is laid out for whole.
    const QByteArray aboveTheMost = QByteArray::number(modMain::kMostFontSize + 0.5);
    QTest::newRow("font size above the font dialog's")
        << QByteArray("Font\t'Arial'\t" + aboveTheMost + "\tTrue") << font;
    QTest::newRow("font size 72, which no window is laid out for") << QByteArray("Font\t'Arial'\t72\tTrue") << font;
    QTest::newRow("font size below the font dialog's") << QByteArray("Font\t'Arial'\t5.5\tTrue") << font;
    QTest::newRow("font size NaN") << QByteArray("Font\t'Arial'\tnan\tTrue") << font;
    QTest::newRow("font size infinite") << QByteArray("Font\t'Arial'\tinf\tTrue") << font;
    const QStringList widths{"PrtWidth"};
    // The bad number stands first in some rows and second in others. Both widths have to stay in
    // either case, since the snapshot holds them as one value.
    QTest::newRow("print width 1e30") << QByteArray("Prt Width\t1e30\t2") << widths;
    QTest::newRow("print width -1e30") << QByteArray("Prt Width\t2\t-1e30") << widths;
    QTest::newRow("print width above 100") << QByteArray("Prt Width\t100.5\t2") << widths;
    QTest::newRow("print width below 1") << QByteArray("Prt Width\t2\t0.5") << widths;
    QTest::newRow("print width NaN") << QByteArray("Prt Width\tNaN\t2") << widths;
    QTest::newRow("print width infinite") << QByteArray("Prt Width\t2\t-inf") << widths;
    QTest::newRow("negative time-out") << QByteArray("Timeout\t-1") << QStringList{"TimeoutSetting"};
    QTest::newRow("time-out the link cannot count") << QByteArray("Timeout\t3277") << QStringList{"TimeoutSetting"};
    QTest::newRow("time-out NaN") << QByteArray("Timeout\tnan") << QStringList{"TimeoutSetting"};
    QTest::newRow("negative delay") << QByteArray("Delay\t-100") << QStringList{"DelaySetting"};
    QTest::newRow("negative retries") << QByteArray("Retry\t-3") << QStringList{"RetrySetting"};
    QTest::newRow("negative calibration wait 1") << QByteArray("CalUnitOnWait\t-1") << QStringList{"CalWaits"};
    QTest::newRow("negative calibration wait 2") << QByteArray("CalSpanOnWait\t-1") << QStringList{"CalWaits"};
    QTest::newRow("negative calibration wait 3") << QByteArray("CalSpanOffWait\t-1") << QStringList{"CalWaits"};
    QTest::newRow("negative run count") << QByteArray("Execute Count\t-1") << QStringList{"ExecuteCount"};
    // One more than 2147483647 does not fit into 32 bits, so the next save could not count on from
    // it.
    QTest::newRow("run count that cannot be written one higher")
        << QByteArray("Execute Count\t2147483647") << QStringList{"ExecuteCount"};
    QTest::newRow("negative port") << QByteArray("IrCOMM Num\t-4") << QStringList{"CommPortNo"};
    QTest::newRow("negative days before a due date") << QByteArray("LIMITDAYS\t-7") << QStringList{"LimitDays"};
    const QStringList size{"Size"};
    QTest::newRow("window width 1e30") << QByteArray("Size Values\t0\t1e30\t6000") << size;
    QTest::newRow("negative window height") << QByteArray("Size Values\t0\t9000\t-1") << size;
    QTest::newRow("window width infinite") << QByteArray("Size Values\t0\tinf\t6000") << size;
    QTest::newRow("window state NaN") << QByteArray("Size Values\tnan\t9000\t6000") << size;
    QTest::newRow("window state that is none") << QByteArray("Size Values\t3\t9000\t6000") << size;
    // -5 is refused for its value, not its sign: system colours are negative in the file as well.
    // The scale and background colours before it and the gas colour 1 must not be stored either.
    QTest::newRow("gas colour that is no colour")
        << QByteArray("Graph Color\t7\t0\t0\t1\t-5\t1\t1\t1")
        << QStringList{"ScaleColor", "BackColor", "GraphColor0", "GraphColor1"};
    // Takes in the first columns of the line and its last one, the graph colour, so that a line
    // stored only in part shows at either end.
    const QStringList firstGas{"gasName(0)", "GasPoint(0)", "Warning(0)", "GraphColor0"};
    QTest::newRow("gas decimals beyond the formats")
        << QByteArray("Gas Inst\t1\t'CO'\tTRUE\tTrue\t10\t'ppm'\t5") << firstGas;
    QTest::newRow("negative gas decimals") << QByteArray("Gas Inst\t1\t'CO'\tTRUE\tTrue\t-1\t'ppm'\t5") << firstGas;
    // -101 alone stands for "no value".
    QTest::newRow("gas decimals next to no value")
        << QByteArray("Gas Inst\t1\t'CO'\tTRUE\tTrue\t-102\t'ppm'\t5") << firstGas;
    QTest::newRow("gas alarm level NaN") << QByteArray("Gas Inst\t1\t'CO'\tTRUE\tTrue\t1\t'ppm'\tnan") << firstGas;
    // The bad value is the very last column. The good ones before it have to be held back until it
    // has been checked.
    QTest::newRow("gas graph colour that is no colour")
        << QByteArray("Gas Inst\t1\t'CO'\tTRUE\tTrue\t1\t'ppm'\t5\t6\t-1\t-1\t1\t100\t50\t50\t-2") << firstGas;
    QTest::newRow("changed gas decimals beyond the formats")
        << QByteArray("ChgGas\t1\t1\t'NH3'\tTRUE\tTrue\t10") << QStringList{"ChgGas(0,0)"};
    QTest::newRow("changed gas full scale infinite")
        << QByteArray("ChgGas\t1\t1\t'NH3'\tTRUE\tTrue\t1\t'ppm'\t5\t6\t-1\t-1\t1\tinf") << QStringList{"ChgGas(0,0)"};
}

void tst_SettingsFile::valueOutsideWhatTheProgramTakesSkipsItsLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, unchanged);
    const QMap<QString, QString> before = snapshot();
    // The second line is there to be read after the refused one. "Completely Read" is false in the
    // first start's state, so the check at the end can pass only if the load went on.
    writeFile(line + "\r\nCompletely Read\tTrue\r\n");
    modMain::LoadSettings();

    const QMap<QString, QString> after = snapshot();
    for (const QString &name : unchanged) {
        QVERIFY2(before.contains(name), qPrintable(name));
        QCOMPARE(after.value(name), before.value(name));
    }
    QVERIFY(CompletelyRead);
}

void tst_SettingsFile::missingFileChangesNothing_data()
{
    QTest::addColumn<std::optional<specialfiles::Kind>>("inItsPlace");
    // An empty optional means that nothing is created, the plain case of a missing file. The rows
    // after it put each kind of special file where the settings file would be.
    QTest::newRow("nothing in its place") << std::optional<specialfiles::Kind>();
    for (const specialfiles::Kind kind : specialfiles::kAll)
        QTest::newRow(specialfiles::nameOf(kind)) << std::optional(kind);
}

// No file, or what is no file in its place, is read as no file: a named pipe is not waited on, a
// device not read, and it stays.
void tst_SettingsFile::missingFileChangesNothing()
{
    QFETCH(std::optional<specialfiles::Kind>, inItsPlace);
    if (inItsPlace)
        QVERIFY(specialfiles::make(*inItsPlace, modMain::SettingsFilePath()));
    const QMap<QString, QString> before = snapshot();
    modMain::LoadSettings();
    QCOMPARE(snapshot(), before);
    // The load must not have removed or replaced what stood there.
    if (inItsPlace)
        QVERIFY(specialfiles::isThere(*inItsPlace, modMain::SettingsFilePath()));
}

// Gas texts stand between single quote marks in the file, so a text containing one could not be
// told from its end. The setters refuse it and report false, and the text held before stays: the
// name is still CO and the unit still empty.
void tst_SettingsFile::gasTextsRefuseQuoteMarks()
{
    GasListEntry entry;
    QVERIFY(entry.setName(QStringLiteral("CO")));
    QVERIFY(!entry.setName(QStringLiteral("C'O")));
    QVERIFY(!entry.setUnit(QStringLiteral("pp'm")));
    QCOMPARE(entry.Name(), QStringLiteral("CO"));
    QCOMPARE(entry.Unit(), QString());
}

// Every free text of the file: the three lines of one value and the font name.
void tst_SettingsFile::freeTextRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written"); // the value as the file holds it; empty when it is not kept
    QTest::addColumn<bool>("kept");
    QTest::newRow("plain") << "9600,n,8,1"
                           << "9600,n,8,1" << true;
    QTest::newRow("blanks") << "/var/lib/kv dorin"
                            << "/var/lib/kv dorin" << true;
    // A semicolon or a tab makes the writer put the value in quote marks, while blanks and letters
    // beyond ASCII need none. Without the marks, the rest of the value would be lost as a comment
    // or as another column.
    QTest::newRow("semicolon") << "/data;old"
                               << "'/data;old'" << true;
    QTest::newRow("leading semicolon") << ";x"
                                       << "';x'" << true;
    QTest::newRow("tab") << "a\tb"
                         << "'a\tb'" << true;
    QTest::newRow("trailing tab") << "x\t"
                                  << "'x\t'" << true;
    QTest::newRow("non-ASCII") << "/home/Ström/データ"
                               << "/home/Ström/データ" << true;
    // A quote mark or a line break has no form in the file. Such a value is left out and the key
    // is written alone, which a load takes as "keep what there is".
    QTest::newRow("quote mark") << "/home/o'brien"
                                << "" << false;
    QTest::newRow("quote mark and semicolon") << "a;'b"
                                              << "" << false;
    QTest::newRow("line break") << "a\nb"
                                << "" << false;
    QTest::newRow("line break that would add a line") << "x\r\nTimeout\t9"
                                                      << "" << false;
}

void tst_SettingsFile::freeTextRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QFETCH(bool, kept);
    // The same text goes through all three free-text lines and the font name, so one row covers
    // every place that writes such a text.
    FactoryRecordSuffix = CommSettings = DataLocation = value;
    DisplayFont.setFamily(value);
    // Watches for added lines. The data folder is written after the time-out, and a later line
    // wins, so a value that broke out as "Timeout 9" would turn this 12 into 9.
    TimeoutSetting = 12;
    QVERIFY(modMain::SaveSettings());
    const QMap<QString, QString> writtenLines{
        {QStringLiteral("Factory Record Suffix"), QStringLiteral("Factory Record Suffix\t") + written},
        {QStringLiteral("COMM Settings"), QStringLiteral("COMM Settings\t") + written},
        {QStringLiteral("DataLocation"), QStringLiteral("DataLocation\t") + written},
    };
    for (auto it = writtenLines.cbegin(); it != writtenLines.cend(); ++it)
        QCOMPARE(writtenLine(it.key()), it.value());

    setFirstStartState(m_dir->path());
    // Taken before the load: for a text that is not kept, these are the values that have to
    // remain.
    const QMap<QString, QString> defaults = snapshot();
    modMain::LoadSettings();
    QCOMPARE(FactoryRecordSuffix, kept ? value : defaults.value(QStringLiteral("FactoryRecordSuffix")));
    QCOMPARE(CommSettings, kept ? value : defaults.value(QStringLiteral("CommSettings")));
    QCOMPARE(DataLocation, kept ? value : defaults.value(QStringLiteral("DataLocation")));
    QCOMPARE(DisplayFont.family(), kept ? value : QStringLiteral("Sans Serif"));
    QCOMPARE(TimeoutSetting, qint16(12)); // no value added a line of its own
}

void tst_SettingsFile::scrambleRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("default password") << QStringLiteral("wuz");
    QTest::newRow("blanks and marks") << QStringLiteral("a b\t'c';");
    // All 256 codes in one text, 0 and the control characters included, so no one-byte character
    // may get lost or end the text early.
    QString everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += QChar(c);
    QTest::newRow("every one-byte code") << everyByte;
}

void tst_SettingsFile::scrambleRoundTrip()
{
    QFETCH(QString, text);
    const QString scrambled = scrambledTwice(text);
    // Two passes, each of which doubles the length. No character lies below F, so none is a blank,
    // tab, comma, semicolon or quote mark, and the line needs no quoting.
    QCOMPARE(scrambled.size(), text.size() * 4);
    for (const QChar c : scrambled)
        QVERIFY(c >= QLatin1Char('F'));
    QCOMPARE(unscrambledTwice(scrambled), text);
}

// One character becomes two: A has the code 0x41, and G and J are one and four places above F, the
// low and the high half of the code. A code above 255 has no such form. It has to throw, since a
// shortened one would come back as a different character.
void tst_SettingsFile::scrambleRefusesWideCharacters()
{
    QCOMPARE(modMain::ScrambleText(QStringLiteral("A")), QStringLiteral("GJ"));
    QVERIFY_THROWS_EXCEPTION(Failure, modMain::ScrambleText(QStringLiteral("\u3042")));
}

void tst_SettingsFile::passwordIsStoredAsSaltedHash()
{
    modMain::SetProgramPassword(QStringLiteral("MySecret"));
    QVERIFY(modMain::SaveSettings());
    const QString value = writtenLine(QStringLiteral("KV-Dorin")).section(QLatin1Char('\t'), 1);
    const QString stored = unscrambledTwice(value);
    QVERIFY(modMain::IsProgramPasswordHash(stored));
    // The hash is checked with case ignored, because the password is put into upper case before it
    // is hashed.
    QVERIFY(!stored.contains(QLatin1String("SECRET"), Qt::CaseInsensitive));
    QFile file(modMain::SettingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Scrambling can be undone, so a scrambled password would be as good as a readable one. The
    // file may hold neither the text as typed nor its upper-case form.
    QVERIFY(!content.contains(scrambledTwice(QStringLiteral("MySecret")).toLatin1()));
    QVERIFY(!content.contains(scrambledTwice(QStringLiteral("MYSECRET")).toLatin1()));

    // Two passwords set alike differ by their salt.
    const QString first = ProgramPassword;
    modMain::SetProgramPassword(QStringLiteral("MySecret"));
    QVERIFY(ProgramPassword != first);

    setFirstStartState(m_dir->path());
    modMain::LoadSettings();
    // The second password above was never saved, so the load has to bring back the first one,
    // exactly as it stood in the file.
    QCOMPARE(ProgramPassword, stored);
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("mysecret")));
    QVERIFY(!modMain::CheckProgramPassword(QStringLiteral("wuz")));
}

// A file may hold the password itself behind the scrambling. LoadSettings() hashes it at once, so
// the clear text is neither kept in ProgramPassword nor written by the next save. The password
// goes on working, in any case.
void tst_SettingsFile::clearPasswordOfOlderFileIsRewrittenHashed()
{
    writeFile("KV-Dorin\t" + scrambledTwice(QStringLiteral("OldPass")).toLatin1() + "\r\n");
    modMain::LoadSettings();
    QVERIFY(modMain::IsProgramPasswordHash(ProgramPassword));
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("OLDPASS")));

    QVERIFY(modMain::SaveSettings());
    const QString stored = unscrambledTwice(writtenLine(QStringLiteral("KV-Dorin")).section(QLatin1Char('\t'), 1));
    QVERIFY(modMain::IsProgramPasswordHash(stored));

    setFirstStartState(m_dir->path());
    modMain::LoadSettings();
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("oldpass")));
}

void tst_SettingsFile::passwordIsKeptAsASlowKey()
{
    modMain::SetProgramPassword(QStringLiteral("MySecret"));
    // The four parts are the name of the form, the number of rounds, the salt and the key. In
    // hexadecimal, 32 digits are a salt of 16 bytes and 64 digits a key of 32 bytes.
    const QStringList parts = ProgramPassword.split(QLatin1Char(':'));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QStringLiteral("PBKDF2-SHA256"));
    QVERIFY(parts[1].toInt() >= 100000);
    QCOMPARE(parts[2].size(), 32);
    QCOMPARE(parts[3].size(), 64);
    // The key is PBKDF2-HMAC-SHA256 over the password in upper case.
    QCOMPARE(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "MYSECRET",
                                                QByteArray::fromHex(parts[2].toLatin1()), parts[1].toInt(), 32)
                 .toHex(),
             parts[3].toLatin1());
}

// A hash of the form older versions stored: the salted SHA-256 of the password in upper case;
// or the current form with fewer rounds than the program now takes.
void tst_SettingsFile::olderHashVerifiesOnceAndIsRewritten_data()
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    QCryptographicHash sha(QCryptographicHash::Sha256);
    // The salt goes in before the password; the other order would give a different hash that no
    // check could match. The password is in upper case because the check converts what is entered
    // in the same way.
    sha.addData(salt);
    sha.addData("OLDPASS");
    const QByteArray fewRounds =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "OLDPASS", salt, 1000, 32);
    QTest::addColumn<QString>("stored");
    QTest::newRow("salted SHA-256") << QStringLiteral("SHA256:%1:%2").arg(salt.toHex(), sha.result().toHex());
    QTest::newRow("fewer rounds") << QStringLiteral("PBKDF2-SHA256:1000:%1:%2").arg(salt.toHex(), fewRounds.toHex());
}

void tst_SettingsFile::olderHashVerifiesOnceAndIsRewritten()
{
    QFETCH(QString, stored);
    writeFile("KV-Dorin\t" + scrambledTwice(stored).toLatin1() + "\r\n");
    modMain::LoadSettings();
    QCOMPARE(ProgramPassword, stored);

    // A wrong password must leave the stored form as it is. Only a right one can lead to a new
    // form, since the rounds have to be run over the clear text, which is known only at that
    // moment.
    QVERIFY(!modMain::CheckProgramPassword(QStringLiteral("wrong")));
    QCOMPARE(ProgramPassword, stored);
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("OldPass")));
    // The new form carries the program's present number of rounds, whichever of the two older
    // forms was read.
    QVERIFY(ProgramPassword.startsWith(QStringLiteral("PBKDF2-SHA256:%1:").arg(modMain::ProgramPasswordRounds)));

    // Written and read back in the new form, the same password still opens it.
    QVERIFY(modMain::SaveSettings());
    const QString written = unscrambledTwice(writtenLine(QStringLiteral("KV-Dorin")).section(QLatin1Char('\t'), 1));
    QCOMPARE(written, ProgramPassword);
    setFirstStartState(m_dir->path());
    modMain::LoadSettings();
    QCOMPARE(ProgramPassword, written);
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("oldpass")));
    QVERIFY(!modMain::CheckProgramPassword(QStringLiteral("oldpas")));
}

void tst_SettingsFile::storedForms_data()
{
    const QString salt(32, QLatin1Char('a'));
    const QString key(64, QLatin1Char('b'));
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hash");
    QTest::newRow("current") << QStringLiteral("PBKDF2-SHA256:100000:%1:%2").arg(salt, key) << true;
    QTest::newRow("older") << QStringLiteral("SHA256:%1:%2").arg(salt, key) << true;
    QTest::newRow("rounds a settings file cannot ask for")
        << QStringLiteral("PBKDF2-SHA256:1000001:%1:%2").arg(salt, key) << false;
    QTest::newRow("no rounds") << QStringLiteral("PBKDF2-SHA256:0:%1:%2").arg(salt, key) << false;
    // 62 digits are one byte short of a full key. The number of digits and their case both count,
    // as the next row shows.
    QTest::newRow("short key") << QStringLiteral("PBKDF2-SHA256:100000:%1:%2").arg(salt, key.left(62)) << false;
    QTest::newRow("upper-case digits") << QStringLiteral("SHA256:%1:%2").arg(salt, key.toUpper()) << false;
    // The answer is false for a plain password and for a damaged hash alike. LoadSettings() has to
    // tell them apart itself: it hashes the former and refuses the latter.
    QTest::newRow("a password") << QStringLiteral("wuz") << false;
}

void tst_SettingsFile::storedForms()
{
    QFETCH(QString, stored);
    QFETCH(bool, hash);
    QCOMPARE(modMain::IsProgramPasswordHash(stored), hash);
}

void tst_SettingsFile::passwordCheckIgnoresCase()
{
    ProgramPassword.clear();
    // With no password stored nothing may match, not even an empty entry. An empty setting must
    // not open what the password guards.
    QVERIFY(!modMain::CheckProgramPassword(QString()));
    QVERIFY(!modMain::CheckProgramPassword(QStringLiteral("x")));
    modMain::SetProgramPassword(QStringLiteral("MiXed"));
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("mixed")));
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("MIXED")));
    QVERIFY(!modMain::CheckProgramPassword(QStringLiteral("mixe")));
    QVERIFY(!modMain::CheckProgramPassword(QString()));
    QVERIFY(!ProgramPassword.contains(QLatin1String("MIXED"), Qt::CaseInsensitive));
}

void tst_SettingsFile::defaultPasswordFollowsLanguage_data()
{
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("password");
    QTest::newRow("English") << false << QStringLiteral("wuz");
    QTest::newRow("Japanese") << true << QStringLiteral("Pamol");
}

// The built-in password of the language, stored in the current form with every round: the check of
// the right password takes it as it is, and no other.
void tst_SettingsFile::defaultPasswordFollowsLanguage()
{
    QFETCH(bool, japanese);
    QFETCH(QString, password);
    // Comes first because both the default password and SetDefaultProgramPassword() depend on the
    // language in use.
    modMain::setTextLanguage(japanese ? modMain::TextLanguage::Japanese : modMain::TextLanguage::English);
    QCOMPARE(modMain::DefaultProgramPassword(), password);
    // Cleared so that the form checked below can only come from SetDefaultProgramPassword() and
    // not from init().
    ProgramPassword.clear();
    modMain::SetDefaultProgramPassword();
    const QString stored = ProgramPassword;
    QVERIFY(stored.startsWith(QStringLiteral("PBKDF2-SHA256:%1:").arg(modMain::ProgramPasswordRounds)));
    QVERIFY(modMain::CheckProgramPassword(password.toLower()));
    // The rounds are already the present number, so unlike with an older form a successful check
    // has no reason to store anything new.
    QCOMPARE(ProgramPassword, stored);
    QVERIFY(!modMain::CheckProgramPassword(password + QLatin1Char('x')));
    // The default of the other language must not open the program either.
    QVERIFY(!modMain::CheckProgramPassword(password == QLatin1String("wuz") ? QStringLiteral("Pamol")
                                                                            : QStringLiteral("wuz")));
}

void tst_SettingsFile::failedWriteKeepsOldFile()
{
    const QByteArray old = "Timeout\t7\r\n";
    writeFile(old);
    setDistinctValues();

    // A file-size limit below the new file makes the write fail part-way, as a full disk would.
    bool savedOk = true;
    {
        // The limit holds only inside this block. It has to be gone before the checks below read
        // files and the test writes its messages.
        const FileSizeLimit fullDisk(256);
        savedOk = modMain::SaveSettings();
    }

    QVERIFY(!savedOk);
    QFile file(modMain::SettingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // The old file must be the only one left, so a partly written one may not stay behind under
    // another name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"KVDorin.ini"});
}

// The folder is not created on the way: the save reports false, and there is still no file at the
// path.
void tst_SettingsFile::writeIntoMissingFolderFails()
{
    StartFolder = m_dir->filePath(QStringLiteral("missing"));
    QVERIFY(!modMain::SaveSettings());
    QVERIFY(!QFile::exists(modMain::SettingsFilePath()));
}

// Provides a main() with a QCoreApplication, so the tests run without a display. As the class with
// Q_OBJECT is defined in this source file, moc's output has to be included below it.
QTEST_GUILESS_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
