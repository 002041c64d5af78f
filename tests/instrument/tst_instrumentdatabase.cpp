// clsInstrument against a database file made by the schema: loading the settings of a stored log
// and the update of the latest calibration and bump-test lists.

#include "InstrumentSamples.h"
#include "platform/WallClock.h"

#include "core/DatabaseSchema.h"
#include "core/Globals.h"
#include "platform/dao.h"
#include "support/SavedProgramState.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <optional>

using namespace samples;

namespace {

// The model under which most log rows are stored. LoadDatabase finds a row only when both its
// number and its model fit.
const QString kModel = QStringLiteral("KV-Dorin");

// Expected moments are built through wallclock::at, as wallClock does for the current time, so
// that both kinds of date in these tests are made the same way.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return wallclock::at(QDate(year, month, day), QTime(hour, minute, second));
}

// Inserts a row with the given columns; every other column stays Null.
void insertRow(const QString &table, const QVariantMap &columns)
{
    // QVariantMap returns keys and values in the same key order, so the n-th question mark
    // receives the value of the n-th column name. The values are bound and not pasted into the
    // statement, which lets a text such as O'Neil through unchanged.
    dao::Database db(Globals::DatabasePath);
    const QStringList names = columns.keys();
    const QStringList marks(names.size(), QStringLiteral("?"));
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')),
               columns.values());
}

// Every row of the table in SeqNo order, each as its non-Null columns.
QList<QVariantMap> rowsOf(const QString &table)
{
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = db.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY SeqNo").arg(table));
    QList<QVariantMap> result;
    for (; !rows.atEnd(); rows.moveNext()) {
        QVariantMap row;
        for (const QString &name : rows.fieldNames()) {
            // A Null column is left out of the map, so a missing key means Null while an empty
            // text stays visible as a key with an empty value. compareRows and the checks for
            // stored empty texts depend on this difference.
            if (!rows.isNull(name))
                row.insert(name, rows.field(name));
        }
        result << row;
    }
    return result;
}

// A row of the table with its yes/no columns at their default, No (they are never Null), and the
// given columns.
QVariantMap rowOf(const QString &table, const QVariantMap &columns)
{
    QVariantMap row;
    for (const schema::ColumnDefinition &column : schema::table(table).columns) {
        if (column.type == schema::ColumnType::YesNo)
            row.insert(column.name, 0);
    }
    // This must follow the loop: inserting a map replaces the values of keys already present, so a
    // yes/no column named by the caller overrides the default 0.
    row.insert(columns);
    return row;
}

// The columns of one gas channel of a latest-list row.
void putChannel(QVariantMap &row, int n, const QVariantMap &columns)
{
    // The columns count channels from 1 while clsInstrument counts from 0. Channel 0 of the object
    // is n = 1 here, and the key Name becomes Gas1Name.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        row.insert(QStringLiteral("Gas%1%2").arg(n).arg(it.key()), it.value());
}

// A connected instrument with two gases in use and two channels without gas.
void fillInstrument(clsInstrument &inst)
{
    // The user id contains an apostrophe on purpose, so it has to survive both the insert and the
    // search for the instrument's old row. Channel 1 gets a gas but no calibration or bump result,
    // and channels 2 and 3 stay as reset, which gives the expected rows three different kinds of
    // channel.
    inst.setStationID(QStringLiteral("ST-1"));
    inst.setUserID(QStringLiteral("O'Neil"));
    inst.setSerialNo(QStringLiteral("SN123"));
    inst.setCalLimit(180);
    inst.setBumpLimit(30);
    inst.setgasName(0, QStringLiteral("CO"));
    inst.setGasDesit(0, 1);
    inst.setGasPoint(0, 0);
    inst.setGasUnit(0, QStringLiteral("ppm"));
    inst.setGasEnabled(0, -1);
    inst.setAutoCalib(0, 50);
    inst.setCalibDate(0, at(2024, 3, 1, 10, 20, 30));
    inst.setCalibBefore(0, 48.5f);
    inst.setCalibAfter(0, 50);
    inst.setBumpConcentration(0, 20.9f);
    inst.setBumpDates(0, at(2024, 3, 2, 8, 0, 0));
    inst.setBumpResult(0, 21);
    inst.setgasName(1, QStringLiteral("O2"));
    inst.setGasDesit(1, 0.1f);
    inst.setGasPoint(1, 1);
    inst.setGasUnit(1, QStringLiteral("vol%"));
    inst.setGasEnabled(1, 0);
    inst.setAutoCalib(1, 20.9f);
}

// A latest-list row of the instrument of fillInstrument: its identities, its limit in the list's
// limit column, and per channel the gas columns both lists hold and then the list's own `ownColumns`.
QVariantMap expectedLatestRow(const QString &table, qint64 seqNo, const QString &limitColumn, int limit,
                              const std::array<QVariantMap, 4> &ownColumns)
{
    // Starts from the No defaults, then adds the identities and the one limit column that belongs
    // to the list: 180 for calibrations or 30 for bump tests.
    QVariantMap row = rowOf(table, {{QStringLiteral("SeqNo"), seqNo},
                                    {QStringLiteral("UserID"), QStringLiteral("O'Neil")},
                                    {QStringLiteral("SerialNo"), QStringLiteral("SN123")},
                                    {QStringLiteral("StationID"), QStringLiteral("ST-1")},
                                    {limitColumn, limit}});
    // A channel without gas is still written in full: its reset values go into the row, with empty
    // texts for name and unit and not Null.
    const QVariantMap noGas{{"Name", ""}, {"Desit", 0.0}, {"Point", -101}, {"Unit", ""}, {"Enable", 0}};
    // Enable is -1 in the object but 1 in the table. The digit step 0.1 is held as a float, yet
    // the stored number has to equal the double 0.1 exactly; a plain widening would give about
    // 0.100000001 and fail in compareRows.
    const std::array<QVariantMap, 4> gases{
        QVariantMap{{"Name", "CO"}, {"Desit", 1.0}, {"Point", 0}, {"Unit", "ppm"}, {"Enable", 1}},
        QVariantMap{{"Name", "O2"}, {"Desit", 0.1}, {"Point", 1}, {"Unit", "vol%"}, {"Enable", 0}}, noGas, noGas};
    // The shared gas columns and the list's own columns go into the same numbered group, with n -
    // 1 leading back from the column number to the array position.
    for (int n = 1; n <= 4; ++n) {
        putChannel(row, n, gases[n - 1]);
        putChannel(row, n, ownColumns[n - 1]);
    }
    return row;
}

QVariantMap expectedCalibrationRow(qint64 seqNo)
{
    // This is the date for the reset value -101: day 0 of the OLE date count is 1899-12-30, and
    // 101 days earlier is 1899-09-20.
    const QString noDate = QStringLiteral("1899-09-20 00:00:00");
    const QVariantMap noCalibration{{"AutoCal", -101.0}, {"CalDate", noDate}, {"Before", -101.0}, {"After", -101.0}};
    return expectedLatestRow(
        QStringLiteral("cLatestHist"), seqNo, QStringLiteral("CalLimit"), 180,
        {QVariantMap{{"AutoCal", 50.0}, {"CalDate", "2024-03-01 10:20:30"}, {"Before", 48.5}, {"After", 50.0}},
         QVariantMap{{"AutoCal", 20.9}, {"CalDate", noDate}, {"Before", -101.0}, {"After", -101.0}}, noCalibration,
         noCalibration});
}

QVariantMap expectedBumpRow(qint64 seqNo)
{
    // A new object's bump values are zero-filled: the reset keeps them.
    const QVariantMap zeroBump{{"Concentration", 0.0}, {"BumpDate", "1899-12-30 00:00:00"}, {"Result", 0.0}};
    // The zero bump date appears as 1899-12-30, day 0 of the OLE date count, and not as the
    // 1899-09-20 that marks a missing calibration date.
    return expectedLatestRow(
        QStringLiteral("cLatestBumpHist"), seqNo, QStringLiteral("BumpLimit"), 30,
        {QVariantMap{{"Concentration", 20.9}, {"BumpDate", "2024-03-02 08:00:00"}, {"Result", 21.0}}, zeroBump,
         zeroBump, zeroBump});
}

// Takes the row's WriteDates out: true when it lies between the two moments (stored in whole seconds).
bool takeWriteDate(QVariantMap &row, const QDateTime &from, const QDateTime &to)
{
    // The column is removed as well as read, because its value depends on the run and compareRows
    // would otherwise find a key that the expected row lacks.
    const QDateTime written = dao::toDate(row.take(QStringLiteral("WriteDates")));
    // The lower bound is cut to its whole second to fit the stored precision. With from at
    // 10:00:05.700 and a row written at once, the stored time is 10:00:05.000; it passes only
    // because the bound becomes 10:00:05.000 too.
    return written >= from.addMSecs(-from.time().msec()) && written <= to;
}

QDateTime wallClock()
{
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return wallclock::at(now.date(), now.time());
}

// A stored field compares with its expected value by its text (REAL 1 and 1.0 alike).
void compareRows(const QList<QVariantMap> &actual, const QList<QVariantMap> &expected)
{
    // A failed check returns from this helper but not from the test that called it. Tests that
    // index into the rows therefore check the row count themselves first.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        // Comparing the key lists first catches a column that is Null on one side only. It also
        // guarantees that the look-ups below find their key in both rows.
        QCOMPARE(actual[i].keys(), expected[i].keys());
        for (const QString &key : expected[i].keys()) {
            const QVariant a = actual[i].value(key);
            const QVariant e = expected[i].value(key);
            // The type of the expected value picks the comparison. An expected double is compared
            // as a number, so the writing of the stored number does not matter; integers, dates
            // and texts are compared as text.
            const bool same =
                e.typeId() == QMetaType::Double ? a.toDouble() == e.toDouble() : a.toString() == e.toString();
            QVERIFY2(
                same,
                qPrintable(QStringLiteral("row %1 %2: %3 instead of %4").arg(i).arg(key, a.toString(), e.toString())));
        }
    }
}

} // namespace

// Qt Test calls init before and cleanup after each test function, so every test starts with a new,
// empty database. The helpers and clsInstrument meet through Globals::DatabasePath, which init
// points at that file.
class tst_InstrumentDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadDatabaseFillsTheLogsSettings();
    void loadDatabaseNullColumns();
    void loadDatabaseNeedsTheModel();
    void loadDatabaseSecondLogOverwritesItsMembers();
    void loadDatabaseMalformedNumbersAreColumnDefaults();
    void withoutDatabaseFileNothingHappens();

    void historyUpdateIntoEmptyLists();
    void historyUpdateReplacesTheInstrumentsRows();
    void historyUpdateBlankIdentities();
    void historyUpdateFailedListIsRolledBack();

private:
    // An optional, so that the object can be created in init and destroyed in cleanup, once per
    // test, instead of living as long as the test class.
    std::optional<SavedProgramState> m_saved;
    // Owned by the fixture: created in init, deleted in cleanup.
    QTemporaryDir *m_dir = nullptr;
};

void tst_InstrumentDatabase::init()
{
    // This has to come before the assignment to Globals::DatabasePath, so that the state is taken
    // while the path still has its earlier value.
    m_saved.emplace();
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    Globals::DatabasePath = m_dir->filePath(QStringLiteral("KVDorin.mdb"));
    modMain::CreateEmptyDatabase(Globals::DatabasePath);
    // Without a file, LoadDatabase and HistoryUpdate return quietly. Checking here keeps a failed
    // creation from showing up later as puzzling wrong values in a test.
    QVERIFY(QFile::exists(Globals::DatabasePath));
}

void tst_InstrumentDatabase::cleanup()
{
    // Deleting the QTemporaryDir removes the directory together with the database in it. The saved
    // state is released last, when the test's file is no longer needed.
    delete m_dir;
    m_dir = nullptr;
    m_saved.reset();
}

void tst_InstrumentDatabase::loadDatabaseFillsTheLogsSettings()
{
    // The spaces around some texts test the trimming, and the warning level and ratio are filled
    // although the load is expected to pass over them.
    insertRow(QStringLiteral("Log_Head"), {{"SeqNo", 7},
                                           {"Model", kModel},
                                           {"UserID", " U1 "},
                                           {"StationID", "ST 9"},
                                           {"SerialNo", "SN1"},
                                           {"Interval", 60},
                                           {"Gas1Name", " CO "},
                                           {"Gas1Desit", 0.5},
                                           {"Gas1Point", 1},
                                           {"Gas1Unit", " ppm"},
                                           {"Gas1Full", 500.0},
                                           {"Gas1Enable", 0},
                                           {"Gas1Max", 35.5},
                                           {"Gas1Min", 0.0},
                                           {"Gas1Avr", 3.25},
                                           {"Gas1MaxDate", "2024-05-06 07:08:09"},
                                           {"Gas1MinDate", "2024-05-06 01:00:00"},
                                           {"Gas1Warning", 25.0},
                                           {"Gas1Ratio", 2.0}});
    clsInstrument inst;
    inst.LoadDatabase(7, kModel);

    QCOMPARE(inst.UserID(), QStringLiteral("U1"));
    QCOMPARE(inst.StationID(), QStringLiteral("ST 9"));
    QCOMPARE(inst.SerialNo(), QStringLiteral("SN1"));
    QCOMPARE(inst.Intervals(), qint16(60));
    QCOMPARE(inst.gasName(0), QStringLiteral("CO"));
    QCOMPARE(inst.GasDesit(0), 0.5f);
    QCOMPARE(inst.GasPoint(0), qint16(1));
    // The unit keeps its leading space, whereas the ids and the gas name above lose theirs.
    QCOMPARE(inst.GasUnit(0), QStringLiteral(" ppm"));
    QCOMPARE(inst.GasFullScale(0), 500.0f);
    QCOMPARE(inst.GasEnabled(0), qint16(0));
    QCOMPARE(inst.LogMax(0), 35.5f);
    QCOMPARE(inst.LogMin(0), 0.0f);
    QCOMPARE(inst.LogAvr(0), 3.25f);
    QCOMPARE(inst.LogMaxDate(0), at(2024, 5, 6, 7, 8, 9));
    QCOMPARE(inst.LogMinDate(0), at(2024, 5, 6, 1));
    // Columns that are not read leave their members alone; no flag rises.
    QCOMPARE(inst.Warning(0), -101.0f);
    QCOMPARE(inst.Ratio(0), -101.0f);
    QVERIFY(raisedFlags(inst).isEmpty());
}

void tst_InstrumentDatabase::loadDatabaseNullColumns()
{
    // A yes/no column is Null only when written so.
    insertRow(QStringLiteral("Log_Head"),
              {{"SeqNo", 3}, {"Model", kModel}, {"UserID", "   "}, {"Gas1Enable", QVariant()}});
    // The object is new, so what the getters give below comes from the load or from the reset.
    // Where the two differ, as with the gas name, the check proves that the load wrote its
    // default.
    clsInstrument inst;
    inst.LoadDatabase(3, kModel);

    // A user id of three blanks and a missing station id both read as 16 dashes. The serial number
    // uses 20.
    QCOMPARE(inst.UserID(), QString(16, u'-'));
    QCOMPARE(inst.StationID(), QString(16, u'-'));
    QCOMPARE(inst.SerialNo(), QString(20, u'-'));
    QCOMPARE(inst.Intervals(), qint16(0));
    for (int n = 0; n < 4; ++n) {
        // A Null name loads as an asterisk and a Null unit as one space, while both are empty in a
        // reset object.
        QCOMPARE(inst.gasName(n), QStringLiteral("*"));
        QCOMPARE(inst.GasUnit(n), QStringLiteral(" "));
        QCOMPARE(inst.GasDesit(n), 0.0f);
        QCOMPARE(inst.GasPoint(n), qint16(0));
        QCOMPARE(inst.GasFullScale(n), 0.0f);
        // Channel 0 has its column written as Null, which loads as enabled, -1. The other channels
        // have the column's default No and load as 0.
        QCOMPARE(inst.GasEnabled(n), qint16(n == 0 ? -1 : 0));
        QCOMPARE(inst.LogMax(n), -101.0f);
        QCOMPARE(inst.LogMin(n), -101.0f);
        QCOMPARE(inst.LogAvr(n), -101.0f);
        // The Null default of the dates is the same -101 as for the numbers above, counted in days
        // from 1899-12-30.
        QCOMPARE(inst.LogMaxDate(n), at(1899, 9, 20));
        QCOMPARE(inst.LogMinDate(n), at(1899, 9, 20));
    }
}

void tst_InstrumentDatabase::loadDatabaseNeedsTheModel()
{
    const QString model = QStringLiteral("KV-Dorin 'Pro'");
    insertRow(QStringLiteral("Log_Head"), {{"SeqNo", 5}, {"Model", model}, {"SerialNo", "SN5"}});
    clsInstrument inst;
    // The first call has the right number with another model, the second the right model with a
    // number that is not stored. Neither may load anything.
    inst.LoadDatabase(5, kModel);
    inst.LoadDatabase(6, model);
    QCOMPARE(inst.SerialNo(), QString(20, u'-'));
    // The dashes of the serial number would also appear after loading a Null, so they prove
    // little. The empty name does prove that nothing was loaded, since a Null name would have
    // become an asterisk.
    QCOMPARE(inst.gasName(0), QString());

    inst.LoadDatabase(5, model);
    QCOMPARE(inst.SerialNo(), QStringLiteral("SN5"));
}

void tst_InstrumentDatabase::loadDatabaseSecondLogOverwritesItsMembers()
{
    insertRow(QStringLiteral("Log_Head"),
              {{"SeqNo", 1}, {"Model", kModel}, {"SerialNo", "SN1"}, {"Interval", 10}, {"Gas2Name", "H2S"}});
    insertRow(QStringLiteral("Log_Head"), {{"SeqNo", 2}, {"Model", kModel}, {"UserID", "U2"}, {"Interval", 30}});
    clsInstrument inst;
    // The calibration limit is not among the values a log supplies, so its 90 must outlast both
    // loads.
    inst.setCalLimit(90);
    inst.ClearChangeFlags();
    inst.LoadDatabase(1, kModel);
    // The second row lacks a serial number and a second gas. SN1 and H2S from the first load must
    // give way to the defaults and not linger as a mixture of two logs.
    inst.LoadDatabase(2, kModel);
    QCOMPARE(inst.SerialNo(), QString(20, u'-'));
    QCOMPARE(inst.UserID(), QStringLiteral("U2"));
    QCOMPARE(inst.Intervals(), qint16(30));
    QCOMPARE(inst.gasName(1), QStringLiteral("*"));
    QCOMPARE(inst.CalLimit(), qint16(90));
}

// Outside input: a number column holding text, or a number beyond its type, loads as if Null.
void tst_InstrumentDatabase::loadDatabaseMalformedNumbersAreColumnDefaults()
{
    // 70000 lies beyond the 32767 of a 16-bit integer and 1e300 beyond the roughly 3.4e38 of a
    // float. Both are well-formed numbers that fail only when narrowed to the member's type.
    insertRow(QStringLiteral("Log_Head"), {{"SeqNo", 4},
                                           {"Model", kModel},
                                           {"Interval", "abc"},
                                           {"Gas1Point", 70000},
                                           {"Gas1Max", "high"},
                                           {"Gas1Full", 1e300},
                                           {"Gas1MaxDate", "yesterday"},
                                           {"Gas1Enable", "x"}});
    clsInstrument inst;
    inst.LoadDatabase(4, kModel);
    QCOMPARE(inst.Intervals(), qint16(0));
    QCOMPARE(inst.GasPoint(0), qint16(0));
    QCOMPARE(inst.LogMax(0), -101.0f);
    QCOMPARE(inst.GasFullScale(0), 0.0f);
    QCOMPARE(inst.LogMaxDate(0), at(1899, 9, 20));
    // Text in the enable column counts as Null and so gives -1, enabled, and not 0.
    QCOMPARE(inst.GasEnabled(0), qint16(-1));
}

void tst_InstrumentDatabase::withoutDatabaseFileNothingHappens()
{
    // The file made by init is removed again. Afterwards the load must leave SN123 in place, and
    // the update must neither throw nor create a new file at the path.
    QVERIFY(QFile::remove(Globals::DatabasePath));
    clsInstrument inst;
    fillInstrument(inst);
    inst.LoadDatabase(1, kModel);
    inst.HistoryUpdate();
    QCOMPARE(inst.SerialNo(), QStringLiteral("SN123"));
    QVERIFY(!QFile::exists(Globals::DatabasePath));
}

void tst_InstrumentDatabase::historyUpdateIntoEmptyLists()
{
    clsInstrument inst;
    fillInstrument(inst);
    // The two clock readings enclose the update, so the write time can be tested although its
    // exact value is unknown.
    const QDateTime before = wallClock();
    inst.HistoryUpdate();
    const QDateTime after = wallClock();

    QList<QVariantMap> calibrations = rowsOf(QStringLiteral("cLatestHist"));
    QList<QVariantMap> bumpTests = rowsOf(QStringLiteral("cLatestBumpHist"));
    QCOMPARE(calibrations.size(), 1);
    QCOMPARE(bumpTests.size(), 1);
    // The write times must be taken out before the comparisons below, since the expected rows have
    // no such column. In an empty list numbering starts at 1.
    QVERIFY(takeWriteDate(calibrations[0], before, after));
    QVERIFY(takeWriteDate(bumpTests[0], before, after));
    compareRows(calibrations, {expectedCalibrationRow(1)});
    compareRows(bumpTests, {expectedBumpRow(1)});
}

// The instrument's old row goes and its new row is the newest of each list; another instrument's
// row stays. A list without the instrument's row only gains one.
void tst_InstrumentDatabase::historyUpdateReplacesTheInstrumentsRows()
{
    // In the calibration list row 2 belongs to the instrument and row 5 differs by serial number.
    // The row in the bump list differs by station id alone, which is enough to make it another
    // instrument's.
    insertRow(QStringLiteral("cLatestHist"),
              {{"SeqNo", 2}, {"StationID", "ST-1"}, {"UserID", "O'Neil"}, {"SerialNo", "SN123"}, {"CalLimit", 1}});
    insertRow(QStringLiteral("cLatestHist"),
              {{"SeqNo", 5}, {"StationID", "ST-1"}, {"UserID", "O'Neil"}, {"SerialNo", "OTHER"}, {"CalLimit", 2}});
    insertRow(QStringLiteral("cLatestBumpHist"),
              {{"SeqNo", 3}, {"StationID", "ST-2"}, {"UserID", "O'Neil"}, {"SerialNo", "SN123"}, {"BumpLimit", 9}});
    clsInstrument inst;
    fillInstrument(inst);
    const QDateTime before = wallClock();
    inst.HistoryUpdate();
    const QDateTime after = wallClock();

    QList<QVariantMap> calibrations = rowsOf(QStringLiteral("cLatestHist"));
    QCOMPARE(calibrations.size(), 2);
    QVERIFY(takeWriteDate(calibrations[1], before, after));
    // Row 2 is gone and the new number follows the highest one left: 5 + 1 = 6. In the bump list
    // nothing is removed and 3 + 1 = 4.
    compareRows(
        calibrations,
        {rowOf(QStringLiteral("cLatestHist"),
               {{"SeqNo", 5}, {"StationID", "ST-1"}, {"UserID", "O'Neil"}, {"SerialNo", "OTHER"}, {"CalLimit", 2}}),
         expectedCalibrationRow(6)});
    QList<QVariantMap> bumpTests = rowsOf(QStringLiteral("cLatestBumpHist"));
    QCOMPARE(bumpTests.size(), 2);
    QVERIFY(takeWriteDate(bumpTests[1], before, after));
    compareRows(
        bumpTests,
        {rowOf(QStringLiteral("cLatestBumpHist"),
               {{"SeqNo", 3}, {"StationID", "ST-2"}, {"UserID", "O'Neil"}, {"SerialNo", "SN123"}, {"BumpLimit", 9}}),
         expectedBumpRow(4)});

    // A second update finds what the first wrote: it goes, and the new row takes the next number.
    inst.HistoryUpdate();
    // The number is 6 again and not 7, because the old row is deleted before the highest number is
    // looked up: row 5 is then the last one left.
    QCOMPARE(rowsOf(QStringLiteral("cLatestHist")).last().value(QStringLiteral("SeqNo")).toInt(), 6);
    QCOMPARE(rowsOf(QStringLiteral("cLatestHist")).size(), 2);
    QCOMPARE(rowsOf(QStringLiteral("cLatestBumpHist")).last().value(QStringLiteral("SeqNo")).toInt(), 4);
    QCOMPARE(rowsOf(QStringLiteral("cLatestBumpHist")).size(), 2);
}

// Blank ids are written, and found again, as the getters give them.
void tst_InstrumentDatabase::historyUpdateBlankIdentities()
{
    clsInstrument inst;
    inst.setStationID(QStringLiteral("   "));
    inst.setUserID(QString());
    inst.setSerialNo(QStringLiteral(" "));
    inst.HistoryUpdate();
    inst.HistoryUpdate();
    const QList<QVariantMap> rows = rowsOf(QStringLiteral("cLatestHist"));
    QCOMPARE(rows.size(), 1);
    // The first update's row was the list's only one. Once it is deleted the list is empty, so the
    // numbering starts at 1 again.
    QCOMPARE(rows[0].value(QStringLiteral("SeqNo")).toInt(), 1);
    QCOMPARE(rows[0].value(QStringLiteral("StationID")).toString(), QString(16, u'-'));
    QCOMPARE(rows[0].value(QStringLiteral("UserID")).toString(), QString(16, u'-'));
    QCOMPARE(rows[0].value(QStringLiteral("SerialNo")).toString(), QString(20, u'-'));
    // Empty names and units are stored as empty texts, not Null.
    QCOMPARE(rows[0].value(QStringLiteral("Gas1Name"), QStringLiteral("Null")).toString(), QString());
    // rowsOf leaves out Null columns, so a Null would come back as the fallback text given here
    // and fail the comparison with an empty one.
    QCOMPARE(rows[0].value(QStringLiteral("Gas1Unit"), QStringLiteral("Null")).toString(), QString());
}

// Each list is replaced all or nothing: a list whose insert fails keeps its old row, while the
// list written before it stays written; the failure reaches the caller.
void tst_InstrumentDatabase::historyUpdateFailedListIsRolledBack()
{
    {
        // The new table has the identity columns but no limit, write date or gas columns. The old
        // row can thus be found and deleted, and the failure comes with the insert. The block
        // closes this connection before insertRow opens its own.
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("DROP TABLE cLatestBumpHist"));
        db.execute(QStringLiteral("CREATE TABLE cLatestBumpHist (SeqNo INTEGER PRIMARY KEY, UserID TEXT, "
                                  "SerialNo TEXT, StationID TEXT)"));
    }
    insertRow(QStringLiteral("cLatestBumpHist"),
              {{"SeqNo", 1}, {"StationID", "ST-1"}, {"UserID", "O'Neil"}, {"SerialNo", "SN123"}});
    clsInstrument inst;
    fillInstrument(inst);
    QCOMPARE(failureOf([&] { inst.HistoryUpdate(); }), Failure::Kind::Database);
    // The calibration list comes first and is complete by the time the bump list fails, so its new
    // row is there.
    QCOMPARE(rowsOf(QStringLiteral("cLatestHist")).size(), 1);
    // The old row is back with its number and ids, which shows that the deletion was undone
    // together with the failed insert.
    compareRows(rowsOf(QStringLiteral("cLatestBumpHist")),
                {{{"SeqNo", 1}, {"StationID", "ST-1"}, {"UserID", "O'Neil"}, {"SerialNo", "SN123"}}});
}

QTEST_GUILESS_MAIN(tst_InstrumentDatabase)
#include "tst_instrumentdatabase.moc"
