/*
 * Checks which colour StatusCodeColor gives a cell, from a status code and the base colour the
 * cell already has. colours_data() holds one row per case and colours() runs once for each. Where
 * the base matters, the rows use one that is not 0, which shows whether the result keeps it,
 * replaces it or drops to 0.
 */
#include "core/StatusCodeColor.h"
#include "platform/wincolor.h"
#include "support/TestMain.h"

#include <QtTest>

class TestStatusCodeColor : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
};

void TestStatusCodeColor::colours_data()
{
    using wincolor::rgb;
    QTest::addColumn<qint32>("code");
    QTest::addColumn<quint32>("base");
    QTest::addColumn<quint32>("colour");

    const quint32 red = rgb(255, 0, 0);
    const quint32 grey = rgb(128, 128, 128);
    QTest::newRow("no data, uncoloured cell") << -101 << 0u << 0u;
    // The base decides here: with a base of 0 the code -101 gives 0, with any colour such as red
    // it gives light grey.
    QTest::newRow("no data, coloured cell") << -101 << red << rgb(192, 192, 192);
    QTest::newRow("zero, coloured cell") << 0 << red << rgb(192, 192, 192);
    QTest::newRow("NORMAL") << -102 << 0u << rgb(64, 192, 128);
    QTest::newRow("WARNING") << -103 << 0u << rgb(255, 128, 0);
    QTest::newRow("ALARM") << -104 << red << red;
    QTest::newRow("STEL") << -105 << 0u << rgb(255, 192, 192);
    QTest::newRow("TWA") << -106 << 0u << rgb(192, 128, 192);
    QTest::newRow("A-1H") << -112 << 0u << rgb(192, 128, 192);
    QTest::newRow("OVER") << -107 << 0u << rgb(255, 64, 64);
    QTest::newRow("PANIC") << -109 << 0u << rgb(255, 64, 64);
    QTest::newRow("ALARM H") << -110 << 0u << rgb(255, 0, 128);
    QTest::newRow("temperature failure") << -114 << 0u << rgb(200, 200, 200);
    QTest::newRow("first failure family, top") << -130 << 0u << grey;
    QTest::newRow("first failure family, bottom") << -140 << 0u << grey;
    // A code in the gap drops the red base and gives 0.
    QTest::newRow("between the families") << -145 << red << 0u;
    QTest::newRow("second family") << -150 << 0u << grey;
    QTest::newRow("second family, -158 excluded") << -158 << red << 0u;
    QTest::newRow("second family, -167") << -167 << 0u << grey;
    // Codes -164 and -168 lie among the grey ones but return the base. An odd colour such as (1,
    // 2, 3) can only come from the argument.
    QTest::newRow("OK result keeps the base") << -164 << rgb(1, 2, 3) << rgb(1, 2, 3);
    QTest::newRow("PUMP OK keeps the base") << -168 << 0u << 0u;
    QTest::newRow("minus-side alarm") << -193 << 0u << rgb(160, 160, 0);
    QTest::newRow("minus-side bottom") << -201 << 0u << rgb(160, 160, 0);
    QTest::newRow("minus-side A-1H") << -210 << 0u << rgb(160, 160, 0);
    QTest::newRow("temperature normal") << -298 << 0u << rgb(160, 160, 0);
    QTest::newRow("a reading") << 5 << red << 0u;
    QTest::newRow("mode event") << -170 << red << 0u;
}

void TestStatusCodeColor::colours()
{
    QFETCH(qint32, code);
    QFETCH(quint32, base);
    // QTEST compares with the row's "colour" column directly, so that column needs no QFETCH.
    QTEST(StatusCodeColor(code, base), "colour");
}

KV_TEST_MAIN(TestStatusCodeColor)
#include "tst_statuscodecolor.moc"
