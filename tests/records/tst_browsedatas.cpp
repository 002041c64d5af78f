/*
 * Checks that a BrowseDatasType hands out one lasting record per member and passes its model name
 * to the alarm record alone. A data-driven test puts ten record members through the same steps by
 * way of a common function pointer, and the other tests cover a fresh selection, separate records
 * and the order of setting and reading. Each test builds its own selection, so no state passes
 * between them.
 */
#include "records/BrowseDatasType.h"

#include <QTest>

namespace {

// Reads one record member of a selection.
using MemberRead = LogRecordBase &(*)(BrowseDatasType &);

// The members return different record types, so their member pointers share no type. Each
// instantiation wraps one of them in a plain function returning the base reference, which fits a
// MemberRead column.
template <auto Read>
LogRecordBase &member(BrowseDatasType &browse)
{
    return (browse.*Read)();
}

} // namespace

Q_DECLARE_METATYPE(MemberRead)

class tst_BrowseDatas : public QObject
{
    Q_OBJECT

private slots:
    void freshSelectionIsEmpty();
    void recordMembers_data();
    void recordMembers();
    void snapAndBenzeneAreTwoRecords();
    void modelNameGoesToTheAlarmRecord();
};

void tst_BrowseDatas::freshSelectionIsEmpty()
{
    const BrowseDatasType browse;
    QCOMPARE(browse.SeqNo, 0);
    QVERIFY(!browse.Types);
    QCOMPARE(browse.ModelName(), QString());
    QCOMPARE(browse.Keys, QString());
}

void tst_BrowseDatas::recordMembers_data()
{
    QTest::addColumn<MemberRead>("read");
    QTest::addColumn<bool>("takesTheModel");

    QTest::newRow("Interval") << MemberRead(member<&BrowseDatasType::Interval>) << false;
    QTest::newRow("Alarm") << MemberRead(member<&BrowseDatasType::Alarm>) << true;
    QTest::newRow("History") << MemberRead(member<&BrowseDatasType::History>) << false;
    QTest::newRow("AlarmEvent") << MemberRead(member<&BrowseDatasType::AlarmEvent>) << false;
    QTest::newRow("Trouble") << MemberRead(member<&BrowseDatasType::Trouble>) << false;
    QTest::newRow("Power") << MemberRead(member<&BrowseDatasType::Power>) << false;
    QTest::newRow("Snap") << MemberRead(member<&BrowseDatasType::Snap>) << false;
    QTest::newRow("Leak") << MemberRead(member<&BrowseDatasType::Leak>) << false;
    QTest::newRow("Setting") << MemberRead(member<&BrowseDatasType::Setting>) << false;
    QTest::newRow("Benzene") << MemberRead(member<&BrowseDatasType::Benzene>) << false;
}

// Each record member is created empty when first read and is the same object on every later read;
// the selection's model reaches the alarm-trend record only.
void tst_BrowseDatas::recordMembers()
{
    QFETCH(MemberRead, read);
    QFETCH(bool, takesTheModel);

    BrowseDatasType browse;
    LogRecordBase &record = read(browse);
    QCOMPARE(record.SeqNo(), 0);
    QCOMPARE(record.Key(), QString());
    QCOMPARE(record.ModelName(), QString());
    QVERIFY(!record.Error());
    QCOMPARE(record.GasBaseInfo(LogBaseInfo::Names).toString(), QString());

    // The number marks the object: a record rebuilt at the same address would pass the pointer
    // check but read 0 instead of 12.
    record.setSeqNo(12);
    QCOMPARE(&read(browse), &record);
    QCOMPARE(read(browse).SeqNo(), 12);

    // The record already exists here, so the Alarm row shows that a new model reaches a record
    // created earlier.
    browse.setModelName(QStringLiteral("KV-Dorin"));
    QCOMPARE(&read(browse), &record);
    QCOMPARE(record.ModelName(), takesTheModel ? QStringLiteral("KV-Dorin") : QString());
}

void tst_BrowseDatas::snapAndBenzeneAreTwoRecords()
{
    BrowseDatasType browse;
    clsSnapShot &snap = browse.Snap();
    QCOMPARE(&browse.Snap(), &snap);
    QVERIFY(&browse.Benzene() != &snap);
    QCOMPARE(&browse.Benzene(), &browse.Benzene());

    // Another selection object has records of its own.
    BrowseDatasType other;
    // Both selections are alive here, so differing addresses do mean separate records.
    QVERIFY(&other.Snap() != &snap);
}

void tst_BrowseDatas::modelNameGoesToTheAlarmRecord()
{
    BrowseDatasType browse;
    // Set before the first Alarm() call, unlike in recordMembers(): a record created later must
    // pick up the model too.
    browse.setModelName(QStringLiteral("KV-Dorin"));
    QCOMPARE(browse.ModelName(), QStringLiteral("KV-Dorin"));
    clsAlarm &alarm = browse.Alarm();
    QCOMPARE(alarm.ModelName(), QStringLiteral("KV-Dorin"));

    // The interval record, once created, keeps its own model name.
    browse.Interval().setModelName(QStringLiteral("KV-Old"));
    // An empty name must be passed on as well, clearing the alarm record, while the interval
    // record's non-empty name would reveal an overwrite.
    browse.setModelName(QString());
    QCOMPARE(browse.ModelName(), QString());
    QCOMPARE(&browse.Alarm(), &alarm);
    QCOMPARE(alarm.ModelName(), QString());
    QCOMPARE(browse.Interval().ModelName(), QStringLiteral("KV-Old"));
}

QTEST_GUILESS_MAIN(tst_BrowseDatas)
#include "tst_browsedatas.moc"
