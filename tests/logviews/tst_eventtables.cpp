/*
 * Checks the tables that show the events of one stored log: alarm, trouble and power events and
 * setting changes. Each test writes a Log_Head row and its event rows to the database, has the
 * fixture show that log type, and compares the texts, colours, alignment and row dates of the
 * grid. The head has to be stored under the model being browsed, or the table stays at its heading
 * row. The expected lines of setting changes come from the decoder itself, so those tests check
 * order, layout and shading and not the decoding.
 */
#include "BrowseFixture.h"

#include "records/SettingChangeDecoder.h"
#include "support/TestMain.h"

#include <QtTest>

#include <limits>
#include <optional>

using namespace browsetest;

namespace {

// What the oldest change of a log is compared with, having no earlier block. Its lines are
// therefore the settings that differ from this one.
const QString kBlankBlock(496, QLatin1Char('F'));

// The lines the table shows for a change: the setting and its value, split at the first tab.
QList<QStringList> expectedLines(const QStringList &changeLines)
{
    QList<QStringList> lines;
    // The second section runs from field 1 to the end of the line, so further tabs stay in the
    // value: "A", tab, "B", tab, "C" splits into "A" and "B", tab, "C". A line without a tab gets
    // an empty value.
    for (const QString &line : changeLines)
        lines << QStringList{line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1)};
    return lines;
}

} // namespace

class tst_EventTables : public QObject
{
    Q_OBJECT

private slots:
    // Built anew before each data row and dropped after it, so each case starts with its own
    // database rows and grid.
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void gasEventTables_data();
    void gasEventTables();
    void nullFieldsGiveEmptyCells();
    void storedChannels_data();
    void storedChannels();
    void powerEvents();
    void settingChangesNewestFirst();
    void settingChangesShadeEverySecondChange();
    void damagedSettingBlocks();
    void logIsFoundByBoundValues_data();
    void logIsFoundByBoundValues();
    void logNotStored();

private:
    void storeHead(LogType types, qint32 seqNo = 1, const QString &model = kModel)
    {
        // The model is replaced after logHead has filled the row, which lets a test store a log
        // that belongs to another model.
        QVariantMap head = logHead(seqNo, types);
        head.insert(QStringLiteral("Model"), model);
        insertRow(QStringLiteral("Log_Head"), head);
    }
    FlexGrid &table() { return m_fixture->table(); }
    // The Setting and Value cells of rows first to last.
    QList<QStringList> settingCells(int first, int last)
    {
        QList<QStringList> cells;
        for (int row = first; row <= last; ++row)
            cells << QStringList{table().TextMatrix(row, 2), table().TextMatrix(row, 3)};
        return cells;
    }

    std::optional<BrowseFixture> m_fixture;
};

void tst_EventTables::gasEventTables_data()
{
    QTest::addColumn<LogType>("types");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("gasCaption");
    QTest::newRow("alarm events") << LogType::AlarmEvents << "Alarm_Event"
                                  << "Gas";
    QTest::newRow("trouble events") << LogType::TroubleEvents << "Trouble_Event"
                                    << "Gas/Body";
}

void tst_EventTables::gasEventTables()
{
    QFETCH(LogType, types);
    // This local hides the member function table(), which is why the grid is reached through
    // this-> in the rest of the function.
    QFETCH(QString, table);
    storeHead(types);
    storeGasEvents(table);
    QVERIFY(m_fixture->show(types));

    QCOMPARE(this->table().Cols(), 5);
    // The heading row and four events.
    QCOMPARE(this->table().Rows(), 5);
    QFETCH(QString, gasCaption);
    QCOMPARE(rowTexts(this->table(), 0), (QStringList{"No", "Date/Time", "Ch", gasCaption, "Event"}));
    // The channel column is hidden but still filled, so the texts below include it.
    QVERIFY(this->table().ColHidden(2));
    // Newest first; of two events of one moment, the one stored later first.
    QCOMPARE(rowTexts(this->table(), 1), (QStringList{"1", "3/14/2024 9:06:07 AM", "-", "Body", "Fail(ALK.)"}));
    QCOMPARE(rowTexts(this->table(), 2), (QStringList{"2", "3/14/2024 9:05:37 AM", "2", "O2", "ALARM"}));
    QCOMPARE(rowTexts(this->table(), 3), (QStringList{"3", "3/14/2024 9:05:37 AM", "3", "CO", ""}));
    QCOMPARE(rowTexts(this->table(), 4), (QStringList{"4", "3/14/2024 9:05:07 AM", "1", "CH4", "WARNING"}));
    // Row data holds the full date-time next to the shown text. Rows 2 and 3 share at(30), which
    // makes their order depend on the storing order.
    const QList<QDateTime> dates{at(60), at(30), at(30), at(0)};
    for (int row = 1; row <= 4; ++row) {
        QCOMPARE(this->table().RowData(row).toDateTime(), dates[row - 1]);
        // 0 is the value of a cell that was given no colour.
        for (int col = 0; col < 5; ++col)
            QCOMPARE(backColor(this->table(), row, col), 0u);
    }
    QCOMPARE(this->table().CellAlignment(1, 0), FlexGrid::flexAlignCenterCenter);
    QCOMPARE(this->table().CellAlignment(1, 1), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(this->table().CellAlignment(1, 2), FlexGrid::flexAlignCenterCenter);
    QCOMPARE(this->table().CellAlignment(1, 3), FlexGrid::flexAlignLeftCenter);
    QCOMPARE(this->table().CellAlignment(0, 3), FlexGrid::flexAlignCenterCenter);
}

void tst_EventTables::nullFieldsGiveEmptyCells()
{
    storeHead(LogType::AlarmEvents);
    // Date, channel, gas and value are Null. The event still gets its numbered row, with the other
    // cells empty.
    insertGasEvent(QStringLiteral("Alarm_Event"), 1, 1, QVariant(), QVariant(), QVariant(), QVariant());
    QVERIFY(m_fixture->show(LogType::AlarmEvents));
    QCOMPARE(rowTexts(table(), 1), (QStringList{"1", "", "", "", ""}));
}

void tst_EventTables::storedChannels_data()
{
    QTest::addColumn<QVariant>("gasNo");
    QTest::addColumn<QString>("cell");
    constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
    constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
    // Held as 64 bits, so that the + 1 below gives 2147483648 and does not overflow.
    constexpr qint64 int32Max = std::numeric_limits<qint32>::max();
    // The cell shows the stored number plus 1: 0 becomes "1". The number 15 is the exception and
    // gives a dash, not "16".
    QTest::newRow("first channel") << QVariant(0) << "1";
    QTest::newRow("instrument itself") << QVariant(15) << "-";
    // 2147483647 + 1 has to be worked out in more than 32 bits to show as 2147483648. One more in
    // the database is already out of bounds and leaves the cell empty.
    QTest::newRow("largest 32-bit number") << QVariant(int32Max) << "2147483648";
    QTest::newRow("past 32 bits") << QVariant(int32Max + 1) << "";
    // Adding 1 to this would overflow 64 bits, so the bounds have to be checked before the
    // addition.
    QTest::newRow("largest stored number") << QVariant(int64Max) << "";
    QTest::newRow("smallest stored number") << QVariant(int64Min) << "";
    QTest::newRow("negative") << QVariant(-1) << "";
    QTest::newRow("text") << QVariant(QStringLiteral("two")) << "";
}

// A channel from a damaged database is read within its bounds before the column adds 1 to it.
void tst_EventTables::storedChannels()
{
    QFETCH(QVariant, gasNo);
    QFETCH(QString, cell);
    storeHead(LogType::TroubleEvents);
    // The channel is the one damaged field. The date, gas and event cells must still show, so a
    // bad channel does not cost the row.
    insertGasEvent(QStringLiteral("Trouble_Event"), 1, 1, at(0), gasNo, QStringLiteral("CO"), -104);
    QVERIFY(m_fixture->show(LogType::TroubleEvents));
    QCOMPARE(rowTexts(table(), 1), (QStringList{"1", "3/14/2024 9:05:07 AM", cell, "CO", "ALARM"}));
}

void tst_EventTables::powerEvents()
{
    storeHead(LogType::PowerEvents);
    insertPowerEvent(1, at(0), true);
    insertPowerEvent(2, at(600), false);
    insertPowerEvent(3, at(1200), true);
    // Stored last but dated second, and without a power type. It shows as the third row, since the
    // rows go by date, and Null reads as OFF.
    insertPowerEvent(4, at(60), QVariant());
    QVERIFY(m_fixture->show(LogType::PowerEvents));
    QCOMPARE(table().Cols(), 3);
    QCOMPARE(rowTexts(table(), 0), (QStringList{"No", "Date/Time", "Power"}));
    QCOMPARE(columnTexts(table(), 2), (QStringList{"ON", "OFF", "OFF", "ON"}));
    QCOMPARE(table().RowData(1).toDateTime(), at(1200));
    // ON rows are green from the date column on, while the number column and OFF rows stay plain.
    for (int row = 1; row <= 4; ++row) {
        const bool on = table().TextMatrix(row, 2) == QStringLiteral("ON");
        QCOMPARE(backColor(table(), row, 0), 0u);
        QCOMPARE(backColor(table(), row, 1), on ? wincolor::rgb(0, 255, 0) : 0u);
        QCOMPARE(backColor(table(), row, 2), on ? wincolor::rgb(0, 255, 0) : 0u);
    }
    // In the gas event tables column 2 is the hidden channel. Here it carries the power state and
    // has to be visible.
    QVERIFY(!table().ColHidden(2));
}

// Three blocks A, B and C: A against the blank block gives its lines, B equals A and gives none,
// C changes two settings of B. The newest change comes first, a change keeping its lines' order,
// and no line is shaded (only the lines of B, the second change, would be).
void tst_EventTables::settingChangesNewestFirst()
{
    storeHead(LogType::SettingChanges);
    const QString a = settingBlock();
    const QString c = settingBlock({199, 200});
    insertSettingChange(1, at(0), a);
    // The same block again gives no line but still counts as a change. Shading counts from the
    // oldest, so if this one were skipped, the last change would become the second and be shaded.
    insertSettingChange(2, at(60), a);
    insertSettingChange(3, at(120), c);
    QVERIFY(m_fixture->show(LogType::SettingChanges));

    const QList<QStringList> linesOfA = expectedLines(settingchange::ChangeLines(kBlankBlock, a));
    const QList<QStringList> linesOfC = expectedLines(settingchange::ChangeLines(a, c));
    // Rows 1 and 2 below are taken to be the newest change, which holds only with exactly two
    // lines.
    QCOMPARE(linesOfC.size(), 2);
    const int rows = int(linesOfA.size() + linesOfC.size());
    QCOMPARE(table().Cols(), 4);
    QCOMPARE(rowTexts(table(), 0), (QStringList{"No", "Date/Time", "Setting", "Value"}));
    QCOMPARE(table().Rows(), rows + 1);
    QCOMPARE(settingCells(1, 2), linesOfC);
    QCOMPARE(settingCells(3, rows), linesOfA);
    QStringList numbers;
    for (int row = 1; row <= rows; ++row) {
        numbers << QString::number(row);
        // No row carries at(60), the date of the change without lines.
        QCOMPARE(table().RowData(row).toDateTime(), row <= 2 ? at(120) : at(0));
        QCOMPARE(table().TextMatrix(row, 1), row <= 2 ? "3/14/2024 9:07:07 AM" : "3/14/2024 9:05:07 AM");
        QCOMPARE(backColor(table(), row, 1), 0u);
    }
    QCOMPARE(columnTexts(table(), 0), numbers);
}

void tst_EventTables::settingChangesShadeEverySecondChange()
{
    storeHead(LogType::SettingChanges);
    const QString a = settingBlock();
    const QString b = settingBlock({199});
    insertSettingChange(1, at(0), a);
    insertSettingChange(2, at(60), b);
    QVERIFY(m_fixture->show(LogType::SettingChanges));
    QCOMPARE(table().TextMatrix(1, 1), QStringLiteral("3/14/2024 9:06:07 AM"));
    QCOMPARE(backColor(table(), 1, 0), 0u);
    // The newer change is the second one counted from the oldest, so row 1 is shaded, apart from
    // its number cell. Row 2 belongs to the first change and stays plain.
    for (int col = 1; col < 4; ++col)
        QCOMPARE(backColor(table(), 1, col), wincolor::rgb(224, 224, 224));
    QCOMPARE(backColor(table(), 2, 1), 0u);
}

// A block that cannot be read whole still gives the lines of what it spells out; no failure.
void tst_EventTables::damagedSettingBlocks()
{
    storeHead(LogType::SettingChanges);
    QString damaged = settingBlock();
    // Two characters are swapped for two others, so the length stays and only this place becomes
    // unreadable.
    damaged.replace(40, 2, QStringLiteral("ZZ"));
    insertSettingChange(1, at(0), damaged);
    // The Null block and the two-character block add no rows. The table ends up with the lines of
    // the first change alone.
    insertSettingChange(2, at(60), QVariant());
    insertSettingChange(3, at(120), QStringLiteral("01"));
    QVERIFY(m_fixture->show(LogType::SettingChanges));
    QVERIFY(m_fixture->messages().isEmpty());
    const QList<QStringList> lines = expectedLines(settingchange::ReadableChangeLines(kBlankBlock, damaged));
    // Without this check, an empty list would match an empty table and the comparison below would
    // prove nothing.
    QVERIFY(!lines.isEmpty());
    QCOMPARE(table().Rows(), lines.size() + 1);
    QCOMPARE(settingCells(1, int(lines.size())), lines);
}

// The log is looked up by its model and SeqNo as values, whatever they hold.
void tst_EventTables::logIsFoundByBoundValues_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<qint32>("seqNo");
    // Both kinds of quote would end a string early if the model were pasted into the SQL text.
    QTest::newRow("model with a quote") << "KV'D \"X\"" << 3;
    // 40000 is above 32767, the largest signed 16-bit number.
    QTest::newRow("SeqNo beyond 16 bits") << kModel << 40000;
}

void tst_EventTables::logIsFoundByBoundValues()
{
    QFETCH(QString, model);
    QFETCH(qint32, seqNo);
    storeHead(LogType::PowerEvents, seqNo, model);
    // Written out because RelNo, which ties the event to its log, has to be the SeqNo under test.
    insertRow(QStringLiteral("Power_Event"), {{QStringLiteral("SeqNo"), 1},
                                              {QStringLiteral("RelNo"), seqNo},
                                              {QStringLiteral("Dates"), at(0)},
                                              {QStringLiteral("Power_Type"), 1}});
    // The browser looks for logs of its current model, so this has to be set before show.
    m_fixture->browse.setModelName(model);
    QVERIFY(m_fixture->show(LogType::PowerEvents, seqNo));
    QCOMPARE(table().Rows(), 2);
    QCOMPARE(table().TextMatrix(1, 2), QStringLiteral("ON"));
}

void tst_EventTables::logNotStored()
{
    // The event row exists, but its head belongs to another model, so the log is not found. That
    // is no failure: show returns true and leaves the heading row.
    storeHead(LogType::AlarmEvents, 1, QStringLiteral("OTHER"));
    insertGasEvent(QStringLiteral("Alarm_Event"), 1, 1, at(0), 0, QStringLiteral("CH4"), -103);
    QVERIFY(m_fixture->show(LogType::AlarmEvents));
    QCOMPARE(table().Rows(), 1);
    QCOMPARE(table().TextMatrix(0, 4), QStringLiteral("Event"));
}

KV_TEST_MAIN(tst_EventTables)
#include "tst_eventtables.moc"
