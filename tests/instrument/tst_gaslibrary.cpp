// The gas library of clsInstrument and its look-ups.

#include "InstrumentSamples.h"

#include <QTest>

#include <cmath>

using namespace samples;

namespace {

// A library entry's gas definition: name, full scale and unit.
void putEntry(clsInstrument &inst, int n, int e, const QString &name, float fullScale, const QString &unit)
{
    // The setters of library fields raise no change flag, so an entry can be filled at any point
    // of a test without a ClearChangeFlags after it.
    inst.setLI_Name(n, e, name);
    inst.setLI_FullScale(n, e, fullScale);
    inst.setLI_Unit(n, e, unit);
}

// A channel holding the gas definition, its flags lowered.
void putChannel(clsInstrument &inst, int n, const QString &name, float fullScale, const QString &unit)
{
    // Each of these three setters raises Change_TableNo for channel n. Without the clearing below,
    // a later check of the raised flags would see the preparation as well as the step under test.
    inst.setgasName(n, name);
    inst.setGasFullScale(n, fullScale);
    inst.setGasUnit(n, unit);
    inst.ClearChangeFlags();
}

} // namespace

// Each test builds its own clsInstrument, so no library content passes from one test to the next.
// A slot ending in _data supplies the rows for the slot of the same name without the ending.
class tst_GasLibrary : public QObject
{
    Q_OBJECT

private slots:
    void resetChannelDoesNotMatchPresetEntry0();
    void resetChannelMatchesALaterEmptyEntry();
    void getTableNoFindsFirstMatch_data();
    void getTableNoFindsFirstMatch();
    void getTableNoReachesChannel4();
    void channelOutsideStorageIsOutOfRange();
    void copyEntryIntoChannel();
    void copiedEntryEnablesChannel_data();
    void copiedEntryEnablesChannel();
    void copyOutsideLibraryChangesNothing();
    void getTableNByName();
    void getTablePareNo_data();
    void getTablePareNo();
};

void tst_GasLibrary::resetChannelDoesNotMatchPresetEntry0()
{
    // GetTableNo answers 0 when no entry fits, so the 0 alone cannot tell a miss from a hit on
    // entry 0. The check of the unit settles it: entry 0 holds the text -101 there, which the
    // empty unit of a reset channel cannot equal.
    const clsInstrument inst;
    QCOMPARE(inst.LI_Unit(0, 0), QStringLiteral("-101"));
    QCOMPARE(inst.GetTableNo(0), qint16(0));
}

void tst_GasLibrary::resetChannelMatchesALaterEmptyEntry()
{
    clsInstrument inst;
    // Channel 1 is left as reset: empty name, empty unit, full scale -101. An entry given the same
    // three values therefore counts as a match, although it describes no gas.
    putEntry(inst, 1, 7, QString(), -101, QString());
    QCOMPARE(inst.GetTableNo(1), qint16(7));
}

void tst_GasLibrary::getTableNoFindsFirstMatch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("fullScale");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<qint16>("expected");
    // Entries 3 and 9 hold the same name, full scale and unit, so the answer 3 shows that the
    // lower number wins.
    QTest::newRow("lower of two equal entries") << "CO" << 500.0f << "ppm" << qint16(3);
    QTest::newRow("other full scale") << "H2S" << 30.0f << "ppm" << qint16(12);
    // The next float above 500 is about 500.00003. The row expects 0, so full scales are compared
    // exactly, with no tolerance.
    QTest::newRow("full scale off by the last bit") << "CO" << std::nextafter(500.0f, 1000.0f) << "ppm" << qint16(0);
    QTest::newRow("name case differs") << "co" << 500.0f << "ppm" << qint16(0);
    QTest::newRow("unit differs") << "CO" << 500.0f << "PPM" << qint16(0);
    // The search stops at 29 although the library goes up to 30. This row and the next pin both
    // sides of that end.
    QTest::newRow("entry 29 is searched") << "O2" << 25.0f << "vol%" << qint16(29);
    QTest::newRow("entry 30 is not searched") << "CH4" << 100.0f << "%LEL" << qint16(0);
}

void tst_GasLibrary::getTableNoFindsFirstMatch()
{
    QFETCH(QString, name);
    QFETCH(float, fullScale);
    QFETCH(QString, unit);
    QFETCH(qint16, expected);
    clsInstrument inst;
    // Entries 11 and 12 share a name and differ in full scale, so a search by name alone would
    // give 11 where 12 is expected.
    putEntry(inst, 2, 3, QStringLiteral("CO"), 500, QStringLiteral("ppm"));
    putEntry(inst, 2, 9, QStringLiteral("CO"), 500, QStringLiteral("ppm"));
    putEntry(inst, 2, 11, QStringLiteral("H2S"), 100, QStringLiteral("ppm"));
    putEntry(inst, 2, 12, QStringLiteral("H2S"), 30, QStringLiteral("ppm"));
    putEntry(inst, 2, 29, QStringLiteral("O2"), 25, QStringLiteral("vol%"));
    putEntry(inst, 2, 30, QStringLiteral("CH4"), 100, QStringLiteral("%LEL"));
    putChannel(inst, 2, name, fullScale, unit);
    QCOMPARE(inst.GetTableNo(2), expected);
}

// The look-ups use the channel records directly, so channel 4 takes part.
void tst_GasLibrary::getTableNoReachesChannel4()
{
    clsInstrument inst;
    // Before the copy channel 4 does not fit entry 5 and the look-up gives 0. The copy writes the
    // channel's record, after which the same look-up gives 5. The getter gasName still answers
    // with an empty text, because it does not serve index 4.
    putEntry(inst, 4, 5, QStringLiteral("CO"), 500, QStringLiteral("ppm"));
    QCOMPARE(inst.GetTableNo(4), qint16(0));
    inst.setGetTableNo(4, 5);
    QCOMPARE(inst.GetTableNo(4), qint16(5));
    QCOMPARE(inst.gasName(4), QString());
}

void tst_GasLibrary::channelOutsideStorageIsOutOfRange()
{
    clsInstrument inst;
    // Valid channels for these calls are 0 to 4. Beyond them they throw, unlike gasName, which
    // answers an unserved index with an empty text.
    QCOMPARE(failureOf([&] { inst.GetTableNo(5); }), Failure::Kind::OutOfRange);
    QCOMPARE(failureOf([&] { inst.GetTableNo(-1); }), Failure::Kind::OutOfRange);
    QCOMPARE(failureOf([&] { inst.GetTableNByName(5, QString()); }), Failure::Kind::OutOfRange);
    QCOMPARE(failureOf([&] { inst.setGetTableNo(5, 1); }), Failure::Kind::OutOfRange);
}

// Entry 30 is copied like any other: the gas definition, levels and limits, raising only
// Change_TableNo of the channel.
void tst_GasLibrary::copyEntryIntoChannel()
{
    clsInstrument inst;
    const int n = 1;
    const int e = 30;
    putEntry(inst, n, e, QStringLiteral("CO"), 500, QStringLiteral("ppm"));
    inst.setLI_Digit(n, e, 0.5f);
    inst.setLI_Point(n, e, 1);
    // The fourteen values all differ, so a copy that mixes up two fields fails. Position i must
    // mean the same field in this array and in both pointer arrays below: 10 goes in through
    // setLI_Warn and is expected back from Warning.
    const std::array<float, 14> levels{10, 20, 30, 40, 50, 60, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::array<void (clsInstrument::*)(int, int, float), 14> entrySetters{
        &clsInstrument::setLI_Warn,         &clsInstrument::setLI_Alarm,        &clsInstrument::setLI_AlarmH,
        &clsInstrument::setLI_STEL,         &clsInstrument::setLI_TWA,          &clsInstrument::setLI_AutoCal,
        &clsInstrument::setLI_AlarmLoLimit, &clsInstrument::setLI_AlarmHiLimit, &clsInstrument::setLI_StelLoLimit,
        &clsInstrument::setLI_StelHiLimit,  &clsInstrument::setLI_TWALoLimit,   &clsInstrument::setLI_TWAHiLimit,
        &clsInstrument::setLI_CalLoLimit,   &clsInstrument::setLI_CalHiLimit};
    const std::array<float (clsInstrument::*)(int) const, 14> channelGetters{
        &clsInstrument::Warning,      &clsInstrument::Alarm,        &clsInstrument::AlarmH,
        &clsInstrument::Stel,         &clsInstrument::Twa,          &clsInstrument::AutoCalib,
        &clsInstrument::AlarmLoLimit, &clsInstrument::AlarmHiLimit, &clsInstrument::StelLoLimit,
        &clsInstrument::StelHiLimit,  &clsInstrument::TWALoLimit,   &clsInstrument::TWAHiLimit,
        &clsInstrument::CalLoLimit,   &clsInstrument::CalHiLimit};
    for (std::size_t i = 0; i < levels.size(); ++i)
        (inst.*entrySetters[i])(n, e, levels[i]);

    // Called directly, setters such as the one for Warning raise their own flags. The copy changes
    // those members too, yet must leave their flags down.
    inst.setGetTableNo(n, e);

    QCOMPARE(inst.TableNo(n), qint16(e));
    QCOMPARE(inst.gasName(n), QStringLiteral("CO"));
    QCOMPARE(inst.GasFullScale(n), 500.0f);
    QCOMPARE(inst.GasDesit(n), 0.5f);
    QCOMPARE(inst.GasPoint(n), qint16(1));
    QCOMPARE(inst.GasUnit(n), QStringLiteral("ppm"));
    QCOMPARE(inst.GasEnabled(n), qint16(-1));
    for (std::size_t i = 0; i < levels.size(); ++i)
        QCOMPARE((inst.*channelGetters[i])(n), levels[i]);
    QCOMPARE(raisedFlags(inst), QStringList{QStringLiteral("Change_TableNo(1)")});
}

void tst_GasLibrary::copiedEntryEnablesChannel_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint16>("enabled");
    // Two conditions enable the channel: the entry number is not 0 and the name is not the ten
    // asterisks that mark an empty entry. Entry 4 with CO gives -1, entry 0 with CO gives 0.
    QTest::newRow("a gas") << 4 << "CO" << qint16(-1);
    QTest::newRow("entry 0 with a gas") << 0 << "CO" << qint16(0);
    QTest::newRow("empty entry") << 4 << "**********" << qint16(0);
}

void tst_GasLibrary::copiedEntryEnablesChannel()
{
    QFETCH(int, entry);
    QFETCH(QString, name);
    QFETCH(qint16, enabled);
    clsInstrument inst;
    // Starting at -1 makes the rows expecting 0 meaningful: the copy has to switch the channel
    // off, not merely leave it alone.
    inst.setGasEnabled(0, -1);
    inst.setLI_Name(0, entry, name);
    inst.setGetTableNo(0, qint16(entry));
    QCOMPARE(inst.GasEnabled(0), enabled);
}

void tst_GasLibrary::copyOutsideLibraryChangesNothing()
{
    clsInstrument inst;
    // The entry number is checked before anything is written: after both failures the decimal
    // point is still at its reset value -101 and no flag is up.
    QCOMPARE(failureOf([&] { inst.setGetTableNo(0, 31); }), Failure::Kind::OutOfRange);
    QCOMPARE(failureOf([&] { inst.setGetTableNo(0, -1); }), Failure::Kind::OutOfRange);
    QCOMPARE(inst.GasPoint(0), qint16(-101));
    QVERIFY(raisedFlags(inst).isEmpty());
}

void tst_GasLibrary::getTableNByName()
{
    clsInstrument inst;
    putEntry(inst, 3, 6, QStringLiteral("CO"), 500, QStringLiteral("ppm"));
    putChannel(inst, 3, QStringLiteral("H2S"), 500, QStringLiteral("ppm"));
    // The name comes from the argument and not from the channel, which holds H2S. A miss gives 1
    // here, whereas GetTableNo reports a miss as 0.
    QCOMPARE(inst.GetTableNByName(3, QStringLiteral("CO")), qint16(6));
    QCOMPARE(inst.GetTableNByName(3, QStringLiteral("NO2")), qint16(1));
    QCOMPARE(inst.GetTableNo(3), qint16(0));
}

void tst_GasLibrary::getTablePareNo_data()
{
    QTest::addColumn<qint16>("x");
    QTest::addColumn<qint16>("expected");
    // Only the argument 2 leads to channel 3; the other values tried, even -1, fall back to
    // channel 2 and so expect its entry 5.
    QTest::newRow("2 searches channel 3") << qint16(2) << qint16(8);
    QTest::newRow("0 searches channel 2") << qint16(0) << qint16(5);
    QTest::newRow("1") << qint16(1) << qint16(5);
    QTest::newRow("3") << qint16(3) << qint16(5);
    QTest::newRow("-1") << qint16(-1) << qint16(5);
}

void tst_GasLibrary::getTablePareNo()
{
    QFETCH(qint16, x);
    QFETCH(qint16, expected);
    clsInstrument inst;
    // Entry 2 is passed over because case counts. Entry 5 is found although CO-H2 stands in the
    // middle of its name, and it comes before the exact name in entry 6.
    inst.setLI_Name(2, 2, QStringLiteral("co-h2"));
    inst.setLI_Name(2, 5, QStringLiteral("XCO-H2 1"));
    inst.setLI_Name(2, 6, QStringLiteral("CO-H2"));
    inst.setLI_Name(3, 8, QStringLiteral("CO-H2"));
    QCOMPARE(inst.GetTablePareNo(x), expected);

    // With no matching name in either channel the answer is 1, the same miss value as in
    // GetTableNByName.
    const clsInstrument empty;
    QCOMPARE(empty.GetTablePareNo(x), qint16(1));
}

// The macro supplies a main without a GUI application. The moc file is included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_GasLibrary)
#include "tst_gaslibrary.moc"
