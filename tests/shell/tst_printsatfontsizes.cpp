// Printed pages are the same whatever display font the user chose: the data view's table and graph
// of an interval trend, the latest calibration list and a calibration report are printed at the
// design's 9 points, the font is changed through the Font button and the program started again,
// and the same pages printed anew must hold the same words in the same places. (Only the texts of
// the moment, the printing date and the report's number, may differ; their places may not.)

#include "DataViewFixture.h"

#include "core/DisplayFont.h"
#include "pages/HistoryPage.h"
#include "pages/OptionPage.h"
#include "platform/ControlPlace.h"
#include "platform/Printers.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

constexpr int kPrint = 0;

// A word whose text is of the moment: it holds a digit.
bool ofTheMoment(const QString &text)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return text.contains(digit);
}

// The words of the printed file, each with its place, a word of the moment without its text.
QStringList printedWords(const QString &path)
{
    QStringList words;
    const QList<pdffile::WordPage> pages = pdffile::wordPages(path);
    for (int page = 0; page < pages.size(); ++page) {
        words << QStringLiteral("page %1: %2 x %3")
                     .arg(page)
                     .arg(pages[page].size.width())
                     .arg(pages[page].size.height());
        for (const pdffile::Word &word : pages[page].words) {
            const QRectF &box = word.box;
            words << QStringLiteral("%1 at %2,%3 %4x%5")
                         .arg(ofTheMoment(word.text) ? QStringLiteral("(of the moment)") : word.text)
                         .arg(box.x(), 0, 'f', 1)
                         .arg(box.y(), 0, 'f', 1)
                         .arg(box.width(), 0, 'f', 1)
                         .arg(box.height(), 0, 'f', 1);
        }
    }
    return words;
}

} // namespace

class tst_PrintsAtFontSizes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_fixture.reset(); }
    void printedPagesDoNotFollowTheDisplayFont_data();
    void printedPagesDoNotFollowTheDisplayFont();

private:
    DataViewFixture &fixture() { return *m_fixture; }
    // Prints every page of the list into `folder`; the files in the order printed.
    QStringList printEveryPage(const QString &folder);
    // The file `print` printed into `folder`; empty unless it printed one.
    static QString printed(const QString &folder, const std::function<void()> &print);

    std::unique_ptr<DataViewFixture> m_fixture;
};

void tst_PrintsAtFontSizes::printedPagesDoNotFollowTheDisplayFont_data()
{
    QTest::addColumn<double>("points");
    QTest::newRow("the largest size offered") << double(modMain::kMostFontSize);
    QTest::newRow("the least size offered") << double(modMain::kLeastFontSize);
}

QString tst_PrintsAtFontSizes::printed(const QString &folder, const std::function<void()> &print)
{
    const QDir dir(folder);
    const QStringList before = dir.entryList(QDir::Files);
    print();
    QStringList added = dir.entryList(QDir::Files);
    for (const QString &name : before)
        added.removeOne(name);
    return added.size() == 1 ? dir.filePath(added.first()) : QString();
}

QStringList tst_PrintsAtFontSizes::printEveryPage(const QString &folder)
{
    printers::StandIns printer({{QStringLiteral("PDF"), folder}}, QStringLiteral("PDF"));
    QStringList files;
    const auto print = [&](QAbstractButton *button) {
        files << printed(folder, [&] {
            fixture().script().answer(0);
            fixture().click(button);
        });
    };
    BrowsePage &browse = fixture().browse();
    const StoredLogs::Head trend = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::IntervalTrend);
    fixture().select(trend.seqNo, LogType::IntervalTrend, trend.model);
    QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
    browse.optBrowse[0]->click();
    print(browse.cmdBrowse[kPrint]);
    browse.optBrowse[1]->click();
    print(browse.cmdBrowse[kPrint]);

    fixture().window().cmdInst[3]->click();
    print(fixture().window().pages.history->cmdLastCal);

    // The report of the first calibration record the history's table offers one for.
    const StoredLogs::Head history = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::CalibrationHistory);
    fixture().select(history.seqNo, LogType::CalibrationHistory, history.model);
    QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
    browse.optBrowse[0]->click();
    FlexGrid &table = fixture().table();
    for (int row = table.FixedRows(); row < table.Rows(); ++row) {
        Globals::CertificateRow = 0;
        QTest::mouseClick(table.viewport(), Qt::RightButton, {},
                          table.visualRect(table.model()->index(row, 3)).center());
        if (Globals::CertificateRow == 0)
            continue;
        files << printed(folder, [&] {
            fixture().script().answer(QVariantMap{{"txtLABO_NAME", "Lab A"}, {"press", "cmdPrint"}});
            fixture().script().answer(0);
            browse.btnCertificate->trigger();
            browse.mnuCertificate->hide();
        });
        break;
    }
    return files;
}

void tst_PrintsAtFontSizes::printedPagesDoNotFollowTheDisplayFont()
{
    QFETCH(double, points);
    m_fixture = std::make_unique<DataViewFixture>();
    QVERIFY(fixture().storeEveryLog());
    DataViewFixture::storeForThePages();
    QCOMPARE(Globals::DisplayFont.pointSizeF(), modMain::kDesignFontSize);
    QTemporaryDir atDesign;
    const QStringList designFiles = printEveryPage(atDesign.path());
    QCOMPARE(designFiles.size(), 4);
    QVERIFY(!designFiles.contains(QString()));
    const QStringList told = fixture().takeMessages();
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));

    // The font chosen as a user chooses it, taken at the next start.
    fixture().window().cmdInst[4]->click();
    QFont chosen = Globals::DisplayFont;
    chosen.setPointSizeF(points);
    fixture().script().answer(chosen);
    fixture().click(fixture().window().pages.option->cmdOptionDisp[0]);
    fixture().script().answer(dialogs::Yes);
    fixture().restart();
    QCOMPARE(Globals::DisplayFont.pointSizeF(), points);
    QCOMPARE(fixture().table().font().pointSizeF(), points);
    QCOMPARE(place::DesignScale(&fixture().table()), modMain::DesignScaleFor(Globals::DisplayFont));

    QTemporaryDir atChosen;
    const QStringList chosenFiles = printEveryPage(atChosen.path());
    QCOMPARE(chosenFiles.size(), 4);
    QCOMPARE(fixture().takeMessages(), QStringList());
    for (int k = 0; k < designFiles.size(); ++k) {
        QVERIFY(!chosenFiles[k].isEmpty());
        const QStringList design = printedWords(designFiles[k]);
        QVERIFY(design.size() > 5);
        QCOMPARE(printedWords(chosenFiles[k]), design);
    }
}

KV_TEST_MAIN(tst_PrintsAtFontSizes)
#include "tst_printsatfontsizes.moc"
