#include "DataViewFixture.h"

#include "platform/Printers.h"
#include "support/PdfFile.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace browsetest;

namespace {

// The index of the Print button in cmdBrowse.
constexpr int kPrint = 0;
constexpr qint32 kSensorHistorySeqNo = 500;
const QString kTitle = QStringLiteral("KV-Dorin Data Logger");

// The kind as the title of its report names it.
QString printedName(LogType type)
{
    // These titles are written out because they differ from the captions on screen: alarm events
    // open as "Alarm Events" and print as "Alarm Event". A kind without an entry yields an empty
    // string, which the test reports as a failure.
    static const QMap<LogType, QString> names{
        {LogType::IntervalTrend, "Interval Trend"},
        {LogType::AlarmTrend, "Alarm Trend"},
        {LogType::CalibrationHistory, "Calibration History"},
        {LogType::AlarmEvents, "Alarm Event"},
        {LogType::TroubleEvents, "Trouble Event"},
        {LogType::PowerEvents, "Power Event"},
        {LogType::SensorChangeHistory, "Sensor History"},
        {LogType::BarHole, "Bar Hole"},
        {LogType::BumpTest, "Bump Test"},
        {LogType::SnapLog, "Snap Log"},
        {LogType::LeakCheck, "Leak Check Snap Log"},
        {LogType::SettingChanges, "Setting Event"},
        {LogType::BenzeneSelect, "Benzene Select"},
    };
    return names.value(type);
}

// The numbers that open the numbered lines of a page of text, in order.
QList<int> numberedLines(const QString &page)
{
    // MultilineOption lets ^ match at the start of each line, and the number has to be followed by
    // white space. A line "12 10:30 ..." gives 12, while one that starts with "10:30" gives
    // nothing.
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+)\\s"), QRegularExpression::MultilineOption);
    QList<int> numbers;
    for (auto match = numbered.globalMatch(page); match.hasNext();)
        numbers << match.next().captured(1).toInt();
    return numbers;
}

// The entries of the data view's table: its rows numbered in the first column.
int numberedRows(const FlexGrid &table)
{
    int count = 0;
    // Starts below the heading. toInt() returns 0 for empty or other text, so rows without a
    // number of their own are not counted.
    for (int row = 1; row < table.Rows(); ++row)
        count += table.TextMatrix(row, 0).toInt() > 0 ? 1 : 0;
    return count;
}

} // namespace

class tst_DataViewPrintKinds : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyStoredKindPrintsItsRows_data();
    void everyStoredKindPrintsItsRows();

private:
    DataViewFixture &fixture() { return *m_fixture; }

    std::unique_ptr<DataViewFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_printerFolder;
    std::unique_ptr<printers::StandIns> m_printers;
};

// A log of every kind the instrument records, as its download stores it, and a sensor change
// history, which only a database of an older program holds.
void tst_DataViewPrintKinds::init()
{
    // The fixture comes first, since the helpers below write to its database.
    m_fixture = std::make_unique<DataViewFixture>();
    QVERIFY(fixture().storeEveryLog());
    // The table has to exist before the two changes can be inserted; both carry the number of the
    // head row stored here.
    createSensorHistoryTable();
    insertRow(QStringLiteral("Log_Head"), logHead(kSensorHistorySeqNo, LogType::SensorChangeHistory));
    insertSensorChange(1, kSensorHistorySeqNo, at(0), 1, QStringLiteral("CO"), 500);
    insertSensorChange(2, kSensorHistorySeqNo, at(60), 2, QStringLiteral("H2S"), 100);
    // Sent after the direct inserts, so the window is told about logs that did not arrive by a
    // download.
    fixture().window().storedLogs().send(StoredLogsNotice::Change::Stored);
    m_printerFolder = std::make_unique<QTemporaryDir>();
    m_printers = std::make_unique<printers::StandIns>(
        QList<printers::Printer>{{QStringLiteral("Office"), m_printerFolder->path()}}, QStringLiteral("Office"));
}

void tst_DataViewPrintKinds::cleanup()
{
    // Undone in the reverse order of init(): the printer is withdrawn before its folder is
    // deleted, and the fixture goes last.
    m_printers.reset();
    m_printerFolder.reset();
    m_fixture.reset();
}

void tst_DataViewPrintKinds::everyStoredKindPrintsItsRows_data()
{
    QTest::addColumn<LogType>("type");
    // The rows come from the application's list of kinds, not from printedName(), so a new kind
    // fails here until its printed title is added there.
    for (const logkinds::LogKind &kind : logkinds::All())
        QTest::newRow(qPrintable(modMain::LoadText(kind.captionText))) << kind.type;
}

// Each kind of stored log, opened on the data view and printed: every page is headed by the title
// that names the kind, the first page holds the log's summary or header, and every entry that the
// data view's table shows prints once, in order, under the table's heading on each page.
void tst_DataViewPrintKinds::everyStoredKindPrintsItsRows()
{
    QFETCH(LogType, type);
    const QString name = printedName(type);
    QVERIFY2(!name.isEmpty(), "the kind's printed title is not known to this test");

    qint32 seqNo = 0;
    QString model;
    QString serialNo;
    {
        // The block closes the test's own recordset and database before the window opens the log.
        dao::Database db(Globals::DatabasePath);
        const dao::Recordset head = db.openRecordset(
            QStringLiteral("SELECT SeqNo, Model, SerialNo FROM Log_Head WHERE Types = ? ORDER BY SeqNo"),
            {logtype::Code(type)});
        QVERIFY2(!head.atEnd(), "the fixture stores no log of the kind");
        seqNo = qint32(head.integer(QStringLiteral("SeqNo")));
        model = head.text(QStringLiteral("Model"));
        serialNo = head.text(QStringLiteral("SerialNo"));
    }
    // The table has to be the view that opens, because the entries are counted in it.
    fixture().browse().optBrowse[0]->setChecked(true);
    fixture().select(seqNo, type, model);
    QTest::mouseClick(fixture().page().cmdDetail, Qt::LeftButton);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const int entries = numberedRows(fixture().table());

    // Picks the first printer of the list, and is queued before the click that asks for it.
    fixture().script().answer(0);
    fixture().click(fixture().browse().cmdBrowse[kPrint]);
    QCOMPARE(fixture().takeMessages(), QStringList());
    const QStringList files = QDir(m_printerFolder->path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString path = m_printerFolder->filePath(files.first());

    const int pages = pdffile::pages(path);
    QVERIFY(pages >= 1);
    if (entries == 0)
        QCOMPARE(pages, 1);
    const QString title = kTitle + QStringLiteral(" (") + name + QLatin1Char(')');
    QList<int> printed;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdffile::text(path, page);
        const QString where = QStringLiteral("page %1: ").arg(page);
        QVERIFY2(pdffile::words(text).startsWith(title), qPrintable(where + text.left(200)));
        if (page == 1)
            QVERIFY2(pdffile::words(text).contains(QStringLiteral("Serial No. ") + serialNo), qPrintable(text));
        // Read from the raw text, since the pattern depends on line breaks. A summary line that
        // began with a bare number would be taken for an entry too, and upset the final
        // comparison.
        const QList<int> onPage = numberedLines(text);
        if (entries == 0)
            continue;
        QVERIFY2(!onPage.isEmpty(), qPrintable(where + QStringLiteral("no entry")));
        const QRegularExpression heading(QStringLiteral("^\\s*No\\s"), QRegularExpression::MultilineOption);
        const qsizetype headingAt = text.indexOf(heading);
        QVERIFY2(headingAt >= 0, qPrintable(where + QStringLiteral("no heading")));
        // The first number found on this page marks where its entries begin, and the heading has
        // to come before it.
        QVERIFY(headingAt < text.indexOf(QRegularExpression(QStringLiteral("^\\s*%1\\s").arg(onPage.first()),
                                                            QRegularExpression::MultilineOption)));
        printed << onPage;
    }
    QList<int> expected;
    for (int number = 1; number <= entries; ++number)
        expected << number;
    // Comparing whole lists catches a missing, repeated or misplaced entry, also across a page
    // break: with 30 entries, 1 to 18 on one page and 19 to 30 on the next join to 1 to 30. For an
    // empty log both lists are empty.
    QCOMPARE(printed, expected);
}

KV_TEST_MAIN(tst_DataViewPrintKinds)
#include "tst_dataview_printkinds.moc"
