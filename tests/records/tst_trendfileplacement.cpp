// The trend files of a store kept in step with the Log_Head rows that name them: which files a store
// keeps once its transaction has ended, what the end of an import's store removes (only what it
// noted and placed), what a start removes after a store that was cut short (only then), and what it
// could not settle kept for the starts after it, whatever stores come between.

#include "RecordsFixture.h"
#include "core/Globals.h"
#include "platform/dao.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

namespace {

const QString kListName = QStringLiteral("Placed trend files.txt");
// What a start could not settle, for the next start.
const QString kUnsettledListName = QStringLiteral("Unsettled trend files.txt");

// The trend file of log `name` (Types 1, LogNo 1) of March 2024.
QString trendFile(const QString &name)
{
    return trendlog::TrendDatFilePath(QStringLiteral("03/24"), name, 1, 1);
}

bool writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("samples") == 7;
}

// The trend file of log `name` written under its temporary name, as a reader writes it.
bool writePending(const QString &name)
{
    trendfiles::Note(trendFile(name));
    return writeFile(trendfiles::PendingPath(trendFile(name)));
}

// A Log_Head row of log `name` that names its trend file; with another `logNo`, the row of a log of
// that name whose file is another.
void storeRow(const QString &name, const QVariant &logNo = 1)
{
    dao::Database db(Globals::DatabasePath);
    db.execute(
        QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, LogNo, FolderID, Names) VALUES (?, 1, ?, '03/24', ?)"),
        {db.nextSeqNo(QStringLiteral("Log_Head")), logNo, name});
}

// What a store cut short leaves: a stored log's file written anew (NAMED), a file placed for a log
// whose row was not committed (PLACED) and a file still under its temporary name (WRITTEN), all
// in the store's list.
bool leaveACutStore()
{
    if (!writePending(QStringLiteral("NAMED")))
        return false;
    trendfiles::Place(trendFile(QStringLiteral("NAMED")), true);
    storeRow(QStringLiteral("NAMED"));
    if (!writePending(QStringLiteral("PLACED")))
        return false;
    trendfiles::Place(trendFile(QStringLiteral("PLACED")), false);
    return writePending(QStringLiteral("WRITTEN"));
}

bool writeList(const QString &name, const QByteArray &content)
{
    QFile list(QDir(Globals::DataFolder).filePath(name));
    return list.open(QIODevice::WriteOnly) && list.write(content) == content.size();
}

QByteArray listContent(const QString &name)
{
    QFile list(QDir(Globals::DataFolder).filePath(name));
    return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
}

// What the start finds a line of a list to be.
enum class Line { File, LeadsOut, NoTrendFile };

} // namespace

Q_DECLARE_METATYPE(Line)

class tst_TrendFilePlacement : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.emplace(); }
    void cleanup() { m_fixture.reset(); }

    void settleKeepsWhatARowNames_data();
    void settleKeepsWhatARowNames();
    void filePlacedTwiceStaysWhenEitherKeepsIt();
    void endOfAStoreTouchesOnlyWhatItNoted();
    void startTidiesOnlyAfterACutStore_data();
    void startTidiesOnlyAfterACutStore();
    void startGoesPastAStoredValueItCannotRead_data();
    void startGoesPastAStoredValueItCannotRead();
    void unsettledFilesOutlastImportsAndStarts();
    void startRemovesNothingOutsideTheDataFolder_data();
    void startRemovesNothingOutsideTheDataFolder();
    void startKeepsWhatAStoredLogNamesThroughALink_data();
    void startKeepsWhatAStoredLogNamesThroughALink();
    void unusableLinesAreCountedOnceAndShownShort_data();
    void unusableLinesAreCountedOnceAndShownShort();
    void listLargerThanAnyOfOursIsSetAsideUnread_data();
    void listLargerThanAnyOfOursIsSetAsideUnread();

private:
    std::optional<RecordsFixture> m_fixture;
};

void tst_TrendFilePlacement::settleKeepsWhatARowNames_data()
{
    QTest::addColumn<bool>("fileThere"); // a file under the stored name before the move
    QTest::addColumn<bool>("named");     // a stored row names the file
    QTest::addColumn<bool>("rowWritten");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("kept");

    QTest::newRow("a new log, committed") << false << false << true << true << true;
    QTest::newRow("a new log, rolled back") << false << false << true << false << false;
    QTest::newRow("a new log whose rows failed") << false << false << false << true << false;
    QTest::newRow("a stored log's file written anew, rolled back") << true << true << false << false << true;
    QTest::newRow("a stored log's lost file") << false << true << false << true << true;
    QTest::newRow("another log's file in its place, rolled back") << true << false << true << false << true;
}

void tst_TrendFilePlacement::settleKeepsWhatARowNames()
{
    QFETCH(bool, fileThere);
    QFETCH(bool, named);
    QFETCH(bool, rowWritten);
    QFETCH(bool, committed);
    QFETCH(bool, kept);
    const QString path = trendFile(QStringLiteral("LOG1"));
    QVERIFY(writePending(QStringLiteral("LOG1")));
    if (fileThere)
        QVERIFY(writeFile(path));

    trendfiles::Placement placement = trendfiles::Place(path, named);
    QVERIFY(!QFileInfo::exists(trendfiles::PendingPath(path)));
    placement.rowWritten = rowWritten;
    trendfiles::Settle({placement}, committed);
    QCOMPARE(QFileInfo::exists(path), kept);
}

void tst_TrendFilePlacement::filePlacedTwiceStaysWhenEitherKeepsIt()
{
    const QString path = trendFile(QStringLiteral("LOG1"));
    QVERIFY(writePending(QStringLiteral("LOG1")));
    const trendfiles::Placement stored = trendfiles::Place(path, true);
    QVERIFY(writePending(QStringLiteral("LOG1")));
    trendfiles::Placement added = trendfiles::Place(path, false);
    added.rowWritten = true;
    trendfiles::Settle({added, stored}, false);
    QVERIFY(QFileInfo::exists(path));
}

// The end of an import's store removes the temporary files it noted and its list; it does not look
// through the data folder: a file it did not note stays for a start after a cut store.
void tst_TrendFilePlacement::endOfAStoreTouchesOnlyWhatItNoted()
{
    QVERIFY(writePending(QStringLiteral("LOG1")));
    QVERIFY(writePending(QStringLiteral("LOG2")));
    trendfiles::Placement placed = trendfiles::Place(trendFile(QStringLiteral("LOG2")), false);
    placed.rowWritten = true;
    QVERIFY(writeFile(trendfiles::PendingPath(trendFile(QStringLiteral("OTHER")))));

    trendfiles::EndStore({placed}, true);
    QCOMPARE(RecordsFixture::dataFiles(),
             (QStringList{QStringLiteral("24/03/LOG2_T1_L1.Dat"), QStringLiteral("24/03/OTHER_T1_L1.Dat.pending")}));
}

void tst_TrendFilePlacement::startTidiesOnlyAfterACutStore_data()
{
    QTest::addColumn<bool>("cut"); // the store's list is still there
    QTest::addColumn<QStringList>("left");

    const QStringList untouched{QStringLiteral("24/03/NAMED_T1_L1.Dat"), QStringLiteral("24/03/PLACED_T1_L1.Dat"),
                                QStringLiteral("24/03/STRAY_T1_L1.Dat"),
                                QStringLiteral("24/03/WRITTEN_T1_L1.Dat.pending")};
    QTest::newRow("after a cut store") << true
                                       << QStringList{QStringLiteral("24/03/NAMED_T1_L1.Dat"),
                                                      QStringLiteral("24/03/STRAY_T1_L1.Dat")};
    QTest::newRow("after a store that ended") << false << untouched;
}

void tst_TrendFilePlacement::startTidiesOnlyAfterACutStore()
{
    QFETCH(bool, cut);
    QFETCH(QStringList, left);
    QVERIFY(leaveACutStore());
    // And a file no store noted.
    QVERIFY(writeFile(trendFile(QStringLiteral("STRAY"))));
    if (!cut)
        QVERIFY(QFile::remove(QDir(Globals::DataFolder).filePath(kListName)));

    dao::Database db(Globals::DatabasePath);
    trendfiles::Tidy(db);
    QCOMPARE(RecordsFixture::dataFiles(), left);
}

void tst_TrendFilePlacement::startGoesPastAStoredValueItCannotRead_data()
{
    QTest::addColumn<QString>("badLog"); // the log of the row that cannot be read; none when empty
    QTest::addColumn<QVariant>("badLogNo");
    QTest::addColumn<QString>("reason");     // why it could not be read
    QTest::addColumn<QStringList>("left");   // under Data/, the start's list too when there is one
    QTest::addColumn<QStringList>("listed"); // what the start's list keeps for the next start

    const QString named = QStringLiteral("24/03/NAMED_T1_L1.Dat");
    const QString placed = QStringLiteral("24/03/PLACED_T1_L1.Dat");
    const QVariant past32Bits = QVariant(qint64(1) << 32);
    QTest::newRow("every row read") << QString() << QVariant() << QString() << QStringList{named} << QStringList();
    QTest::newRow("a LogNo past 32 bits of another log")
        << QStringLiteral("OTHER") << past32Bits
        << QStringLiteral("The stored number 4294967296 of LogNo is out of range") << QStringList{named}
        << QStringList();
    QTest::newRow("a LogNo past 32 bits of the placed file's log")
        << QStringLiteral("PLACED") << past32Bits
        << QStringLiteral("The stored number 4294967296 of LogNo is out of range")
        << QStringList{named, placed, kUnsettledListName} << QStringList{placed};
    QTest::newRow("a LogNo that is no number, of the placed file's log")
        << QStringLiteral("PLACED") << QVariant(QStringLiteral("x"))
        << QStringLiteral("The stored value \"x\" of LogNo is no whole number")
        << QStringList{named, placed, kUnsettledListName} << QStringList{placed};
}

// A start after a cut store removes what it can whatever a stored row holds; it keeps only the
// files a row it could not read may name, and the start after that row is mended settles them.
void tst_TrendFilePlacement::startGoesPastAStoredValueItCannotRead()
{
    QFETCH(QString, badLog);
    QFETCH(QVariant, badLogNo);
    QFETCH(QString, reason);
    QFETCH(QStringList, left);
    QFETCH(QStringList, listed);
    QVERIFY(leaveACutStore());
    if (!badLog.isEmpty())
        storeRow(badLog, badLogNo);

    {
        dao::Database db(Globals::DatabasePath);
        QCOMPARE(trendfiles::Tidy(db).unreadRow, reason);
    }
    QCOMPARE(RecordsFixture::dataFiles(), left);
    QByteArray expectedList;
    for (const QString &file : listed)
        expectedList += QFile::encodeName(file) + '\n';
    QCOMPARE(listContent(kUnsettledListName), expectedList);

    // The row mended, the next start settles the rest.
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("DELETE FROM Log_Head WHERE Names <> 'NAMED'"));
        QCOMPARE(trendfiles::Tidy(db).unreadRow, QString());
    }
    QCOMPARE(RecordsFixture::dataFiles(), QStringList{QStringLiteral("24/03/NAMED_T1_L1.Dat")});
}

// What a start could not settle outlasts the imports after it, and starts that still cannot read
// the row: the first start after the row is mended removes the file no row names. An import once
// removed the start's list with its own, so that the file stayed for good.
void tst_TrendFilePlacement::unsettledFilesOutlastImportsAndStarts()
{
    QVERIFY(leaveACutStore());
    storeRow(QStringLiteral("PLACED"), QVariant(qint64(1) << 32));
    const auto start = [] {
        dao::Database db(Globals::DatabasePath);
        return trendfiles::Tidy(db).unreadRow;
    };
    QVERIFY(!start().isEmpty());

    // An import that stores a log of its own, then a start that still cannot read the row.
    QVERIFY(writePending(QStringLiteral("IMPORTED")));
    trendfiles::Placement imported = trendfiles::Place(trendFile(QStringLiteral("IMPORTED")), false);
    imported.rowWritten = true;
    storeRow(QStringLiteral("IMPORTED"));
    trendfiles::EndStore({imported}, true);
    QVERIFY(!start().isEmpty());
    const QString placed = QStringLiteral("24/03/PLACED_T1_L1.Dat");
    QCOMPARE(RecordsFixture::dataFiles(),
             (QStringList{QStringLiteral("24/03/IMPORTED_T1_L1.Dat"), QStringLiteral("24/03/NAMED_T1_L1.Dat"), placed,
                          kUnsettledListName}));

    {
        dao::Database db(Globals::DatabasePath);
        db.execute(QStringLiteral("DELETE FROM Log_Head WHERE Names = 'PLACED'"));
    }
    QCOMPARE(start(), QString());
    QCOMPARE(RecordsFixture::dataFiles(),
             (QStringList{QStringLiteral("24/03/IMPORTED_T1_L1.Dat"), QStringLiteral("24/03/NAMED_T1_L1.Dat")}));
}

void tst_TrendFilePlacement::startRemovesNothingOutsideTheDataFolder_data()
{
    // The line of the list, "DATA" standing for the data folder as it is named now (reached by a
    // link), "REAL" for its real path and "OUTSIDE" for a folder beside it; the data folder's "25"
    // is a link to the outside folder's "24".
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("inside");  // the file the line would name lies in the data folder, else outside
    QTest::addColumn<QString>("file"); // that file, relative to the folder it lies in
    QTest::addColumn<Line>("kind");    // what the start finds the line to be: a file's removed

    const QString trendFile = QStringLiteral("24/03/LOG1_T1_L1.Dat");
    QTest::newRow("relative to the folder") << QByteArray("24/03/LOG1_T1_L1.Dat") << true << trendFile << Line::File;
    QTest::newRow("absolute, as the folder is named now")
        << QByteArray("DATA/24/03/LOG1_T1_L1.Dat") << true << trendFile << Line::File;
    QTest::newRow("absolute, by the folder's real path")
        << QByteArray("REAL/24/03/LOG1_T1_L1.Dat") << true << trendFile << Line::File;
    QTest::newRow("ended by CR LF, as a copy edited on another system")
        << QByteArray("24/03/LOG1_T1_L1.Dat\r") << true << trendFile << Line::File;
    QTest::newRow("absolute, in another folder (where the data folder lay before)")
        << QByteArray("OUTSIDE/24/03/LOG1_T1_L1.Dat") << false << trendFile << Line::LeadsOut;
    QTest::newRow("leaving the folder by ..")
        << QByteArray("../Outside/24/03/LOG1_T1_L1.Dat") << false << trendFile << Line::LeadsOut;
    QTest::newRow("absolute, leaving the folder by ..")
        << QByteArray("DATA/../Outside/24/03/LOG1_T1_L1.Dat") << false << trendFile << Line::LeadsOut;
    QTest::newRow("through a link that leads out of the folder")
        << QByteArray("25/03/LOG1_T1_L1.Dat") << false << trendFile << Line::LeadsOut;
    QTest::newRow("absolute, elsewhere and no trend file") << QByteArray("OUTSIDE/24/03/LOG1_T1_L1.txt") << false
                                                           << QStringLiteral("24/03/LOG1_T1_L1.txt") << Line::LeadsOut;
    QTest::newRow("no trend file") << QByteArray("24/03/LOG1_T1_L1.txt") << true
                                   << QStringLiteral("24/03/LOG1_T1_L1.txt") << Line::NoTrendFile;
    QTest::newRow("zeros, as a disk keeps a file half written at a power cut")
        << QByteArray(64, '\0') << true << trendFile << Line::NoTrendFile;
    QTest::newRow("a NUL inside a trend file's path")
        << QByteArray("24/03/LOG1\0_T1_L1.Dat", 21) << true << trendFile << Line::NoTrendFile;
    QTest::newRow("bytes that are no UTF-8")
        << QByteArray("24/03/LOG1_T1_L1\xff\xfe.Dat") << true << trendFile << Line::NoTrendFile;
    QTest::newRow("a name longer than the system takes")
        << QByteArray("24/03/") + QByteArray(300, 'A') + QByteArray("_T1_L1.Dat") << true << trendFile
        << Line::NoTrendFile;
}

// A list is outside input: a start removes what a line names only inside the data folder, however
// the folder is reached. A line that names no trend file there leaves everything as it is, and stays
// as it stands in the start's own list, for the start to tell and for the starts after it; the
// store's list goes.
void tst_TrendFilePlacement::startRemovesNothingOutsideTheDataFolder()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, inside);
    QFETCH(QString, file);
    QFETCH(Line, kind);
    const QString real = QFileInfo(Globals::DataFolder).canonicalFilePath();
    const QString outside = m_fixture->path(QStringLiteral("Outside"));
    const QString reached = m_fixture->path(QStringLiteral("Reached"));
    QVERIFY(QFile::link(QFileInfo(real).path(), reached));
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/24")));
    QVERIFY(QFile::link(outside + QStringLiteral("/24"), real + QStringLiteral("/25")));
    Globals::DataFolder = reached + QStringLiteral("/Data");
    Globals::DatabasePath = reached + QStringLiteral("/KVDorin.mdb");
    const QString named = QDir(inside ? real : outside).filePath(file);
    QVERIFY(writeFile(named));
    line.replace("DATA", QFile::encodeName(Globals::DataFolder))
        .replace("REAL", QFile::encodeName(real))
        .replace("OUTSIDE", QFile::encodeName(outside));
    QVERIFY(writeList(kListName, line + '\n'));

    trendfiles::TidyOutcome outcome;
    {
        dao::Database db(Globals::DatabasePath);
        outcome = trendfiles::Tidy(db);
    }
    const bool removed = kind == Line::File;
    QCOMPARE(QFileInfo::exists(named), !removed);
    QCOMPARE(outcome.leadingOut.count, kind == Line::LeadsOut ? 1 : 0);
    QCOMPARE(outcome.noTrendFile.count, kind == Line::NoTrendFile ? 1 : 0);
    QCOMPARE(outcome.keptIn, QDir(Globals::DataFolder).filePath(kUnsettledListName));
    QCOMPARE(listContent(kUnsettledListName), removed ? QByteArray() : line + '\n');
    QVERIFY(!QFileInfo::exists(QDir(Globals::DataFolder).filePath(kListName)));
}

void tst_TrendFilePlacement::startKeepsWhatAStoredLogNamesThroughALink_data()
{
    // The listed file, in the month folder 24/03 that the list reaches through 24/05, a link to it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a stored log's file") << QStringLiteral("NAMED_T1_L1.Dat") << true;
    QTest::newRow("a file that a row which cannot be read may name") << QStringLiteral("UNREAD_T1_L7.Dat") << true;
    QTest::newRow("a file that no stored log names") << QStringLiteral("OTHER_T1_L1.Dat") << false;
}

// A month folder linked to another (24/05 to 24/03): a listed file reached through the link is the
// file a stored log names through the other folder, and stays; the link gives no other file a way
// past the stored logs, and none of theirs a way to go.
void tst_TrendFilePlacement::startKeepsWhatAStoredLogNamesThroughALink()
{
    QFETCH(QString, name);
    QFETCH(bool, kept);
    storeRow(QStringLiteral("NAMED"));
    storeRow(QStringLiteral("UNREAD"), QVariant(qint64(1) << 32));
    const QDir data(Globals::DataFolder);
    const QString file = data.filePath(QStringLiteral("24/03/") + name);
    QVERIFY(writeFile(file));
    QVERIFY(QFile::link(QStringLiteral("03"), data.filePath(QStringLiteral("24/05"))));
    QVERIFY(writeList(kListName, "24/05/" + QFile::encodeName(name) + '\n'));

    {
        dao::Database db(Globals::DatabasePath);
        trendfiles::Tidy(db);
    }
    QCOMPARE(QFileInfo::exists(file), kept);
    QVERIFY(!QFileInfo::exists(data.filePath(kListName)));
}

void tst_TrendFilePlacement::unusableLinesAreCountedOnceAndShownShort_data()
{
    QTest::addColumn<QByteArray>("first"); // the first line of the lists that names no trend file
    QTest::addColumn<QString>("shown");    // as the start tells it

    QTest::newRow("short") << QByteArray("24/03/LOG1.txt") << QStringLiteral("24/03/LOG1.txt");
    QTest::newRow("as long as a path can be, without a blank")
        << QByteArray(4095, 'A') << QString(200, QLatin1Char('A')) + QChar(0x2026);
    QTest::newRow("zeros, shown by their picture") << QByteArray(3, '\0') << QString(3, QChar(0x2400));
    QString wide = QStringLiteral("A");
    for (int k = 0; k < 99; ++k)
        wide += QStringLiteral("\U0001F600");
    QByteArray wideLine = "A";
    for (int k = 0; k < 150; ++k)
        wideLine += "\xF0\x9F\x98\x80";
    QTest::newRow("characters beyond 16 bits, cut between them") << wideLine << wide + QChar(0x2026);
}

// The lines of both lists that name nothing the start may touch are told by their number, each
// counted once however often the lists hold it, and by the first, cut short: the start never hands
// the window more than that, however long the lists and their lines.
void tst_TrendFilePlacement::unusableLinesAreCountedOnceAndShownShort()
{
    QFETCH(QByteArray, first);
    QFETCH(QString, shown);
    const QByteArray out = QFile::encodeName(m_fixture->path(QStringLiteral("Outside/24/03/LOG1_T1_L1.Dat")));
    const QByteArray noFile = "24/03/LOG2.txt";
    QVERIFY(writeList(kListName, first + '\n' + out + '\n' + noFile + '\n' + first + '\n'));
    QVERIFY(writeList(kUnsettledListName, out + '\n' + noFile + "\r\n" + "../elsewhere_T1_L1.Dat\n"));

    trendfiles::TidyOutcome outcome;
    {
        dao::Database db(Globals::DatabasePath);
        outcome = trendfiles::Tidy(db);
    }
    QCOMPARE(outcome.noTrendFile.count, 2);
    QCOMPARE(outcome.noTrendFile.first, shown);
    QCOMPARE(outcome.leadingOut.count, 2);
    QCOMPARE(outcome.leadingOut.first, QFile::decodeName(out));
    QCOMPARE(listContent(kUnsettledListName), out + '\n' + "../elsewhere_T1_L1.Dat\n" + first + '\n' + noFile + '\n');
}

void tst_TrendFilePlacement::listLargerThanAnyOfOursIsSetAsideUnread_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("setAsideBefore"); // a list set aside by an earlier start is there
    QTest::addColumn<QString>("keptAs");
    QTest::newRow("the store's list") << kListName << false << QStringLiteral("Placed trend files (set aside).txt");
    QTest::newRow("the start's own list")
        << kUnsettledListName << false << QStringLiteral("Unsettled trend files (set aside).txt");
    QTest::newRow("beside a list set aside before")
        << kListName << true << QStringLiteral("Placed trend files (set aside 2).txt");
}

// A list with a line longer than a path can be is none the program wrote (a disk that kept half a
// file, a file of zeros): it is not read, nothing it names is touched, and it is kept for the user,
// whole, under a name of its own that no start reads, and told; a list set aside before stays too.
void tst_TrendFilePlacement::listLargerThanAnyOfOursIsSetAsideUnread()
{
    QFETCH(QString, list);
    QFETCH(bool, setAsideBefore);
    QFETCH(QString, keptAs);
    const QDir data(Globals::DataFolder);
    QVERIFY(writeFile(trendFile(QStringLiteral("LISTED"))));
    const QByteArray content = "24/03/LISTED_T1_L1.Dat\n" + QByteArray(4096, 'A') + "\n24/03/LISTED_T1_L1.Dat\n";
    QVERIFY(writeList(list, content));
    const QString before = QStringLiteral("Placed trend files (set aside).txt");
    if (setAsideBefore)
        QVERIFY(writeList(before, "kept by the user\n"));

    trendfiles::TidyOutcome outcome;
    {
        dao::Database db(Globals::DatabasePath);
        outcome = trendfiles::Tidy(db);
    }
    QVERIFY(QFileInfo::exists(trendFile(QStringLiteral("LISTED"))));
    QVERIFY(!QFileInfo::exists(data.filePath(list)));
    QCOMPARE(listContent(keptAs), content);
    if (setAsideBefore)
        QCOMPARE(listContent(before), QByteArray("kept by the user\n"));
    QCOMPARE(outcome.setAside.size(), 1);
    QCOMPARE(outcome.setAside.constFirst().list, data.filePath(list));
    QCOMPARE(outcome.setAside.constFirst().keptAs, data.filePath(keptAs));
    QCOMPARE(outcome.leadingOut.count + outcome.noTrendFile.count, 0);
}

QTEST_GUILESS_MAIN(tst_TrendFilePlacement)
#include "tst_trendfileplacement.moc"
