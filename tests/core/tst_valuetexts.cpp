/*
 * Checks how gas readings, units, captions and number fields become text, and the rounding behind
 * them. Each slot with a _data twin runs once per row of the table that twin fills, and it fetches
 * the columns by name, so names and types must agree on both sides. The default QLocale is the
 * state the tests share: a slot sets it from its row before calling the code under test, and init
 * and cleanup put it back to English. Two small fakes stand in for the sources of a gas caption, a
 * stored record and an instrument. The expected strings fix exact behaviour, down to blanks,
 * letter case and which rule wins when several apply.
 */
#include "core/GasChannelSource.h"
#include "core/modGasCommon.h"
#include "platform/Failure.h"
#include "platform/NumberFormat.h"

#include <QLocale>
#include <QTest>

#include <limits>
#include <map>
#include <optional>

using namespace modGasCommon;

namespace {

// The two locales differ in their decimal separator, point against comma, which is what the comma
// rows rely on. Naming them outright keeps the results independent of the settings of the machine
// that runs the tests.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

struct Channel
{
    // The fields are QVariant so that a row can also hold a missing value or one of the wrong
    // type. They are filled by position, so their order matters to the braces in gasCaption and
    // gasCaptionWithoutRecord.
    QVariant name;
    QVariant fullScale;
    QVariant decimals;
    QVariant unit;
};

// A stored log record with the channels it was given; any other channel is Empty.
class FakeRecord : public GasChannelSource
{
public:
    explicit FakeRecord(CaptionRule rule) : m_rule(rule) {}

    // Setting the same number again replaces the earlier channel.
    void setChannel(qint16 gasNo, const Channel &channel) { m_channels[gasNo] = channel; }

    // The selector picks the field: 0 name, 1 full scale, 3 decimals, 4 unit. Any other selector
    // gives an invalid QVariant, the same answer as for a channel that was never set, so a caller
    // has to cope with an invalid value in either case.
    QVariant GasListInfo(qint16 gasNo, qint16 types) const override
    {
        const auto it = m_channels.find(gasNo);
        if (it == m_channels.end())
            return QVariant();
        switch (types) {
        case 0: return it->second.name;
        case 1: return it->second.fullScale;
        case 3: return it->second.decimals;
        case 4: return it->second.unit;
        default: return QVariant();
        }
    }
    CaptionRule captionRule() const override { return m_rule; }

private:
    CaptionRule m_rule;
    std::map<qint16, Channel> m_channels;
};

// The gas channels of an instrument's settings, as GasCaption reads them.
struct FakeInstrument
{
    // The channel number is ignored, so each channel reads alike. The class has no base, which
    // means GasCaption finds these functions by their exact names and they can't be renamed on
    // their own.
    QString gasName(int) const { return name; }
    float GasFullScale(int) const { return fullScale; }
    qint16 GasPoint(int) const { return point; }
    QString GasUnit(int) const { return unit; }

    // The order of these members is the order of the braces in instrumentGasCaption, which fill
    // them by position.
    QString name;
    float fullScale = 0;
    qint16 point = 0;
    QString unit;
};

} // namespace

// The macro specializes a Qt template, so it has to stand at global scope and ahead of the first
// table that uses the rule as a column type.
Q_DECLARE_METATYPE(GasChannelSource::CaptionRule)

class tst_ValueTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every row, so a German row can't leak its comma
    // into the next one, even when a comparison fails and leaves the slot early.
    void init() { QLocale::setDefault(kEnglish); }
    void cleanup() { QLocale::setDefault(kEnglish); }

    void numberPatterns_data();
    void numberPatterns();
    void roundedValueIsTheNumberOfTheText_data();
    void roundedValueIsTheNumberOfTheText();
    void readingText_data();
    void readingText();
    void unitText_data();
    void unitText();
    void overText_data();
    void overText();
    void makeGasCaption_data();
    void makeGasCaption();
    void gasCaption_data();
    void gasCaption();
    void gasCaptionWithoutRecord();
    void instrumentGasCaption();
    void decimalFormat_data();
    void decimalFormat();
    void decimalsOf_data();
    void decimalsOf();
    void decimalsOfOverflow();
    void instValueText_data();
    void instValueText();
    void roundToStep_data();
    void roundToStep();
    void intervalIndex_data();
    void intervalIndex();
    void expandValue16_data();
    void expandValue16();
};

void tst_ValueTexts::numberPatterns_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    // Ties go to the even neighbour: 99.5 lies between 99 and 100 and gives 100, while 98.5 lies
    // between 98 and 99 and gives 98. Rounding half up would pass the first row and fail the
    // second.
    QTest::newRow("#0, halfway to even") << kEnglish << 99.5f << "#0"
                                         << "100";
    QTest::newRow("#0, halfway to even, down") << kEnglish << 98.5f << "#0"
                                               << "98";
    QTest::newRow("just above halfway") << kEnglish << 98.51f << "#0"
                                        << "99";
    QTest::newRow("carry into a new digit") << kEnglish << 9.96f << "#0.0"
                                            << "10.0";
    QTest::newRow("leading zero") << kEnglish << 0.06f << "#0.0"
                                  << "0.1";
    // The single nearest to 1.015 is about 1.01499999, which would round down to 1.01. Rounding
    // starts from the shortest decimal form instead, so 1.015 is a true tie between 1.01 and 1.02
    // and goes to the even digit, 1.02.
    QTest::newRow("shortest decimal form") << kEnglish << 1.015f << "#0.00"
                                           << "1.02";
    QTest::newRow("padded decimals") << kEnglish << 7.0f << "#0.000000000"
                                     << "7.000000000";
    // Again a tie in the shortest form: -0.35 lies between -0.3 and -0.4, and the even digit 4
    // wins.
    QTest::newRow("negative") << kEnglish << -0.35f << "#0.0"
                              << "-0.4";
    // The German text takes the comma but no thousands separator, so it is 1234,50 and not
    // 1.234,50.
    QTest::newRow("comma") << kGerman << 1234.5f << "#0.00"
                           << "1234,50";
    // An empty pattern asks for the general form, which shows the digits the value needs without
    // padding or rounding to a fixed count.
    QTest::newRow("general form") << kEnglish << 0.125f << ""
                                  << "0.125";
    QTest::newRow("general form, comma") << kGerman << 20.9f << ""
                                         << "20,9";
    QTest::newRow("general form, whole") << kEnglish << 100000.0f << ""
                                         << "100000";
    QTest::newRow("general form, huge") << kEnglish << 1e30f << ""
                                        << "1E+30";
}

void tst_ValueTexts::numberPatterns()
{
    QFETCH(QLocale, locale);
    QFETCH(float, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    // userText takes no locale argument, so the row's locale reaches it only through the default,
    // which must be set before the call.
    QLocale::setDefault(locale);
    QCOMPARE(numberformat::userText(value, numberformat::patternDecimals(pattern)), text);
}

// The rounding without a text must give the number the text shows, also where the binary value
// of a single lies on the other side of a halfway point than its shortest decimal form.
void tst_ValueTexts::roundedValueIsTheNumberOfTheText_data()
{
    QTest::addColumn<int>("decimals");
    for (int decimals = 0; decimals <= 3; ++decimals)
        QTest::addRow("%d decimals", decimals) << decimals;
}

void tst_ValueTexts::roundedValueIsTheNumberOfTheText()
{
    QFETCH(int, decimals);
    // The listed values are ties, near ties, a large number and both zeros. For example, 2.675 and
    // 1.015 are ties at 2 decimals in decimal form only, while 0.125 is one in binary as well.
    QList<float> values{2.675f, 1.015f, 0.125f, 99.5f, 98.5f, -0.35f, 1e9f, 0.0f, -0.0f};
    // Three sweeps widen the check: steps of 0.0005 land on or next to ties at 3 decimals, such as
    // 0.0025, steps of 1/4096 are exact in binary, and steps of 0.13 reach from -2600 to 15600.
    for (int i = -20000; i <= 120000; ++i)
        values << float(i) * 0.0005f << float(i) / 4096.0f << float(i) * 0.13f;
    for (float value : values) {
        const double expected = numberformat::pointText(value, decimals).toDouble();
        // A plain comparison is used because QCOMPARE allows a small tolerance for doubles and
        // would let a near miss pass. It treats 0 and -0 as equal, so the sign of a zero isn't
        // checked. The message prints 9 significant digits, enough to identify any single.
        if (numberformat::roundedValue(value, decimals) != expected)
            QFAIL(qPrintable(QStringLiteral("%1 with %2 decimals").arg(double(value), 0, 'g', 9).arg(decimals)));
    }
    // A negative count means no rounding: the single is only widened, so the expected value is
    // double(12.3456f) and not the double 12.3456.
    QCOMPARE(numberformat::roundedValue(12.3456f, -1), double(12.3456f));
}

void tst_ValueTexts::readingText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("upperLimit");
    QTest::addColumn<float>("fullScale");
    QTest::addColumn<int>("lowRangeFlag");
    QTest::addColumn<QString>("unitIn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unitOut");

    // Normal range: 1 decimal, unit ppm; low range: 2 decimals, full scale 10, unit ppb.
    const QString cell;
    // The unit argument works both ways. Passed in empty, it stays empty and the unit is appended
    // to the reading; passed in with any text, here x, it is overwritten with the unit, or cleared
    // when the reading is only a mark.
    const QString column = QStringLiteral("x");
    // The marks are tested with a limit of 0 and a full scale of 100, so the dashes or asterisks
    // come from the value itself. 65535 would otherwise be far over full scale and read OVER.
    QTest::newRow("no data") << kEnglish << -101.0f << 0.0f << 100.0f << 0 << column << "-----"
                             << "";
    QTest::newRow("blank mark FF FF") << kEnglish << 65535.0f << 0.0f << 100.0f << 0 << column << "-----"
                                      << "";
    QTest::newRow("blank mark FE FE") << kEnglish << -118.0f << 0.0f << 100.0f << 0 << column << "-----"
                                      << "";
    QTest::newRow("blank mark 65287") << kEnglish << 65287.0f << 0.0f << 100.0f << 0 << column << "-----"
                                      << "";
    QTest::newRow("blank mark DD DD") << kEnglish << -121.0f << 0.0f << 100.0f << 0 << column << "*****"
                                      << "";
    QTest::newRow("blank mark 56797") << kEnglish << 56797.0f << 0.0f << 100.0f << 0 << column << "*****"
                                      << "";
    // The lower bound is minus a tenth of the upper limit, here -100 / 10 = -10. -10.5 is below it
    // and gives -OVER, while -10.0 in the next row is still shown as a number.
    QTest::newRow("below a tenth of the limit") << kEnglish << -10.5f << 100.0f << 100.0f << 0 << column << "-OVER"
                                                << "";
    QTest::newRow("at a tenth of the limit") << kEnglish << -10.0f << 100.0f << 100.0f << 0 << cell << "-10.0 ppm"
                                             << "";
    QTest::newRow("limit 0: no test") << kEnglish << -500.0f << 0.0f << 100.0f << 0 << cell << "-500.0 ppm"
                                      << "";
    QTest::newRow("limit -101: no test") << kEnglish << -500.0f << -101.0f << 100.0f << 0 << cell << "-500.0 ppm"
                                         << "";
    // The value is rounded before it is compared with the full scale: 100.04 becomes 100.0 and is
    // shown, 100.06 becomes 100.1 and is over. The text can therefore never show a number above
    // the full scale next to no warning.
    QTest::newRow("rounds to full scale") << kEnglish << 100.04f << 0.0f << 100.0f << 0 << cell << "100.0 ppm"
                                          << "";
    QTest::newRow("rounds over full scale") << kEnglish << 100.06f << 0.0f << 100.0f << 0 << cell << "OVER"
                                            << "";
    // An over reading still fills the unit column, unlike the dashes, asterisks and -OVER, which
    // clear it.
    QTest::newRow("over, unit column") << kEnglish << 100.06f << 0.0f << 100.0f << 0 << column << "OVER"
                                       << "ppm";
    // In the low range the same test uses 2 decimals and a full scale of 10: 10.006 becomes 10.01
    // and is over. The lower case sets this text apart from the OVER of the normal range.
    QTest::newRow("low range over") << kEnglish << 10.006f << 0.0f << 100.0f << 1 << cell << "over"
                                    << "";
    QTest::newRow("low range") << kEnglish << 9.5f << 0.0f << 100.0f << 1 << cell << "9.50 ppb"
                               << "";
    // A flag of 2 selects the low range just as 1 does.
    QTest::newRow("low range, unit column") << kEnglish << 9.5f << 0.0f << 100.0f << 2 << column << "9.50"
                                            << "ppb";
    QTest::newRow("full scale -101") << kEnglish << 12.5f << 0.0f << -101.0f << 0 << column << "-----"
                                     << "";
    // The main full scale of -101 wins even in the low range, although that range has its own full
    // scale of 10 and 1.5 would fit into it.
    QTest::newRow("full scale -101, low range") << kEnglish << 1.5f << 0.0f << -101.0f << 1 << cell << "-----"
                                                << "";
    QTest::newRow("unit in the cell") << kEnglish << 12.5f << 0.0f << 100.0f << 0 << cell << "12.5 ppm"
                                      << "";
    QTest::newRow("unit in its column") << kEnglish << 12.5f << 0.0f << 100.0f << 0 << column << "12.5"
                                        << "ppm";
    QTest::newRow("comma") << kGerman << 12.5f << 0.0f << 100.0f << 0 << cell << "12,5 ppm"
                           << "";
    QTest::newRow("comma, over") << kGerman << 100.06f << 0.0f << 100.0f << 0 << cell << "OVER"
                                 << "";
}

void tst_ValueTexts::readingText()
{
    QFETCH(QLocale, locale);
    QFETCH(float, value);
    QFETCH(float, upperLimit);
    QFETCH(float, fullScale);
    QFETCH(int, lowRangeFlag);
    QFETCH(QString, unitIn);
    QFETCH(QString, text);
    QFETCH(QString, unitOut);
    QLocale::setDefault(locale);
    // ReadingText writes to this variable, so it gets a copy of the fetched value, and the unit
    // can be compared only after the call below has run.
    QString unit = unitIn;
    QCOMPARE(ReadingText(value, 1, upperLimit, fullScale, 2, 10.0f, qint16(lowRangeFlag), QStringLiteral("ppm"),
                         QStringLiteral("ppb"), unit),
             text);
    QCOMPARE(unit, unitOut);
}

void tst_ValueTexts::unitText_data()
{
    QTest::addColumn<int>("unitCode");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("alternativeUnit");
    QTest::addColumn<QString>("text");

    // With a ratio above 0 the unit code decides the text, and a code without a unit gives an
    // empty one. A unit that is found carries a leading blank, so it can be put straight after a
    // number.
    QTest::newRow("ratio, LEL") << -173 << 1.0f << 50.0f << ""
                                << " %LEL";
    QTest::newRow("ratio, ppm") << -174 << 1.0f << 50.0f << ""
                                << " ppm";
    QTest::newRow("ratio, vol") << -175 << 1.0f << 50.0f << "vol%"
                                << " vol%";
    QTest::newRow("ratio, other code") << -101 << 1.0f << 50.0f << ""
                                       << "";
    // With a ratio of 0 the value decides: above the limit of 100 the alternative unit is used, at
    // exactly 100 the normal one stays. An empty alternative is never chosen, as the row for 120
    // without one shows.
    QTest::newRow("alternative above the limit") << -173 << 0.0f << 120.0f << "vol%"
                                                 << " vol%";
    QTest::newRow("alternative at the limit") << -173 << 0.0f << 100.0f << "vol%"
                                              << " %LEL";
    QTest::newRow("no alternative") << -173 << 0.0f << 120.0f << ""
                                    << " %LEL";
    // A negative ratio counts as no ratio: code -174 gave ppm with a ratio of 1, but is ignored
    // here.
    QTest::newRow("negative ratio") << -174 << -101.0f << 20.0f << ""
                                    << " %LEL";
}

void tst_ValueTexts::unitText()
{
    QFETCH(int, unitCode);
    QFETCH(float, ratio);
    QFETCH(float, value);
    QFETCH(QString, alternativeUnit);
    QFETCH(QString, text);
    QCOMPARE(UnitText(qint16(unitCode), ratio, value, 100.0f, alternativeUnit, QStringLiteral("%LEL")), text);
}

void tst_ValueTexts::overText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("fullScale");
    QTest::addColumn<QString>("result");

    // A number below zero gives OVER too, without the minus sign that ReadingText puts in front.
    QTest::newRow("below zero") << kEnglish << "-0.5" << 100.0f << "OVER";
    QTest::newRow("above full scale") << kEnglish << "100.1" << 100.0f << "OVER";
    QTest::newRow("at full scale") << kEnglish << "100.0" << 100.0f << "100.0";
    QTest::newRow("within, comma") << kGerman << "12,5" << 100.0f << "12,5";
    // The text is read with the default locale, so 120,5 counts as 120.5 and is over 100. Text
    // that isn't a number comes back unchanged, which lets marks such as the asterisks pass
    // through.
    QTest::newRow("above, comma") << kGerman << "120,5" << 100.0f << "OVER";
    QTest::newRow("not a number") << kEnglish << "*****" << 100.0f << "*****";
    QTest::newRow("empty") << kEnglish << "" << 100.0f << "";
    QTest::newRow("full scale -101") << kEnglish << "50" << -101.0f << "-----";
}

void tst_ValueTexts::overText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(float, fullScale);
    QFETCH(QString, result);
    QLocale::setDefault(locale);
    QCOMPARE(OverText(text, fullScale), result);
}

void tst_ValueTexts::makeGasCaption_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("fullScale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("caption");

    QTest::newRow("whole") << kEnglish << "CH4" << 100.0f << 0 << "CH4(100%LEL)";
    QTest::newRow("decimals") << kEnglish << "CH4" << 100.0f << 1 << "CH4(100.0%LEL)";
    QTest::newRow("decimals, comma") << kGerman << "CH4" << 100.0f << 1 << "CH4(100,0%LEL)";
    // A full scale of -1 drops the number but keeps the unit, whatever the decimals are.
    QTest::newRow("full scale -1") << kEnglish << "CH4" << -1.0f << 2 << "CH4(%LEL)";
    // The name is tested first, so a blank one gives the placeholder even where the full scale has
    // a rule of its own. Blanks count only for this test; a name with trailing blanks is shown as
    // given.
    QTest::newRow("blank name") << kEnglish << "   " << 100.0f << 0 << "----(---)";
    QTest::newRow("blank name, full scale -1") << kEnglish << "" << -1.0f << 0 << "----(---)";
    QTest::newRow("name kept as given") << kEnglish << "CH4 " << 100.0f << 0 << "CH4 (100%LEL)";
    QTest::newRow("decimals 10: general form") << kEnglish << "CH4" << 0.5f << 10 << "CH4(0.5%LEL)";
    QTest::newRow("decimals -101: general form") << kGerman << "CH4" << 20.9f << -101 << "CH4(20,9%LEL)";
    // -101 replaces number and unit together by dashes, while -1 leaves the unit standing.
    QTest::newRow("full scale -101: no value") << kEnglish << "CO" << -101.0f << 0 << "CO(---)";
    QTest::newRow("blank name, full scale -101") << kEnglish << " " << -101.0f << 0 << "----(---)";
}

void tst_ValueTexts::makeGasCaption()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, name);
    QFETCH(float, fullScale);
    QFETCH(int, decimals);
    QFETCH(QString, caption);
    QLocale::setDefault(locale);
    QCOMPARE(MakeGasCaption(name, QStringLiteral("%LEL"), fullScale, qint16(decimals)), caption);
}

void tst_ValueTexts::gasCaption_data()
{
    using Rule = GasChannelSource::CaptionRule;
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("fullScale");
    QTest::addColumn<QVariant>("decimals");
    QTest::addColumn<QString>("caption");

    // fromValue keeps the 16-bit type inside the QVariant, where the plain constructor would turn
    // the number into an int.
    const QVariant ppmDecimals = QVariant::fromValue<qint16>(0);
    QTest::newRow("trend channel") << Rule::TemperatureChannel << 0 << QVariant("CO") << QVariant(500.0f) << ppmDecimals
                                   << "CO(500ppm)";
    // Under this rule channel 4 shows the fixed word instead of name, full scale and unit, but
    // only if it has a name: the blank name in the next row wins. The other rules treat channel 4
    // like any channel.
    QTest::newRow("trend temperature channel")
        << Rule::TemperatureChannel << 4 << QVariant("TEMP") << QVariant(100.0f) << ppmDecimals << "Temperature";
    QTest::newRow("trend unnamed channel 4")
        << Rule::TemperatureChannel << 4 << QVariant("  ") << QVariant(100.0f) << ppmDecimals << "----(---)";
    QTest::newRow("leak channel 4") << Rule::Plain << 4 << QVariant("CO") << QVariant(500.0f) << ppmDecimals
                                    << "CO(500ppm)";
    QTest::newRow("history channel 4") << Rule::FullScaleAsStored << 4 << QVariant("CO") << QVariant(500.0)
                                       << ppmDecimals << "CO(500ppm)";
    QTest::newRow("name as stored") << Rule::Plain << 1 << QVariant("H2S  ") << QVariant(30.0f)
                                    << QVariant::fromValue<qint16>(1) << "H2S  (30.0ppm)";
    QTest::newRow("unnamed channel") << Rule::Plain << 2 << QVariant("") << QVariant(30.0f) << ppmDecimals
                                     << "----(---)";
    // A double full scale reads as single precision on every record but the history.
    QTest::newRow("single precision") << Rule::Plain << 0 << QVariant("O2") << QVariant(0.1 + 0.2)
                                      << QVariant::fromValue<qint16>(-101) << "O2(0.3ppm)";
    // 0.1 + 0.2 isn't exactly 0.3 as a double. Narrowed to a single its shortest form is 0.3, but
    // kept as stored it shows all its digits. The decimals of -101 select the general form,
    // without which rounding would hide the difference.
    QTest::newRow("as stored") << Rule::FullScaleAsStored << 0 << QVariant("O2") << QVariant(0.1 + 0.2)
                               << QVariant::fromValue<qint16>(-101) << "O2(0.30000000000000004ppm)";
    QTest::newRow("full scale -101: no value")
        << Rule::Plain << 0 << QVariant("CO") << QVariant(-101.0f) << ppmDecimals << "CO(---)";
    QTest::newRow("full scale -101 as stored: no value")
        << Rule::FullScaleAsStored << 0 << QVariant("CO") << QVariant(-101.0) << ppmDecimals << "CO(---)";
    // A missing full scale leaves out the number and keeps the unit, and decimals that can't be
    // read as a number fall back to the general form, 25.5.
    QTest::newRow("full scale not a number")
        << Rule::Plain << 0 << QVariant("O2") << QVariant() << ppmDecimals << "O2(ppm)";
    QTest::newRow("decimals not a number")
        << Rule::Plain << 0 << QVariant("O2") << QVariant(25.5f) << QVariant("x") << "O2(25.5ppm)";
}

void tst_ValueTexts::gasCaption()
{
    QFETCH(GasChannelSource::CaptionRule, rule);
    QFETCH(int, channel);
    QFETCH(QVariant, name);
    QFETCH(QVariant, fullScale);
    QFETCH(QVariant, decimals);
    QFETCH(QString, caption);
    FakeRecord record(rule);
    record.setChannel(qint16(channel), {name, fullScale, decimals, QVariant("ppm")});
    QCOMPARE(GasCaption(&record, qint16(channel)), caption);
}

void tst_ValueTexts::gasCaptionWithoutRecord()
{
    FakeRecord record(GasChannelSource::CaptionRule::TemperatureChannel);
    record.setChannel(0, {QVariant("CO"), QVariant(500.0f), QVariant::fromValue<qint16>(0), QVariant("ppm")});
    // Channel 5 was never set, so the fake answers with invalid values and the caption falls back
    // to the placeholder, as it does for a blank name.
    QCOMPARE(GasCaption(&record, 5), QStringLiteral("----(---)"));
    // The cast gives the null pointer a type, which selects the record form of GasCaption; the
    // last check of instrumentGasCaption does the same for the instrument form.
    QCOMPARE(GasCaption(static_cast<const GasChannelSource *>(nullptr), 0), QStringLiteral("----(---)"));
}

void tst_ValueTexts::instrumentGasCaption()
{
    // The steps below change this one object in turn, so their order matters: the blank name is
    // checked while the full scale is still -101, which shows that the name wins here too.
    FakeInstrument instrument{QStringLiteral("CO"), 500.0f, 1, QStringLiteral("ppm")};
    QCOMPARE(GasCaption(&instrument, 0), QStringLiteral("CO(500.0ppm)"));
    // A full scale of -1 has no rule of its own here, unlike MakeGasCaption.
    instrument.fullScale = -1.0f;
    QCOMPARE(GasCaption(&instrument, 0), QStringLiteral("CO(-1.0ppm)"));
    instrument.fullScale = -101.0f;
    QCOMPARE(GasCaption(&instrument, 0), QStringLiteral("CO(---)"));
    instrument.name = QStringLiteral(" ");
    QCOMPARE(GasCaption(&instrument, 0), QStringLiteral("----(---)"));
    QCOMPARE(GasCaption(static_cast<const FakeInstrument *>(nullptr), 0), QStringLiteral("----(---)"));
}

void tst_ValueTexts::decimalFormat_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("pattern");
    // Counts from 0 to 9 give that many zeros after the point. Anything outside gives the empty
    // pattern, which numberPatterns shows to be the general form.
    QTest::newRow("0") << 0 << "#0";
    QTest::newRow("1") << 1 << "#0.0";
    QTest::newRow("3") << 3 << "#0.000";
    QTest::newRow("9") << 9 << "#0.000000000";
    QTest::newRow("10") << 10 << "";
    QTest::newRow("-1") << -1 << "";
    QTest::newRow("-101") << -101 << "";
}

void tst_ValueTexts::decimalFormat()
{
    QFETCH(int, decimals);
    QFETCH(QString, pattern);
    QCOMPARE(DecimalFormat(qint16(decimals)), pattern);
}

void tst_ValueTexts::decimalsOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::newRow("0.01") << "0.01" << 2;
    QTest::newRow("10") << "10" << 0;
    QTest::newRow("right-aligned") << "    0.01" << 2;
    QTest::newRow("left-aligned whole") << "1       " << 0;
    // The count is the number of characters after the first point, not of digits: the 1 and two
    // blanks make 3, and 1.2.3 gives 3 for "2.3". Blanks in front of the number don't matter.
    QTest::newRow("blanks count") << "0.1  " << 3;
    QTest::newRow("first point") << "1.2.3" << 3;
    QTest::newRow("ends with a point") << "5." << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_ValueTexts::decimalsOf()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QCOMPARE(int(DecimalsOf(text)), decimals);
}

void tst_ValueTexts::decimalsOfOverflow()
{
    // A point followed by 32767 zeros is the longest tail whose count fits a qint16. One more
    // character must throw Failure and not wrap round to a negative count.
    const QString longest = QStringLiteral(".") + QString(std::numeric_limits<qint16>::max(), QLatin1Char('0'));
    QCOMPARE(int(DecimalsOf(longest)), int(std::numeric_limits<qint16>::max()));
    QVERIFY_THROWS_EXCEPTION(Failure, DecimalsOf(longest + QLatin1Char('0')));
}

void tst_ValueTexts::instValueText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<std::optional<QString>>("field");

    using Field = std::optional<QString>;
    // The field is 8 characters wide, filled with blanks on the left, and uses a point in each
    // locale.
    QTest::newRow("one decimal") << kEnglish << 12.5f << 1 << Field("    12.5");
    QTest::newRow("one decimal, comma locale") << kGerman << 12.5f << 1 << Field("    12.5");
    QTest::newRow("three decimals") << kGerman << 0.125f << 3 << Field("   0.125");
    // A count of 5 falls back to no decimals, and the tie 12.5 then goes to the even 12.
    QTest::newRow("other count: #0") << kEnglish << 12.5f << 5 << Field("      12");
    QTest::newRow("zero") << kEnglish << 0.0f << 0 << Field("       0");
    // Negative values and NaN still give a field, full of asterisks. A number that needs more than
    // 8 characters, or an infinite one, gives an empty optional instead, so a caller has to tell
    // the two cases apart.
    QTest::newRow("negative") << kEnglish << -0.1f << 1 << Field("********");
    QTest::newRow("not a number") << kEnglish << std::numeric_limits<float>::quiet_NaN() << 1 << Field("********");
    QTest::newRow("eight characters") << kEnglish << 12345678.0f << 0 << Field("12345678");
    QTest::newRow("eight with decimals") << kEnglish << 1234.567f << 3 << Field("1234.567");
    QTest::newRow("nine characters") << kEnglish << 12345.678f << 3 << Field();
    QTest::newRow("too many digits") << kEnglish << 123456789.0f << 0 << Field();
    QTest::newRow("infinite") << kEnglish << std::numeric_limits<float>::infinity() << 0 << Field();
}

void tst_ValueTexts::instValueText()
{
    QFETCH(QLocale, locale);
    QFETCH(float, value);
    QFETCH(int, decimals);
    QFETCH(std::optional<QString>, field);
    QLocale::setDefault(locale);
    QCOMPARE(InstValueText(value, qint16(decimals)), field);
}

void tst_ValueTexts::roundToStep_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("step");
    QTest::addColumn<float>("result");

    // The value is divided by the step, rounded to a whole number and multiplied back: 12.34 / 0.5
    // = 24.68 becomes 25, and 25 * 0.5 = 12.5.
    QTest::newRow("to a half") << 12.34f << 0.5f << 12.5f;
    QTest::newRow("to a tenth") << 1.26f << 0.1f << 1.3f;
    // The tie is in the quotient: 0.25 / 0.5 = 0.5 goes to the even 0, and 0.75 / 0.5 = 1.5 goes
    // to the even 2, which gives 1.0.
    QTest::newRow("half to even, down") << 0.25f << 0.5f << 0.0f;
    QTest::newRow("half to even, up") << 0.75f << 0.5f << 1.0f;
    QTest::newRow("step 0: no rounding") << 12.34f << 0.0f << 12.34f;
    // A negative value gives 0 and not the nearest step, although -3 is itself a multiple of 0.5.
    QTest::newRow("negative value") << -3.0f << 0.5f << 0.0f;
    QTest::newRow("beyond 16 bits") << 50000.0f << 1.0f << 50000.0f;
    // 1278700 is also the largest result in the table of expandValue16. Divided by 0.1 it gives
    // 12787000, far more than a 16-bit integer can hold.
    QTest::newRow("far beyond 16 bits") << 1278700.0f << 0.1f << 1278700.0f;
    // The quotient is about 3e48, while a single ends near 3.4e38. Computed in single precision it
    // would become infinite and the value would be lost.
    QTest::newRow("quotient beyond single precision") << 3e38f << 1e-10f << 3e38f;
}

void tst_ValueTexts::roundToStep()
{
    QFETCH(float, value);
    QFETCH(float, step);
    QFETCH(float, result);
    // QCOMPARE allows singles a small relative difference, so 13 * 0.1 may miss 1.3 in its last
    // bits. An expected 0 gets no such slack.
    QCOMPARE(RoundToStep(value, step), result);
}

void tst_ValueTexts::intervalIndex_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("index");
    // The position in this list is the expected index, so the order matters, and the loop bound
    // must follow its length.
    const int intervals[] = {10, 20, 30, 60, 180, 300, 600};
    for (int i = 0; i < 7; ++i)
        QTest::addRow("%d s", intervals[i]) << intervals[i] << i;
    // A time that isn't in the list gives 5, the same index as 300 s, and so do zero and negative
    // times. The result alone doesn't tell whether the time was known.
    QTest::newRow("45 s") << 45 << 5;
    QTest::newRow("0 s") << 0 << 5;
    QTest::newRow("-10 s") << -10 << 5;
}

void tst_ValueTexts::intervalIndex()
{
    QFETCH(int, seconds);
    QFETCH(int, index);
    QCOMPARE(int(IntervalIndex(qint16(seconds))), index);
}

void tst_ValueTexts::expandValue16_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<float>("value");
    QTest::newRow("0") << 0 << 0.0f;
    // Up to 0xD000 the raw number is the value. Above it each step counts 100 on a base of 50000:
    // 53249 gives 50000 + 1 * 100 = 50100, and 65535 gives 50000 + 12287 * 100 = 1278700.
    QTest::newRow("0xD000") << 53248 << 53248.0f;
    QTest::newRow("0xD001") << 53249 << 50100.0f;
    QTest::newRow("0xFFFF") << 65535 << 1278700.0f;
}

void tst_ValueTexts::expandValue16()
{
    QFETCH(int, raw);
    QFETCH(float, value);
    QCOMPARE(ExpandValue16(raw), value);
}

// The tests need no window system, so the main function creates only a QCoreApplication. The moc
// file is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_ValueTexts)
#include "tst_valuetexts.moc"
