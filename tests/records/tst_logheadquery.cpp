/*
 * Checks how the rows of Log_head are selected, ordered and grouped by the loghead queries that
 * serve the log tree and the log lists. Before a test, init() builds a fixture and stores the
 * twelve logs of storedLogs() in the database at Globals::DatabasePath; the test then opens that
 * path itself, in some cases adds or alters rows first, and compares the result as SeqNos or as
 * captions joined with a bar. The expected values are worked out by hand from those twelve logs,
 * so a change to one of them shifts expectations in several tests at once. The caption order test
 * alone reads no rows.
 */
#include "RecordsFixture.h"
#include "platform/WallClock.h"
#include "records/LogHeadQuery.h"
#include "support/FailureOf.h"
#include "support/StoredLogs.h"

#include <QTest>

using loghead::Filter;
using loghead::Identity;

namespace {

// Twenty dashes count as a blank serial number, and are also the caption under which the blank
// forms meet in the tree.
const QString kDashes20(20, QLatin1Char('-'));

// Gives a time on one fixed day, so that a log's minute can match its SeqNo and date ranges read
// as SeqNo ranges. The argument must stay within 0 to 59, as QTime is invalid beyond that.
QDateTime minute(int m)
{
    return wallclock::at(QDate(2024, 1, 15), QTime(10, m));
}

// Logs whose identities are stored in every form the tree groups: spellings of one serial number,
// the four blank forms, values that look like SQL, a model with a quote mark.
QList<StoredLog> storedLogs()
{
    // The list is in SeqNo order without gaps, so log n stands at index n - 1. The index
    // assignments below and the ascending expectations of the tests depend on this; append new
    // logs at the end.
    QList<StoredLog> logs{
        StoredLog(1, LogType::IntervalTrend).withSerial(QStringLiteral("SN1")).withDates(minute(1)),
        StoredLog(2, LogType::AlarmTrend).withSerial(QStringLiteral(" sn1 ")).withDates(minute(2)),
        StoredLog(3, LogType::IntervalTrend).withSerial(QVariant()).withDates(minute(3)),
        StoredLog(4, LogType::IntervalTrend).withSerial(QStringLiteral("")).withDates(minute(4)),
        StoredLog(5, LogType::IntervalTrend).withSerial(QStringLiteral("   ")).withDates(minute(5)),
        StoredLog(6, LogType::IntervalTrend).withSerial(kDashes20).withDates(minute(6)),
        StoredLog(7, LogType::IntervalTrend).withSerial(QStringLiteral("'")).withDates(minute(7)),
        StoredLog(8, LogType::IntervalTrend).withSerial(QStringLiteral("x' OR SerialNo<>'")).withDates(minute(8)),
        StoredLog(9, LogType::IntervalTrend)
            .withSerial(QStringLiteral("SN1"))
            .withDates(minute(9))
            .withModel(QStringLiteral("OTHER")),
        StoredLog(10, LogType::IntervalTrend)
            .withSerial(QStringLiteral("SN1"))
            .withDates(minute(10))
            .withModel(QStringLiteral("It's")),
        StoredLog(11, LogType::CalibrationHistory).withSerial(QStringLiteral("SN2")).withDates(minute(11)),
        StoredLog(12, LogType::AlarmEvents).withSerial(QStringLiteral("SN2")).withDates(minute(12)),
    };
    // Log 7. Its station holds condition text while its serial number is a lone quote mark, so the
    // two columns are tried separately.
    logs[6].stationID = QStringLiteral("x' OR StationID<>'");
    // Log 11. A Null folderID is what the queries treat as the blank month, shown as "*".
    logs[10].folderID = QVariant();
    // Log 12 is blank in both station and user, but in two different forms: Null here and two
    // blanks below.
    logs[11].stationID = QVariant();
    logs[11].userID = QStringLiteral("  ");
    return logs;
}

// Each group as the captions of its `levels` identities and its stored Types code.
QList<QStringList> groupCaptions(const loghead::StoredGroups &groups, int levels)
{
    // Each inner list has levels + 1 entries with the Types code last, which is why callers take
    // the kind with last() and the path with mid(). The value of levels must not exceed the number
    // of identities the groups were read with.
    QList<QStringList> captions;
    for (const loghead::StoredGroup &group : groups.groups()) {
        // The reference stays valid while this group is filled, because nothing else is appended
        // to captions until the next round.
        QStringList &shown = captions.emplace_back();
        for (int level = 0; level < levels; ++level)
            shown << groups.caption(level, group.identities[std::size_t(level)]);
        shown << QString::number(group.types);
    }
    return captions;
}

// Reads the recordset to its end and keeps the order of the rows, so a caller that asked for no
// order has to sort the result before comparing it. A recordset without rows gives an empty list.
QList<qint32> seqNos(dao::Recordset rows)
{
    QList<qint32> found;
    for (; !rows.atEnd(); rows.moveNext())
        found << qint32(rows.integer(QStringLiteral("SeqNo")));
    return found;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a test with the slot of the same name ending
// in _data, so the two must be renamed together.
class tst_LogHeadQuery : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each test function,
    // so a row may alter or drop tables without affecting the next one.
    void init();
    void cleanup();

    void filterSelects_data();
    void filterSelects();
    void ordersByDates();
    void onlyLogHeadColumnsAreNamed();
    void storedModels();
    void storedGroupsMeetAsTheTreeShowsThem();
    void storedGroupsStandInTheTreesOrder();
    void unreadableLogsAreNamedAndPassedOver_data();
    void unreadableLogsAreNamedAndPassedOver();
    void captionOrder_data();
    void captionOrder();

private:
    // Owned by the test object: made in init(), deleted in cleanup(), and null in between.
    RecordsFixture *m_fixture = nullptr;
};

void tst_LogHeadQuery::init()
{
    m_fixture = new RecordsFixture;
    // The temporary StoredLogs is gone at the end of this statement, before the test opens its own
    // connection.
    StoredLogs(Globals::DatabasePath).add(storedLogs());
}

void tst_LogHeadQuery::cleanup()
{
    // A test's Database is a local of the test function, so it has already been destroyed when the
    // fixture goes.
    delete m_fixture;
    m_fixture = nullptr;
}

void tst_LogHeadQuery::filterSelects_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QList<qint32>>("expected");

    // Logs 9 and 10 are the two stored under other models, so they are missing from the
    // expectations for this one even where their serial number SN1 would match.
    const QString model = QStringLiteral("KV-Dorin");
    // Builds a Filter inside a row's expression: the lambda sets the fields that matter, and a
    // field left alone puts no condition on the query.
    auto with = [](auto set) {
        Filter filter;
        set(filter);
        return filter;
    };
    QTest::newRow("every log of the model") << model << Filter() << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12};
    // The model is compared without regard to letter case; the kind narrows the result to log 2,
    // which keeps the expectation short.
    QTest::newRow("model in another case")
        << QStringLiteral("kv-dorin") << with([](Filter &f) { f.types = {LogType::AlarmTrend}; }) << QList<qint32>{2};
    // Kinds in the list are alternatives, whereas different fields of the filter must hold
    // together.
    QTest::newRow("kinds") << model << with([](Filter &f) {
        f.types = {LogType::CalibrationHistory, LogType::AlarmEvents};
    }) << QList<qint32>{11, 12};
    QTest::newRow("one log") << model << with([](Filter &f) { f.seqNo = 4; }) << QList<qint32>{4};
    // A SeqNo does not override the model: log 9 exists, but under OTHER, so nothing is found.
    QTest::newRow("one log of another model") << model << with([](Filter &f) { f.seqNo = 9; }) << QList<qint32>{};
    // The two kinds give logs 11 and 12, and the exclusion then takes 11 away.
    QTest::newRow("every log but one") << model << with([](Filter &f) {
        f.types = {LogType::CalibrationHistory, LogType::AlarmEvents};
        f.seqNoOtherThan = 11;
    }) << QList<qint32>{12};
    // Log 2 is stored as " sn1 ", so letter case and surrounding blanks must both be ignored for
    // it to match.
    QTest::newRow("serial number in any case and blanks")
        << model << with([](Filter &f) { f.serialNo = QStringLiteral("SN1"); }) << QList<qint32>{1, 2};
    // Assigning a null QString is not the same as leaving the field unset: it asks for logs whose
    // serial number is blank, while an unset field would return all ten logs of the model.
    QTest::newRow("blank serial number: Null, empty, blanks, dashes")
        << model << with([](Filter &f) { f.serialNo = QString(); }) << QList<qint32>{3, 4, 5, 6};
    QTest::newRow("dashed serial number is the blank one")
        << model << with([](Filter &f) { f.serialNo = kDashes20; }) << QList<qint32>{3, 4, 5, 6};
    QTest::newRow("quote mark is only a value")
        << model << with([](Filter &f) { f.serialNo = QStringLiteral("'"); }) << QList<qint32>{7};
    // Pasted into the statement, this text would close the quoted value and add a condition that
    // other serial numbers meet. Finding log 8 alone shows it is compared as a whole.
    QTest::newRow("condition text is only a value")
        << model << with([](Filter &f) { f.serialNo = QStringLiteral("x' OR SerialNo<>'"); }) << QList<qint32>{8};
    QTest::newRow("station holding condition text")
        << model << with([](Filter &f) { f.stationID = QStringLiteral("x' OR StationID<>'"); }) << QList<qint32>{7};
    QTest::newRow("model with a quote mark") << QStringLiteral("It's") << Filter() << QList<qint32>{10};
    QTest::newRow("blank month") << model << with([](Filter &f) { f.month = QStringLiteral("*"); })
                                 << QList<qint32>{11};
    // The month is written month/year. Log 11 is of a chosen kind but has the blank month, so 12
    // remains.
    QTest::newRow("month") << model << with([](Filter &f) {
        f.month = QStringLiteral("01/24");
        f.types = {LogType::CalibrationHistory, LogType::AlarmEvents};
    }) << QList<qint32>{12};
    // A single dash is a value, not a blank: log 12 meets the blank station, but its user of two
    // blanks does not equal "-". The next row asks for the blank user and finds it.
    QTest::newRow("blank station and user") << model << with([](Filter &f) {
        f.stationID = QString();
        f.userID = QStringLiteral("-");
    }) << QList<qint32>{};
    QTest::newRow("blank station, blank user") << model << with([](Filter &f) {
        f.stationID = QString();
        f.userID = QString();
    }) << QList<qint32>{12};
    QTest::newRow("station and user") << model << with([](Filter &f) {
        f.stationID = QStringLiteral("st1");
        f.userID = QStringLiteral("US1");
        f.types = {LogType::AlarmTrend};
    }) << QList<qint32>{2};
    // Logs 2 and 4 lie exactly on the two ends of the range and are both found.
    QTest::newRow("dates, both ends taken") << model << with([](Filter &f) {
        f.datesFrom = minute(2);
        f.datesTo = minute(4);
    }) << QList<qint32>{2, 3, 4};
    // Sets five conditions in one query, so that their values must all reach the right places in
    // the statement. Log 1 shares the serial number but fails on both its kind and the excluded
    // SeqNo.
    QTest::newRow("the alarm trend search") << model << with([](Filter &f) {
        f.types = {LogType::AlarmTrend};
        f.serialNo = QStringLiteral("SN1");
        f.seqNoOtherThan = 1;
        f.datesFrom = minute(0);
        f.datesTo = minute(59);
    }) << QList<qint32>{2};
}

void tst_LogHeadQuery::filterSelects()
{
    QFETCH(QString, model);
    QFETCH(Filter, filter);
    QFETCH(QList<qint32>, expected);
    dao::Database db(Globals::DatabasePath);
    QList<qint32> found = seqNos(loghead::OpenLogHead(db, model, filter));
    // No order was asked for, so the rows may come in any; the expected lists are ascending.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
}

void tst_LogHeadQuery::ordersByDates()
{
    StoredLogs logs(Globals::DatabasePath);
    StoredLog early = StoredLog(20, LogType::AlarmTrend).withSerial(QStringLiteral("SN1")).withDates(minute(20));
    // Log 20 has the highest SeqNo but now the earliest time, so an order by SeqNo would put it
    // last instead of first.
    early.dates = minute(0);
    StoredLog sameTime = StoredLog(13, LogType::AlarmTrend).withSerial(QStringLiteral("SN1")).withDates(minute(13));
    // Log 13 now shares the time of log 2, and the expected 20, 2, 13 fixes how such a tie comes
    // out: the lower SeqNo, which was also stored first, leads.
    sameTime.dates = minute(2);
    logs.add({early, sameTime});
    Filter alarms;
    alarms.types = {LogType::AlarmTrend};
    dao::Database db(Globals::DatabasePath);
    QCOMPARE(seqNos(loghead::OpenLogHead(db, QStringLiteral("KV-Dorin"), alarms, loghead::Order::Dates)),
             (QList<qint32>{20, 2, 13}));
}

void tst_LogHeadQuery::onlyLogHeadColumnsAreNamed()
{
    dao::Database db(Globals::DatabasePath);
    // The second name is given in lower case, and two fields in the result mean that the columns
    // asked for, and no others, are read.
    dao::Recordset rows = loghead::OpenLogHead(db, QStringLiteral("KV-Dorin"), Filter(), loghead::Order::None,
                                               {QStringLiteral("SeqNo"), QStringLiteral("names")});
    QCOMPARE(rows.fieldNames().size(), 2);
    // Column names cannot be bound as values in SQL, so they have to be checked before they enter
    // the statement. The second name begins with a real column, which a check of the beginning
    // alone would let through.
    for (const QString &refused : {QStringLiteral("Bogus"), QStringLiteral("SeqNo FROM Log_head; --")})
        QCOMPARE(failureOf([&] {
                     loghead::OpenLogHead(db, QStringLiteral("KV-Dorin"), Filter(), loghead::Order::None, {refused});
                 }),
                 Failure::Kind::Invalid);
}

void tst_LogHeadQuery::storedModels()
{
    StoredLogs logs(Globals::DatabasePath);
    logs.add({StoredLog(30, LogType::IntervalTrend)
                  .withSerial(QStringLiteral("SN1"))
                  .withDates(minute(30))
                  .withModel(QStringLiteral("kv-dorin")),
              StoredLog(31, LogType::IntervalTrend)
                  .withSerial(QStringLiteral("SN1"))
                  .withDates(minute(31))
                  .withModel("A-Model")});
    // With its model Null, log 31 must drop out of the list. Were it still A-Model, there would be
    // four models and A-Model would come first.
    logs.db().execute(QStringLiteral("UPDATE Log_head SET Model = NULL WHERE SeqNo = 31"));
    // Three remain: It's, OTHER, and KV-Dorin, with which the kv-dorin of log 30 is counted as
    // one.
    QCOMPARE(loghead::StoredModels(logs.db()).size(), 3);
    QCOMPARE(loghead::StoredModels(logs.db()).first(), QStringLiteral("It's"));
    QVERIFY(loghead::StoredModels(logs.db()).contains(QStringLiteral("OTHER")));
}

void tst_LogHeadQuery::storedGroupsMeetAsTheTreeShowsThem()
{
    dao::Database db(Globals::DatabasePath);
    // The identities given here are the levels of the tree from the top down, and their number is
    // the level count handed to groupCaptions().
    const loghead::StoredGroupsByModel byModel(db, {Identity::SerialNo, Identity::Month});
    QStringList shown;
    // Upper case makes the comparison independent of which spelling, "SN1" or " sn1 ", supplied
    // the caption. The sort below likewise leaves the tree's order to the next test.
    for (const QStringList &group : groupCaptions(byModel.of(QStringLiteral("KV-Dorin")), 2))
        shown << group.join(QLatin1Char('|')).toUpper();
    shown.sort();
    // Ten logs make seven groups. Logs 3 to 6 fall into one under the dashes, while logs 1 and 2
    // share a path but stay apart by kind, codes 1 and 2.
    QCOMPARE(shown,
             (QStringList{QStringLiteral("'|01/24|1"), kDashes20 + QStringLiteral("|01/24|1"),
                          QStringLiteral("SN1|01/24|1"), QStringLiteral("SN1|01/24|2"), QStringLiteral("SN2|*|3"),
                          QStringLiteral("SN2|01/24|5"), QStringLiteral("X' OR SERIALNO<>'|01/24|1")}));
}

void tst_LogHeadQuery::storedGroupsStandInTheTreesOrder()
{
    // Stored out of order: identities in other letter cases, months of two years, one group three
    // times and two paths with two kinds each.
    const QString model = QStringLiteral("ORDER");
    const auto log = [&](qint32 seqNo, LogType types, const char *serial, const char *station, const char *month) {
        return StoredLog(seqNo, types)
            .withModel(model)
            .withIdentity(QString::fromLatin1(serial), QString::fromLatin1(station), QStringLiteral("US1"))
            .withMonth(QString::fromLatin1(month));
    };
    const LogType interval = LogType::IntervalTrend;
    const LogType alarm = LogType::AlarmTrend;
    StoredLogs(Globals::DatabasePath)
        .add({log(101, interval, "b", "S2", "01/24"), log(102, alarm, "A", "s1", "12/23"),
              log(103, interval, "a", "S1", "01/24"), log(104, interval, "B", "S1", "12/23"),
              log(105, interval, "b", "S2", "01/24"), log(106, interval, "A", "S1", "12/23"),
              log(107, alarm, "b", "S2", "01/24"), log(108, interval, "b", "s2", "01/24")});

    dao::Database db(Globals::DatabasePath);
    // Three levels, so a path has three captions and its groups differ in the kind alone.
    const loghead::StoredGroupsByModel byModel(db, {Identity::SerialNo, Identity::StationID, Identity::Month});
    const QList<QStringList> groups = groupCaptions(byModel.of(model), 3);

    // The paths in the tree's order, each path's groups together; the captions as first stored.
    QStringList paths;
    // Only neighbouring repeats are dropped. If the groups of one path were split by another path,
    // that path would appear twice and the comparison would fail.
    for (const QStringList &group : groups) {
        const QString path = group.mid(0, 3).join(QLatin1Char('|'));
        if (paths.isEmpty() || paths.last() != path)
            paths << path;
    }
    // December 2023 comes before January 2024, so months go by year first. A caption is the
    // spelling first met at its level, whatever the path: log 104 is stored as B and S1 but shows
    // as "b|s1", with b from log 101 and s1 from log 102.
    QCOMPARE(paths, (QStringList{QStringLiteral("A|s1|12/23"), QStringLiteral("A|s1|01/24"),
                                 QStringLiteral("b|s1|12/23"), QStringLiteral("b|S2|01/24")}));
    // Each group once.
    QStringList shown;
    for (const QStringList &group : groups)
        shown << group.join(QLatin1Char('|'));
    shown.sort();
    // Logs 101, 105 and 108 differ at most in letter case and give the single group
    // "b|S2|01/24|1"; log 107 has the same path but is an alarm trend, hence code 2.
    QCOMPARE(shown, (QStringList{QStringLiteral("A|s1|01/24|1"), QStringLiteral("A|s1|12/23|1"),
                                 QStringLiteral("A|s1|12/23|2"), QStringLiteral("b|S2|01/24|1"),
                                 QStringLiteral("b|S2|01/24|2"), QStringLiteral("b|s1|12/23|1")}));
    // A model without logs gives empty groups rather than a failure.
    QVERIFY(byModel.of(QStringLiteral("NO SUCH MODEL")).groups().empty());
}

void tst_LogHeadQuery::unreadableLogsAreNamedAndPassedOver_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("named"); // SeqNo and value of each unreadable log
    using SeqNos = QList<qint32>;
    QTest::addColumn<SeqNos>("leftOut"); // the SeqNos the logs left out were stored with

    // The marker takes an SQL literal, so a text value has to bring its own quote marks.
    const QString types = QStringLiteral("UPDATE Log_head SET Types = %1 WHERE SeqNo = 2");
    const QString seqNo = QStringLiteral("UPDATE Log_head SET SeqNo = %1 WHERE SeqNo = 2");
    // QString::arg fills the lowest marker first. The SeqNo is therefore given before the value,
    // although it stands later in the statement.
    const QString logNo = QStringLiteral("UPDATE Log_head SET LogNo = %2 WHERE SeqNo = %1");
    // Log_Head copied without its key, as a merge by hand leaves it: SeqNo then takes any value.
    const auto withoutKey = [](const QString &change) {
        // CREATE TABLE AS SELECT copies rows and column names but no key. The statements run in
        // this order, with the row's own change last, on the renamed table.
        return QStringList{"CREATE TABLE Merged AS SELECT * FROM Log_head", "DROP TABLE Log_head",
                           "ALTER TABLE Merged RENAME TO Log_head", change};
    };
    // Log 2 is the model's one alarm trend, log 1 an interval trend, log 11 a calibration history
    // and log 12 alarm events.
    QTest::newRow("Types a text") << QStringList{types.arg("'abc'")} << QStringList{"2|Types \"abc\""} << SeqNos{2};
    // In the named value a text stands in quote marks, a number stands bare, and a missing value
    // is written Null.
    QTest::newRow("Types Null") << QStringList{types.arg("NULL")} << QStringList{"2|Types Null"} << SeqNos{2};
    QTest::newRow("Types a fraction") << QStringList{types.arg("2.5")} << QStringList{"2|Types 2.5"} << SeqNos{2};
    QTest::newRow("Types of no kind") << QStringList{types.arg("99")} << QStringList{"2|Types 99"} << SeqNos{2};
    QTest::newRow("Types of a printed list only")
        << QStringList{types.arg("4")} << QStringList{"2|Types 4"} << SeqNos{2};
    // Cut to 32 bits, each of these would be 2.
    QTest::newRow("Types past 32 bits") << QStringList{types.arg("4294967298")} << QStringList{"2|Types 4294967298"}
                                        << SeqNos{2};
    // The expected name carries the new SeqNo, while leftOut keeps the old one, because the test
    // compares with the logs as they were first stored. An integer of this size fits the key
    // column, so the table need not be copied.
    QTest::newRow("SeqNo past 32 bits") << QStringList{seqNo.arg("4294967298")}
                                        << QStringList{"4294967298|SeqNo 4294967298"} << SeqNos{2};
    // One below the smallest 32-bit integer, -2147483648.
    QTest::newRow("SeqNo below 32 bits") << QStringList{seqNo.arg("-2147483649")}
                                         << QStringList{"-2147483649|SeqNo -2147483649"} << SeqNos{2};
    QTest::newRow("SeqNo a text") << withoutKey(seqNo.arg("'abc'")) << QStringList{"abc|SeqNo \"abc\""} << SeqNos{2};
    QTest::newRow("SeqNo a fraction") << withoutKey(seqNo.arg("2.5")) << QStringList{"2.5|SeqNo 2.5"} << SeqNos{2};
    QTest::newRow("SeqNo Null") << withoutKey(seqNo.arg("NULL")) << QStringList{"Null|SeqNo Null"} << SeqNos{2};
    // The LogNo of a trend log names its trend file.
    QTest::newRow("LogNo a text") << QStringList{logNo.arg(2).arg("'abc'")} << QStringList{"2|LogNo \"abc\""}
                                  << SeqNos{2};
    QTest::newRow("LogNo a fraction") << QStringList{logNo.arg(2).arg("2.5")} << QStringList{"2|LogNo 2.5"}
                                      << SeqNos{2};
    QTest::newRow("LogNo past 32 bits") << QStringList{logNo.arg(2).arg("4294967298")}
                                        << QStringList{"2|LogNo 4294967298"} << SeqNos{2};
    QTest::newRow("LogNo below 32 bits") << QStringList{logNo.arg(2).arg("-2147483649")}
                                         << QStringList{"2|LogNo -2147483649"} << SeqNos{2};
    QTest::newRow("LogNo Null") << QStringList{logNo.arg(2).arg("NULL")} << QStringList{"2|LogNo Null"} << SeqNos{2};
    QTest::newRow("LogNo of an interval trend")
        << QStringList{logNo.arg(1).arg("'abc'")} << QStringList{"1|LogNo \"abc\""} << SeqNos{1};
    // A log without a trend file is found without its LogNo.
    QTest::newRow("LogNo of logs without trend files")
        << QStringList{logNo.arg(11).arg("'abc'"), logNo.arg(12).arg("NULL")} << QStringList() << SeqNos{};
    // Named by SeqNo in the engine's order (numbers, then texts), not in the order of the table.
    QTest::newRow("two, out of order") << withoutKey(seqNo.arg("'abc'"))
                                              + QStringList{"UPDATE Log_head SET Types = 99 WHERE SeqNo = 11"}
                                       << QStringList{"11|Types 99", "abc|SeqNo \"abc\""} << SeqNos{2, 11};
    // Log 2 still counts as left out, since without a model it no longer belongs to KV-Dorin.
    QTest::newRow("a log of no model is not named")
        << QStringList{"UPDATE Log_head SET Types = 'abc', Model = NULL WHERE SeqNo = 2"} << QStringList() << SeqNos{2};
}

// A log whose SeqNo, Types or (where it names the trend file) LogNo cannot be read is named once
// for the user by the pass that reads the tree's groups, and passed over by the queries that list
// logs; the logs around it are read as ever. Such a log once stopped the tree's query, or the
// list's, at its row.
void tst_LogHeadQuery::unreadableLogsAreNamedAndPassedOver()
{
    QFETCH(QStringList, change);
    QFETCH(QStringList, named);
    QFETCH(QList<qint32>, leftOut);
    dao::Database db(Globals::DatabasePath);
    for (const QString &statement : change)
        db.execute(statement);

    // Built after the changes, because the constructor reads the logs.
    const loghead::StoredGroupsByModel byModel(db, {Identity::SerialNo});
    QStringList found;
    // The SeqNo is held as text here, since it may itself be the value that is no number, such as
    // "abc" or Null.
    for (const loghead::UnreadableLog &log : byModel.unreadable())
        found << log.seqNo + QLatin1Char('|') + log.value;
    QCOMPARE(found, named);

    // The model's logs but the one left out, and their kinds.
    QList<qint32> shown;
    QStringList shownKinds;
    // Works out the expectation from a fresh copy of the logs, not from the altered table. The
    // list is in SeqNo order, so shown comes out ascending and can be compared with the sorted
    // result.
    for (const StoredLog &log : storedLogs()) {
        if (log.model == QStringLiteral("KV-Dorin") && !leftOut.contains(log.seqNo)) {
            shown << log.seqNo;
            shownKinds << QString::number(logtype::Code(log.types));
        }
    }
    // Several logs share a kind, so the codes are reduced to one each and sorted, just as those
    // read from the groups are below. With log 2 left out, for example, 1, 3 and 5 remain.
    shownKinds.removeDuplicates();
    shownKinds.sort();

    QList<qint32> listed = seqNos(loghead::OpenLogHead(db, QStringLiteral("KV-Dorin"), Filter()));
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, shown);
    Filter alarmTrends;
    alarmTrends.types = {LogType::AlarmTrend};
    // Log 2 is the model's one alarm trend, so this list must be empty exactly when log 2 is left
    // out. Asking by kind checks that the filter on Types copes with unreadable values too.
    QCOMPARE(seqNos(loghead::OpenLogHead(db, QStringLiteral("KV-Dorin"), alarmTrends)).isEmpty(), leftOut.contains(2));

    QStringList kinds;
    for (const QStringList &group : groupCaptions(byModel.of(QStringLiteral("KV-Dorin")), 1))
        kinds << group.last();
    kinds.removeDuplicates();
    kinds.sort();
    // The tree must offer the kinds that the list can show, and no kind whose one log was passed
    // over.
    QCOMPARE(kinds, shownKinds);
}

void tst_LogHeadQuery::captionOrder_data()
{
    // The identity travels as an int and is cast back to Identity in the test.
    QTest::addColumn<int>("identity");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Compared as they stand, "ABD" would come first, because capitals sort before small letters.
    QTest::newRow("case ignored") << int(Identity::SerialNo) << "abc"
                                  << "ABD";
    QTest::newRow("shorter first") << int(Identity::StationID) << "AB"
                                   << "abc";
    // As plain text "01/24" would come before "12/23"; the key has to put the year ahead of the
    // month.
    QTest::newRow("month by year") << int(Identity::Month) << "12/23"
                                   << "01/24";
    QTest::newRow("month by month") << int(Identity::Month) << "02/24"
                                    << "11/24";
    QTest::newRow("blank month first") << int(Identity::Month) << "*"
                                       << "01/24";
}

void tst_LogHeadQuery::captionOrder()
{
    QFETCH(int, identity);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QString firstKey = loghead::CaptionSortKey(Identity(identity), first);
    const QString secondKey = loghead::CaptionSortKey(Identity(identity), second);
    // The keys are compared as ordinary strings, so whatever order the tree needs must be
    // contained in the key itself.
    QVERIFY(firstKey < secondKey);
    QVERIFY(!(secondKey < firstKey));
}

// Runs the tests under a QCoreApplication, as no widget is used. The moc file has to be included
// below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(tst_LogHeadQuery)
#include "tst_logheadquery.moc"
