/*
 * Checks twip-to-pixel conversion against the screen's own resolution, and 32-bit colour values
 * against QColor and the application's palette. Each _data slot fills a table of inputs and
 * expected results, and QtTest runs the slot of the same name once per row. The conversion tests
 * with fixed figures skip themselves on a screen of another resolution, while the first one
 * derives its expectations from the resolution it finds.
 */
#include "platform/twips.h"
#include "platform/wincolor.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void twipsAtTheScreenDpi();
    void twipsToPixels_data();
    void twipsToPixels();
    void twipsRectangle();

    void colourValues_data();
    void colourValues();
    void systemColours_data();
    void systemColours();
    void validColourValues_data();
    void validColourValues();
};

void TestUnits::twipsAtTheScreenDpi()
{
    QVERIFY(twips::dpiX() > 0);
    QCOMPARE(twips::perPixelX(), 1440.0 / twips::dpiX());
    QCOMPARE(twips::perPixelY(), 1440.0 / twips::dpiY());
    // 1440 twips make an inch, so the result must be the resolution itself, rounded, whatever the
    // screen.
    QCOMPARE(twips::toPixelsX(1440), qRound(twips::dpiX()));
    QCOMPARE(twips::toPixelsY(1440), qRound(twips::dpiY()));
}

// The suite's screen has 96 dots per inch: 15 twips to the pixel.
void TestUnits::twipsToPixels_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("inch") << 1440.0 << 96;
    QTest::newRow("one pixel") << 15.0 << 1;
    // 7 / 15 is about 0.47 and rounds to 0; 8 / 15 in the next row is about 0.53 and rounds to 1.
    QTest::newRow("under half a pixel") << 7.0 << 0;
    QTest::newRow("over half a pixel") << 8.0 << 1;
    QTest::newRow("negative") << -1440.0 << -96;
    QTest::newRow("zero") << 0.0 << 0;
}

void TestUnits::twipsToPixels()
{
    if (twips::dpiX() != 96 || twips::dpiY() != 96)
        QSKIP("the screen does not have 96 dots per inch");
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(twips::toPixelsX(twips), pixels);
    QCOMPARE(twips::toPixelsY(twips), pixels);
    // The way back starts from the rounded pixels, not the row's twips: 8 twips become 1 pixel,
    // which gives 15 twips.
    QCOMPARE(twips::fromPixelsX(pixels), int(std::lround(pixels * 15.0)));
    QCOMPARE(twips::fromPixelsY(pixels), int(std::lround(pixels * 15.0)));
}

void TestUnits::twipsRectangle()
{
    if (twips::dpiX() != 96 || twips::dpiY() != 96)
        QSKIP("the screen does not have 96 dots per inch");
    // The last two figures are a width and a height: 2880 / 15 = 192 and 360 / 15 = 24. Four
    // different results expose swapped arguments.
    QCOMPARE(twips::toPixels(1440, 720, 2880, 360), QRect(96, 48, 192, 24));
}

void TestUnits::colourValues_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red in the low byte") << quint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("green") << quint32(0x00FF00) << QColor(0, 255, 0);
    QTest::newRow("blue in the third byte") << quint32(0xFF0000) << QColor(0, 0, 255);
    // Three different bytes show the order: 0x56, the lowest, is red, 0x34 green and 0x12 blue.
    QTest::newRow("mixed") << quint32(0x123456) << QColor(0x56, 0x34, 0x12);
    QTest::newRow("black") << quint32(0) << QColor(0, 0, 0);
    QTest::newRow("white") << quint32(0xFFFFFF) << QColor(255, 255, 255);
}

void TestUnits::colourValues()
{
    QFETCH(quint32, value);
    QFETCH(QColor, colour);
    QCOMPARE(wincolor::toQColor(value), colour);
    QCOMPARE(wincolor::fromQColor(colour), value);
    QCOMPARE(wincolor::rgb(colour.red(), colour.green(), colour.blue()), value);
}

void TestUnits::systemColours_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("colour");
    // Expected colours are read from the palette in force, so the rows do not depend on one theme.
    const QPalette palette = QGuiApplication::palette();
    QTest::newRow("button face") << quint32(0x8000000F) << palette.color(QPalette::Button);
    QTest::newRow("button text") << quint32(0x80000012) << palette.color(QPalette::ButtonText);
    QTest::newRow("window background") << quint32(0x80000005) << palette.color(QPalette::Base);
    QTest::newRow("window text") << quint32(0x80000008) << palette.color(QPalette::Text);
    QTest::newRow("highlight") << quint32(0x8000000D) << palette.color(QPalette::Highlight);
    // A default QColor is invalid and differs from black, so an unknown index cannot pass by
    // giving black.
    QTest::newRow("unknown index") << quint32(0x80000063) << QColor();
}

void TestUnits::systemColours()
{
    QFETCH(quint32, value);
    QFETCH(QColor, colour);
    // Compared one way only, as a palette colour does not tell which index it came from.
    QCOMPARE(wincolor::toQColor(value), colour);
}

void TestUnits::validColourValues_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("black") << quint32(0) << true;
    QTest::newRow("white") << quint32(0xFFFFFF) << true;
    QTest::newRow("beyond 24 bits") << quint32(0x1000000) << false;
    QTest::newRow("system colour") << quint32(0x8000000F) << true;
    QTest::newRow("unknown system colour") << quint32(0x80000063) << false;
    // The low byte is that of the valid row 0x8000000F, so a check of that byte alone would
    // wrongly accept this value.
    QTest::newRow("system colour with stray bits") << quint32(0x8000010F) << false;
}

void TestUnits::validColourValues()
{
    QFETCH(quint32, value);
    QTEST(wincolor::isValid(value), "valid");
}

KV_TEST_MAIN(TestUnits)
#include "tst_units.moc"
