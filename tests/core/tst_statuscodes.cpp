/*
 * Checks the status codes that share the number range of gas readings: how a value is recognised
 * as a code, which texts and family it has, and how event numbers and alarm flags are turned into
 * codes. The expected results stand in two tables, kCodes and kEventRanges, and several tests draw
 * their rows from them. Texts also depend on the default locale, which some rows switch to German;
 * init() and cleanup() put it back around each row.
 */
#include "core/StatusCode.h"
#include "core/modGasCommon.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>
#include <set>

using namespace modGasCommon;

namespace {

struct CodeRow
{
    int code;
    const char *longText;
    // What EventName returns. It may be empty for a real code, so an empty name does not prove
    // that a number is no code.
    const char *shortName;
    // The number of the value statusFamily returns. 0 marks the codes -208 and -209, which are
    // recognised and have a short name, but whose long text is just the number.
    int family;
};

// Every code with its long text, short name and family, as the program has always shown them.
const CodeRow kCodes[] = {
    {-101, "-----", "", 9},
    {-102, "NORMAL", "NORMAL", 1},
    {-103, "WARNING", "WARNING", 1},
    {-104, "ALARM", "ALARM", 1},
    {-105, "STEL", "STEL", 1},
    {-106, "TWA", "TWA", 1},
    {-107, "OVER", "OVER", 1},
    {-108, "DOWN", "DOWN", 1},
    {-109, "PANIC", "PANIC", 1},
    {-110, "ALARM H", "ALARM H", 1},
    {-111, "MINUS", "MINUS", 1},
    {-112, "A-1H", "A-1H", 1},
    {-113, "Temp WARN", "Temp WARN", 1},
    {-114, "Temp NG", "Temp NG", 1},
    {-118, "-----", "*****", 9},
    {-121, "*****", "NODATA", 9},
    {-130, "Fail(Air)", "Fail(Air)", 2},
    {-131, "Fail(Span)", "Fail(Span)", 2},
    {-132, "Fail(Sen.)", "Fail(Sens.)", 2},
    {-133, "Fail(Com.)", "Fail(Com.)", 2},
    {-134, "Fail(Ram)", "Fail(Ram)", 2},
    {-135, "Fail(Rom)", "Fail(Rom)", 2},
    {-136, "Fail(Ext.)", "Fail(Ext.)", 2},
    {-137, "Fail(Fol.)", "Fail(Fol.)", 2},
    {-138, "Fail(BUMP)", "Fail(BUMP)", 2},
    {-139, "Fail(iSens)", "Fail(iSen.)", 2},
    {-140, "Fail(N2C)", "Fail(N2C)", 2},
    {-150, "Fail(ALK.)", "Fail(ALK.)", 3},
    {-151, "Fail(Li-ion)", "Fail(Li-ion)", 3},
    {-152, "Fail(FLOW)", "Fail(FLOW)", 3},
    {-153, "Fail(RAM)", "Fail(RAM)", 3},
    {-154, "Fail(ROM)", "Fail(ROM)", 3},
    {-155, "Fail(FRAM)", "Fail(FRAM)", 3},
    {-156, "Fail(FLA.)", "Fail(FLA.)", 3},
    {-157, "Fail(CLO.)", "Fail(CLO.)", 3},
    {-158, "NORMAL", "NORMAL", 3},
    {-159, "Fail(BKB)", "Fail(BKB)", 3},
    {-160, "Fail(SUB)", "Fail(SUB)", 3},
    {-161, "Fail(ACC)", "Fail(ACC)", 3},
    {-162, "Fail(TEP)", "Fail(TEP)", 3},
    {-163, "Fail(BLE)", "Fail(BLE)", 3},
    {-164, "OK(ACC)", "OK(ACC)", 3},
    {-165, "OK(BLE)", "OK(BLE)", 3},
    {-166, "Fail(PUMP)", "Fail(PUMP)", 3},
    {-167, "Fail(Cir.)", "Fail(Cir.)", 3},
    {-168, "OK(PUMP)", "OK(PUMP)", 3},
    {-170, "CAL ON", "CALON", 4},
    {-171, "CAL OFF", "CALOFF", 4},
    {-172, "CLEAR", "CLR", 4},
    {-173, "LEL", "LEL", 4},
    {-174, "ppm", "ppm", 4},
    {-175, "vol", "vol", 4},
    {-176, "ELE ON", "EL. ON", 4},
    {-177, "ELE OFF", "EL.OFF", 4},
    {-178, "CAT ON", "CATON", 4},
    {-179, "CAT OFF", "CATOFF", 4},
    {-180, "AIR", "AIR", 4},
    {-181, "N2ADJ", "", 4},
    {-182, "STATION", "", 4},
    {-193, "-WARNING", "-WARNING", 1},
    {-194, "-ALARM", "-ALARM", 1},
    {-195, "-STEL", "-STEL", 1},
    {-196, "-TWA", "-TWA", 1},
    {-197, "-OVER", "-OVER", 1},
    {-198, "-DOWN", "", 1},
    {-199, "-PANIC", "", 1},
    {-200, "-ALARM H", "-ALARM H", 1},
    {-201, "-MINUS", "-MINUS", 1},
    {-208, "-208", "DOWN", 0},
    {-209, "-209", "PANIC", 0},
    {-210, "-A-1H", "-A-1H", 1},
    {-298, "Temp NORMAL", "Temp NORMAL", 1},
    // The blank marks of the dump image have a long text only.
    {65535, "-----", "", 9},
    {65287, "-----", "", 9},
    {56797, "*****", "", 9},
};

// A run of event numbers, both ends included. The code is firstCode + (number - firstNumber) *
// step; event 8 in the run from 6 to 10 gives -193 + 2 * -1 = -195.
struct EventRange
{
    int firstNumber;
    int lastNumber;
    int firstCode; // the codes run downward, one per event number
    // Either -1 or, for a run of a single number, 0; there the distance from the first number is 0
    // anyway.
    int step;
};

// The instrument's event numbers and their codes.
const EventRange kEventRanges[] = {
    {0, 5, -102, -1},  {6, 10, -193, -1},  {11, 11, -110, 0},  {12, 12, -111, 0},  {13, 13, -200, 0}, {14, 14, -201, 0},
    {15, 15, -112, 0}, {16, 26, -130, -1}, {32, 47, -150, -1}, {48, 60, -170, -1}, {64, 64, -108, 0}, {65, 65, -109, 0},
    {66, 66, -113, 0}, {67, 67, -114, 0},  {72, 72, -198, 0},  {73, 73, -199, 0},  {78, 78, -298, 0}, {79, 79, -210, 0},
    {80, 80, -166, 0}, {81, 81, -167, 0},  {96, 96, -168, 0},
};

// Works out the expected code separately from EventCode. Event 50 falls in the run starting at 48
// and gives -170 - 2 = -172. A number in no run, such as 27 or -2, gives -101, the code for no
// data.
int expectedEventCode(int number)
{
    for (const EventRange &range : kEventRanges) {
        if (number >= range.firstNumber && number <= range.lastNumber)
            return range.firstCode + (number - range.firstNumber) * range.step;
    }
    return -101;
}

} // namespace

class tst_StatusCodes : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs even when a check has failed, so a row that switched to the German locale cannot affect
    // what comes after it.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void codeTexts_data();
    void codeTexts();
    void notCodes_data();
    void notCodes();
    void recognisedValues_data();
    void recognisedValues();
    void onlyTheListedWholeNumbersAreCodes();
    void readingTexts_data();
    void readingTexts();
    void eventNumbers_data();
    void eventNumbers();
    void eventNumberTexts_data();
    void eventNumberTexts();
    void alarmFlags_data();
    void alarmFlags();
};

void tst_StatusCodes::codeTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<int>("family");
    for (const CodeRow &row : kCodes) {
        // Each row is named after its code, so a failure report shows directly which one is wrong.
        QTest::addRow("%d", row.code) << row.code << QString::fromLatin1(row.longText)
                                      << QString::fromLatin1(row.shortName) << row.family;
    }
}

void tst_StatusCodes::codeTexts()
{
    QFETCH(int, code);
    QFETCH(QString, longText);
    QFETCH(QString, shortName);
    QFETCH(int, family);
    // The codes are whole numbers far below 2^24, which a float holds exactly, so the conversion
    // loses nothing.
    QCOMPARE(StatusText(float(code), 0), longText);
    QCOMPARE(EventName(code), shortName);
    QCOMPARE(int(statusFamily(code)), family);
    // A code's long text does not depend on the decimals asked for, unless it is a number.
    if (family != 0)
        QCOMPARE(StatusText(float(code), 3), longText);
}

void tst_StatusCodes::notCodes_data()
{
    QTest::addColumn<int>("number");
    // Numbers from the gaps between the codes, many of them right beside one, such as -115 after
    // -114 or 65534 before 65535. An error of one at the end of a range would show here.
    for (int number : {-100, -115, -116, -117, -119, -120, -122, -129, -141,  -149, -169,
                       -183, -192, -202, -207, -211, -297, -299, 0,    65534, 56796})
        QTest::addRow("%d", number) << number;
}

// A number that is no code has to be treated as an ordinary reading throughout: its text is the
// number, it has no short name and its family is Measurement.
void tst_StatusCodes::notCodes()
{
    QFETCH(int, number);
    QCOMPARE(StatusText(float(number), 0), QString::number(number));
    QCOMPARE(EventName(number), QString());
    QCOMPARE(statusFamily(number), StatusFamily::Measurement);
}

void tst_StatusCodes::recognisedValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("code"); // 0: a measurement

    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (const CodeRow &row : kCodes) {
        const float code = float(row.code);
        // Three rows per code: the exact value, which must be found, and its two neighbours, which
        // must not. No tolerance is allowed, because a reading may lie arbitrarily close to a
        // code.
        QTest::addRow("%d", row.code) << double(code) << row.code;
        // The nearest single-precision values on either side are readings.
        QTest::addRow("%d, next float below", row.code) << double(std::nextafter(code, -kInfinity)) << 0;
        QTest::addRow("%d, next float above", row.code) << double(std::nextafter(code, kInfinity)) << 0;
    }
    // Exactness holds beyond single precision: a value that rounds to a code as a float is none.
    QTest::newRow("no data and a millionth") << -101.000001 << 0;
    // Near 65535 floats are about 0.0039 apart, so 65535.001 would become 65535 if it were
    // narrowed to float. The row above works the same way, with a spacing of about 0.0000076 near
    // 101. Both fail if the lookup narrows its argument.
    QTest::newRow("blank mark and a thousandth") << 65535.001 << 0;

    QTest::newRow("-0") << -0.0 << 0;
    QTest::newRow("+0") << 0.0 << 0;
    // NaN compares unequal to every number, itself included, so it may not match an entry,
    // whatever its sign.
    QTest::newRow("NaN") << double(std::numeric_limits<float>::quiet_NaN()) << 0;
    QTest::newRow("negative NaN") << -double(std::numeric_limits<float>::quiet_NaN()) << 0;
    QTest::newRow("+inf") << double(kInfinity) << 0;
    QTest::newRow("-inf") << double(-kInfinity) << 0;
    QTest::newRow("largest float") << double(std::numeric_limits<float>::max()) << 0;
    QTest::newRow("lowest float") << double(std::numeric_limits<float>::lowest()) << 0;
    QTest::newRow("smallest subnormal") << double(std::numeric_limits<float>::denorm_min()) << 0;
    // Converting a double to an int that cannot hold it is undefined in C++. A lookup that
    // converts has to check the range first, and these rows, like the infinities and the largest
    // floats, exercise that.
    QTest::newRow("beyond 32 bits below") << -3e9 << 0;
    QTest::newRow("beyond 32 bits above") << 5e9 << 0;

    // Between codes, and just outside the range of codes and of marks.
    QTest::newRow("-100") << -100.0 << 0;
    QTest::newRow("-101.5") << -101.5 << 0;
    QTest::newRow("-115") << -115.0 << 0;
    QTest::newRow("-141") << -141.0 << 0;
    QTest::newRow("-149.5") << -149.5 << 0;
    QTest::newRow("-169") << -169.0 << 0;
    QTest::newRow("-183") << -183.0 << 0;
    QTest::newRow("-202") << -202.0 << 0;
    QTest::newRow("-250") << -250.0 << 0;
    QTest::newRow("-297") << -297.0 << 0;
    QTest::newRow("-297.5") << -297.5 << 0;
    QTest::newRow("-299") << -299.0 << 0;
    QTest::newRow("101") << 101.0 << 0;
    QTest::newRow("298") << 298.0 << 0;
    QTest::newRow("56796") << 56796.0 << 0;
    QTest::newRow("60000") << 60000.0 << 0;
    QTest::newRow("65287.5") << 65287.5 << 0;
    QTest::newRow("65536") << 65536.0 << 0;
}

void tst_StatusCodes::recognisedValues()
{
    QFETCH(double, value);
    QFETCH(int, code);
    const StatusCodeEntry *entry = findStatusCode(value);
    // A missing entry is written as 0, which is possible because 0 itself is no code.
    QCOMPARE(entry ? entry->code : 0, code);
    // The yes or no answer must agree with the lookup for the same value.
    QCOMPARE(isStatusCode(value), code != 0);
}

// Tries each whole number from -70000 to 70000, well past the lowest code -298 and the highest
// mark 65535. It works in both directions: a listed number must be found with its own code, and an
// unlisted one must not be found.
void tst_StatusCodes::onlyTheListedWholeNumbersAreCodes()
{
    std::set<int> listed;
    for (const CodeRow &row : kCodes)
        listed.insert(row.code);
    for (int number = -70000; number <= 70000; ++number) {
        const StatusCodeEntry *entry = findStatusCode(number);
        if (listed.count(number))
            QVERIFY2(entry && entry->code == number, qPrintable(QString::number(number)));
        else
            QVERIFY2(!entry, qPrintable(QString::number(number)));
    }
}

void tst_StatusCodes::readingTexts_data()
{
    QTest::addColumn<bool>("commaLocale");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // Although -208 and -209 are codes, their text follows the rules for numbers, decimals
    // included.
    QTest::newRow("-208 is a number") << false << -208.0f << 0 << "-208";
    QTest::newRow("-209 with decimals") << false << -209.0f << 2 << "-209.00";
    QTest::newRow("no data, any decimals") << false << -101.0f << 2 << "-----";
    QTest::newRow("two decimals") << false << 3.14159f << 2 << "3.14";
    QTest::newRow("two decimals, comma") << true << 3.14159f << 2 << "3,14";
    QTest::newRow("three decimals") << false << 20.9f << 3 << "20.900";
    // Seven decimals are not honoured but give a whole number, and so does -1 further down.
    QTest::newRow("seven decimals: #0") << false << 12.4f << 7 << "12";
    // Ties go to the even digit: 12.5 becomes 12, where rounding half up would give 13.
    QTest::newRow("halfway rounds to even") << false << 12.5f << 7 << "12";
    // The float nearest to 2.675 is about 2.67499995, which would round to 2.67. Rounding has to
    // start from the shortest decimal form, 2.675; that is a tie and goes to the even digit, 2.68.
    QTest::newRow("halfway of the shortest decimal form") << false << 2.675f << 2 << "2.68";
    QTest::newRow("negative decimals: #0") << false << 12.0f << -1 << "12";
    // Ties behave alike below zero: -5.25 goes to -5.2, since 2 is even, and -5.35 in the next row
    // to -5.4.
    QTest::newRow("negative measurement") << false << -5.25f << 1 << "-5.2";
    QTest::newRow("negative measurement, comma") << true << -5.35f << 1 << "-5,4";
    QTest::newRow("just below a code") << false << -101.5f << 1 << "-101.5";
    // A value that rounds to zero loses its minus sign.
    QTest::newRow("negative rounding to zero") << false << -0.04f << 1 << "0.0";
    // No separator between thousands in either locale, although QLocale would by default write
    // one.
    QTest::newRow("no group separator") << false << 12345.0f << 0 << "12345";
    QTest::newRow("no group separator, comma") << true << 12345.5f << 1 << "12345,5";
}

void tst_StatusCodes::readingTexts()
{
    QFETCH(bool, commaLocale);
    QFETCH(float, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    if (commaLocale)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(StatusText(value, qint16(decimals)), text);
    // The graph's points take the number of the text without writing it.
    if (text != QStringLiteral("-----"))
        QCOMPARE(ReadingValue(value, qint16(decimals)), QString(text).replace(',', '.').toFloat());
}

void tst_StatusCodes::eventNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("code");
    // Goes past both ends of the listed numbers, 0 and 96, and through the gaps between the runs,
    // where -101 is expected.
    for (int number = -2; number <= 100; ++number)
        QTest::addRow("%d", number) << QString::number(number) << expectedEventCode(number);
}

void tst_StatusCodes::eventNumbers()
{
    QFETCH(QString, number);
    QFETCH(int, code);
    QCOMPARE(int(EventCode(number)), code);
}

void tst_StatusCodes::eventNumberTexts_data()
{
    QTest::addColumn<bool>("commaLocale");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("code");

    QTest::newRow("blanks around") << false << " 5 " << -107;
    QTest::newRow("sign") << false << "+5" << -107;
    // The field is rounded to a whole number with ties to even: 2.5 becomes 2 and gives -104,
    // while 3.5 becomes 4 and gives -106.
    QTest::newRow("half rounds to even, down") << false << "2.5" << -104;
    QTest::newRow("half rounds to even, up") << false << "3.5" << -106;
    // With the comma locale both signs have to be understood: "72.0" and "72,4" each lead to event
    // 72 and so to -198.
    QTest::newRow("decimals, comma locale") << true << "72.0" << -198;
    QTest::newRow("comma text, comma locale") << true << "72,4" << -198;
    // Malformed fields of the instrument give no data.
    QTest::newRow("letters") << false << "ab" << -101;
    QTest::newRow("empty") << false << "" << -101;
    QTest::newRow("blanks") << false << "   " << -101;
    QTest::newRow("digits and letters") << false << "7x" << -101;
    // 40000 is above 32767, the largest signed 16-bit value. The next rows go further, up to 1e99,
    // which not even a float can hold. None may wrap round to some valid event number; all give no
    // data.
    QTest::newRow("beyond 16 bits") << false << "40000" << -101;
    QTest::newRow("far beyond 16 bits") << false << "1e30" << -101;
    QTest::newRow("beyond single precision") << false << "1e99" << -101;
    QTest::newRow("far below") << false << "-40000" << -101;
}

void tst_StatusCodes::eventNumberTexts()
{
    QFETCH(bool, commaLocale);
    QFETCH(QString, number);
    QFETCH(int, code);
    if (commaLocale)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(int(EventCode(number)), code);
}

void tst_StatusCodes::alarmFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("code");

    // The first eight rows set one bit each and fix the code that belongs to it.
    QTest::newRow("WARNING") << 0x01 << -103;
    QTest::newRow("ALARM") << 0x02 << -104;
    QTest::newRow("ALARM H") << 0x04 << -110;
    QTest::newRow("STEL") << 0x08 << -105;
    QTest::newRow("TWA") << 0x10 << -106;
    QTest::newRow("MINUS") << 0x20 << -111;
    QTest::newRow("A-1H") << 0x40 << -112;
    QTest::newRow("OVER") << 0x80 << -107;
    // From here on two bits are set and one must win; 0x48 is STEL, 0x08, together with A-1H,
    // 0x40. Read as a chain, the rows give the order STEL, A-1H, TWA, OVER, ALARM H, ALARM,
    // WARNING, MINUS. It follows neither the order of the bits nor that of the codes.
    QTest::newRow("STEL wins over A-1H") << 0x48 << -105;
    QTest::newRow("A-1H wins over TWA") << 0x50 << -112;
    QTest::newRow("TWA wins over OVER") << 0x90 << -106;
    QTest::newRow("OVER wins over ALARM H") << 0x84 << -107;
    QTest::newRow("ALARM H wins over ALARM") << 0x06 << -110;
    QTest::newRow("ALARM wins over WARNING") << 0x03 << -104;
    QTest::newRow("WARNING wins over MINUS") << 0x21 << -103;
    // All eight bits set means no data, not the strongest alarm.
    QTest::newRow("all bits") << 0xFF << -101;
    QTest::newRow("none") << 0 << -101;
    // Negative flags give no data, even though the low byte of -1 has all its bits set.
    QTest::newRow("negative") << -1 << -101;
    QTest::newRow("high byte only") << 0x100 << -101;
    // The test for all bits looks at the whole value: 0x1FF is not 0xFF, so the low byte is
    // evaluated as usual and STEL wins. With 0x100 the low byte is empty, which gives no data.
    QTest::newRow("high byte and all low bits") << 0x1FF << -105;
}

void tst_StatusCodes::alarmFlags()
{
    QFETCH(int, flags);
    QFETCH(int, code);
    QCOMPARE(int(AlarmFlagCode(qint16(flags))), code);
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(tst_StatusCodes)
#include "tst_statuscodes.moc"
