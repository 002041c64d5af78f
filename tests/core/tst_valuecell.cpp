// The one rule of value cells: status codes as their texts, values that are no numbers as
// "-----", the others in their range, and trend samples of dual-unit channels divided into the
// normal unit.

#include "core/ValueCell.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>
#include <map>

using namespace valuecell;

namespace {

// CH4 0-100.0 %LEL with an upper limit of 50; a low range 0-10.00 ppm; factor 20.
ChannelScale dualUnitScale()
{
    // The sample rows rest on these numbers: a sample of 100 in the normal range shows as 100 / 20
    // = 5.0 %LEL, while a low-range one keeps its value, with two decimals and ppm.
    ChannelScale scale;
    scale.decimals = 1;
    scale.fullScale = 100;
    scale.upperLimit = 50;
    scale.unit = QStringLiteral("%LEL");
    scale.lowDecimals = 2;
    scale.lowFullScale = 10;
    scale.lowUnit = QStringLiteral("ppm");
    scale.factor = 20;
    return scale;
}

// A stored log's channel 0 with every field the scale reads.
class FakeRecord : public GasChannelSource
{
public:
    QVariant GasListInfo(qint16 gasNo, qint16 types) const override
    {
        // A channel other than 0, like a field that was not filled in, answers with an invalid
        // QVariant. scaleOfARecord() uses this for a channel the record does not hold.
        if (gasNo != 0)
            return QVariant();
        const auto it = fields.find(types);
        return it == fields.end() ? QVariant() : it->second;
    }
    CaptionRule captionRule() const override { return CaptionRule::Plain; }

    std::map<qint16, QVariant> fields;
};

// Of type float, as the table columns demand; a double constant would not match them.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

} // namespace

class TestValueCell : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every row, also when a check fails, so the German default
    // of commaDecimal() cannot reach the tests that follow and expect a decimal point.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void valueText_data();
    void valueText();
    void sampleText_data();
    void sampleText();
    void unitApart_data();
    void unitApart();
    void commaDecimal();
    void codeText_data();
    void codeText();
    void lowRangeBits_data();
    void lowRangeBits();
    void scaleOfARecord();
};

void TestValueCell::valueText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("lowRange");
    QTest::addColumn<QString>("text");
    QTest::newRow("reading") << 12.34f << false << "12.3 %LEL";
    QTest::newRow("low range") << 2.5f << true << "2.50 ppm";
    QTest::newRow("over") << 100.06f << false << "OVER";
    QTest::newRow("over the low range") << 10.01f << true << "over";
    QTest::newRow("minus over") << -5.1f << false << "-OVER";
    QTest::newRow("no data") << -101.0f << false << "-----";
    QTest::newRow("blank mark") << -118.0f << false << "-----";
    QTest::newRow("not recorded") << -121.0f << false << "*****";
    // Far above the full scale of 100, yet shown as its mark: marks are recognised before the
    // range is checked, or this would read OVER. The next two rows hold the same rule.
    QTest::newRow("image mark 56797") << 56797.0f << false << "*****";
    QTest::newRow("image mark 65287") << 65287.0f << false << "-----";
    QTest::newRow("image mark 65535") << 65535.0f << true << "-----";
    // -104 lies far below the range and would be "-OVER" if codes were not looked up first.
    QTest::newRow("status code, never minus over") << -104.0f << false << "ALARM";
    QTest::newRow("minus alarm code") << -197.0f << false << "-OVER";
    QTest::newRow("failure code") << -133.0f << true << "Fail(Com.)";
    QTest::newRow("temperature normal") << -298.0f << false << "Temp NORMAL";
    // A negative number counts as a code only if it has a long text. -208 has none, so it goes
    // through the range check as a reading.
    QTest::newRow("code without a long text is a number") << -208.0f << false << "-OVER";
    // NaN compares false with both ends of a range, so a range check would let it pass as a
    // number; it has to be caught apart.
    QTest::newRow("not a number") << kNaN << false << "-----";
    QTest::newRow("infinite") << kInfinity << false << "-----";
    QTest::newRow("minus infinite") << -kInfinity << false << "-----";
}

void TestValueCell::valueText()
{
    QFETCH(float, value);
    QFETCH(bool, lowRange);
    QTEST(ValueText(value, lowRange, dualUnitScale()), "text");
}

void TestValueCell::sampleText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("lowRange");
    QTest::addColumn<float>("factor");
    QTest::addColumn<QString>("lowUnit");
    QTest::addColumn<QString>("text");
    QTest::newRow("normal range divided") << 100.0f << false << 20.0f << "ppm"
                                          << "5.0 %LEL";
    QTest::newRow("low range as stored") << 2.5f << true << 20.0f << "ppm"
                                         << "2.50 ppm";
    // 2002 / 20 = 100.1, just over the full scale of 100: the range applies to the quotient.
    QTest::newRow("divided over the full scale") << 2002.0f << false << 20.0f << "ppm"
                                                 << "OVER";
    QTest::newRow("divided below the upper limit") << -120.0f << false << 20.0f << "ppm"
                                                   << "-OVER";
    // Divided, -103 would be -5.15 and the warning would be lost; codes and marks are sorted out
    // before the division.
    QTest::newRow("code not divided") << -103.0f << false << 20.0f << "ppm"
                                      << "WARNING";
    QTest::newRow("no data not divided") << -101.0f << false << 20.0f << "ppm"
                                         << "-----";
    QTest::newRow("image mark not divided") << 65535.0f << false << 20.0f << "ppm"
                                            << "-----";
    // With equal units there is nothing to convert, so 50 stays 50.0 instead of becoming 2.5.
    QTest::newRow("same unit") << 50.0f << false << 20.0f << "%LEL"
                               << "50.0 %LEL";
    // From here on come factors that cannot divide: no data, zero, negative, NaN, infinite. The
    // sample is then shown as stored; with infinity, for one, division would turn 50 into 0.0.
    QTest::newRow("factor of no data") << 50.0f << false << -101.0f << "ppm"
                                       << "50.0 %LEL";
    QTest::newRow("blanked channel's factor") << 50.0f << false << 0.0f << "ppm"
                                              << "50.0 %LEL";
    QTest::newRow("negative factor") << 50.0f << false << -2.0f << "ppm"
                                     << "50.0 %LEL";
    QTest::newRow("factor not a number") << 50.0f << false << kNaN << "ppm"
                                         << "50.0 %LEL";
    QTest::newRow("factor infinite") << 50.0f << false << kInfinity << "ppm"
                                     << "50.0 %LEL";
    // 3e38 / 1e-30 is 3e68, far beyond the largest float of about 3.4e38, so the quotient is no
    // longer a number to show and gives dashes, not OVER.
    QTest::newRow("tiny factor") << 3e38f << false << 1e-30f << "ppm"
                                 << "-----";
    QTest::newRow("sample not a number") << kNaN << false << 20.0f << "ppm"
                                         << "-----";
}

void TestValueCell::sampleText()
{
    QFETCH(float, value);
    QFETCH(bool, lowRange);
    QFETCH(float, factor);
    QFETCH(QString, lowUnit);
    ChannelScale scale = dualUnitScale();
    scale.factor = factor;
    scale.lowUnit = lowUnit;
    QTEST(SampleText(value, lowRange, scale), "text");
}

// A sample with the unit apart, and the same sample with the unit joined.
void TestValueCell::unitApart_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("lowRange");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("joined");
    QTest::newRow("number") << 100.0f << false << "5.0"
                            << "%LEL"
                            << "5.0 %LEL";
    QTest::newRow("low range") << 2.5f << true << "2.50"
                               << "ppm"
                               << "2.50 ppm";
    // 2100 / 20 = 105 is over range. The unit is still handed out beside OVER, although the joined
    // text leaves it off; for "-OVER", codes and no data it is emptied.
    QTest::newRow("over") << 2100.0f << false << "OVER"
                          << "%LEL"
                          << "OVER";
    QTest::newRow("minus over") << -120.0f << false << "-OVER"
                                << ""
                                << "-OVER";
    QTest::newRow("code") << -104.0f << false << "ALARM"
                          << ""
                          << "ALARM";
    QTest::newRow("no data") << -101.0f << true << "-----"
                             << ""
                             << "-----";
    QTest::newRow("not a number") << kNaN << false << "-----"
                                  << ""
                                  << "-----";
}

void TestValueCell::unitApart()
{
    QFETCH(float, value);
    QFETCH(bool, lowRange);
    // Primed with text so that the rows expecting an empty unit fail if SampleText() does not
    // clear the argument.
    QString unit = QStringLiteral("left over");
    QTEST(SampleText(value, lowRange, dualUnitScale(), unit), "text");
    QTEST(unit, "unit");
    QTEST(SampleText(value, lowRange, dualUnitScale()), "joined");
}

void TestValueCell::commaDecimal()
{
    // The decimal sign comes from the default QLocale at the time of the call, so no scale or
    // argument has to change.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(SampleText(100.0f, false, dualUnitScale()), QStringLiteral("5,0 %LEL"));
    QCOMPARE(ValueText(2.5f, true, dualUnitScale()), QStringLiteral("2,50 ppm"));
}

void TestValueCell::codeText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("code") << -103.0f << 1 << "WARNING";
    QTest::newRow("no data") << -101.0f << 1 << "-----";
    // 5.25 is exact in binary, a true half, and comes out as 5.2 and not 5.3.
    QTest::newRow("number") << 5.25f << 1 << "5.2";
    QTest::newRow("number without decimals") << 5.0f << 7 << "5";
    QTest::newRow("not a number") << kNaN << 1 << "-----";
}

void TestValueCell::codeText()
{
    QFETCH(float, value);
    QFETCH(int, decimals);
    QTEST(CodeText(value, qint16(decimals)), "text");
}

void TestValueCell::lowRangeBits_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("lowRange");
    // 0x12 is 0x10 + 0x02, so bit 0x10 is set and 0x01 is clear.
    QTest::newRow("bit set") << 0x12 << 0x10 << true;
    QTest::newRow("bit clear") << 0x12 << 0x01 << false;
    QTest::newRow("no bits") << 0 << 0x01 << false;
    // In two's complement -101 ends in 1001 1011, so a plain bitwise AND would find both 0x01 and
    // 0x02 set; no data has to be refused before the bit is tested.
    QTest::newRow("bits of no data") << -101 << 0x01 << false;
    QTest::newRow("bits of no data, another bit") << -101 << 0x02 << false;
}

void TestValueCell::lowRangeBits()
{
    QFETCH(int, bits);
    QFETCH(int, bit);
    QTEST(inLowRange(bits, bit), "lowRange");
}

void TestValueCell::scaleOfARecord()
{
    FakeRecord record;
    // The same numbers as in dualUnitScale(), so the texts expected below show that channelScale()
    // puts the fields in their places.
    record.fields = {{GasChannelInfo::Point, 1},
                     {GasChannelInfo::Full, 100.0f},
                     {GasChannelInfo::UpperLimit, 50},
                     {GasChannelInfo::Unit, QStringLiteral("%LEL")},
                     {GasChannelInfo::Point_l, 2},
                     {GasChannelInfo::Full_l, 10.0f},
                     {GasChannelInfo::Unit_l, QStringLiteral("ppm")},
                     {GasChannelInfo::Factor, 20.0f}};
    const ChannelScale scale = channelScale(record, 0);
    QCOMPARE(SampleText(100.0f, false, scale), QStringLiteral("5.0 %LEL"));
    QCOMPARE(ValueText(2.5f, true, scale), QStringLiteral("2.50 ppm"));
    QCOMPARE(ValueText(-6.0f, false, scale), QStringLiteral("-OVER"));
    QVERIFY(scale.dividesSamples());

    // A channel the record does not hold: no gas, nothing divided.
    const ChannelScale missing = channelScale(record, 3);
    QVERIFY(!missing.dividesSamples());
    // The no-data value needs no scale, so the dashes appear even for a channel without fields.
    QCOMPARE(ValueText(-101.0f, false, missing), QStringLiteral("-----"));
}

QTEST_GUILESS_MAIN(TestValueCell)
#include "tst_valuecell.moc"
