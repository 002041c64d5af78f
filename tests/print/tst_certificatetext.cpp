/*
 * Checks how certificate texts are cut into printed lines and how one record of a calibration
 * table becomes a certificate sheet. The cutting tests pass a text and a kind of rows to Cut and
 * compare the lines, the one-line flag and the rest that finds no room. The sheet tests build
 * small grids with calibrationTable and summary, pass them to FillFromTable, and compare the sheet
 * or its absence. Dates are read in the default locale, which init therefore sets before each
 * test.
 */
#include "platform/FlexGrid.h"
#include "print/CertificateFill.h"
#include "print/CertificateText.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QtTest>

using certificate::Rows;

namespace {

// The letters run through the alphabet again and again, so a cut at the wrong place shows in the
// text and not just in its length. Character 59 of chars(60), counted from 0, is 'h', since 59 %
// 26 is 7.
QString chars(int count, QChar first = QLatin1Char('a'))
{
    QString text;
    for (int k = 0; k < count; ++k)
        text += QChar(first.unicode() + k % 26);
    return text;
}

// A calibration-history table of one record: its date and gas captions, its Before row (row 2)
// with the SeqNo in column 9, and its After row.
std::unique_ptr<FlexGrid> calibrationTable(const QString &date, const QStringList &captions, const QStringList &before,
                                           const QStringList &after, const QString &seqNo)
{
    // Row 1 holds the date and captions, row 2 the Before and row 3 the After readings. Gases
    // start in column 3, so six fit before the SeqNo in column 9. Both lists of readings must be
    // at least as long as captions, because one index reads all three.
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(10);
    grid->setRows(4);
    grid->setTextMatrix(1, 1, date);
    for (int k = 0; k < captions.size(); ++k) {
        grid->setTextMatrix(1, 3 + k, captions.at(k));
        grid->setTextMatrix(2, 3 + k, before.at(k));
        grid->setTextMatrix(3, 3 + k, after.at(k));
    }
    grid->setTextMatrix(1, 9, seqNo);
    grid->setTextMatrix(2, 9, seqNo);
    return grid;
}

// Serial number, station and user stand in column 1 of rows 1 to 3; recordFillsTheReport expects
// them in the sheet in that order.
std::unique_ptr<FlexGrid> summary()
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(2);
    grid->setRows(4);
    grid->setTextMatrix(1, 1, QStringLiteral("A1234"));
    grid->setTextMatrix(2, 1, QStringLiteral("ST-01"));
    grid->setTextMatrix(3, 1, QStringLiteral("USER'1"));
    return grid;
}

} // namespace

class TestCertificateText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cutting_data();
    void cutting();
    void limitsOfTheTextBoxes();
    void recordFillsTheReport();
    void missingReadingLeavesItsColumnEmpty();
    void seqNoMustBeAWholeNumber_data();
    void seqNoMustBeAWholeNumber();
    void issueDate_data();
    void issueDate();
};

// issueDate changes the default locale of the whole process, so it is set again before each test
// and data row; the US dates in the other tests depend on it.
void TestCertificateText::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Rows::Two starts a new line only at a line break and holds two lines. Rows::Three and
// Rows::Observation also cut a long line after 59 characters and hold three and five lines. What
// does not fit is the rest, and oneLine is true only when a single line comes out.
void TestCertificateText::cutting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<QString>("rest");
    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("empty") << QString() << Rows::Two << QStringList{QString()} << true << QString();
    QTest::newRow("59 characters") << chars(59) << Rows::Three << QStringList{chars(59)} << true << QString();
    // One character over the limit: 59 stay on the first line and the last one moves to the
    // second.
    QTest::newRow("60 characters") << chars(60) << Rows::Three << QStringList{chars(59), chars(60).mid(59)} << false
                                   << QString();
    // The break before the rest is dropped; the rest starts with the text of the third line.
    QTest::newRow("two-row, three lines")
        << QStringLiteral("a\r\nb\r\nc") << Rows::Two << QStringList{"a", "b"} << false << QStringLiteral("c");
    // A lone line feed, as typed in a text box, cuts just like a carriage return and line feed.
    QTest::newRow("typed line breaks") << QStringLiteral("a\nb\nc") << Rows::Two << QStringList{"a", "b"} << false
                                       << QStringLiteral("c");
    // No cut at 59 here: the 80 characters stay on one line because Rows::Two looks at breaks
    // alone.
    QTest::newRow("two-row, 80 before the break")
        << chars(80) + crlf + QStringLiteral("x") << Rows::Two << QStringList{chars(80), "x"} << false << QString();
    // The 80 characters become 59 and 21, and the text after the break takes the third and last
    // line.
    QTest::newRow("three-row, 80 before the break")
        << chars(80) + crlf + QStringLiteral("x") << Rows::Three << QStringList{chars(59), chars(80).mid(59), "x"}
        << false << QString();
    // Sixty characters followed by a break stay together, while the same sixty without a break are
    // cut into 59 and 1. The break at the end still opens an empty second line.
    QTest::newRow("three-row, break after 60")
        << chars(60) + crlf << Rows::Three << QStringList{chars(60), QString()} << false << QString();
    // The closing break counts as the start of another line, so a short text with one is no longer
    // oneLine.
    QTest::newRow("three-row, line then break")
        << QStringLiteral("abc") + crlf << Rows::Three << QStringList{"abc", QString()} << false << QString();
    // Three lines of 59 take 177 characters; the other 23 are the rest.
    QTest::newRow("three-row, 200 characters")
        << chars(200) << Rows::Three
        << QStringList{chars(200).left(59), chars(200).mid(59, 59), chars(200).mid(118, 59)} << false
        << chars(200).mid(177);
    // Five lines are the most; the rest keeps the break between its own lines.
    QTest::newRow("observations, seven lines")
        << QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7") << Rows::Observation
        << QStringList{"1", "2", "3", "4", "5"} << false << QStringLiteral("6\r\n7");
    // Five lines of 59 would hold 295 characters, so 291 fit, with 55 on the last line and no
    // rest.
    QTest::newRow("observations, 291 characters")
        << chars(291) << Rows::Observation
        << QStringList{chars(291).left(59), chars(291).mid(59, 59), chars(291).mid(118, 59), chars(291).mid(177, 59),
                       chars(291).mid(236, 59)}
        << false << QString();
    QTest::newRow("japanese") << QStringLiteral("東京都千代田区\n試験所") << Rows::Two
                              << QStringList{QStringLiteral("東京都千代田区"), QStringLiteral("試験所")} << false
                              << QString();
}

void TestCertificateText::cutting()
{
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    QFETCH(QStringList, lines);
    QFETCH(bool, oneLine);
    QFETCH(QString, rest);
    const certificate::CutText cut = certificate::Cut(text, rows);
    QCOMPARE(cut.lines, lines);
    QCOMPARE(cut.oneLine, oneLine);
    QCOMPARE(cut.rest, rest);
    // PrintsWhole has to give the same answer as Cut: true exactly when nothing is left over.
    QCOMPARE(certificate::PrintsWhole(text, rows), rest.isEmpty());
}

// Ties the length limit of each text box to the cutting. A maxLength too large for the rows of its
// field would leave a rest, and the failure then names the control. Fields without rows are
// skipped, as there is no kind of cutting to try them with.
void TestCertificateText::limitsOfTheTextBoxes()
{
    // Every text a box takes prints whole when it holds no line break.
    for (const certificate::TextField &field : certificate::TextFields())
        if (field.rows)
            QVERIFY2(certificate::PrintsWhole(chars(field.maxLength), *field.rows), qPrintable(field.control));
}

void TestCertificateText::recordFillsTheReport()
{
    const auto table = calibrationTable(
        QStringLiteral("3/14/2024 9:00:05 AM"), {"CO(500ppm)", "H2S(30.0ppm)", "O2(25.0vol%)", "CH4(100%LEL)"},
        {"12", "1.5", "20.9", "3"}, {"250", "15.0", "20.9", "50"}, QStringLiteral("70001"));
    // The 2 is the Before row; the date and captions are expected in the row above it and the
    // After readings in the row below.
    const std::optional<certificate::RecordReport> report =
        certificate::FillFromTable(*table, 2, *summary(), QStringLiteral("Maker"), QStringLiteral("KV-Dorin"));
    QVERIFY(report);
    QCOMPARE(report->seqNo, 70001);
    const certificate::Sheet &sheet = report->sheet;
    // Only the date of the table cell is kept; its time of day is dropped.
    QCOMPARE(sheet.issueDate, QStringLiteral("3/14/2024"));
    QCOMPARE(sheet.serial, QStringLiteral("A1234"));
    QCOMPARE(sheet.station, QStringLiteral("ST-01"));
    QCOMPARE(sheet.user, QStringLiteral("USER'1"));
    QCOMPARE(sheet.maker, QStringLiteral("Maker"));
    QCOMPARE(sheet.model, QStringLiteral("KV-Dorin"));
    // Neither grid holds a certificate number, so the sheet comes back without one.
    QCOMPARE(sheet.number, QString());
    // A caption such as "CO(500ppm)" is taken apart: the name with the bare unit gives "CO(ppm)",
    // and the full scale with its unit gives the range "0-500ppm". Decimals stay as written, so
    // 30.0 does not become 30.
    const QStringList gases{"CO(ppm)", "H2S(ppm)", "O2(vol%)", "CH4(%LEL)"};
    const QStringList ranges{"0-500ppm", "0-30.0ppm", "0-25.0vol%", "0-100%LEL"};
    const QStringList before{"12", "1.5", "20.9", "3"};
    const QStringList after{"250", "15.0", "20.9", "50"};
    for (int k = 0; k < 4; ++k) {
        const certificate::GasColumn &gas = sheet.gases.at(std::size_t(k));
        QCOMPARE(gas.gas, gases.at(k));
        QCOMPARE(gas.range, ranges.at(k));
        QCOMPARE(gas.before, before.at(k));
        QCOMPARE(gas.after, after.at(k));
        // The concentration is the After reading given a second time, not a value of its own.
        QCOMPARE(gas.concentration, gas.after);
        QCOMPARE(gas.result, QStringLiteral("PASS"));
    }
    // The table has four gases, so the fifth column of the sheet stays blank.
    QCOMPARE(sheet.gases.at(4).gas, QString());
}

void TestCertificateText::missingReadingLeavesItsColumnEmpty()
{
    const auto table =
        calibrationTable(QStringLiteral("3/14/2024"), {"CO(500ppm)", "H2S(30.0ppm)", "NOUNIT", "----(---)"},
                         {"12", "1.5", "4", "-----"}, {"250", "-----", "5", "-----"}, QStringLiteral("7"));
    const auto report = certificate::FillFromTable(*table, 2, *summary(), QString(), QString());
    QVERIFY(report);
    QCOMPARE(report->sheet.gases.at(0).result, QStringLiteral("PASS"));
    // The H2S After reading is "-----", so its whole column stays blank, the gas name included,
    // although the Before reading is there.
    QCOMPARE(report->sheet.gases.at(1).gas, QString());
    QCOMPARE(report->sheet.gases.at(1).result, QString());
    // Without brackets in the caption there is no scale or unit to take out: the whole caption is
    // the gas name and the range stops after "0-".
    QCOMPARE(report->sheet.gases.at(2).gas, QStringLiteral("NOUNIT"));
    QCOMPARE(report->sheet.gases.at(2).range, QStringLiteral("0-"));
    QCOMPARE(report->sheet.gases.at(3).result, QString());
    QCOMPARE(report->sheet.issueDate, QStringLiteral("3/14/2024"));
}

// FillFromTable returns no report when the SeqNo is not a whole number that fits 32 bits, or when
// the Before row has no row above or below it.
void TestCertificateText::seqNoMustBeAWholeNumber_data()
{
    QTest::addColumn<QString>("seqNo");
    QTest::addColumn<int>("beforeRow");
    QTest::addColumn<bool>("found");
    QTest::newRow("number") << "12" << 2 << true;
    QTest::newRow("empty") << "" << 2 << false;
    QTest::newRow("text") << "x12" << 2 << false;
    QTest::newRow("fraction") << "1.5" << 2 << false;
    // This is 2 to the power of 32; cut to 32 bits it would pass as SeqNo 0.
    QTest::newRow("beyond 32 bits") << "4294967296" << 2 << false;
    // Row 0 has no caption row above it, and row 3 is the last of the four, with no After row
    // below. The SeqNo cell is empty in both rows as well.
    QTest::newRow("first row") << "12" << 0 << false;
    QTest::newRow("last row") << "12" << 3 << false;
}

void TestCertificateText::seqNoMustBeAWholeNumber()
{
    QFETCH(QString, seqNo);
    QFETCH(int, beforeRow);
    QFETCH(bool, found);
    const auto table = calibrationTable(QStringLiteral("3/14/2024"), {"CO(500ppm)"}, {"1"}, {"2"}, seqNo);
    QCOMPARE(certificate::FillFromTable(*table, beforeRow, *summary(), QString(), QString()).has_value(), found);
}

// The date is given back without its time, in the short form of the locale. A text that holds no
// date is cut at its first blank.
void TestCertificateText::issueDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("date");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("with time") << english << "3/14/2024 9:00:05 AM"
                               << "3/14/2024";
    QTest::newRow("midnight") << english << "3/14/2024"
                              << "3/14/2024";
    // This short date has blanks of its own, so cutting at the first blank would leave only
    // "2024.".
    QTest::newRow("short date with blanks") << QLocale(QLocale::Hungarian, QLocale::Hungary) << "2024. 03. 14. 9:00:05"
                                            << "2024. 03. 14.";
    // Written with the no-break spaces of a locale's data, read alike and given with plain blanks.
    QTest::newRow("narrow no-break space before AM")
        << english << QStringLiteral("3/14/2024 9:00:05\u202FAM") << "3/14/2024";
    QTest::newRow("no-break space after the date")
        << english << QStringLiteral("3/14/2024\u00A09:00:05 AM") << "3/14/2024";
    QTest::newRow("short date with no-break spaces")
        << QLocale(QLocale::Hungarian, QLocale::Hungary) << QStringLiteral("2024.\u00A003.\u202F14.\u00A09:00:05")
        << "2024. 03. 14.";
    QTest::newRow("not a date") << english << "no date here"
                                << "no";
    // The text comes back whole with its blank; a cut at the first blank would leave nothing.
    QTest::newRow("leading blank") << english << " 3/14/2024"
                                   << " 3/14/2024";
}

void TestCertificateText::issueDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, cell);
    QFETCH(QString, date);
    // IssueDate takes no locale argument, so the default must be set before the call.
    QLocale::setDefault(locale);
    QCOMPARE(certificate::IssueDate(cell), date);
}

KV_TEST_MAIN(TestCertificateText)
#include "tst_certificatetext.moc"
