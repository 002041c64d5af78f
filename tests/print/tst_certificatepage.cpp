#include "CertificateSample.h"
#include "PrintRecords.h"
#include "RecordingSurface.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include "core/TextResources.h"
#include "platform/Printers.h"
#include "platform/dialogs.h"
#include "print/CertificatePage.h"
#include "print/CertificateSheet.h"
#include "print/LastListReport.h"
#include "print/ListPrint.h"
#include "print/PageTitle.h"
#include "print/PrintJob.h"
#include "print/PrintKinds.h"
#include "print/ReportPage.h"
#include "print/frmPrint.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The margin at the left and at the top, in the surface's units. The width left for the
// certificate is ScaleWidth() less twice this.
constexpr double kMargin = 1200;

PrintJob certificateJob(const certificate::Sheet &sheet)
{
    PrintJob job(LogType::CalibrationReport);
    // The job keeps a pointer, so the sheet must live until the job has been printed; a temporary
    // sheet would leave it dangling.
    job.frmObj.certificate = &sheet;
    return job;
}

// The row height of a printed page, read back from where "1/1" stands: 1200 + 35.4 rows + 50.
double rowHeightOf(const RecordingSurface &page)
{
    // For example, "1/1" at 15410 gives (15410 - 1200 - 50) / 35.4 = 400. Positions are then
    // expressed in rows, so the same formulas serve A4 and Letter.
    return (page.find(QStringLiteral("1/1")).y - kMargin - 50) / 35.4;
}

// Repeats the letters a to z, so the place of a cut can be recognised: chars(59) ends in g, and
// the 60th letter is h.
QString chars(int count)
{
    QString text;
    for (int k = 0; k < count; ++k)
        text += QChar(u'a' + k % 26);
    return text;
}

// The list printed as the print run does: the title, then the table. Answers the column edges
// the table was laid out by.
std::array<float, ReportPage::kColumns + 1> printList(RecordingSurface &page, const FlexGrid &list, LogType dataType)
{
    PrintJob job(dataType);
    ReportPage report(page, job, printkinds::KindTitle(job));
    PrintTitle(page, printkinds::KindTitle(job));
    PrintLastListTable(report, list);
    // Returned by value, as the report ends with this function. Entry k is the left edge of column
    // k, and entry 9 is the right edge of the ninth column.
    return report.ColumnX;
}

// Picks the row numbers out of a page's text. A row of the sample grid starts with its number and
// the cell of column 1, such as "12 12.1", and the back reference asks for the same number twice.
// Headings do not match, nor would "12 13.1".
QStringList rowNumbers(const QString &pageText)
{
    QStringList numbers;
    // MultilineOption lets ^ match at the start of each line and not just at the start of the
    // page's text.
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\1\\.1\\s"), QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(pageText); match.hasNext();)
        numbers << match.next().captured(1);
    return numbers;
}

} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so no output file is
// carried over from one to the next.
class TestCertificatePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageHoldsEveryBlock();
    void frameEndsAbovePrintableBottom_data();
    void frameEndsAbovePrintableBottom();
    void cutLinesStandRowByRow();
    void centredLinesAreCentredEachOnItsWidth();
    void printedCertificateReads();
    void latestListOverPages_data();
    void latestListOverPages();
    void headerOnlyListPrintsOnePage();
    void portraitListPrintsSmaller();
    void listColumnsHoldTheirTexts_data();
    void listColumnsHoldTheirTexts();

private:
    QString onlyFile() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<printers::StandIns> m_printers;
    std::unique_ptr<dialogs::Script> m_script;
};

void TestCertificatePage::init()
{
    // Language and locale are both fixed, so that the expected texts do not depend on the settings
    // of the machine.
    modMain::setTextLanguage(modMain::TextLanguage::English);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_folder = std::make_unique<QTemporaryDir>();
    // There is one printer, so the answer 0 in the tests picks it.
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("PDF"), m_folder->path()}}, QStringLiteral("PDF"));
    m_script = std::make_unique<dialogs::Script>();
}

void TestCertificatePage::cleanup()
{
    // The printers write into m_folder, so they are taken down before it.
    m_script.reset();
    m_printers.reset();
    m_folder.reset();
}

QString TestCertificatePage::onlyFile() const
{
    // Two files are as wrong as none: in both cases the path comes back empty.
    const QStringList files = QDir(m_folder->path()).entryList(QDir::Files);
    return files.size() == 1 ? m_folder->filePath(files.first()) : QString();
}

void TestCertificatePage::pageHoldsEveryBlock()
{
    // Five gases are given though the page has columns for four; the last one, FIFTH, lets the
    // test see that it is left out.
    const certificate::Sheet sheet =
        certificatesample::sheet({"CO(ppm)", "H2S(ppm)", "O2(vol%)", "CH4(%LEL)", "FIFTH"});
    RecordingSurface page;
    PrintTitle(page, printkinds::KindTitle(certificateJob(sheet)));
    PrintCertificate(page, sheet);
    QCOMPARE(page.pages, 1);
    // A block caption wider than its strip ("ENVIRONMENTAL CONDITIONS") stands on two lines.
    QStringList captions;
    for (const RecordingSurface::Text &text : page.texts) {
        // Bold text other than the title is taken to be a block caption, and has to be printed at
        // 8 points.
        if (text.bold && text.text != QStringLiteral("CALIBRATION REPORT")) {
            captions << text.text;
            QCOMPARE(text.points, 8.0);
        }
    }
    // Joined with spaces, a caption broken over two lines reads whole again. The count below is of
    // substrings, so a caption printed twice, or found inside another, would give 2.
    const QString printedCaptions = captions.join(QLatin1Char(' '));
    for (const QString &caption : certificate::kBlockCaptions) {
        if (caption == certificate::kBlockCaptions.at(5))
            continue;
        QCOMPARE(printedCaptions.count(caption), 1);
    }
    QCOMPARE(page.count(certificate::kBlockCaptions.at(5)), 0); // printed as two lines:
    QCOMPARE(page.count(QStringLiteral("STANDARD OR REGULATION")), 1);
    QCOMPARE(page.count(QStringLiteral("USED")), 1);
    for (const QString &caption : certificate::kDetectorCaptions)
        QVERIFY(!page.find(caption).bold && page.find(caption).points == 8.0);
    for (const QString &caption : certificate::kResultCaptions)
        QCOMPARE(page.count(caption), 1);
    for (const QString &value : {sheet.issueDate, sheet.number, sheet.serial, sheet.maker, sheet.model, sheet.station,
                                 sheet.user, QStringLiteral("1/1")})
        QCOMPARE(page.find(value).points, 9.0);
    for (const QString &text : sheet.texts)
        QCOMPARE(page.count(text), 1);
    QCOMPARE(page.count(QStringLiteral("PASS")), 4); // four columns; the fifth never prints
    QCOMPARE(page.count(QStringLiteral("FIFTH")), 0);
    QCOMPARE(page.find(QStringLiteral("CH4(%LEL)")).points, 7.0);
    QCOMPARE(page.count(QStringLiteral("CALIBRATION REPORT")), 1);
    // The title starts at the top margin, not below it.
    QVERIFY(page.find(QStringLiteral("CALIBRATION REPORT")).y < kMargin + 1);

    // The gas values stand in their columns, left to right, each row below the one before.
    const double w = page.ScaleWidth() - 2 * kMargin;
    // Four columns of 0.11875 take up 0.475 of the width; starting at 0.525 they end exactly at 1,
    // the right margin. Texts begin 100 units inside their column.
    const double columnWidth = 0.11875 * w;
    for (int k = 0; k < 4; ++k) {
        const RecordingSurface::Text before = page.find(QStringLiteral("b%1").arg(k));
        QVERIFY(qAbs(before.x - (kMargin + 0.525 * w + k * columnWidth + 100)) < 1);
        // The second argument counts from 0, so 1 asks for the second "a0" on the page, the first
        // being the concentration.
        QVERIFY(page.find(QStringLiteral("a%1").arg(k), 1).y > before.y); // under the concentration
    }
}

void TestCertificatePage::frameEndsAbovePrintableBottom_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("A4") << int(QPageSize::A4);
    QTest::newRow("Letter") << int(QPageSize::Letter);
}

void TestCertificatePage::frameEndsAbovePrintableBottom()
{
    QFETCH(int, size);
    // The paper size travels through the data table as an int and is turned back into Qt's enum
    // here.
    RecordingSurface page(QPageLayout::Portrait, QPageSize::PageSizeId(size));
    PrintCertificate(page, certificatesample::sheet({"CO(ppm)", "H2S(ppm)", "O2(vol%)", "CH4(%LEL)", "FIFTH"}));
    const double r = rowHeightOf(page);
    // Two rows of title and 33.5 rows of frame: with a row height of 400 the bottom lies at 1200 +
    // 800 + 13400 = 15400.
    const double frameBottom = kMargin + 2 * r + 33.5 * r;
    double lowest = 0;
    // A rule may be drawn in either direction, so both of its ends are looked at.
    for (const RecordingSurface::Rule &rule : page.rules)
        lowest = std::max({lowest, rule.y1, rule.y2});
    QVERIFY(qAbs(lowest - frameBottom) < 1); // the rule at the value edge runs down the frame
    QVERIFY2(frameBottom < page.ScaleHeight(),
             qPrintable(QStringLiteral("%1 %2").arg(frameBottom).arg(page.ScaleHeight())));
    // The page number has to fit with its full height, not just with its upper edge.
    QVERIFY(page.find(QStringLiteral("1/1")).y + page.TextHeight(QStringLiteral("1/1")) < page.ScaleHeight());
    const auto thick =
        std::count_if(page.rules.cbegin(), page.rules.cend(), [](const auto &rule) { return rule.pen == 10; });
    QCOMPARE(thick, 3); // beside the frame: the value edge, the rule under the observations, the executor's edge
}

void TestCertificatePage::cutLinesStandRowByRow()
{
    certificate::Sheet sheet = certificatesample::sheet({"CO(ppm)", "H2S(ppm)", "O2(vol%)", "CH4(%LEL)", "FIFTH"});
    // Each text overruns its space in its own way: seven lines where five fit, 60 characters where
    // a line takes 59, and three lines where two fit.
    sheet.texts[certificate::Observations] = QStringLiteral("o1\r\no2\r\no3\r\no4\r\no5\r\no6\r\no7");
    sheet.texts[certificate::Traceability] = chars(60);
    sheet.texts[certificate::LaboName] = QStringLiteral("n1\r\nn2\r\nn3");
    RecordingSurface page;
    PrintCertificate(page, sheet);
    const double r = rowHeightOf(page);
    const double y0 = kMargin + 2 * r;
    // Lines follow each other at the row height less 100. With a row height of 400, y0 is 2000, so
    // o1 stands at 2000 + 10400 + 150 = 12550 and o2 at 12850.
    for (int k = 0; k < 5; ++k)
        QVERIFY(qAbs(page.find(QStringLiteral("o%1").arg(k + 1)).y - (y0 + 26 * r + 150 + k * (r - 100))) < 1);
    QCOMPARE(page.count(QStringLiteral("o6")), 0);
    // A text without spaces is cut by length: 59 characters stay on the first line and the last
    // one, h, moves to the next.
    QVERIFY(qAbs(page.find(chars(59)).y - (y0 + 14 * r + 150)) < 1);
    QVERIFY(qAbs(page.find(chars(60).mid(59)).y - (y0 + 14 * r + 150 + r - 100)) < 1);
    // The name starts 100 units into the second row below y0, so its second line works out at y0 +
    // 2 * r.
    QVERIFY(qAbs(page.find(QStringLiteral("n2")).y - (y0 + r + 100 + r - 100)) < 1);
    QCOMPARE(page.count(QStringLiteral("n3")), 0);
    // A one-line text stands centred on its block's middle: the standard on its block's second row.
    const RecordingSurface::Text standard = page.find(sheet.texts[certificate::Standard]);
    // Half the text's height is added to compare its middle, not its top, with the middle of the
    // block.
    QVERIFY(qAbs(standard.y + page.TextHeight(standard.text) / 2 - (y0 + 13 * r)) < 30);
}

void TestCertificatePage::centredLinesAreCentredEachOnItsWidth()
{
    certificate::Sheet sheet = certificatesample::sheet({"CO(ppm)", "H2S(ppm)", "O2(vol%)", "CH4(%LEL)", "FIFTH"});
    sheet.alignLeft = false;
    // Two lines of clearly different length tell lines centred one by one from a block centred as
    // a whole, in which both would start at the same x.
    sheet.texts[certificate::Observations] = QStringLiteral("short\r\nthe much longer second line");
    RecordingSurface page;
    PrintCertificate(page, sheet);
    const double w = page.ScaleWidth() - 2 * kMargin;
    const double centre = kMargin + 0.65 * w;
    QFont font = page.Font(); // the last texts printed at 9 points, as the observations
    for (const QString &line : {QStringLiteral("short"), QStringLiteral("the much longer second line")}) {
        const RecordingSurface::Text printed = page.find(line);
        // TextWidth() measures in the font the page was left with, so the check holds as long as
        // the last font set is that of the observations.
        QVERIFY(qAbs(printed.x + page.TextWidth(line) / 2 - centre) < 1);
    }
    QVERIFY(page.find(QStringLiteral("short")).x > page.find(QStringLiteral("the much longer second line")).x);
    // Whatever the alignment, the detector values stay left-aligned.
    QVERIFY(qAbs(page.find(sheet.serial).x - (kMargin + 0.45 * w + 100)) < 1);
    const RecordingSurface::Text executor = page.find(sheet.texts[certificate::Executor]);
    // A centre 2.5 column widths past 0.525 is the middle of the last three of the four gas
    // columns, which run from 1 to 4 widths past it.
    QVERIFY(qAbs(executor.x + page.TextWidth(executor.text) / 2 - (kMargin + 0.525 * w + 2.5 * 0.11875 * w)) < 1);
}

void TestCertificatePage::printedCertificateReads()
{
    certificate::Sheet sheet = certificatesample::sheet({"CO(ppm)", "H2S(ppm)", "O2(vol%)", "CH4(%LEL)", "FIFTH"});
    // One character more than a line takes, so the text has to be split in the PDF too.
    sheet.texts[certificate::Environmental] = chars(60);
    m_script->answer(0);
    QCOMPARE(GoPrinter(certificateJob(sheet)), PrintResult::Printed);
    const QString file = onlyFile();
    // With this variable set to a folder, the PDF is also copied there to be looked at.
    // QFile::copy() does not overwrite, so a copy left by an earlier run stays as it is.
    if (qEnvironmentVariableIsSet("KVDORIN_KEEP_PDF"))
        QFile::copy(file, qEnvironmentVariable("KVDORIN_KEEP_PDF") + QStringLiteral("/certificate.pdf"));
    QCOMPARE(pdffile::pages(file), 1);
    const QSizeF size = pdffile::pageSize(file);
    // The test sets no orientation; the certificate has to come out in portrait by itself.
    QVERIFY(size.width() < size.height());
    const QString text = pdffile::words(pdffile::text(file));
    for (const QString &expected :
         {QStringLiteral("CALIBRATION REPORT"), QStringLiteral("ISSUE DATE 3/14/2024"),
          QStringLiteral("LABORATORY NAME Lab One"), QStringLiteral("REPORT NUMBER ") + sheet.number,
          QStringLiteral("Serial A1234"), QStringLiteral("Manufacturer Maker Ltd."), QStringLiteral("Model KV-Dorin"),
          QStringLiteral("GAS CO(ppm) H2S(ppm) O2(vol%) CH4(%LEL)"), QStringLiteral("Result PASS PASS PASS PASS"),
          chars(59), QStringLiteral("EXECUTOR"), QStringLiteral("J. Doe"), QStringLiteral("1/1")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    // The 60th character stands on a line of its own, so the unbroken text must not turn up.
    QVERIFY(!text.contains(chars(60)));
    // This heading belongs to the lists tested below and has no place on a certificate.
    QVERIFY(!text.contains(QStringLiteral("KV-Dorin Data Logger")));
}

void TestCertificatePage::latestListOverPages_data()
{
    QTest::addColumn<LogType>("dataType");
    QTest::addColumn<QString>("kind");
    QTest::newRow("latest calibrations") << LogType::LastCalibration << "(Last Calibration)";
    QTest::newRow("latest bump tests") << LogType::LastBumpTest << "(Last Bump Test)";
}

void TestCertificatePage::latestListOverPages()
{
    QFETCH(LogType, dataType);
    QFETCH(QString, kind);
    const int rows = 99;
    // One row more than the numbers expected, since row 0 holds the headings.
    const std::unique_ptr<FlexGrid> list = printrecords::gridOf(rows + 1, 9);
    m_script->answer(0);
    listprint::Print({0, dataType, list.get()}); // as the Calibration History page's print buttons
    QVERIFY(m_script->messages().isEmpty());
    const QString file = onlyFile();
    if (qEnvironmentVariableIsSet("KVDORIN_KEEP_PDF"))
        QFile::copy(file, qEnvironmentVariable("KVDORIN_KEEP_PDF")
                              + QStringLiteral("/list%1.pdf").arg(logtype::Code(dataType)));
    const QSizeF size = pdffile::pageSize(file);
    // The lists have to come out in landscape, unlike the certificate.
    QVERIFY(size.width() > size.height());
    const int pages = pdffile::pages(file);
    QCOMPARE(pages, 3);
    QStringList numbers;
    // Each page has to be readable by itself, so the title and the column headings are expected on
    // all of them, not just on the first.
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdffile::text(file, page);
        QVERIFY2(pdffile::words(text).startsWith(QStringLiteral("KV-Dorin Data Logger ") + kind),
                 qPrintable(text.left(80)));
        QVERIFY(pdffile::words(text).contains(QStringLiteral("H0 H1 H2 H3 H4 H5 H6 H7 H8")));
        QVERIFY(!text.contains(QStringLiteral("H9")));
        numbers << rowNumbers(text);
    }
    QStringList expected;
    for (int row = 1; row <= rows; ++row)
        expected << QString::number(row);
    // Comparing the whole sequence from 1 to 99 catches a row that is lost, printed twice or out
    // of order at a page break.
    QCOMPARE(numbers, expected);
}

void TestCertificatePage::headerOnlyListPrintsOnePage()
{
    // A grid of one row has headings and nothing else, as when there is no record to list.
    const std::unique_ptr<FlexGrid> list = printrecords::gridOf(1, 9);
    RecordingSurface page(QPageLayout::Landscape);
    printList(page, *list, LogType::LastCalibration);
    QCOMPARE(page.pages, 1);
    // The first recorded line is the title, so it is skipped.
    QCOMPARE(page.lines().mid(1), QStringList{QStringLiteral("H0|H1|H2|H3|H4|H5|H6|H7|H8")});
    // The headings stand between a thin rule and a thicker one; without rows, no further rule is
    // drawn.
    QCOMPARE(page.rules.size(), 2);
    QCOMPARE(page.rules.at(0).pen, 1);
    QCOMPARE(page.rules.at(1).pen, 4);
    // The pen is back at 1 after the rule of width 4, so whatever is drawn next does not inherit
    // the thick line.
    QCOMPARE(page.DrawWidth(), 1);
    QVERIFY(page.rules.at(0).y1 < page.find(QStringLiteral("H0")).y);
    QVERIFY(page.rules.at(1).y1 > page.find(QStringLiteral("H0")).y);

    // Without any printer the list is saved as the PDF file the user names.
    printers::StandIns none({}, QString());
    const QString path = m_folder->filePath(QStringLiteral("list.pdf"));
    // Two answers in the order they are asked for: Ok to the first dialog, then the name of the
    // file.
    m_script->answer(dialogs::Ok);
    m_script->answer(path);
    PrintJob job(LogType::LastCalibration);
    job.frmObj.latestList = list.get();
    QCOMPARE(GoPrinter(job), PrintResult::Printed);
    QCOMPARE(pdffile::pages(path), 1);
}

void TestCertificatePage::portraitListPrintsSmaller()
{
    const std::unique_ptr<FlexGrid> list = printrecords::gridOf(120, 9);
    RecordingSurface page(QPageLayout::Portrait);
    const auto edges = printList(page, *list, LogType::LastBumpTest);
    QVERIFY(page.pages >= 2);
    // The first page's headings are printed at 0.65 of the application's font size, which is 5.85
    // points for a font of 9. Those repeated on the next page are expected at 9 points.
    QCOMPARE(page.find(QStringLiteral("H0")).points, 0.65 * QGuiApplication::font().pointSizeF());
    QCOMPARE(page.find(QStringLiteral("H0"), 1).points, 9.0);
    // Pages are counted from 0 here, so 1 is the second page.
    QCOMPARE(page.find(QStringLiteral("H0"), 1).page, 1);
    // Column 0 is centred on its narrow strip; the others start at their edges.
    QVERIFY(qAbs(page.find(QStringLiteral("5.3")).x - edges[3]) < 1);
}

void TestCertificatePage::listColumnsHoldTheirTexts_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::newRow("landscape") << QPageLayout::Landscape;
    QTest::newRow("portrait") << QPageLayout::Portrait;
}

// Row numbers of four digits, a serial number of 20 characters and identities of 16 are wider
// than their strips: no text of a line may reach into the next cell's text.
void TestCertificatePage::listColumnsHoldTheirTexts()
{
    QFETCH(QPageLayout::Orientation, orientation);
    // The last row of the grid, so the table runs over many pages before this line is printed.
    const int row = 1000;
    const std::unique_ptr<FlexGrid> list = printrecords::gridOf(row + 1, 9);
    // W and M are among the widest letters of a proportional font, so these texts come close to
    // the widest possible for their length.
    list->setTextMatrix(row, 1, QStringLiteral("WWWWWWWWWW0123456789"));
    list->setTextMatrix(row, 2, QStringLiteral("MMMMMMMMMMMMMMMM"));
    list->setTextMatrix(row, 3, QStringLiteral("STATION-0123456W"));
    RecordingSurface page(orientation);
    const auto edges = printList(page, *list, LogType::LastCalibration);
    // The right edge of the ninth column must not pass the edge of the page.
    QVERIFY(edges[9] <= page.ScaleWidth());
    QList<RecordingSurface::Text> line;
    // Cells are found again by their text in the grid, which works because the nine texts of this
    // row differ from one another.
    for (int col = 0; col < 9; ++col)
        line << page.find(list->TextMatrix(row, col));
    // Stops one column short of the last, as each cell is compared with its right-hand neighbour.
    for (int col = 0; col + 1 < 9; ++col) {
        const RecordingSurface::Text &cell = line.at(col);
        QCOMPARE(cell.y, line.at(col + 1).y);
        // The measured width of the text sets the limit, not the edge of its column: a text may
        // leave its strip as long as it ends before the next one starts.
        QVERIFY2(cell.x >= 0 && cell.x + page.TextWidth(cell.text) < line.at(col + 1).x,
                 qPrintable(QStringLiteral("column %1 runs into column %2").arg(col).arg(col + 1)));
    }
}

// As the class with Q_OBJECT is defined in this .cpp file, its moc output is included below, where
// the definition is already known.
KV_TEST_MAIN(TestCertificatePage)
#include "tst_certificatepage.moc"
