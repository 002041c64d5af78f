/*
 * Checks the keyed list clsIntervals: how Add passes the list's settings to a new record, how
 * records are found and removed by position or key, and what happens to the selection. Positions
 * start at 1. Looking up a missing record gives a null pointer, while removing one or adding a key
 * twice throws a Failure. The tests hold references returned by Add and compare addresses, so a
 * record must stay in place while others are added.
 */
#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "records/clsIntervals.h"
#include "support/FailureOf.h"

#include <QTest>

namespace {

// Collects each record's own Key in list order, which shows both what is left and how it is
// sorted.
QStringList keysOf(const clsIntervals &logs)
{
    QStringList keys;
    for (const clsInterval &log : logs)
        keys << log.Key();
    return keys;
}

} // namespace

class tst_LogCollection : public QObject
{
    Q_OBJECT

private slots:
    void dumpRecordKey();
    void addHandsOverTheCollectionsSettings();
    void itemByPositionAndKey();
    void duplicateKeyIsRefused();
    void remove();
    void clear();
    void selectedItem();
};

void tst_LogCollection::dumpRecordKey()
{
    // The key is the offset written in decimal with " L" behind it: 0x3E000 is 253952.
    QCOMPARE(DumpRecordKey(0x3E000), QStringLiteral("253952 L"));
    QCOMPARE(DumpRecordKey(0x10000), QStringLiteral("65536 L"));
    QCOMPARE(DumpRecordKey(0), QStringLiteral("0 L"));
}

void tst_LogCollection::addHandsOverTheCollectionsSettings()
{
    clsInstrument instrument;
    clsIntervals logs;
    logs.setModelName(QStringLiteral("KV-5"));
    // Settings are handed over at the moment of Add, so this record has no instrument because the
    // list had none yet.
    clsInterval &without = logs.Add(QStringLiteral("1 L"), 4);
    QCOMPARE(without.Instrument(), nullptr);
    logs.setInstruments(&instrument);
    clsInterval &with = logs.Add(QStringLiteral("2 L"), 0);
    QCOMPARE(with.Key(), QStringLiteral("2 L"));
    QCOMPARE(with.ModelName(), QStringLiteral("KV-5"));
    QCOMPARE(with.Instrument(), &instrument);
    QCOMPARE(without.SeqNo(), 4);
    QVERIFY(!with.Error());
    QCOMPARE(logs.Count(), 2);
    QCOMPARE(keysOf(logs), (QStringList{"1 L", "2 L"}));
}

void tst_LogCollection::itemByPositionAndKey()
{
    clsIntervals logs;
    clsInterval &first = logs.Add(QStringLiteral("253952 L"), 0);
    clsInterval &second = logs.Add(QStringLiteral("254208 L"), 0);
    QCOMPARE(logs.Item(1), &first);
    QCOMPARE(logs.Item(2), &second);
    QCOMPARE(logs.Item(QStringLiteral("254208 L")), &second);
    QCOMPARE(logs.Item(0), nullptr);
    QCOMPARE(logs.Item(3), nullptr);
    QCOMPARE(logs.Item(-1), nullptr);
    QCOMPARE(logs.Item(QStringLiteral("1 L")), nullptr);
    // The list keeps the key a record was added under, whatever its own Key says later.
    first.ClearDatas();
    QCOMPARE(logs.Item(QStringLiteral("253952 L")), &first);
}

void tst_LogCollection::duplicateKeyIsRefused()
{
    clsIntervals logs;
    logs.Add(QStringLiteral("1 L"), 0);
    // The refused Add must leave the list unchanged, hence the count check after it.
    QCOMPARE(failureOf([&] { logs.Add(QStringLiteral("1 L"), 0); }), Failure::Kind::Invalid);
    QCOMPARE(logs.Count(), 1);
}

void tst_LogCollection::remove()
{
    clsIntervals logs;
    for (const char *key : {"1 L", "2 L", "3 L"})
        logs.Add(QLatin1String(key), 0);
    logs.Remove(QStringLiteral("2 L"));
    QCOMPARE(keysOf(logs), (QStringList{"1 L", "3 L"}));
    // Positions close up after a removal: "1 L" is at position 1 and "3 L" has moved from 3 to 2.
    logs.Remove(1);
    QCOMPARE(keysOf(logs), (QStringList{"3 L"}));
    QCOMPARE(logs.Item(QStringLiteral("1 L")), nullptr);
    QCOMPARE(failureOf([&] { logs.Remove(QStringLiteral("2 L")); }), Failure::Kind::OutOfRange);
    QCOMPARE(failureOf([&] { logs.Remove(2); }), Failure::Kind::OutOfRange);
    logs.Add(QStringLiteral("1 L"), 0); // its key is free again
    QCOMPARE(logs.Count(), 2);
}

void tst_LogCollection::clear()
{
    clsIntervals logs;
    // Clearing an empty list is allowed.
    logs.Clear();
    QCOMPARE(logs.Count(), 0);
    logs.Add(QStringLiteral("1 L"), 0);
    logs.Add(QStringLiteral("2 L"), 0);
    logs.Clear();
    QCOMPARE(logs.Count(), 0);
    QCOMPARE(logs.Item(QStringLiteral("1 L")), nullptr);
    QVERIFY(logs.begin() == logs.end());
}

void tst_LogCollection::selectedItem()
{
    clsIntervals logs;
    QCOMPARE(logs.SelectedItem(), nullptr);
    clsInterval &record = logs.Add(QStringLiteral("1 L"), 0);
    logs.setSelectedItem(&record);
    QCOMPARE(logs.SelectedItem(), &record);
    logs.setSelectedItem(nullptr);
    QCOMPARE(logs.SelectedItem(), nullptr);
    logs.setSelectedItem(&record);
    logs.Remove(QStringLiteral("1 L"));
    // A selection whose record was removed is reported as a failure, which keeps it apart from no
    // selection, read as a null pointer.
    QCOMPARE(failureOf([&] { logs.SelectedItem(); }), Failure::Kind::NotFound);
}

QTEST_GUILESS_MAIN(tst_LogCollection)
#include "tst_logcollection.moc"
