/*
 * Tests how an alarm or event leads to its stored trend log, and which cells of the event and
 * certificate tables offer an action. The search tests write alarm trend heads into the fixture's
 * database at offsets in seconds from at(0), then ask FindLinkedTrend for the SeqNo it picks, with
 * -1 meaning none. The trigger and certificate tests work on strings and on grids built in memory.
 * The window settings are globals, so init sets them again before each data row.
 */
#include "BrowseFixture.h"

#include "logviews/EventSearch.h"
#include "platform/Failure.h"
#include "support/TestMain.h"

#include <QFile>
#include <QtTest>

#include <optional>

using namespace browsetest;

namespace {

// The log the search starts from. Other stored trends use 2 and up, so a result of 1 would mean
// that the log found itself.
constexpr qint32 kOwnSeqNo = 1;

// An alarm trend stored `seconds` after kStart, the moment of the events searched from.
void storeAlarmTrend(qint32 seqNo, qint64 seconds, const QVariant &serial = kSerial, const QString &model = kModel,
                     LogType types = LogType::AlarmTrend)
{
    // insert replaces a value already held under the same key, so these three columns hold the
    // arguments whatever logHead put there. The serial is a QVariant so that a test can store
    // Null.
    QVariantMap head = logHead(seqNo, types);
    head.insert(QStringLiteral("Dates"), at(seconds));
    head.insert(QStringLiteral("SerialNo"), serial);
    head.insert(QStringLiteral("Model"), model);
    insertRow(QStringLiteral("Log_Head"), head);
}

// The data rows fill this by position: {2, -30} is SeqNo 2, 30 s before the event, with the
// defaults for the rest. Reordering the fields would change the meaning of those rows without a
// compile error in some cases.
struct StoredTrend
{
    qint32 seqNo;
    qint64 seconds;
    QString serial = kSerial;
    QString model = kModel;
    LogType types = LogType::AlarmTrend;
};

} // namespace

// Lets a list of these travel as a test data column. The macro specializes a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(StoredTrend)

class tst_EventSearch : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, so the rows one case stores are not there for
    // the next.
    void init()
    {
        m_fixture.emplace();
        // Seconds relative to the event, the start being negative. The two sides differ in length,
        // so a search that swapped them would fail the rows at 31 s before and 45 s after.
        Globals::TrendSearchBefore = -30;
        Globals::TrendSearchAfter = 45;
    }
    void cleanup() { m_fixture.reset(); }

    void findLinkedTrend_data();
    void findLinkedTrend();
    void searchWindowFromTheSettings();
    void identityOfTheSerialNumber_data();
    void identityOfTheSerialNumber();
    void databaseFailure();
    void graphTriggers_data();
    void graphTriggers();
    void tableTriggers_data();
    void tableTriggers();
    void certificateRow_data();
    void certificateRow();

private:
    std::optional<RecordsFixture> m_fixture;
};

void tst_EventSearch::findLinkedTrend_data()
{
    QTest::addColumn<QList<StoredTrend>>("stored");
    QTest::addColumn<qint32>("found");
    // Both ends belong to the window: -30 and 45 are found, -31 and 46 are not.
    QTest::newRow("30 s before: in") << QList<StoredTrend>{{2, -30}} << 2;
    QTest::newRow("31 s before: out") << QList<StoredTrend>{{2, -31}} << -1;
    QTest::newRow("45 s after: in") << QList<StoredTrend>{{2, 45}} << 2;
    QTest::newRow("46 s after: out") << QList<StoredTrend>{{2, 46}} << -1;
    QTest::newRow("the nearest") << QList<StoredTrend>{{2, -10}, {3, 5}} << 3;
    // Both lie 5 s away. SeqNo 3 is stored first, so taking the first row met would give the wrong
    // answer.
    QTest::newRow("equally near: the earlier") << QList<StoredTrend>{{3, 5}, {2, -5}} << 2;
    QTest::newRow("equal dates: the smaller SeqNo") << QList<StoredTrend>{{4, 5}, {3, 5}} << 3;
    // At distance 0 this row would beat any other if the search did not leave out its own SeqNo.
    QTest::newRow("never the log itself") << QList<StoredTrend>{{kOwnSeqNo, 0}} << -1;
    QTest::newRow("another serial number") << QList<StoredTrend>{{2, 0, QStringLiteral("B9")}} << -1;
    QTest::newRow("another model") << QList<StoredTrend>{{2, 0, kSerial, QStringLiteral("KV-Other")}} << -1;
    QTest::newRow("another kind of log") << QList<StoredTrend>{{2, 0, kSerial, kModel, LogType::IntervalTrend}} << -1;
}

void tst_EventSearch::findLinkedTrend()
{
    QFETCH(QList<StoredTrend>, stored);
    for (const StoredTrend &trend : stored)
        storeAlarmTrend(trend.seqNo, trend.seconds, trend.serial, trend.model, trend.types);
    // QTEST fetches the column by the type of the result, so "found" has to be declared with that
    // same type.
    QTEST(eventsearch::FindLinkedTrend(kOwnSeqNo, kSerial, at(0), kModel), "found");
}

// The window comes from the settings; however far it reaches, a trend 600 s or more away is never
// chosen.
void tst_EventSearch::searchWindowFromTheSettings()
{
    storeAlarmTrend(2, -700);
    storeAlarmTrend(3, 599);
    Globals::TrendSearchBefore = -1000;
    Globals::TrendSearchAfter = 1000;
    QCOMPARE(eventsearch::FindLinkedTrend(kOwnSeqNo, kSerial, at(0), kModel), 3);
    // Now 599 lies past the end at 500, and only the trend at -700 is left. It is inside the
    // window from -1000, so the -1 comes from the 600 s limit alone.
    Globals::TrendSearchAfter = 500;
    QCOMPARE(eventsearch::FindLinkedTrend(kOwnSeqNo, kSerial, at(0), kModel), -1);
}

void tst_EventSearch::identityOfTheSerialNumber_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("with an apostrophe") << QVariant(QStringLiteral("O'Hara 1")) << QStringLiteral("O'Hara 1");
    QTest::newRow("case and blanks") << QVariant(QStringLiteral(" a1234 ")) << kSerial;
    // A Null or blank serial number is shown as 20 dashes, and the search gets the shown text. It
    // has to match those dashes back to the stored Null or blanks.
    QTest::newRow("Null as the dashes shown") << QVariant() << QString(20, QLatin1Char('-'));
    QTest::newRow("blanks as the dashes shown") << QVariant(QStringLiteral("   ")) << QString(20, QLatin1Char('-'));
}

void tst_EventSearch::identityOfTheSerialNumber()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    storeAlarmTrend(2, 10, stored);
    QCOMPARE(eventsearch::FindLinkedTrend(kOwnSeqNo, shown, at(0), kModel), 2);
}

void tst_EventSearch::databaseFailure()
{
    // With the file gone the search must throw. A return of -1 would look like a search that found
    // no trend.
    QFile::remove(Globals::DatabasePath);
    QVERIFY_THROWS_EXCEPTION(Failure, eventsearch::FindLinkedTrend(kOwnSeqNo, kSerial, at(0), kModel));
}

void tst_EventSearch::graphTriggers_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("starts");
    for (const char *flag : {"WARNING", "ALARM", "OVER", "DOWN", "PANIC"})
        QTest::newRow(flag) << QString::fromLatin1(flag) << true;
    QTest::newRow("another case") << "Warning" << false;
    // The graph wants the exact flag. The same text does start a search from the table, see
    // tableTriggers_data.
    QTest::newRow("a longer text") << "ALARM H" << false;
    QTest::newRow("the alarm moment") << "Alarm" << false;
    QTest::newRow("none") << "" << false;
}

void tst_EventSearch::graphTriggers()
{
    QFETCH(QString, flag);
    QTEST(eventsearch::StartsSearchInGraph(flag), "starts");
}

void tst_EventSearch::tableTriggers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("starts");
    QTest::newRow("WARNING") << "WARNING" << true << 1 << 2 << true;
    QTest::newRow("ALARM H by its first four") << "ALARM H" << true << 1 << 2 << true;
    QTest::newRow("PANIC") << "PANIC" << true << 1 << 2 << true;
    QTest::newRow("OVER") << "OVER" << true << 1 << 2 << true;
    QTest::newRow("DOWN") << "DOWN" << true << 1 << 2 << true;
    QTest::newRow("another case") << "Warning" << true << 1 << 2 << false;
    QTest::newRow("a cell without a colour") << "WARNING" << false << 1 << 2 << false;
    QTest::newRow("the heading row") << "WARNING" << true << 0 << 2 << false;
    QTest::newRow("the number column") << "WARNING" << true << 1 << 0 << false;
    QTest::newRow("outside the grid") << "WARNING" << true << -1 << -1 << false;
}

// A coloured event cell picks the date-time its row keeps, whatever its date cell says.
void tst_EventSearch::tableTriggers()
{
    QFETCH(QString, text);
    QFETCH(bool, coloured);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, starts);
    FlexGrid grid;
    grid.setCols(7);
    grid.setRows(2);
    // For the row at -1, -1 the text and colour go into cell 0, 0, as a grid has no negative
    // cells. The question below is still asked with -1.
    const int cellRow = qMax(row, 0);
    const int cellCol = qMax(col, 0);
    grid.setTextMatrix(cellRow, cellCol, text);
    if (coloured)
        grid.setCellBackColor(cellRow, cellCol, QColor(255, 128, 0));
    // The cell reads as at(0) while the row keeps at(20), so a pick that parsed the text would be
    // 20 s off.
    grid.setTextMatrix(1, 1, QStringLiteral("3/14/2024 (Thu) 9:05:07 AM"));
    grid.setRowData(1, at(20));
    QCOMPARE(eventsearch::StartsSearchInTable(grid, row, col), starts);
    const std::optional<QDateTime> picked = eventsearch::PickedTableEvent(grid, row, col);
    // QCOMPARE leaves the function when it fails, so the dereference below is reached with a value
    // present.
    QCOMPARE(picked.has_value(), starts);
    if (starts)
        QCOMPARE(*picked, at(20));
}

void tst_EventSearch::certificateRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("before"); // gas columns 3 to 8 of the Before row 5
    QTest::addColumn<QStringList>("after");  // and of the After row 6
    QTest::addColumn<int>("certificateRow"); // -1: no menu
    const QStringList readings{"0 %LEL", "20.9 vol%", "-----", "-----", "", ""};
    const QStringList results{"50 %LEL", "20.9 vol%", "-----", "-----", "", ""};
    // Rows 4 to 6 are one entry: names, Before, After. A click on any of the three gives the
    // Before row, 5.
    QTest::newRow("names row") << 4 << 3 << readings << results << 5;
    QTest::newRow("Before row") << 5 << 1 << readings << results << 5;
    QTest::newRow("After row") << 6 << 8 << readings << results << 5;
    QTest::newRow("heading row") << 0 << 3 << readings << results << -1;
    QTest::newRow("number column") << 5 << 0 << readings << results << -1;
    // The second gas has 20.9 vol% before and dashes after, which rules the certificate out. In
    // the next row both are dashes, and the gas does not count.
    QTest::newRow("a reading without a result")
        << 5 << 3 << readings << QStringList{"50 %LEL", "-----", "-----", "-----", "", ""} << -1;
    QTest::newRow("no reading, no result") << 5 << 3 << QStringList{"0 %LEL", "-----", "-----", "-----", "", ""}
                                           << QStringList{"50 %LEL", "-----", "-----", "-----", "", ""} << 5;
}

void tst_EventSearch::certificateRow()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, certificateRow);
    FlexGrid grid;
    grid.setCols(10);
    grid.setRows(7);
    // Column c takes list entry c - 3, so both lists need six entries for columns 3 to 8.
    for (int c = 3; c <= 8; ++c) {
        grid.setTextMatrix(5, c, before[c - 3]);
        grid.setTextMatrix(6, c, after[c - 3]);
    }
    const std::optional<int> found = eventsearch::CertificateRowAt(grid, row, col);
    QCOMPARE(found.value_or(-1), certificateRow);
}

KV_TEST_MAIN(tst_EventSearch)
#include "tst_eventsearch.moc"
