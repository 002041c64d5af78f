/*
 * Checks how gas records and alarm level replies are turned into setter calls on an instrument.
 * Reply text goes straight to SetGasRecord(), or through a clsToken to SetAlarmPoints(), and both
 * write to a FakeInstrument that logs the calls as text. Comparing that log covers the setters
 * used, their channel, values and order in one step. Malformed replies must return false and leave
 * the log empty, so an instrument is never half updated.
 */
#include "core/clsToken.h"
#include "core/modGasCommon.h"

#include <QLocale>
#include <QStringList>
#include <QTest>

#include <array>

using namespace modGasCommon;

namespace {

// The replies write numbers with a point whatever the user's locale is, so rows run under a comma
// locale as well to show that the values come out the same.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Records every let in the order it was made; keeps the level change flags of channels 0 to 4.
struct FakeInstrument
{
    // An entry has the form "name(channel)=value", for example "Alarm(2)=20".
    QStringList lets;
    // The flags start at 0, which is also the value a successful update writes. Tests that want to
    // see a flag being cleared must fill them with another value first.
    std::array<qint16, 5> warnFlag{}, alarmFlag{}, alarmHFlag{}, stelFlag{}, twaFlag{};

    // The other two overloads format their number and end up here, so all entries share one form.
    void record(const char *name, int n, const QString &value)
    {
        lets << QStringLiteral("%1(%2)=%3").arg(QLatin1String(name)).arg(n).arg(value);
    }
    void record(const char *name, int n, qint16 value) { record(name, n, QString::number(value)); }
    // Seven significant digits: a single-precision value as it was written.
    void record(const char *name, int n, float value) { record(name, n, QString::number(value, 'g', 7)); }

    void setTableNo(int n, qint16 v) { record("TableNo", n, v); }
    void setgasName(int n, const QString &v) { record("gasName", n, v); }
    void setGasEnabled(int n, qint16 v) { record("GasEnabled", n, v); }
    void setGasFullScale(int n, float v) { record("GasFullScale", n, v); }
    void setGasDesit(int n, float v) { record("GasDesit", n, v); }
    void setGasPoint(int n, qint16 v) { record("GasPoint", n, v); }
    void setGasUnit(int n, const QString &v) { record("GasUnit", n, v); }
    void setWarning(int n, float v) { record("Warning", n, v); }
    void setAlarm(int n, float v) { record("Alarm", n, v); }
    void setAlarmH(int n, float v) { record("AlarmH", n, v); }
    void setStel(int n, float v) { record("Stel", n, v); }
    void setTwa(int n, float v) { record("Twa", n, v); }
    void setAutoCalib(int n, float v) { record("AutoCalib", n, v); }
    // Flag changes go to the arrays and not to the log, so the expected lists name the levels
    // only. at() throws for a channel outside 0 to 4 instead of writing past the array.
    void setChange_Warn(int n, qint16 v) { warnFlag.at(n) = v; }
    void setChange_Alarm(int n, qint16 v) { alarmFlag.at(n) = v; }
    void setChange_AlarmH(int n, qint16 v) { alarmHFlag.at(n) = v; }
    void setChange_Stel(int n, qint16 v) { stelFlag.at(n) = v; }
    void setChange_Twa(int n, qint16 v) { twaFlag.at(n) = v; }
};
// Reports at compile time that the fake lacks a setter or has an unsuitable one, here in one place
// and not deep inside the templates under test.
static_assert(InstrumentGasLets<FakeInstrument>);

// A "GJ,R" record: three unused characters, name (10), full scale (8), resolution (8), unit (4).
QString makeGasRecord(const QString &name, const QString &fullScale, const QString &resolution, const QString &unit)
{
    // The parts add up to 3 + 10 + 8 + 8 + 4 = 33 characters. Padding does not shorten a text that
    // is too long, so an oversized argument would shift the fields after it. A resolution is
    // padded on the right unless the caller passes its own leading blanks.
    return QStringLiteral("G01") + name.leftJustified(10) + fullScale.rightJustified(8) + resolution.leftJustified(8)
           + unit.leftJustified(4);
}

// Marks a channel without gas. It has the full record length of 33, and the malformed rows show
// that one asterisk more or less is not accepted.
const QString kNoGas(33, QLatin1Char('*'));

// The carriage return is a delimiter too, so that the end of a reply does not stick to its last
// level. The caller still has to set the source text.
clsToken replyTokens()
{
    clsToken tokens;
    tokens.AddDelimiters(QStringLiteral("\r"));
    tokens.AddDelimiters(QStringLiteral(","));
    return tokens;
}

} // namespace

class tst_ReplyValues : public QObject
{
    Q_OBJECT

private slots:
    // The locale is set before each row as well as after it, because the first row would otherwise
    // start with the locale of the machine.
    void init() { QLocale::setDefault(kEnglish); }
    void cleanup() { QLocale::setDefault(kEnglish); }

    void thresholdValue_data();
    void thresholdValue();
    void gasRecordWithoutGas();
    void gasRecord_data();
    void gasRecord();
    void malformedGasRecord_data();
    void malformedGasRecord();
    void alarmPoints();
    void alarmPointsOfChannel4();
    void malformedAlarmPoints_data();
    void malformedAlarmPoints();
    void staleTokensAreNotLevels();
};

void tst_ReplyValues::thresholdValue_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");

    QTest::newRow("number") << kEnglish << "12.5" << 12.5f;
    QTest::newRow("number, comma locale") << kGerman << "12.5" << 12.5f;
    QTest::newRow("comma number, comma locale") << kGerman << "12,5" << 12.5f;
    QTest::newRow("blanks around a number") << kEnglish << "  0.5 " << 0.5f;
    QTest::newRow("negative number") << kGerman << "-3.25" << -3.25f;
    // Words stand for states and map to fixed negative codes, without regard to case. The level
    // setters receive these codes in place of a measured value.
    QTest::newRow("OVER") << kEnglish << "OVER" << -107.0f;
    QTest::newRow("lower-case warning") << kEnglish << "warning" << -103.0f;
    QTest::newRow("ALR") << kEnglish << "ALR" << -104.0f;
    // A word that merely resembles a known one is not matched: "ALARM" falls back to -101 while
    // "ALR" gives -104.
    QTest::newRow("ALARM is not ALR") << kEnglish << "ALARM" << -101.0f;
    QTest::newRow("STEL") << kEnglish << "STEL" << -105.0f;
    QTest::newRow("TWA") << kEnglish << "twa" << -106.0f;
    QTest::newRow("NORMAL after a blank") << kEnglish << " NORMAL" << -102.0f;
    QTest::newRow("FAIL") << kEnglish << "FAIL" << -101.0f;
    QTest::newRow("MAX") << kEnglish << "MAX" << -101.0f;
    QTest::newRow("MIN") << kEnglish << "MIN" << -101.0f;
    QTest::newRow("empty") << kEnglish << "" << -101.0f;
    QTest::newRow("two letters") << kEnglish << "OV" << -101.0f;
    // A number too large for a float also gives -101. ThresholdValue() answers unusable text with
    // this code, so the caller gets no separate sign of failure.
    QTest::newRow("beyond single precision") << kEnglish << "1e99" << -101.0f;
}

void tst_ReplyValues::thresholdValue()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(float, value);
    QLocale::setDefault(locale);
    QCOMPARE(ThresholdValue(text), value);
}

void tst_ReplyValues::gasRecordWithoutGas()
{
    FakeInstrument instrument;
    // The mark for an empty channel is a valid record: the call returns true and resets the
    // channel, where malformed text would return false.
    QVERIFY(SetGasRecord(kNoGas, instrument, 2));
    // The high alarm level is kept.
    const QStringList expected = {"TableNo(2)=0",  "gasName(2)=",      "GasEnabled(2)=0", "GasFullScale(2)=-101",
                                  "GasDesit(2)=0", "GasPoint(2)=-101", "GasUnit(2)=",     "Warning(2)=-101",
                                  "Alarm(2)=-101", "Stel(2)=-101",     "Twa(2)=-101",     "AutoCalib(2)=-101"};
    // Lists are compared entry by entry, so the order of the calls counts too. Most values become
    // -101, but the resolution and the enabled state become 0.
    QCOMPARE(instrument.lets, expected);
}

void tst_ReplyValues::gasRecord_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("lets");

    // The number of decimals follows from the resolution: 0.01 gives GasPoint 2, 0.1 gives 1 and 1
    // gives 0. Enabled is stored as -1, and the padding is stripped from name and unit.
    QTest::newRow("resolution right-aligned")
        << kEnglish << makeGasRecord("CO", "500.0", "    0.01", "ppm")
        << QStringList{"TableNo(1)=0",     "gasName(1)=CO", "GasEnabled(1)=-1", "GasFullScale(1)=500",
                       "GasDesit(1)=0.01", "GasPoint(1)=2", "GasUnit(1)=ppm"};
    QTest::newRow("whole resolution, comma locale")
        << kGerman << makeGasRecord("CH4", "100", "1", "%LEL")
        << QStringList{"TableNo(1)=0",  "gasName(1)=CH4", "GasEnabled(1)=-1", "GasFullScale(1)=100",
                       "GasDesit(1)=1", "GasPoint(1)=0",  "GasUnit(1)=%LEL"};
    // In German the point groups thousands, so reading "25.0" by the locale alone could give 250.
    // The full scale must be 25.
    QTest::newRow("point read in a comma locale")
        << kGerman << makeGasRecord("O2", "25.0", "     0.1", "vol%")
        << QStringList{"TableNo(1)=0",    "gasName(1)=O2", "GasEnabled(1)=-1", "GasFullScale(1)=25",
                       "GasDesit(1)=0.1", "GasPoint(1)=1", "GasUnit(1)=vol%"};
    // The channel is enabled because the record is not the mark for an empty channel; the name
    // plays no part in that.
    QTest::newRow("blank name still enables")
        << kEnglish << makeGasRecord("", "30", "     0.1", "ppm")
        << QStringList{"TableNo(1)=0",    "gasName(1)=",   "GasEnabled(1)=-1", "GasFullScale(1)=30",
                       "GasDesit(1)=0.1", "GasPoint(1)=1", "GasUnit(1)=ppm"};
    // Two extra characters make 35. A record may be longer than 33, and what follows the unit is
    // ignored.
    QTest::newRow("longer record") << kEnglish << makeGasRecord("H2S", "30", "     0.1", "ppm") + QStringLiteral("**")
                                   << QStringList{"TableNo(1)=0",       "gasName(1)=H2S",  "GasEnabled(1)=-1",
                                                  "GasFullScale(1)=30", "GasDesit(1)=0.1", "GasPoint(1)=1",
                                                  "GasUnit(1)=ppm"};
}

void tst_ReplyValues::gasRecord()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, record);
    QFETCH(QStringList, lets);
    QLocale::setDefault(locale);
    FakeInstrument instrument;
    QVERIFY(SetGasRecord(record, instrument, 1));
    // The lists hold no alarm levels: a record with a gas leaves them alone, whereas the mark for
    // an empty channel resets most of them.
    QCOMPARE(instrument.lets, lets);
}

void tst_ReplyValues::malformedGasRecord_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("empty") << "";
    QTest::newRow("one short") << makeGasRecord("CO", "500", "1", "ppm").left(32);
    QTest::newRow("32 asterisks") << QString(32, QLatin1Char('*'));
    // Long enough for a record but not the exact mark, so it is read as an ordinary record and
    // fails because its numeric fields hold asterisks.
    QTest::newRow("34 asterisks") << QString(34, QLatin1Char('*'));
    // The full scale is spelled with the letter O in place of zeros.
    QTest::newRow("full scale not a number") << makeGasRecord("CO", "5OO", "1", "ppm");
    QTest::newRow("full scale blank") << makeGasRecord("CO", "", "1", "ppm");
    QTest::newRow("resolution not a number") << makeGasRecord("CO", "500", "0.0x", "ppm");
    QTest::newRow("resolution blank") << makeGasRecord("CO", "500", "", "ppm");
}

void tst_ReplyValues::malformedGasRecord()
{
    QFETCH(QString, record);
    FakeInstrument instrument;
    QVERIFY(!SetGasRecord(record, instrument, 0));
    // In the resolution rows the full scale is already valid, yet nothing may be logged. All
    // numbers must therefore be checked before the first setter is called.
    QVERIFY(instrument.lets.isEmpty());
}

void tst_ReplyValues::alarmPoints()
{
    FakeInstrument instrument;
    // All flags start at -1 so that clearing them to 0 can be seen, and so that a channel touched
    // by mistake would show up.
    instrument.warnFlag.fill(-1);
    instrument.alarmFlag.fill(-1);
    instrument.alarmHFlag.fill(-1);
    instrument.stelFlag.fill(-1);
    instrument.twaFlag.fill(-1);
    clsToken tokens = replyTokens();
    tokens.setSource(QStringLiteral("2,10.5,20,OVER,STEL,\r"));
    // Five tokens only: the TWA level is missing.
    QVERIFY(!SetAlarmPoints(tokens, instrument));
    // The tokens are the channel, then warning, alarm, high alarm, STEL and TWA. The same clsToken
    // is used again; a new source replaces the old one.
    tokens.setSource(QStringLiteral("2,10.5,20,OVER,STEL,  25\r"));
    QVERIFY(SetAlarmPoints(tokens, instrument));

    const QStringList expected = {"Warning(2)=10.5", "Alarm(2)=20", "AlarmH(2)=-107", "Stel(2)=-105", "Twa(2)=25"};
    // Five entries in all, so the refused call before this one logged nothing. OVER and STEL
    // arrive as -107 and -105, the codes ThresholdValue() gives.
    QCOMPARE(instrument.lets, expected);
    QCOMPARE(instrument.warnFlag[2], qint16(0));
    QCOMPARE(instrument.alarmFlag[2], qint16(0));
    QCOMPARE(instrument.alarmHFlag[2], qint16(0));
    QCOMPARE(instrument.stelFlag[2], qint16(0));
    QCOMPARE(instrument.twaFlag[2], qint16(0));
    // The other channels keep their flags.
    QCOMPARE(instrument.warnFlag[1], qint16(-1));
}

void tst_ReplyValues::alarmPointsOfChannel4()
{
    FakeInstrument instrument;
    clsToken tokens = replyTokens();
    // Channel 4 is the highest one accepted. There is no carriage return here, so the last level
    // also has to end with the text.
    tokens.setSource(QStringLiteral("4,1,2,3,4,5"));
    QVERIFY(SetAlarmPoints(tokens, instrument));
    QCOMPARE(instrument.lets.first(), QStringLiteral("Warning(4)=1"));
}

void tst_ReplyValues::malformedAlarmPoints_data()
{
    QTest::addColumn<QString>("reply");
    QTest::newRow("channel 5") << "5,1,2,3,4,5";
    QTest::newRow("channel -1") << "-1,1,2,3,4,5";
    QTest::newRow("channel not a number") << "A,1,2,3,4,5";
    QTest::newRow("channel not whole") << "1.5,1,2,3,4,5";
    // Cut to 16 bits, 65537 becomes 1, which is a valid channel. The range has to be checked
    // before the number is narrowed.
    QTest::newRow("channel beyond 16 bits") << "65537,1,2,3,4,5";
    QTest::newRow("no levels") << "1";
    QTest::newRow("empty") << "";
}

void tst_ReplyValues::malformedAlarmPoints()
{
    QFETCH(QString, reply);
    FakeInstrument instrument;
    instrument.warnFlag.fill(-1);
    clsToken tokens = replyTokens();
    tokens.setSource(reply);
    QVERIFY(!SetAlarmPoints(tokens, instrument));
    QVERIFY(instrument.lets.isEmpty());
    // Channel 1 is where 65537 would land after wrapping and 1.5 after truncation, so its flag is
    // the one to watch.
    QCOMPARE(instrument.warnFlag[1], qint16(-1));
}

void tst_ReplyValues::staleTokensAreNotLevels()
{
    // A short reply after a long one: the slots beyond the count still hold the old tokens.
    FakeInstrument instrument;
    clsToken tokens = replyTokens();
    tokens.setSource(QStringLiteral("0,1,2,3,4,5"));
    // Two tokens replace "0" and "1", while "2" to "5" remain in the later slots. Without a check
    // of the count they would pass as levels and channel 1 would get 7, 2, 3, 4, 5.
    tokens.setSource(QStringLiteral("1,7"));
    QVERIFY(!SetAlarmPoints(tokens, instrument));
    QVERIFY(instrument.lets.isEmpty());
}

// No widgets are used, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(tst_ReplyValues)
#include "tst_replyvalues.moc"
