/*
 * Loads the program's settings from a text file of key lines and writes them all back in one go.
 * LoadSettings cuts each line into tokens, and readLine looks its key up in a table whose readers
 * store into Globals, the main window settings and the instrument defaults. SaveSettings collects
 * the same state through settingsLines and replaces the file as a whole. Keys and value positions
 * are the contract between the two halves, so a reader and its line in settingsLines must change
 * together. The program password passes through the scramble pair, twice each way.
 */
#include "instrument/SettingsFile.h"

#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/ProgramPassword.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/clsToken.h"
#include "instrument/BuiltInDefaults.h"
#include "instrument/GasChannels.h"
#include "instrument/GasDefinitions.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/SettingsLine.h"
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/OwnFile.h"
#include "platform/WholeFile.h"
#include "platform/locale.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <limits>
#include <optional>

#include <fcntl.h>

namespace modMain {

namespace {

constexpr int kScrambleBase = 70; // "F"

// ---------------------------------------------------------------- reading
//
// Each key's reader takes every value of its line before it stores any, so that a value that
// throws (a number outside its target or outside what the program can set or use, a value the
// target refuses) leaves the whole line unread. The range of each number stands where it is read.

// Counts, delays and waits.
constexpr SettingRange<qint16> kNotBelowZero{0, std::numeric_limits<qint16>::max()};

// Calls the setter of InstrumentDefaults when the line has the value.
template <typename Setter, typename Value>
void setDefault(Setter setter, const std::optional<Value> &value)
{
    applyIfPresent(Globals::InstrumentDefaults(), setter, value);
}

// The run counter: counted from 0 (no file) and written one higher, which must read back; at the
// top of what is read it stays there.
constexpr qint32 kMostExecuteCount = std::numeric_limits<qint32>::max() - 1;

void readExecuteCount(const SettingsLine &line)
{
    storeIfPresent(Globals::ExecuteCount, line.int32(1, 0, {0, kMostExecuteCount}));
}

// The upper bound keeps the product within a signed 16-bit number: 3276 gives 32760 tenths, while
// 3277 would give 32770, above 32767.
void readTimeout(const SettingsLine &line)
{
    // The link counts its time-out in tenths of a second, in 16 bits.
    storeIfPresent(Globals::TimeoutSetting, line.int16(1, 3, {0, 3276}));
}

void readRetry(const SettingsLine &line)
{
    // A link that gives up before its first attempt could never connect.
    const auto retry = line.int16(1, 3, kNotBelowZero);
    // An empty optional does not equal 0, so only a stored 0 becomes 1; a missing value is passed
    // on still empty.
    storeIfPresent(Globals::RetrySetting, retry == qint16(0) ? std::optional<qint16>(1) : retry);
}

void readAutoLoad(const SettingsLine &line)
{
    storeIfPresent(Globals::AutoLoad, line.truth(1));
    storeIfPresent(Globals::AutoRemove, line.truth(2));
    storeIfPresent(Globals::AutoTerminate, line.truth(3));
}

void readFont(const SettingsLine &line)
{
    // All five values are taken before the font is touched, so a size outside the range throws
    // while the family and style are still the old ones.
    const auto name = line.text(1);
    // The sizes in points the font dialog offers.
    const auto size = line.real(2, float(modMain::kDesignFontSize), {modMain::kLeastFontSize, modMain::kMostFontSize});
    const auto bold = line.truth(3);
    const auto italic = line.truth(4);
    const auto underline = line.truth(5);
    QFont &font = Globals::DisplayFont;
    // An empty name is what writableFontName leaves for a family the file cannot hold, so it must
    // not be set as a family.
    if (name && !name->isEmpty())
        font.setFamily(*name);
    if (size)
        font.setPointSizeF(*size);
    if (bold)
        font.setBold(*bold);
    if (italic)
        font.setItalic(*italic);
    if (underline)
        font.setUnderline(*underline);
}

void readGraphColor(const SettingsLine &line)
{
    // The graph control takes any scale colour but refuses what is no colour for the others.
    const auto scale = line.int32(1, 1);
    const auto back = line.colour(2, 0xF0F0F0);
    const auto cursor = line.colour(3, 0xFF4040);
    std::array<std::optional<quint32>, instrument::kChannels> gases;
    // The gas colours follow the three window colours, so channel g is value 4 + g: channel 0 is
    // value 4, channel 1 is value 5.
    for (int g = 0; g < instrument::kChannels; ++g)
        gases[g] = line.colour(4 + g, 0);
    storeIfPresent(SettingsWindow.ScaleColor, scale);
    storeIfPresent(SettingsWindow.BackColor, back);
    storeIfPresent(SettingsWindow.CursorColor, cursor);
    for (int g = 0; g < instrument::kChannels; ++g)
        storeIfPresent(Globals::GraphColor[g], gases[g]);
}

void readCalibRange(const SettingsLine &line)
{
    std::array<std::optional<qint32>, 4> ranges;
    for (int i = 0; i < 4; ++i)
        ranges[i] = line.int32(1 + i, 0);
    for (int i = 0; i < 4; ++i)
        storeIfPresent(Globals::CalibRange[i], ranges[i]);
}

void readDefaultValue1(const SettingsLine &line)
{
    // The value numbers follow the order in which settingsLines writes DefaultValue1; moving one
    // there without moving it here would load a setting into another's place.
    const auto calLimit = line.int16(1, 90);
    const auto backLight = line.int16(2, 30);
    const auto alarmMode = line.int16(3, 1);
    const auto intervals = line.int16(4, 5);
    const auto dispCalLimit = line.int16(5, 0);
    const auto calCheck = line.int16(6, 0);
    setDefault(&clsInstrument::setCalLimit, calLimit);
    setDefault(&clsInstrument::setLcdBackLight, backLight);
    setDefault(&clsInstrument::setAlarmMode, alarmMode);
    setDefault(&clsInstrument::setIntervals, intervals);
    setDefault(&clsInstrument::setDispCalLimit, dispCalLimit);
    setDefault(&clsInstrument::setCalCheck, calCheck);
}

// Value 3 is a reserved slot.
void readDefaultValue2(const SettingsLine &line)
{
    const auto overWrite = line.int16(1, 1);
    const auto flow = line.int16(2, 128);
    // The reserved slot is counted, and settingsLines fills it with 0, so auto zero is value 4 and
    // demand zero is value 5.
    const auto autoZero = line.int16(4, 0);
    const auto demandZero = line.int16(5, 1);
    setDefault(&clsInstrument::setLogOverWrite, overWrite);
    setDefault(&clsInstrument::setFlowValue, flow);
    setDefault(&clsInstrument::setAutoZero, autoZero);
    setDefault(&clsInstrument::setDemandZero, demandZero);
}

void readDataSelect(const SettingsLine &line)
{
    for (int i = 0; i < 3; ++i)
        storeIfPresent(SettingsWindow.DataSelect[i], line.truth(1 + i));
}

void readSizeValues(const SettingsLine &line)
{
    // Normal, minimised or maximised; the size in twips as the program keeps it, whole twips of a
    // 32-bit number.
    constexpr SettingRange<float> twips{0, float(std::numeric_limits<qint32>::max())};
    // A state other than 0, 1 or 2 throws here, and then the width and height of the line are not
    // applied either.
    const auto state = line.realAsInt16(1, 1, {0, 2});
    const auto width = line.real(2, 7680, twips);
    const auto height = line.real(3, 5760, twips);
    storeIfPresent(SettingsWindow.WindowState, state);
    storeIfPresent(SettingsWindow.Width, width);
    storeIfPresent(SettingsWindow.Height, height);
}

// Value 1 is the width of the data lines and goes to PrtWidth[0], value 2 that of the scale lines
// and goes to PrtWidth[1]; both share one range.
void readPrtWidth(const SettingsLine &line)
{
    constexpr SettingRange<float> widths{builtindefaults::kLeastPrintLineWidth, builtindefaults::kMostPrintLineWidth};
    const auto data = line.real(1, 1, widths);
    const auto scale = line.real(2, 1, widths);
    storeIfPresent(Globals::PrtWidth[0], data);
    storeIfPresent(Globals::PrtWidth[1], scale);
}

// Any offsets in seconds around an event: the search takes them as they are.
void readTrendSearch(const SettingsLine &line)
{
    const auto before = line.int16(1, 0);
    const auto after = line.int16(2, 0);
    storeIfPresent(Globals::TrendSearchBefore, before);
    storeIfPresent(Globals::TrendSearchAfter, after);
}

// The password line holds the salted hash; an older file holds the password itself, which is
// taken once and kept as its hash from then on. A damaged hash is refused, never taken for the
// password.
void readProgramPassword(const SettingsLine &line)
{
    // A line without the value leaves the present password in force.
    const auto value = line.text(1);
    if (!value)
        return;
    // Two passes undo the two passes of storedPasswordText. UnscrambleText throws on text that
    // cannot be a scrambled one, and the password in memory then stays as it was.
    const QString stored = UnscrambleText(UnscrambleText(*value));
    // The order of the tests matters: the plain-password branch takes whatever is left, so both
    // hash tests must come before it, or a hash would itself be hashed as a password.
    if (IsProgramPasswordHash(stored))
        Globals::ProgramPassword = stored;
    else if (IsDamagedProgramPasswordHash(stored))
        throw Failure(Failure::Kind::Invalid, QStringLiteral("Program password"));
    else
        SetProgramPassword(stored);
}

// Pairs a key with the function that reads its line. A plain function pointer is enough because
// the lambdas in the table capture nothing; one that captured would not convert.
struct KeyReader
{
    QLatin1String key; // upper case
    void (*read)(const SettingsLine &);
};

// Each key that settingsLines writes itself has its entry here, and a new setting needs both. The
// keys differ from one another, so the order of the entries does not affect the result.
const KeyReader kKeyReaders[] = {
    {QLatin1String("EXECUTE COUNT"), readExecuteCount},
    {QLatin1String("SERIAL LOG FILE"),
     [](const SettingsLine &l) { storeIfPresent(Globals::SerialLogFile, l.truth(1, QLatin1String("ON"))); }},
    {QLatin1String("FACTORY RECORD SUFFIX"),
     [](const SettingsLine &l) { storeIfPresent(Globals::FactoryRecordSuffix, l.text(1)); }},
    // A port number, 0 for none.
    {QLatin1String("IRCOMM NUM"),
     [](const SettingsLine &l) { storeIfPresent(Globals::CommPortNo, l.int16(1, 4, kNotBelowZero)); }},
    {QLatin1String("COMM SETTINGS"), [](const SettingsLine &l) { storeIfPresent(Globals::CommSettings, l.text(1)); }},
    {QLatin1String("TIMEOUT"), readTimeout},
    {QLatin1String("DELAY"),
     [](const SettingsLine &l) { storeIfPresent(Globals::DelaySetting, l.int16(1, 100, kNotBelowZero)); }},
    {QLatin1String("RETRY"), readRetry},
    {QLatin1String("AUTO LOAD MODE"), readAutoLoad},
    {QLatin1String("FONT"), readFont},
    {QLatin1String("GRAPH COLOR"), readGraphColor},
    {QLatin1String("LIMITDAYS"),
     [](const SettingsLine &l) { storeIfPresent(Globals::LimitDays, l.int16(1, 0, kNotBelowZero)); }},
    {QLatin1String("CALIB. RANGE"), readCalibRange},
    {QLatin1String("DEFAULTVALUE1"), readDefaultValue1},
    {QLatin1String("DEFAULTVALUE2"), readDefaultValue2},
    {QLatin1String("GAS INST"), ReadGasInstLine},
    {QLatin1String("CHGGAS"), ReadChgGasLine},
    {QLatin1String("DATA SELECT"), readDataSelect},
    {QLatin1String("SIZE VALUES"), readSizeValues},
    {QLatin1String("PRT WIDTH"), readPrtWidth},
    {QLatin1String("KV-DORIN"), readProgramPassword},
    {QLatin1String("DATALOCATION"), [](const SettingsLine &l) { storeIfPresent(Globals::DataLocation, l.text(1)); }},
    {QLatin1String("CALUNITONWAIT"),
     [](const SettingsLine &l) { storeIfPresent(Globals::CalUnitOnWait, l.int16(1, 120, kNotBelowZero)); }},
    {QLatin1String("CALSPANONWAIT"),
     [](const SettingsLine &l) { storeIfPresent(Globals::CalSpanOnWait, l.int16(1, 120, kNotBelowZero)); }},
    {QLatin1String("CALSPANOFFWAIT"),
     [](const SettingsLine &l) { storeIfPresent(Globals::CalSpanOffWait, l.int16(1, 30, kNotBelowZero)); }},
    {QLatin1String("COMPLETELY VIEW"),
     [](const SettingsLine &l) { storeIfPresent(Globals::CompletelyView, l.truth(1)); }},
    {QLatin1String("COMPLETELY READ"),
     [](const SettingsLine &l) { storeIfPresent(Globals::CompletelyRead, l.truth(1)); }},
    {QLatin1String("TREND SEARCH"), readTrendSearch},
};

// Cuts the line and hands it to its key's reader. Throws Failure for a bad line.
void readLine(clsToken &tokens, const QString &text)
{
    // The tokenizer is shared by all lines of the file and refilled here; the SettingsLine below
    // works on it, so it must not be refilled while a reader runs.
    tokens.setSource(text);
    // A line needs a key and at least one value; an empty line, a comment or a lone key ends here
    // and changes nothing.
    if (tokens.TokenCount() < 2)
        return;
    const SettingsLine line(tokens);
    const QString key = line.key();
    // The comparison heeds case, so key() has to deliver upper case: the file spells "Execute
    // Count", the table "EXECUTE COUNT". A key that is not in the table falls out of the loop and
    // its line is ignored without a failure.
    for (const KeyReader &reader : kKeyReaders) {
        if (key == reader.key) {
            reader.read(line);
            return;
        }
    }
}

// ---------------------------------------------------------------- writing

QString fontSizeText(qreal size)
{
    // Four decimals are written and the idle ones cut: 9.75 becomes "9.7500" and then "9.75". For
    // 10 the loop turns "10.0000" into "10." and stops at the point, so the zero of the 10
    // survives; the point goes next.
    QString text = QString::number(size, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // The point is replaced last because the trimming above looks for "." itself.
    return text.replace(QLatin1Char('.'), userlocale::decimalSymbol());
}

// A name the reader could not get back is written empty: the font then keeps its default name.
QString writableFontName(const QFont &font)
{
    return settingstext::isWritable(font.family()) ? font.family() : QString();
}

// The number is signed, so a colour with its top bit set is written as a negative one: 0x80000000
// as -2147483648, while 0xFF4040 is 16728128.
QString colourText(quint32 colour)
{
    return settingstext::whole(qint32(colour));
}

QString makerLine()
{
    QString language = QStringLiteral("EN");
    try {
        language = LoadText(textid::LanguageCode);
    } catch (const Failure &) {
        // An unreadable language key counts as English.
    }
    // Only the exact code "EN" selects the English text; any other code gets the Japanese one.
    // Both start with ";" so that loading skips them.
    return language == QLatin1String("EN") ? QStringLiteral(";       Made for the KV-Dorin portable gas monitor")
                                           : QStringLiteral(";       KV-Dorin ポータブルガスモニタ用");
}

// The stored form of the program password: its hash, never the password itself.
QString storedPasswordText()
{
    const QString &password = Globals::ProgramPassword;
    // An empty password is written as empty text; hashing it would turn "no password" into a
    // stored hash.
    if (password.isEmpty())
        return password;
    // A password still held as plain text is hashed here, while a hash is taken as it is, since
    // hashing it again would make it useless for comparison. Each pass doubles the length, so the
    // stored text is four times as long as the hash.
    return ScrambleText(ScrambleText(IsProgramPasswordHash(password) ? password : ProgramPasswordHash(password)));
}

QStringList headerLines()
{
    // Each line that is not empty starts with ";", the comment mark LoadSettings sets, so nothing
    // of the header is taken for a setting.
    return {
        QStringLiteral(";"),
        QStringLiteral(";            KV-Dorin Data logger program"),
        QStringLiteral(";      Last update = ") + userlocale::nowText(),
        QStringLiteral(";         Delimiter is tab,comma(,) character"),
        QStringLiteral(";           This file is changed set menu"),
        QStringLiteral(";"),
        makerLine(),
        QStringLiteral(";"),
        QString(),
    };
}

// An empty line, ";", the comment and ";": the head of most blocks of the file.
QStringList commentBlock(const QString &comment)
{
    // The comment goes in unchanged, so the caller has to start it with ";"; without it the text
    // would be read as a settings line.
    return {QString(), QStringLiteral(";"), comment, QStringLiteral(";")};
}

// A 0 in memory counts as not set when the file is written: time-out 0 goes out as 3, delay 0 as
// 100 and retry 0 as 3. A delay of 0 read from the file therefore holds for the session and
// becomes 100 at the next save.
qint16 orDefault(qint16 value, qint16 replacement)
{
    return value == 0 ? replacement : value;
}

// Builds the whole file as lines without their ends. Reading goes by key, so blocks can change
// places, but the values within a line cannot.
QStringList settingsLines()
{
    using namespace settingstext;
    using namespace Globals;
    const clsInstrument &defaults = Globals::InstrumentDefaults();
    const QFont &font = DisplayFont;
    const MainWindowSettings &window = SettingsWindow;

    QStringList lines = headerLines();
    // The count is capped before 1 is added, so the highest number written is 2147483646, the top
    // of what readExecuteCount takes. With 2147483646 in memory the minimum is 2147483645, and the
    // line holds 2147483646 again.
    lines << line(QStringLiteral("Execute Count"), {whole(std::min(ExecuteCount, kMostExecuteCount - 1) + 1)})
          << line(QStringLiteral("Serial Log File"), {SerialLogFile ? QStringLiteral("ON") : QStringLiteral("OFF")})
          << line(QStringLiteral("Factory Record Suffix"), {freeText(FactoryRecordSuffix)})
          << line(QStringLiteral("IrCOMM Num"), {whole(CommPortNo)})
          << line(QStringLiteral("COMM Settings"), {freeText(CommSettings)})
          << line(QStringLiteral("Timeout"), {whole(orDefault(TimeoutSetting, 3))})
          << line(QStringLiteral("Delay"), {whole(orDefault(DelaySetting, 100))})
          << line(QStringLiteral("Retry"), {whole(orDefault(RetrySetting, 3))});
    lines << commentBlock(QStringLiteral("; Formats = Autoload enable, Auto remove data enable"))
          << line(QStringLiteral("Auto Load Mode"), {truth(AutoLoad), truth(AutoRemove), truth(AutoTerminate)});
    lines << commentBlock(QStringLiteral("; Formats = Name , Size , Bold , Italic , Underline (Font setting)"))
          << line(QStringLiteral("Font"), {quoted(writableFontName(font)), fontSizeText(font.pointSizeF()),
                                           truth(font.bold()), truth(font.italic()), truth(font.underline())});
    lines << commentBlock(
        QStringLiteral("; Formats = Scale , Back , Cursor (RGB) (Color datas), Gas1, Gas2, Gas3, Gas4"));
    // The same order as in readGraphColor: scale, back and cursor are values 1 to 3, and the gas
    // colours appended below start at value 4.
    QStringList colours{colourText(window.ScaleColor), colourText(window.BackColor), colourText(window.CursorColor)};
    for (const quint32 colour : GraphColor)
        colours << colourText(colour);
    lines << line(QStringLiteral("Graph Color"), colours);
    lines << commentBlock(QStringLiteral("; Formats = Gas1...Gas6 (Calibration Range ... Serial Value Format)"))
          << line(QStringLiteral("Calib. Range"),
                  {real(CalibRange[0]), real(CalibRange[1]), real(CalibRange[2]), real(CalibRange[3])});
    // The fixed 0 in DefaultValue2 holds the reserved third place. Without it auto zero and demand
    // zero would move to values 3 and 4, where readDefaultValue2 does not look for them.
    lines << commentBlock(QStringLiteral("; Gas Instrument Information."))
          << QStringLiteral("; CalibLimit, BackLightTime, AlarmPattern, IntervalCycle, Cal Disp,"
                            "  Cal Proc")
          << line(QStringLiteral("DefaultValue1"),
                  {whole(defaults.CalLimit()), whole(defaults.LcdBackLight()), whole(defaults.AlarmMode()),
                   whole(defaults.Intervals()), whole(defaults.DispCalLimit()), whole(defaults.CalCheck())})
          << QStringLiteral("; Overwrite, FlowDA, Oxy alarm type, Auto Zero, Demand Zero,"
                            " Enabled UserPassword")
          << line(QStringLiteral("DefaultValue2"),
                  {whole(defaults.LogOverWrite()), whole(defaults.FlowValue()), whole(0), whole(defaults.AutoZero()),
                   whole(defaults.DemandZero())});
    lines << GasDefinitionLines();
    lines << QStringLiteral(";")
          << QStringLiteral("; Calibration Timer 1 : Cal.Unit On After Zero Calib, Bitween wait"
                            " time.")
          << line(QStringLiteral("CalUnitOnWait"), {whole(CalUnitOnWait)})
          << QStringLiteral("; Calibration Timer 2 : Span Gas valve On To Span Calib, Bitween"
                            " wait time.")
          << line(QStringLiteral("CalSpanOnWait"), {whole(CalSpanOnWait)})
          << QStringLiteral("; Calibration Timer 3 : Span valve Off After Cal.Unit Off, Bitween"
                            " wait time.")
          << line(QStringLiteral("CalSpanOffWait"), {whole(CalSpanOffWait)});
    lines << QString() << QStringLiteral("; ") << QStringLiteral("; Format = SerialNo,StationID,UserID")
          << line(QStringLiteral("Data Select"),
                  {truth(window.DataSelect[0]), truth(window.DataSelect[1]), truth(window.DataSelect[2])});
    lines << commentBlock(QStringLiteral("; Formats = Form status , Form width , Form height (Twips value)"))
          << line(QStringLiteral("Size Values"), {whole(window.WindowState), real(window.Width), real(window.Height)});
    lines << commentBlock(QStringLiteral("; Formats = Printing Data Line Width, Printing Scale Line Width"))
          << line(QStringLiteral("Prt Width"), {real(PrtWidth[0]), real(PrtWidth[1])});
    lines << commentBlock(QStringLiteral("; Format = True or False"))
          << line(QStringLiteral("Completely View"), {truth(CompletelyView)});
    lines << commentBlock(QStringLiteral("; ; Format = Before Event , After Event"))
          << line(QStringLiteral("Trend Search"), {whole(TrendSearchBefore), whole(TrendSearchAfter)});
    lines << QString() << QStringLiteral(";") << line(QStringLiteral("Completely Read"), {truth(CompletelyRead)});
    lines << QStringLiteral(";") << QStringLiteral("; Format = Days before a due date from which it is marked as near")
          << line(QStringLiteral("LIMITDAYS"), {whole(LimitDays)});
    // A character above 255 in the text to be scrambled makes ScrambleText throw inside
    // storedPasswordText, which ends the whole save and not just this line.
    lines << QStringLiteral(";") << line(QStringLiteral("KV-Dorin"), {storedPasswordText()}) << QStringLiteral(";")
          << line(QStringLiteral("DataLocation"), {freeText(DataLocation)});
    return lines;
}

} // namespace

// The path is put together anew at each call, so Globals::StartFolder must be set before the first
// load and stay the same for a save to reach the file that was loaded.
QString SettingsFilePath()
{
    return QDir(Globals::StartFolder).filePath(QStringLiteral("KVDorin.ini"));
}

void LoadSettings()
{
    // QFile does not take over a descriptor passed to open() unless told to, so the handle stays
    // with this object. It is declared before the QFile and the stream and thus outlives both.
    ownfile::File opened(SettingsFilePath(), O_RDONLY, ownfile::Links::Followed);
    QFile file;
    // A file that is absent or cannot be opened is no failure: the settings keep the values they
    // had before the call, and the caller is not told.
    if (!opened.isOpen() || !file.open(opened.handle(), QIODevice::ReadOnly))
        return;
    clsToken tokens;
    // All three sets of marks are emptied first, so that only the ones added below apply, whatever
    // the tokenizer starts with.
    tokens.ClearComments();
    tokens.ClearDelimiters();
    tokens.ClearStrings();
    tokens.AddComments(QStringLiteral(";"));
    // TAB is the only delimiter, so a number with a decimal comma, such as the font size "9,75"
    // from fontSizeText, stays one value.
    tokens.AddDelimiters(QStringLiteral("\t"));
    tokens.AddStrings(QStringLiteral("'"));
    QTextStream in(&file);
    // The encoding has to match the toUtf8() in SaveSettings, or texts beyond ASCII, such as a
    // folder name, would come back changed.
    in.setEncoding(QStringConverter::Utf8);
    QString text;
    // Lines are applied in file order, so when a key such as TIMEOUT occurs twice, the later valid
    // line decides.
    while (in.readLineInto(&text)) {
        try {
            readLine(tokens, text);
        } catch (const Failure &) {
            // A bad line leaves its targets as they were; the next line is read.
        }
    }
}

bool SaveSettings(QString *error)
{
    QByteArray content;
    try {
        // The content is complete before the file is touched, so a Failure while the lines are
        // built leaves the existing file as it is. join() puts line ends only between the lines;
        // the one added closes the last line.
        content = (settingsLines().join(settingstext::kLineEnd) + settingstext::kLineEnd).toUtf8();
    } catch (const Failure &failure) {
        // The caller may pass null when it needs no message; the return value alone then tells of
        // the failure.
        if (error)
            *error = failure.message();
        return false;
    }
    return wholefile::replace(SettingsFilePath(), content, error);
}

// Turns each character into two: its code plus its position is split into remainder and quotient
// by 16, each added to kScrambleBase, remainder first. For "AB", A gives 65 = 4 * 16 + 1, so "G"
// and "J"; B gives 66 + 1 = 67 = 4 * 16 + 3, so "I" and "J"; the result is "GJIJ".
QString ScrambleText(const QString &text)
{
    QString scrambled;
    scrambled.reserve(text.size() * 2);
    for (qsizetype k = 0; k < text.size(); ++k) {
        const int code = text.at(k).unicode();
        // UnscrambleText accepts codes 0 to 255 only, so a higher one is refused here and not
        // written in a form that could not be read back.
        if (code > 255)
            throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Not a one-byte character"));
        // Adding the position makes equal characters come out differently: "AA" becomes "GJHJ".
        const qint64 v = code + k;
        scrambled += QChar(char16_t(kScrambleBase + v % 16));
        scrambled += QChar(char16_t(kScrambleBase + v / 16));
    }
    return scrambled;
}

QString UnscrambleText(const QString &text)
{
    QString plain;
    plain.reserve(text.size() / 2);
    // Characters are taken in pairs, and an unpaired last one is dropped: of three characters only
    // the first two are used. Text of fewer than two gives the empty text.
    for (qsizetype j = 0; 2 * j + 1 < text.size(); ++j) {
        // The remainder takes the sign of the dividend, as it always has.
        const int low = (text.at(2 * j).unicode() - kScrambleBase) % 16;
        // The second character is not held to 16 steps, because the added position can carry the
        // quotient past 15: code 255 at position 1 gives 256, quotient 16. A first character below
        // "F" lowers the sum: "EJ" gives 64 - 1 = 63.
        const qint64 v = qint64(text.at(2 * j + 1).unicode() - kScrambleBase) * 16 + low;
        const qint64 code = v - j;
        // Taking the position off again can lead below 0, which shows that the text did not come
        // from ScrambleText: in "FFFF" the first pair gives 0 and the second 0 - 1 = -1, which
        // throws.
        if (code < 0 || code > 255)
            throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Invalid procedure call"));
        plain += QChar(char16_t(code));
    }
    return plain;
}

} // namespace modMain
