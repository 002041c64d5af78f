/*
 * Prints rows, rules and tables through a ReportPage onto a RecordingSurface, then compares the
 * recorded texts, rules, pages and cursor with the expected positions. Expected text widths and
 * row heights are asked of the same kind of surface, so they follow its font measures instead of
 * fixed numbers. The page-break tests share printTable, which calls BeforeDataRow ahead of each
 * data row, and linesOfAFullPage, which finds the capacity of a page by printing until it is full.
 */
#include "RecordingSurface.h"
#include "platform/WallClock.h"

#include "core/TextResources.h"
#include "platform/locale.h"
#include "print/PrintJob.h"
#include "print/PrintKinds.h"
#include "print/ReportPage.h"
#include "support/FailureOf.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QtTest>

namespace {

enum class Placement { Left, Centred, Right };

constexpr float kLeft = 1000;
constexpr float kRight = 3000;

// Distance of the text from the left edge of its column. Right-hand text keeps a fifth of the
// column free: width 2000 and text 300 give 2000 - 300 - 400 = 1300. Centred text wider than its
// column gets a negative offset, so it starts left of the edge.
double offsetOf(Placement placement, double width, double textWidth)
{
    switch (placement) {
    case Placement::Left: return 0;
    case Placement::Centred: return (width - textWidth) / 2;
    case Placement::Right: return width - textWidth - 0.2 * width;
    }
    return 0;
}

} // namespace

class TestReportPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void alignmentCodePlacesTheCell_data();
    void alignmentCodePlacesTheCell();
    void otherCodeRepeatsTheOffsetBefore();
    void lineMovesDownOneRowStep();
    void cellsPrintAsTheirText_data();
    void cellsPrintAsTheirText();
    void lineHoldsElevenCellsAtMost();
    void rulesLieThirtyTwipsBelow();
    void fitColumnWidensOnlyWhatIsTooNarrow_data();
    void fitColumnWidensOnlyWhatIsTooNarrow();
    void tableGoesOnOnANewPage();
    void lastLineBeginsNoPage();
    void lineThatWouldNotFitGoesOnANewPage();

private:
    PrintJob m_job{LogType::AlarmEvents};
};

void TestReportPage::init()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_job = PrintJob(LogType::AlarmEvents);
}

// One row of cellsPrintAsTheirText changes the default locale of the whole process. Qt Test calls
// a _data function before init, so the locale has to be put back here for the next one.
void TestReportPage::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Codes 0, 1 and 2 name a place outright. Code 3 puts a number right and other text in the centre;
// code 4 centres numbers and texts with a run of dashes and leaves words at the left.
void TestReportPage::alignmentCodePlacesTheCell_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Placement>("placement");
    QTest::newRow("0 left") << 0 << "12.5" << Placement::Left;
    QTest::newRow("1 centred") << 1 << "NORMAL" << Placement::Centred;
    QTest::newRow("1 overhangs both edges")
        << 1 << "a text far wider than its column of the table" << Placement::Centred;
    QTest::newRow("2 right") << 2 << "NORMAL" << Placement::Right;
    QTest::newRow("3 number right") << 3 << "12.5" << Placement::Right;
    QTest::newRow("3 number with a blank") << 3 << " 12.5" << Placement::Right;
    QTest::newRow("3 number and unit centred") << 3 << "12.5 ppm" << Placement::Centred;
    QTest::newRow("4 dashes centred") << 4 << "-----" << Placement::Centred;
    QTest::newRow("4 dashes inside a text") << 4 << "a---b" << Placement::Centred;
    QTest::newRow("4 number centred") << 4 << "42" << Placement::Centred;
    QTest::newRow("4 word left") << 4 << "NORMAL" << Placement::Left;
    // An unknown code repeats the offset of the cell before; the first cell has none before it and
    // starts at its edge.
    QTest::newRow("other code first cell left") << 7 << "NORMAL" << Placement::Left;
}

void TestReportPage::alignmentCodePlacesTheCell()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(Placement, placement);
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    page.ColumnX[0] = kLeft;
    page.ColumnX[1] = kRight;
    page.ColumnAlign[0] = code;
    page.PrintRow({text});
    QCOMPARE(surface.texts.size(), 1);
    const double expected = kLeft + offsetOf(placement, kRight - kLeft, surface.TextWidth(text));
    QVERIFY2(qAbs(surface.texts.at(0).x - expected) < 0.01,
             qPrintable(QStringLiteral("at %1, expected %2").arg(surface.texts.at(0).x).arg(expected)));
}

void TestReportPage::otherCodeRepeatsTheOffsetBefore()
{
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    page.setColumnEdges(0, {0.1, 0.3, 0.5, 0.7});
    page.ColumnAlign[0] = 1;
    // -5 is no known code, so this cell takes over the offset of cell 0. Its text is longer in a
    // column of equal width, so centring it on its own would give a smaller offset and fail the
    // check.
    page.ColumnAlign[1] = -5;
    page.ColumnAlign[2] = 0;
    page.PrintRow({QStringLiteral("AB"), QStringLiteral("ABCDEFGH"), QStringLiteral("X")});
    const double firstOffset = surface.texts.at(0).x - page.ColumnX[0];
    // With an offset of 0, a repeated offset could not be told from plain left alignment.
    QVERIFY(firstOffset > 0);
    QVERIFY(qAbs(surface.texts.at(1).x - (page.ColumnX[1] + firstOffset)) < 0.01);
    QCOMPARE(surface.texts.at(2).x, double(page.ColumnX[2]));
}

void TestReportPage::lineMovesDownOneRowStep()
{
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    page.setColumnEdges(0, {0.02, 0.3, 0.6, 1.0});
    surface.setCurrentY(2000);
    const double step = float(1.1 * surface.TextHeight(QStringLiteral("W")));
    page.PrintRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    for (const RecordingSurface::Text &text : surface.texts)
        QCOMPARE(text.y, 2000.0);
    QVERIFY(qAbs(surface.CurrentY() - (2000 + step)) < 0.01);
    page.BlankRow();
    QVERIFY(qAbs(surface.CurrentY() - (2000 + 2 * step)) < 0.01);
    QCOMPARE(surface.lines(), QStringList{QStringLiteral("a|b|c")});
}

void TestReportPage::cellsPrintAsTheirText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("text");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("text") << english << QVariant(QStringLiteral("CO")) << "CO";
    QTest::newRow("whole number") << english << QVariant(qint64(40001)) << "40001";
    QTest::newRow("decimal") << english << QVariant(1.5) << "1.5";
    QTest::newRow("decimal, comma locale") << german << QVariant(1.5) << "1,5";
    // A null string and an invalid QVariant both have to reach the surface as an empty text, since
    // the test reads texts.at(0).
    QTest::newRow("null") << english << QVariant(QMetaType(QMetaType::QString)) << "";
    QTest::newRow("no value") << english << QVariant() << "";
    const QDateTime date = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));
    QTest::newRow("date") << english << QVariant(date) << userlocale::generalDateText(date);
}

void TestReportPage::cellsPrintAsTheirText()
{
    QFETCH(QLocale, locale);
    QFETCH(QVariant, cell);
    QFETCH(QString, text);
    // Set after init has chosen US English, so that PrintRow sees the locale of the data row.
    QLocale::setDefault(locale);
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    page.PrintRow({cell});
    QCOMPARE(surface.texts.at(0).text, text);
}

void TestReportPage::lineHoldsElevenCellsAtMost()
{
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    // Twelve edges bound eleven cells; a twelfth cell would have no right edge.
    page.setColumnEdges(0, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1.0});
    page.PrintRow(QVariantList(11, QStringLiteral("x")));
    QCOMPARE(surface.texts.size(), 11);
    const double y = surface.CurrentY();
    QCOMPARE(failureOf([&] { page.PrintRow(QVariantList(12, QStringLiteral("x"))); }), Failure::Kind::OutOfRange);
    // The refused row must leave the cursor where the first row put it.
    QCOMPARE(surface.CurrentY(), y);
}

// A rule is drawn 30 below the cursor and leaves the cursor at its right end, so two in a row from
// 1000 lie at 1030 and 1060. The starting x of 700 shows that a rule begins at 0 wherever the
// cursor stands. ClosingRule draws with pen 4 and leaves the draw width at 1.
void TestReportPage::rulesLieThirtyTwipsBelow()
{
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    surface.setCurrentY(1000);
    surface.setCurrentX(700);
    page.ThinRule();
    page.ClosingRule();
    QCOMPARE(surface.rules.size(), 2);
    const double width = surface.ScaleWidth();
    const RecordingSurface::Rule thin = surface.rules.at(0);
    QCOMPARE(thin.x1, 0.0);
    QCOMPARE(thin.x2, width);
    QCOMPARE(thin.y1, 1030.0);
    QCOMPARE(thin.y2, 1030.0);
    QCOMPARE(thin.pen, 1);
    const RecordingSurface::Rule closing = surface.rules.at(1);
    QCOMPARE(closing.y1, 1060.0);
    QCOMPARE(closing.pen, 4);
    QCOMPARE(surface.DrawWidth(), 1);
    QCOMPARE(surface.CurrentX(), width);
    QCOMPARE(surface.CurrentY(), 1060.0);
}

void TestReportPage::fitColumnWidensOnlyWhatIsTooNarrow_data()
{
    QTest::addColumn<double>("textWidth");
    QTest::addColumn<QList<float>>("edges"); // edges 0 to 5 afterwards, from 0, 1000, 2000, 3000, 3000, 5000
    QTest::newRow("wide enough") << 900.0 << QList<float>{0, 1000, 2000, 3000, 3000, 5000};
    // 1410 wide: the edges after it share what is left, 1410 to 5000, in their proportions.
    QTest::newRow("too narrow") << 1320.0 << QList<float>{0, 1410, 2307.5f, 3205, 3205, 5000};
}

// A column too narrow for its text grows to the text plus some room, here from 1000 to 1410 for a
// text of 1320. The space up to edge 5 shrinks from 4000 to 3590, a factor of 0.8975, so edge 2
// becomes 1410 + 1000 * 0.8975 = 2307.5. The empty column between edges 3 and 4 stays empty.
void TestReportPage::fitColumnWidensOnlyWhatIsTooNarrow()
{
    QFETCH(double, textWidth);
    QFETCH(QList<float>, edges);
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    // The last argument, 1, takes the edges as they stand. Edge 6 lies beyond the range given to
    // fitColumn and must keep its 9999.
    page.setColumnEdges(0, {0, 1000, 2000, 3000, 3000, 5000, 9999}, 1);
    page.fitColumn(0, 5, textWidth);
    for (int edge = 0; edge < edges.size(); ++edge)
        QVERIFY2(qAbs(page.ColumnX[edge] - edges[edge]) < 0.5, qPrintable(QString::number(page.ColumnX[edge])));
    QCOMPARE(page.ColumnX[6], 9999.0f);
}

namespace {

using Headings = QList<std::pair<int, bool>>;

// Prints a table of `rows` numbered lines under the heading "No"; `headings` gets the page of
// each heading printed, with whether it was repeated, as long as the table goes on.
void printTable(RecordingSurface &surface, ReportPage &page, int rows, Headings &headings)
{
    page.setColumnEdges(0, {0.02, 0.5, 1.0});
    // The page keeps this callback and calls it again after a page break, even once printTable has
    // returned, so surface, page and headings must outlive the table.
    page.StartTable([&](bool repeated) {
        // pages counts from 1, while recorded texts and rules number their page from 0.
        headings.append({surface.pages - 1, repeated});
        page.PrintRow({QStringLiteral("No")});
        page.ThinRule();
    });
    for (int row = 1; row <= rows; ++row) {
        // Breaks the page if the coming row needs it and repeats the heading there, so it has to
        // run before the row is printed.
        page.BeforeDataRow();
        page.PrintRow({row});
    }
}

// The lines that fill the first page from the top, as printTable prints them: the last of them
// ends below 0.95 of the height.
int linesOfAFullPage(const PrintJob &job)
{
    RecordingSurface surface;
    ReportPage page(surface, job, printkinds::KindTitle(job));
    Headings headings;
    printTable(surface, page, 0, headings);
    int rows = 0;
    // Without BeforeDataRow no page break gets in the way. The count includes the row that crosses
    // the limit.
    while (surface.CurrentY() <= 0.95 * surface.ScaleHeight()) {
        page.PrintRow({++rows});
    }
    return rows;
}

} // namespace

void TestReportPage::tableGoesOnOnANewPage()
{
    const int full = linesOfAFullPage(m_job);
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    Headings headings;
    printTable(surface, page, full + 3, headings);
    QCOMPARE(surface.pages, 2);
    QCOMPARE(headings, (Headings{{0, false}, {1, true}}));
    // Page 2: the title, then the heading a tenth of the width down, its rule, the next line.
    const RecordingSurface::Text title = surface.find(QStringLiteral("KV-Dorin Data Logger"));
    QCOMPARE(title.page, 1);
    const RecordingSurface::Text heading = surface.find(QStringLiteral("No"), 1);
    QCOMPARE(heading.page, 1);
    QCOMPARE(heading.y, double(float(0.1 * surface.ScaleWidth())));
    const RecordingSurface::Text next = surface.find(QString::number(full + 1));
    QCOMPARE(next.page, 1);
    // The 30 comes from the ThinRule that the heading callback draws under its row.
    QVERIFY(qAbs(next.y - (heading.y + page.RowStep() + 30)) < 0.01);
    QCOMPARE(surface.find(QString::number(full)).page, 0);
    QCOMPARE(surface.rules.last().page, 1);
}

// The break belongs to the BeforeDataRow of the following row. With exactly a full page the cursor
// is past the limit, but no row follows, so no second page with a lone heading appears.
void TestReportPage::lastLineBeginsNoPage()
{
    const int full = linesOfAFullPage(m_job);
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    Headings headings;
    printTable(surface, page, full, headings);
    QVERIFY(surface.CurrentY() > 0.95 * surface.ScaleHeight());
    QCOMPARE(surface.pages, 1);
}

void TestReportPage::lineThatWouldNotFitGoesOnANewPage()
{
    RecordingSurface surface;
    ReportPage page(surface, m_job, printkinds::KindTitle(m_job));
    Headings headings;
    printTable(surface, page, 0, headings);
    surface.setFontSize(72); // a line far taller than the last twentieth of the page
    // Still 10 above the limit, so the cursor position alone gives no reason for a break; the
    // height of the coming row has to be counted in.
    surface.setCurrentY(0.95 * surface.ScaleHeight() - 10);
    page.BeforeDataRow();
    QCOMPARE(surface.pages, 2);
    QCOMPARE(headings, (Headings{{0, false}, {1, true}}));
    QVERIFY(surface.CurrentY() + page.RowStep() <= surface.ScaleHeight());
}

KV_TEST_MAIN(TestReportPage)
#include "tst_reportpage.moc"
