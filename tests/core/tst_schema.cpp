/*
 * Checks that modMain::CreateEmptyDatabase builds a SQLite file that matches the schema
 * definitions, and that a creation which fails or is killed leaves no part of one. Expected
 * tables, column positions, keys and declared types are mostly written out here by hand and
 * compared with what SQLite reports about a freshly built file. Most tests get that file from
 * newDatabase() and query it through dao::Database. The creation tests at the end call
 * CreateEmptyDatabase themselves and then look at the folder. Each test works in a temporary
 * folder of its own, set up by init() and removed by cleanup().
 */
#include "core/DatabaseSchema.h"
#include "platform/Failure.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "support/FailureOf.h"
#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"
#include "support/StatementTrace.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A row holding only its key, as an insert with the key bound.
void insertKey(dao::Database &db, const QString &table, const QVariant &key)
{
    // The first column of the definition is taken to be the key. Table and column names are put
    // into the text, in brackets, because SQL parameters can stand for values only; the key itself
    // is bound.
    const schema::TableDefinition &definition = schema::table(table);
    db.execute(
        QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(definition.name, definition.columns.first().name),
        {key});
}

// Gives a key that fits the type of the table's first column. textColumnsIgnoreCase() depends on
// the text being X1: it inserts x1 afterwards and expects the two to clash.
QVariant keyValue(const QString &table)
{
    return schema::table(table).columns.first().type == schema::ColumnType::Varchar ? QVariant(QStringLiteral("X1"))
                                                                                    : QVariant(1);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// rows for the slot of the same name, which then runs once per row with init() before it and
// cleanup() after it.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tablesInOrderOfCreation();
    void columns_data();
    void columns();
    void keys_data();
    void keys();
    void duplicateKeyFails_data();
    void duplicateKeyFails();
    void columnTypes_data();
    void columnTypes();
    void yesNoColumnsHoldNoByDefault();
    void textColumnsIgnoreCase();
    void upperLimitsComeWithTheUpgrade();
    void tableLookup();

    void existingFileIsLeftUntouched();
    void missingFolderFailsWithItsReasonAndNoFile();
    void creationThatFailsLeavesNoFile_data();
    void creationThatFailsLeavesNoFile();
    void buildCutShortLeavesNothing_data();
    void buildCutShortLeavesNothing();
    void folderOfThatNameIsKept();

private:
    // Builds a database in m_dir and returns its path, so it may be called only between init() and
    // cleanup().
    QString newDatabase();

    // Folder of the running test; destroying the object deletes the folder with all it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Stands in for the dialogs during a test and keeps the requests made, so that a test can
    // assert that none was shown.
    std::unique_ptr<dialogs::Script> m_script;
};

void TestSchema::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_script = std::make_unique<dialogs::Script>();
}

// Runs after a failed check too, so a broken test leaves no folder behind. Databases opened by a
// test are local to it and already closed by now, before their files are deleted.
void TestSchema::cleanup()
{
    m_script.reset();
    m_dir.reset();
}

// A failure is only logged and the path is returned all the same. QVERIFY cannot be used here,
// since it leaves the function with a plain return and this one has a value to give back.
QString TestSchema::newDatabase()
{
    const QString path = m_dir->filePath(QStringLiteral("KVDorin.mdb"));
    if (const std::optional<QString> failed = modMain::CreateEmptyDatabase(path))
        qWarning() << "creation failed:" << *failed;
    return path;
}

// In a new file the rowid of sqlite_master grows with each object created, so sorting by it gives
// the order of creation. Indexes have a different type and are filtered out.
void TestSchema::tablesInOrderOfCreation()
{
    dao::Database db(newDatabase());
    QStringList names;
    for (auto rs =
             db.openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
         !rs.atEnd(); rs.moveNext())
        names << rs.text(QStringLiteral("name"));
    const QStringList expected{"Log_head",    "Interval_Data", "Interval_Event", "Alarm_Data",    "SnapShot",
                               "Leak",        "Bump",          "cHistory",       "cLatestHist",   "cLatestBumpHist",
                               "Alarm_Event", "Trouble_Event", "Power_Event",    "Setting_Event", "T_CERTIFICATE",
                               "M_RIGHTUSE"};
    // Comparing whole lists also catches a table too many, for example the sqlite_sequence table
    // that SQLite adds when a column uses AUTOINCREMENT. The spelling must match exactly here,
    // while the tableExists() check that follows asks for Log_Head and must still find Log_head.
    QCOMPARE(names, expected);
    QVERIFY(db.tableExists(QStringLiteral("Log_Head")));
    QVERIFY(!db.tableExists(QStringLiteral("SensorHistory")));
}

// `spots` lists "index name" pairs: the column expected at that position.
void TestSchema::columns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("spots");

    // Numbers a full list of names, so that SeqNo, RelNo becomes "0 SeqNo", "1 RelNo" and each
    // position is checked. The wide tables list only chosen positions instead, mainly the edges of
    // their blocks of gas columns.
    auto all = [](const QStringList &names) {
        QStringList spots;
        for (int i = 0; i < names.size(); ++i)
            spots << QStringLiteral("%1 %2").arg(i).arg(names.at(i));
        return spots;
    };
    // Each gas takes 24 columns, starting at 22: Gas2Name is at 22 + 24 = 46 and Gas6Name at 22 +
    // 5 * 24 = 142. The sixth block ends at 165, which leaves 166 for Model and makes 167 columns.
    QTest::newRow("Log_Head") << "Log_Head" << 167
                              << QStringList{"0 SeqNo",       "1 Names",      "4 SerialNo",    "5 RomNum",
                                             "9 FolderID",    "10 Dates",     "11 Last",       "12 Interval",
                                             "21 AH1",        "22 Gas1Name",  "25 Gas1Enable", "35 Gas1MaxDate",
                                             "44 Gas1LoFlag", "45 Gas1Third", "46 Gas2Name",   "142 Gas6Name",
                                             "165 Gas6Third", "166 Model"};
    QTest::newRow("Interval_Data") << "Interval_Data" << 16
                                   << all({"SeqNo", "RelNo", "Datetimes", "EvtTime", "Gas1Value", "Gas1cnt",
                                           "Gas2Value", "Gas2cnt", "Gas3Value", "Gas3cnt", "Gas4Value", "Gas4cnt",
                                           "Gas5Value", "Gas5cnt", "Gas6Value", "Gas6cnt"});
    QTest::newRow("Interval_Event") << "Interval_Event" << 11
                                    << all({"SeqNo", "RelNo", "Datetimes", "BaseDate", "Gas1Event", "Gas2Event",
                                            "Gas3Event", "Gas4Event", "Gas5Event", "Gas6Event", "CommonData"});
    QTest::newRow("Alarm_Data") << "Alarm_Data" << 9
                                << all({"SeqNo", "RelNo", "Datetimes", "Gas1Value", "Gas2Value", "Gas3Value",
                                        "Gas4Value", "Gas5Value", "Gas6Value"});
    // Eight columns per gas from position 7, so the sixth block ends at 7 + 6 * 8 - 1 = 54.
    QTest::newRow("SnapShot") << "SnapShot" << 55
                              << QStringList{"2 UserID",   "5 WriteDates", "6 Dates",     "7 Gas1Name", "12 Gas1Enable",
                                             "13 Gas1val", "14 Gas1sts",   "15 Gas2Name", "54 Gas6sts"};
    QTest::newRow("Leak") << "Leak" << 57 << QStringList{"5 FolderID", "6 Mode",     "7 WriteDates", "8 Dates",
                                                         "9 Gas1Name", "16 Gas1sts", "56 Gas6sts"};
    // Seventeen columns per gas from position 9, giving 9 + 6 * 17 = 111 in all.
    QTest::newRow("Bump") << "Bump" << 111
                          << QStringList{"7 LunchBreak",  "8 JWBSerialNo", "9 Gas1Name",    "14 Gas1Ratio",
                                         "15 Gas1Enable", "18 Gas1Judge",  "19 Gas1LoFlag", "25 Gas1Factor",
                                         "26 Gas2Name",   "110 Gas6Factor"};
    // Sixteen columns per gas, one fewer than in Bump, from the same position 9: 9 + 6 * 16 = 105.
    QTest::newRow("cHistory") << "cHistory" << 105
                              << QStringList{"8 JWBSerialNo", "9 Gas1Name",  "17 Gas1After",  "18 Gas1LoFlag",
                                             "24 Gas1Factor", "25 Gas2Name", "104 Gas6Factor"};
    // The blocks are not equally long. Gases 1 to 4 take 13 columns each, so Gas5Name is at 7 + 4
    // * 13 = 59. Gases 5 and 6 have five more at the end of their blocks, 18 each, which puts
    // Gas6Name at 77 and the total at 77 + 18 = 95. Positions therefore cannot be worked out with
    // one step for all six.
    QTest::newRow("cLatestHist")
        << "cLatestHist" << 95
        << QStringList{
               "1 UserID",         "4 WriteDates",       "5 CalLimit",          "6 JWBSerialNo",      "7 Gas1Name",
               "14 Gas1AutoCal",   "15 Gas1CalDate",     "19 Gas1AfterUnit",    "20 Gas2Name",        "59 Gas5Name",
               "71 Gas5AfterUnit", "72 Gas5AutoCalisLo", "73 Gas5BeforeLoFlag", "74 Gas5AfterLoFlag", "75 Gas5Point_l",
               "76 Gas5Unit_l",    "77 Gas6Name",        "90 Gas6AutoCalisLo",  "94 Gas6Unit_l"};
    // Uneven in the same way: 12 columns for gases 1 to 4 and 16 for gases 5 and 6, so Gas5Name is
    // at 7 + 4 * 12 = 55, Gas6Name at 71 and the total is 71 + 16 = 87.
    QTest::newRow("cLatestBumpHist") << "cLatestBumpHist" << 87
                                     << QStringList{"5 BumpLimit",
                                                    "7 Gas1Name",
                                                    "14 Gas1Concentration",
                                                    "15 Gas1BumpDate",
                                                    "16 Gas1Result",
                                                    "18 Gas1AfterUnit",
                                                    "19 Gas2Name",
                                                    "55 Gas5Name",
                                                    "67 Gas5ConcentrationLoFlag",
                                                    "68 Gas5ResultLoFlag",
                                                    "69 Gas5Point_l",
                                                    "70 Gas5Unit_l",
                                                    "71 Gas6Name",
                                                    "83 Gas6ConcentrationLoFlag",
                                                    "86 Gas6Unit_l"};
    const QStringList gasEvent{"SeqNo", "RelNo", "GasNo", "GasName", "Alarm_Type", "Dates"};
    QTest::newRow("Alarm_Event") << "Alarm_Event" << 6 << all(gasEvent);
    QTest::newRow("Trouble_Event") << "Trouble_Event" << 6 << all(gasEvent);
    QTest::newRow("Power_Event") << "Power_Event" << 5 << all({"SeqNo", "RelNo", "LogCnt", "Dates", "Power_Type"});
    QTest::newRow("Setting_Event") << "Setting_Event" << 6
                                   << all({"SeqNo", "RelNo", "ChangeDate", "Pno", "Dates", "SettingData"});
    QTest::newRow("T_CERTIFICATE") << "T_CERTIFICATE" << 11
                                   << all({"C_NUMBER", "CERTIFICATE", "SeqNo", "RelNo", "LABO_NAME", "LABO_ADDRESS",
                                           "STANDARD", "TRACEABILITY", "ENVIRONMENTAL", "OBSERVATIONS", "EXECUTOR"});
    QTest::newRow("M_RIGHTUSE") << "M_RIGHTUSE" << 2 << all({"OBJECT", "ADMIN"});
}

void TestSchema::columns()
{
    QFETCH(QString, table);
    QFETCH(int, count);
    QFETCH(QStringList, spots);
    dao::Database db(newDatabase());
    const QStringList names = db.columnNames(table);
    QCOMPARE(names.size(), count);
    // A set drops repeated names, so equal sizes mean that no name occurs twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), count);
    for (const QString &spot : spots) {
        // A spot is split at its first blank: "22 Gas1Name" gives index 22 and the name Gas1Name.
        const int index = spot.section(QLatin1Char(' '), 0, 0).toInt();
        // value() returns an empty string for an index past the end, so a position that does not
        // exist shows up as a failed comparison and not as an access out of range.
        QCOMPARE(names.value(index), spot.section(QLatin1Char(' '), 1));
    }
}

// The rows come from schema::tables(), so a table added there is tested without a change here. It
// must then have the key SeqNo with the constraint SeqNoKey, unless it gets a branch of its own
// like the two tables with text keys.
void TestSchema::keys_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("constraint");
    for (const schema::TableDefinition &table : schema::tables()) {
        if (table.name == QLatin1String("T_CERTIFICATE"))
            QTest::newRow("T_CERTIFICATE") << table.name << "C_NUMBER"
                                           << "C_NUMBER";
        else if (table.name == QLatin1String("M_RIGHTUSE"))
            QTest::newRow("M_RIGHTUSE") << table.name << "OBJECT"
                                        << "OBJECT";
        else
            QTest::newRow(qPrintable(table.name)) << table.name << "SeqNo"
                                                  << "SeqNoKey";
    }
}

void TestSchema::keys()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, constraint);
    dao::Database db(newDatabase());
    auto rs = db.openRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0"), {table});
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.text(QStringLiteral("name")), key);
    const QString sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString();
    QVERIFY2(sql.contains(QStringLiteral("CONSTRAINT [%1] PRIMARY KEY").arg(constraint)), qPrintable(sql));
}

void TestSchema::duplicateKeyFails_data()
{
    QTest::addColumn<QString>("table");
    for (const schema::TableDefinition &table : schema::tables())
        QTest::newRow(qPrintable(table.name)) << table.name;
}

// Inserts a key, expects the same key to be refused as a database failure, then inserts a
// different one. The last insert shows that the refusal came from the repeated key and not from,
// say, a column that must be filled.
void TestSchema::duplicateKeyFails()
{
    QFETCH(QString, table);
    dao::Database db(newDatabase());
    insertKey(db, table, keyValue(table));
    QCOMPARE(failureOf([&] { insertKey(db, table, keyValue(table)); }), Failure::Kind::Database);
    insertKey(db, table,
              schema::table(table).columns.first().type == schema::ColumnType::Varchar ? QVariant("X2") : QVariant(2));
    // Two rows: the first and the third insert. The refused one must have added nothing.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(), 2);
}

// One sample column for each kind of column, with the SQLite type it is declared as. Several kinds
// share a type: Integer, Long and YesNo are all INTEGER, and Date, Varchar and memo are all TEXT.
void TestSchema::columnTypes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("declared");
    QTest::newRow("Integer") << "Log_Head"
                             << "RomNum"
                             << "INTEGER";
    QTest::newRow("Long") << "Power_Event"
                          << "LogCnt"
                          << "INTEGER";
    QTest::newRow("Float") << "Log_Head"
                           << "Gas3TWA"
                           << "REAL";
    QTest::newRow("YesNo") << "Power_Event"
                           << "Power_Type"
                           << "INTEGER";
    QTest::newRow("Date") << "Log_Head"
                          << "Gas6MinDate"
                          << "TEXT";
    QTest::newRow("Varchar") << "Log_Head"
                             << "Gas2Unit_l"
                             << "TEXT";
    QTest::newRow("memo") << "Setting_Event"
                          << "SettingData"
                          << "TEXT";
}

void TestSchema::columnTypes()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, declared);
    dao::Database db(newDatabase());
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ?"), {table, column}).toString(),
        declared);
}

// Every Varchar and memo column of every table finds "Ab" when asked for "aB".
void TestSchema::yesNoColumnsHoldNoByDefault()
{
    // Only the keys are inserted, so the other columns show what they hold when nothing is given.
    dao::Database db(newDatabase());
    insertKey(db, QStringLiteral("Log_Head"), 1);
    insertKey(db, QStringLiteral("Power_Event"), 1);
    // Compared as text on purpose: a null would turn into 0 with toInt() and pass, whereas its
    // text is empty and differs from "0".
    QCOMPARE(db.scalar(QStringLiteral("SELECT Gas4Enable FROM Log_Head")).toString(), QStringLiteral("0"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Power_Type FROM Power_Event")).toString(), QStringLiteral("0"));
    // The counterpart: a column that is not YesNo stays null, so the zero is not simply given to
    // all columns.
    QVERIFY(db.scalar(QStringLiteral("SELECT Gas4Full FROM Log_Head")).isNull());
}

void TestSchema::textColumnsIgnoreCase()
{
    // Each table gets one row, and each of its text columns in turn is set to "Ab" and searched
    // for "aB". With a single row in the table, a count of 1 can only mean that the column
    // compares without regard to case.
    dao::Database db(newDatabase());
    int checked = 0;
    for (const schema::TableDefinition &table : schema::tables()) {
        insertKey(db, table.name, keyValue(table.name));
        for (const schema::ColumnDefinition &column : table.columns) {
            const bool text = column.type == schema::ColumnType::Varchar || column.type == schema::ColumnType::Memo;
            // The first column is left alone because it is the key. Overwriting it with "Ab" would
            // also remove the X1 that the last check of this test needs in M_RIGHTUSE.
            if (!text || column.name == table.columns.first().name)
                continue;
            db.execute(QStringLiteral("UPDATE [%1] SET [%2] = ?").arg(table.name, column.name), {QStringLiteral("Ab")});
            const int found =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(table.name, column.name),
                          {QStringLiteral("aB")})
                    .toInt();
            QVERIFY2(found == 1, qPrintable(table.name + QLatin1Char('.') + column.name));
            ++checked;
        }
    }
    // Guards against passing for nothing: if the definitions yielded few or no text columns, the
    // loop would succeed without having checked much.
    QVERIFY(checked > 100);
    // The text key too: "x1" is the same key as "X1".
    QCOMPARE(failureOf([&] { insertKey(db, QStringLiteral("M_RIGHTUSE"), QStringLiteral("x1")); }),
             Failure::Kind::Database);
}

// A new database does not have the upper limit columns. The test adds them to Log_Head with the
// declarations from the schema, as ALTER TABLE statements, and checks where they end up.
void TestSchema::upperLimitsComeWithTheUpgrade()
{
    dao::Database db(newDatabase());
    QVERIFY(!db.columnNames(QStringLiteral("Log_Head")).contains(QStringLiteral("Gas1UpperLimit")));
    for (const schema::ColumnDefinition &column : schema::logHeadUpperLimitColumns())
        db.execute(QStringLiteral("ALTER TABLE Log_Head ADD COLUMN ") + schema::columnDeclaration(column));
    const QStringList names = db.columnNames(QStringLiteral("Log_Head"));
    // 167 columns of a new Log_Head and one upper limit for each of the six gases.
    QCOMPARE(names.size(), 173);
    // ALTER TABLE appends columns at the end, so from index 166 on come Model, the last of the
    // original columns, and then the six limits in order of the gases.
    QCOMPARE(names.mid(166), (QStringList{"Model", "Gas1UpperLimit", "Gas2UpperLimit", "Gas3UpperLimit",
                                          "Gas4UpperLimit", "Gas5UpperLimit", "Gas6UpperLimit"}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT type FROM pragma_table_info('Log_Head') WHERE name = 'Gas6UpperLimit'"))
                 .toString(),
             QStringLiteral("REAL"));
}

// The lookup ignores case but returns the definition with its own spelling, hence Log_head for
// LOG_HEAD. An unknown name raises a failure of kind NotFound; it does not yield an empty
// definition.
void TestSchema::tableLookup()
{
    QCOMPARE(schema::table(QStringLiteral("LOG_HEAD")).name, QStringLiteral("Log_head"));
    QCOMPARE(schema::table(QStringLiteral("m_rightuse")).keyConstraint, QStringLiteral("OBJECT"));
    QCOMPARE(failureOf([] { schema::table(QStringLiteral("SensorHistory")); }), Failure::Kind::NotFound);
}

// ---------------------------------------------------------------- creation

void TestSchema::existingFileIsLeftUntouched()
{
    const QString path = m_dir->filePath(QStringLiteral("KVDorin.mdb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    // Closing writes the content out to the file before CreateEmptyDatabase comes across it.
    file.close();

    // An existing file counts as success, reported by nullopt, even though this one is no
    // database. The read that follows proves that its bytes were kept.
    QCOMPARE(modMain::CreateEmptyDatabase(path), std::nullopt);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a database"));
}

void TestSchema::missingFolderFailsWithItsReasonAndNoFile()
{
    const QString path = m_dir->filePath(QStringLiteral("missing/KVDorin.mdb"));
    const std::optional<QString> failed = modMain::CreateEmptyDatabase(path);
    QVERIFY(failed);
    // The reason has to contain the system's own text for ENOENT. Taking it from strerror keeps
    // the test independent of the language the system reports errors in.
    QVERIFY2(failed->contains(QString::fromLocal8Bit(std::strerror(ENOENT))), qPrintable(*failed));
    QVERIFY(!QFile::exists(path));
    // The missing folder must not be created along the way either.
    QVERIFY(!QDir(m_dir->filePath(QStringLiteral("missing"))).exists());
    // The caller tells it.
    QVERIFY(m_script->requests().isEmpty());
}

// The ways in which creation is made to fail: WritesCut puts a limit on the size of files,
// NothingFree uses a disk without free space.
enum class Fault { WritesCut, NothingFree };

void TestSchema::creationThatFailsLeavesNoFile_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    // Built, but the folder takes no file of its size, or has no room for it: the system's words.
    QTest::newRow("writes cut") << Fault::WritesCut << QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("small disk, nothing free") << Fault::NothingFree << QString::fromLocal8Bit(std::strerror(ENOSPC));
}

// Nothing of a half-built file may stay behind, and the reason is the first cause.
void TestSchema::creationThatFailsLeavesNoFile()
{
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    // Optional, so that only the fault of the current row is set up. The disk has to outlive the
    // whole test because its folder is listed at the end, while the size limit is lifted earlier.
    std::optional<SmallDisk> disk;
    std::optional<FileSizeLimit> cut;
    QString folder = m_dir->path();
    if (fault == Fault::NothingFree) {
        disk.emplace();
        // Mounting may not be possible for the user or system running the tests; the row is then
        // skipped, not failed.
        if (!disk->mounted())
            QSKIP("No file system can be mounted here");
        disk->leaveFree(0);
        folder = disk->dir().path();
    } else {
        cut.emplace(1024);
    }
    const QString path = QDir(folder).filePath(QStringLiteral("KVDorin.mdb"));
    const std::optional<QString> failed = modMain::CreateEmptyDatabase(path);
    // Lifted as soon as the call is over, so that whatever the test itself writes from here on is
    // not held to the limit.
    cut.reset();
    QVERIFY(failed);
    QVERIFY2(failed->contains(reason), qPrintable(*failed));
    // The listing is not restricted to the database's name, so a journal left beside it would fail
    // the test as well.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

void TestSchema::buildCutShortLeavesNothing_data()
{
    QTest::addColumn<int>("statement"); // the statement of the build at which the program is killed
    // The definitions hold 16 tables, so the rows kill the build at statements 1, 8 and 16.
    const int tables = int(schema::tables().size());
    QTest::newRow("at the first table") << 1;
    QTest::newRow("half way") << tables / 2;
    QTest::newRow("at the last table") << tables;
}

// A program killed while it builds a new database leaves nothing of it behind, neither beside the
// database nor in the system's temporary folder; the next start builds the database.
void TestSchema::buildCutShortLeavesNothing()
{
    QFETCH(int, statement);
    const QTemporaryDir temporary; // the system's temporary folder of the program killed
    const QString path = m_dir->filePath(QStringLiteral("KVDorin.mdb"));
    // The build runs in a child process because SIGKILL cannot be caught: no destructor and no
    // error handling gets a chance to tidy up, just as when a program is really killed. The parent
    // survives to look at what is left.
    const pid_t child = ::fork();
    if (child == 0) {
        // Set in the child only, so the parent's environment stays as it is. Qt and SQLite both
        // look at TMPDIR when they choose a temporary folder.
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        int begun = 0;
        // Counts the statements as they begin and kills the process at the chosen one. It must
        // exist before the build starts and stay alive until the build ends.
        const StatementTrace killer([&](quintptr, sqlite3_stmt *, const char *) {
            if (++begun == statement)
                ::kill(::getpid(), SIGKILL);
        });
        // Normally does not return. If it does, the child leaves through _exit, which runs no
        // destructors; otherwise it would go on with the parent's tests and delete the parent's
        // temporary folders.
        modMain::CreateEmptyDatabase(path);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Without this check a build of too few statements would finish normally, and the test would
    // no longer be about an interrupted one.
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the build ended before it was killed");
    // Includes hidden and system entries, so that a leftover with a leading dot is noticed too.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(temporary.path()).entryList(everything), QStringList());
    QCOMPARE(QDir(m_dir->path()).entryList(everything), QStringList());

    // The same path has to work again after the kill; no value means that creation succeeded.
    // Finding the last table of the definitions shows that the second build got that far.
    QVERIFY(!modMain::CreateEmptyDatabase(path));
    dao::Database db(path);
    QVERIFY(db.tableExists(schema::tables().constLast().name));
}

// A folder in the place of the file is not taken for an existing database: the call returns a
// reason, and the folder is neither removed nor replaced.
void TestSchema::folderOfThatNameIsKept()
{
    const QString path = m_dir->filePath(QStringLiteral("KVDorin.mdb"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("KVDorin.mdb")));
    QVERIFY(modMain::CreateEmptyDatabase(path));
    QVERIFY(QFileInfo(path).isDir());
}

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
KV_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
