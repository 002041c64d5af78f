/*
 * Checks how a text becomes one field of a separated line: it is quoted only if it holds the
 * separator in use, a quote or a line break, and otherwise stays as it is.
 */
#include "core/CsvField.h"
#include "support/TestMain.h"

#include <QtTest>

class TestCsvField : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
};

void TestCsvField::fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << "ST-A"
                           << ","
                           << "ST-A";
    QTest::newRow("no data keeps its dash") << "-----"
                                            << ","
                                            << "-----";
    QTest::newRow("separator") << "ST,A"
                               << ","
                               << "\"ST,A\"";
    // A comma is plain data in a tab-separated line, so quoting depends on the separator passed
    // in.
    QTest::newRow("other separator's character") << "ST,A"
                                                 << "\t"
                                                 << "ST,A";
    QTest::newRow("tab separator") << "a\tb"
                                   << "\t"
                                   << "\"a\tb\"";
    QTest::newRow("semicolon list") << "0,5"
                                    << ";"
                                    << "0,5";
    // Each inner quote is doubled and one pair is put around the whole: 9 characters become 13.
    QTest::newRow("quote doubled") << "CO \"high\""
                                   << ","
                                   << "\"CO \"\"high\"\"\"";
    QTest::newRow("line feed") << "a\nb"
                               << ","
                               << "\"a\nb\"";
    // A carriage return alone needs quotes too, as some readers end a row at it.
    QTest::newRow("carriage return") << "a\rb"
                                     << ","
                                     << "\"a\rb\"";
    // An empty text gives an empty field, not a pair of quotes.
    QTest::newRow("empty") << ""
                           << ","
                           << "";
}

void TestCsvField::fields()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    // QTEST looks up the expected value by column name, so "field" must match the name given in
    // fields_data.
    QTEST(CsvField(text, separator), "field");
}

KV_TEST_MAIN(TestCsvField)
#include "tst_csvfield.moc"
