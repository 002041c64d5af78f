// The text export of an alarm trend, byte for byte: its blocks, both layouts, the separators and
// the user's number and date formats.

#include "core/ExportLines.h"
#include "core/TextResources.h"
#include "graph/TrendRecords.h"
#include "records/LogFields.h"
#include "records/clsAlarm.h"
#include "support/TestMain.h"
#include "trendsearch/TrendExport.h"

#include <QLocale>
#include <QtTest>

namespace {

using trendrecords::singleUnitChannel;

// A one-digit month and hour, so that the zero padding shows in 2023/05/14 09:31:07.
const QDateTime kAlarmMoment(QDate(2023, 5, 14), QTime(9, 31, 7));

// Filled by position from brace lists, so the order of the fields matters; a level of kNoData
// stands for none and is exported as dashes.
struct Levels
{
    float warning, alarm, third, stel, twa;
};

void setLevels(clsAlarm &record, qint16 channel, const Levels &levels)
{
    record.setGasListInfo(channel, GasChannelInfo::Warning, levels.warning);
    record.setGasListInfo(channel, GasChannelInfo::Alarm, levels.alarm);
    record.setGasListInfo(channel, GasChannelInfo::Third, levels.third);
    record.setGasListInfo(channel, GasChannelInfo::Stel, levels.stel);
    record.setGasListInfo(channel, GasChannelInfo::Twa, levels.twa);
}

// Methane in %LEL, oxygen, H2S and CO, channel 4 without a name; samples 10 s apart from
// 09:25:07, the alarm at 09:31:07.
void makeExampleTrend(clsAlarm &record, const QList<QList<float>> &samples)
{
    constexpr float none = trendrecords::kNoData;
    // Full scale and decimals shape the printed numbers: oxygen with 25 and 1 gives OXY(25.0vol%)
    // and levels such as 19.5, methane with 100 and 0 gives CH4(100%LEL) and 10.
    trendrecords::setChannels(record, {singleUnitChannel("CH4", 100, 0, "%LEL"),
                                       singleUnitChannel("OXY", 25, 1, "vol%"), singleUnitChannel("H2S", 30, 1, "ppm"),
                                       singleUnitChannel("CO", 150, 0, "ppm"), singleUnitChannel("", none, 0, "")});
    setLevels(record, 0, {10, 50, 50, none, none});
    setLevels(record, 1, {19.5f, 18, 23.5f, none, none});
    setLevels(record, 2, {5, 10, 10, 1, 1});
    // The STEL of 200 lies above the full scale of 150, so the export prints OVER in its place.
    setLevels(record, 3, {25, 50, 50, 200, 25});
    setLevels(record, 4, {none, none, none, none, none});
    record.setGasBaseInfo(LogBaseInfo::Names, QStringLiteral("al23051409_A1234"));
    record.setGasBaseInfo(LogBaseInfo::Dates, kAlarmMoment);
    record.setGasBaseInfo(LogBaseInfo::SerialNo, QStringLiteral("A1234"));
    record.setGasBaseInfo(LogBaseInfo::StationID, QStringLiteral("Pit 3"));
    record.setGasBaseInfo(LogBaseInfo::UserID, QStringLiteral("Kim"));
    record.setGasBaseInfo(LogBaseInfo::Interval, 10);
    record.setDataCount(qint16(samples.size()));
    // Each sample must hold five values, one for each channel, because the inner loop reads them
    // without looking at the list's size.
    for (qint16 i = 0; i < qint16(samples.size()); ++i) {
        // The first sample lies 360 s before the alarm: i = 0 gives 09:25:07 and i = 1 gives
        // 09:25:17.
        record.setDateTimes(i, kAlarmMoment.addSecs(-360 + 10 * qint64(i)));
        for (qint16 c = 0; c < 5; ++c)
            record.setValue(c, i, samples[i][c]);
    }
}

// Readings for the five channels in order; the nameless last one has none.
const QList<float> kFirstSample{0, 20.9f, 0, 0, trendrecords::kNoData};

QString exportText(const clsAlarm &record, const QString &separator, bool unitColumns)
{
    // The sink collects what the lines write, so it is declared first and outlives them.
    dataexport::TextSink text;
    dataexport::ExportLines lines(text, separator);
    dataexport::WriteAlarmExport(lines, record, unitColumns);
    return text.text();
}

QStringList lines(const QString &text)
{
    // The text ends with a line break, which leaves one empty piece at the end; only that one is
    // dropped. The blank line between the two blocks stays, as the tests count on fixed positions:
    // 9 is the gas heading, 10 to 14 the channels, 15 the blank line, 16 the table heading and 17
    // the first sample.
    QStringList split = text.split(QStringLiteral("\r\n"));
    if (split.last().isEmpty())
        split.removeLast();
    return split;
}

} // namespace

class TestAlarmExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wholeText();
    void tableLines_data();
    void tableLines();
    void noSamplesEndAfterTheHeading();
    void twaHeading_data();
    void twaHeading();
    void sampleCells_data();
    void sampleCells();
    void separatorInAFieldIsQuoted();
};

void TestAlarmExport::init()
{
    // The headings come from the text table, decimals and dates from the default locale, so both
    // are fixed for the expected texts.
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestAlarmExport::cleanup()
{
    // Runs after a failed row too, where tableLines() may have returned with the German locale
    // still set.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestAlarmExport::wholeText()
{
    clsAlarm record;
    // The second sample gives the nameless channel a reading of 25, yet its cell must still show
    // dashes.
    makeExampleTrend(record, {kFirstSample, {1, 20.8f, 0.5f, 3, 25}});
    // The spaces at line ends belong to the format: a cell is the value, a space and the unit, so
    // a cell without a unit ends in the space. The gas heading's TWA ends in a space as well.
    const QString expected =
        QStringLiteral("KV-Dorin Data Sample (Alarm Trend)\r\n"
                       "Property,Value\r\n"
                       "Name,al23051409_A1234\r\n"
                       "Alarm Date/Time,2023/05/14 09:31:07\r\n"
                       "Serial No.,A1234\r\n"
                       "Station ID,Pit 3\r\n"
                       "User ID,Kim\r\n"
                       "Data Count,2\r\n"
                       "Interval Time (sec),10\r\n"
                       "Gas(FullScale),Warning,Alarm,AlarmH,STEL,TWA \r\n"
                       "CH4(100%LEL),10 %LEL,50 %LEL,50 %LEL,-----,-----\r\n"
                       "OXY(25.0vol%),19.5 vol%,18.0 vol%,23.5 vol%,-----,-----\r\n"
                       "H2S(30.0ppm),5.0 ppm,10.0 ppm,10.0 ppm,1.0 ppm,1.0 ppm\r\n"
                       "CO(150ppm),25 ppm,50 ppm,50 ppm,OVER,25 ppm\r\n"
                       "----(---),-----,-----,-----,-----,-----\r\n"
                       "\r\n"
                       "No,Date/Time,CH4(100%LEL),OXY(25.0vol%),H2S(30.0ppm),CO(150ppm),----(---)\r\n"
                       "1,2023/05/14 09:25:07,0 %LEL,20.9 vol%,0.0 ppm,0 ppm,----- \r\n"
                       "2,2023/05/14 09:25:17,1 %LEL,20.8 vol%,0.5 ppm,3 ppm,----- \r\n");
    QCOMPARE(exportText(record, QStringLiteral(","), false), expected);
}

// The table heading and the first row by layout, separator and locale.
void TestAlarmExport::tableLines_data()
{
    QTest::addColumn<bool>("unitColumns");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("row");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("plain, comma") << false << "," << english
                                  << "No,Date/Time,CH4(100%LEL),OXY(25.0vol%),H2S(30.0ppm),CO(150ppm),----(---)"
                                  << "1,2023/05/14 09:25:07,0 %LEL,20.9 vol%,0.0 ppm,0 ppm,----- ";
    // Here the unit gets a field of its own and keeps its leading space. The heading adds an empty
    // field after each channel but the last, so it has 11 fields against the row's 12.
    QTest::newRow("unit fields, comma")
        << true << "," << english << "No,Date/Time,CH4(100%LEL),,OXY(25.0vol%),,H2S(30.0ppm),,CO(150ppm),,----(---)"
        << "1,2023/05/14 09:25:07,0, %LEL,20.9, vol%,0.0, ppm,0, ppm,-----, ";
    QTest::newRow("plain, tab") << false << "\t" << english
                                << "No\tDate/Time\tCH4(100%LEL)\tOXY(25.0vol%)\tH2S(30.0ppm)\tCO(150ppm)\t----(---)"
                                << "1\t2023/05/14 09:25:07\t0 %LEL\t20.9 vol%\t0.0 ppm\t0 ppm\t----- ";
    QTest::newRow("unit fields, tab")
        << true << "\t" << english
        << "No\tDate/Time\tCH4(100%LEL)\t\tOXY(25.0vol%)\t\tH2S(30.0ppm)\t\tCO(150ppm)\t\t----(---)"
        << "1\t2023/05/14 09:25:07\t0\t %LEL\t20.9\t vol%\t0.0\t ppm\t0\t ppm\t-----\t ";
    // The locale changes the decimals to 20,9 and the date to 2023.05.14, while the headings stay
    // English. With a semicolon between the fields, the decimal commas need no quotes.
    QTest::newRow("comma decimals, semicolon")
        << false << ";" << german << "No;Date/Time;CH4(100%LEL);OXY(25,0vol%);H2S(30,0ppm);CO(150ppm);----(---)"
        << "1;2023.05.14 09:25:07;0 %LEL;20,9 vol%;0,0 ppm;0 ppm;----- ";
}

void TestAlarmExport::tableLines()
{
    QFETCH(bool, unitColumns);
    QFETCH(QString, separator);
    QFETCH(QLocale, locale);
    QFETCH(QString, heading);
    QFETCH(QString, row);
    // Must come before the export, which formats its numbers and dates by the default locale.
    QLocale::setDefault(locale);
    clsAlarm record;
    makeExampleTrend(record, {kFirstSample});
    const QStringList text = lines(exportText(record, separator, unitColumns));
    // Ten lines up to the gas heading, five channels, a blank line, the table heading and one
    // sample make 18.
    QCOMPARE(text.size(), 18);
    QCOMPARE(text[15], QString());
    QCOMPARE(text[16], heading);
    QCOMPARE(text[17], row);
    // Takes all that follows the first separator of the alarm date's line, so the header block is
    // shown to follow the locale like the table.
    QCOMPARE(text[3].section(separator, 1),
             locale.language() == QLocale::German ? "2023.05.14 09:31:07" : "2023/05/14 09:31:07");
}

void TestAlarmExport::noSamplesEndAfterTheHeading()
{
    clsAlarm record;
    makeExampleTrend(record, {});
    const QString text = exportText(record, QStringLiteral(","), true);
    // Even with unit fields the heading ends at the last channel's name, with no separator after
    // it.
    QVERIFY(text.endsWith(QStringLiteral("CO(150ppm),,----(---)\r\n")));
    // One line fewer than with a single sample: the blank line and the table heading are written
    // even when there are no rows.
    QCOMPARE(lines(text).size(), 17);
    QCOMPARE(lines(text)[7], QStringLiteral("Data Count,0"));
}

void TestAlarmExport::twaHeading_data()
{
    // Held as a QVariant so that a row can also pass an invalid one, for a field without a value;
    // it must read like 0.
    QTest::addColumn<QVariant>("ah1");
    QTest::addColumn<QString>("heading");
    QTest::newRow("AH1 set") << QVariant(1) << "TWA (A-1H)";
    QTest::newRow("AH1 clear") << QVariant(0) << "TWA ";
    QTest::newRow("AH1 missing") << QVariant() << "TWA ";
}

void TestAlarmExport::twaHeading()
{
    QFETCH(QVariant, ah1);
    QFETCH(QString, heading);
    clsAlarm record;
    makeExampleTrend(record, {kFirstSample});
    // Set after makeExampleTrend(), which leaves this field alone.
    record.setGasBaseInfo(LogBaseInfo::AH1, ah1);
    QCOMPARE(lines(exportText(record, QStringLiteral(","), false))[9].section(QLatin1Char(','), 5), heading);
}

// Channel 3's cell of the only sample (CO, 0 to 150 ppm) in both layouts.
void TestAlarmExport::sampleCells_data()
{
    // The bar in the third column parts the value field from the unit field. A reading above the
    // full scale keeps its unit, while the no-data and fault marks lose it and keep only the
    // space.
    QTest::addColumn<float>("reading");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("unitFields");
    QTest::newRow("reading") << 42.0f << "42 ppm"
                             << "42| ppm";
    QTest::newRow("above the full scale") << 151.0f << "OVER ppm"
                                          << "OVER| ppm";
    QTest::newRow("no data -101") << -101.0f << "----- "
                                  << "-----| ";
    QTest::newRow("no data -118") << -118.0f << "----- "
                                  << "-----| ";
    // Marks such as 65287 are far above the full scale of 150 but must not read OVER, so they have
    // to be told apart before the range is looked at.
    QTest::newRow("mark 65287") << 65287.0f << "----- "
                                << "-----| ";
    QTest::newRow("mark 65535") << 65535.0f << "----- "
                                << "-----| ";
    QTest::newRow("sensor fault -121") << -121.0f << "***** "
                                       << "*****| ";
    QTest::newRow("mark 56797") << 56797.0f << "***** "
                                << "*****| ";
}

void TestAlarmExport::sampleCells()
{
    QFETCH(float, reading);
    QFETCH(QString, plain);
    QFETCH(QString, unitFields);
    clsAlarm record;
    QList<float> sample = kFirstSample;
    // Only CO changes; the other channels keep their plain readings.
    sample[3] = reading;
    makeExampleTrend(record, {sample});
    // Number and date take fields 0 and 1. Channel 3 is then field 2 + 3 = 5 in the plain layout,
    // and fields 2 + 2 * 3 = 8 and 9 when each channel takes two. The bar occurs in none of the
    // cells, so no quoting shifts the count.
    QCOMPARE(lines(exportText(record, QStringLiteral("|"), false)).last().section(QLatin1Char('|'), 5, 5), plain);
    QCOMPARE(lines(exportText(record, QStringLiteral("|"), true)).last().section(QLatin1Char('|'), 8, 9), unitFields);
}

// A field that holds the separator or a quote is quoted; one without them is not.
void TestAlarmExport::separatorInAFieldIsQuoted()
{
    clsAlarm record;
    makeExampleTrend(record, {kFirstSample});
    record.setGasBaseInfo(LogBaseInfo::StationID, QStringLiteral("Pit 3, \"east\""));
    // The comma calls for quotes around the field, and each quote inside is doubled, so "east"
    // becomes ""east"" and the last one meets the closing quote.
    QCOMPARE(lines(exportText(record, QStringLiteral(","), false))[5],
             QStringLiteral("Station ID,\"Pit 3, \"\"east\"\"\""));
    record.setGasBaseInfo(LogBaseInfo::UserID, QStringLiteral("Pit 3, east"));
    // With a tab between the fields, the comma is an ordinary character and the field stays bare:
    // quoting depends on the separator in use.
    QCOMPARE(lines(exportText(record, QStringLiteral("\t"), false))[6], QStringLiteral("User ID\tPit 3, east"));
}

KV_TEST_MAIN(TestAlarmExport)
#include "tst_alarmexport.moc"
