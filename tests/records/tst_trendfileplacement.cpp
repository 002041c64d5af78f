// The trend files of a store kept in step with the Log_Head rows that name them: which files a store
// keeps once its transaction has ended, what the end of an import's store removes (only what it
// noted and placed), what a start removes after a store that was cut short (only then), and what it
// could not settle kept for the starts after it, whatever stores come between.

#include "BindMount.h"
#include "ParagraphSeparators.h"
#include "RecordsFixture.h"
#include "core/Globals.h"
#include "platform/dao.h"
#include "records/TrendFilePlacement.h"
#include "records/TrendLog.h"
#include "support/BenchMeasures.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <functional>
#include <optional>

#include <unistd.h>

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

// What has the name a list is set aside under already.
enum class Taken { Free, ListSetAside, LinkToNothing, LinkToFile };

// Every file under `folder`, relative to it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), RecordsFixture::readFile(path));
    }
    return files;
}

// How a stored log reaches a listed file by a path other than the list's.
enum class Reach {
    LinkedMonth,      // the list names it through a month folder that is a link to the stored log's
    MountedMonth,     // the same through a month folder mounted over the stored log's
    StoredFileLinked, // the stored log's trend file is a link to it
    SecondName,       // the stored log's trend file is a second name of it (a hard link)
};

} // namespace

Q_DECLARE_METATYPE(Line)
Q_DECLARE_METATYPE(Reach)
Q_DECLARE_METATYPE(Taken)
Q_DECLARE_METATYPE(specialfiles::Kind)
Q_DECLARE_METATYPE(std::function<void()>)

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
    void startKeepsWhatAStoredLogReaches_data();
    void startKeepsWhatAStoredLogReaches();
    void unusableLinesAreCountedOnceAndShownShort_data();
    void unusableLinesAreCountedOnceAndShownShort();
    void listLargerThanAnyOfOursIsSetAsideUnread_data();
    void listLargerThanAnyOfOursIsSetAsideUnread();
    void listThatIsNoFileIsNeitherWaitedOnNorRead_data();
    void listThatIsNoFileIsNeitherWaitedOnNorRead();
    void listIsWrittenInPlaceOfALink_data();
    void listIsWrittenInPlaceOfALink();
    void fileThatCannotBeRemovedStaysListed();
    void settlingTakesMemoryInProportionToTheLists_data();
    void settlingTakesMemoryInProportionToTheLists();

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
    QCOMPARE(outcome.unusable.leadingOut.count, kind == Line::LeadsOut ? 1 : 0);
    QCOMPARE(outcome.unusable.noTrendFile.count, kind == Line::NoTrendFile ? 1 : 0);
    QCOMPARE(outcome.keptIn, QDir(Globals::DataFolder).filePath(kUnsettledListName));
    QCOMPARE(listContent(kUnsettledListName), removed ? QByteArray() : line + '\n');
    QVERIFY(!QFileInfo::exists(QDir(Globals::DataFolder).filePath(kListName)));
}

void tst_TrendFilePlacement::startKeepsWhatAStoredLogReaches_data()
{
    QTest::addColumn<Reach>("reach");
    QTest::addColumn<QString>("name"); // the listed file, in the month folder 24/03 (24/04 for a file's own reach)
    QTest::addColumn<bool>("kept");
    QTest::newRow("through a linked month: a stored log's file")
        << Reach::LinkedMonth << QStringLiteral("NAMED_T1_L1.Dat") << true;
    QTest::newRow("through a linked month: a file that a row which cannot be read may name")
        << Reach::LinkedMonth << QStringLiteral("UNREAD_T1_L7.Dat") << true;
    QTest::newRow("through a linked month: a file that no stored log reaches")
        << Reach::LinkedMonth << QStringLiteral("OTHER_T1_L1.Dat") << false;
    QTest::newRow("through a month mounted over another: a stored log's file")
        << Reach::MountedMonth << QStringLiteral("NAMED_T1_L1.Dat") << true;
    QTest::newRow("through a month mounted over another: a file that no stored log reaches")
        << Reach::MountedMonth << QStringLiteral("OTHER_T1_L1.Dat") << false;
    QTest::newRow("a stored log's file that is a link to the listed file")
        << Reach::StoredFileLinked << QStringLiteral("LISTED_T1_L1.Dat") << true;
    QTest::newRow("a second name of a stored log's file")
        << Reach::SecondName << QStringLiteral("LISTED_T1_L1.Dat") << true;
}

// A listed file that a stored log reaches by another path stays, whatever the path: a month folder
// linked to another or mounted over it (24/05 over 24/03, the list naming 24/05), a stored log's
// trend file that is a link to the listed file or a second name of it. The other path gives no
// other file a way past the stored logs, and none of theirs a way to go.
void tst_TrendFilePlacement::startKeepsWhatAStoredLogReaches()
{
    QFETCH(Reach, reach);
    QFETCH(QString, name);
    QFETCH(bool, kept);
    storeRow(QStringLiteral("NAMED"));
    storeRow(QStringLiteral("UNREAD"), QVariant(qint64(1) << 32));
    const QDir data(Globals::DataFolder);
    const QString stored = data.filePath(QStringLiteral("24/03/NAMED_T1_L1.Dat"));
    QVERIFY(data.mkpath(QStringLiteral("24/03")));
    const bool monthReach = reach == Reach::LinkedMonth || reach == Reach::MountedMonth;
    const QString file = data.filePath((monthReach ? QStringLiteral("24/03/") : QStringLiteral("24/04/")) + name);
    QVERIFY(writeFile(file));
    std::optional<BindMount> mounted;
    switch (reach) {
    case Reach::LinkedMonth: QVERIFY(QFile::link(QStringLiteral("03"), data.filePath(QStringLiteral("24/05")))); break;
    case Reach::MountedMonth:
        QVERIFY(data.mkpath(QStringLiteral("24/05")));
        mounted.emplace(data.filePath(QStringLiteral("24/03")), data.filePath(QStringLiteral("24/05")));
        if (!mounted->mounted())
            QSKIP(qPrintable(mounted->why()));
        break;
    case Reach::StoredFileLinked: QVERIFY(QFile::link(QStringLiteral("../04/") + name, stored)); break;
    case Reach::SecondName:
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(stored).constData()), 0);
        break;
    }
    const QByteArray listed = (monthReach ? "24/05/" : "24/04/") + QFile::encodeName(name);
    QVERIFY(writeList(kListName, listed + '\n'));

    {
        dao::Database db(Globals::DatabasePath);
        trendfiles::Tidy(db);
    }
    QCOMPARE(QFileInfo::exists(file), kept);
    if (!monthReach)
        QCOMPARE(RecordsFixture::readFile(stored), QByteArray("samples"));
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
    QTest::newRow("paragraph separators, shown by their code")
        << paragraphseparators::line() << paragraphseparators::shown();
    QTest::newRow("line breaks of Unicode, shown by their code")
        << QStringLiteral("a\u2028b\u0085c").toUtf8() << QStringLiteral("a[U+2028]b[U+0085]c");
    QTest::newRow("controls of the direction of text, shown by their code")
        << QStringLiteral("\u202E24/03/\u2066x\u2069\u200F\u061C.txt").toUtf8()
        << QStringLiteral("[U+202E]24/03/[U+2066]x[U+2069][U+200F][U+061C].txt");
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
    QCOMPARE(outcome.unusable.noTrendFile.count, 2);
    QCOMPARE(outcome.unusable.noTrendFile.first, shown);
    QCOMPARE(outcome.unusable.leadingOut.count, 2);
    QCOMPARE(outcome.unusable.leadingOut.first, QFile::decodeName(out));
    QCOMPARE(listContent(kUnsettledListName), out + '\n' + "../elsewhere_T1_L1.Dat\n" + first + '\n' + noFile + '\n');
}

void tst_TrendFilePlacement::listLargerThanAnyOfOursIsSetAsideUnread_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<Taken>("taken"); // what has the name it would be set aside under
    QTest::addColumn<QString>("keptAs");
    QTest::newRow("the store's list") << kListName << Taken::Free
                                      << QStringLiteral("Placed trend files (set aside).txt");
    QTest::newRow("the start's own list")
        << kUnsettledListName << Taken::Free << QStringLiteral("Unsettled trend files (set aside).txt");
    QTest::newRow("beside a list set aside before")
        << kListName << Taken::ListSetAside << QStringLiteral("Placed trend files (set aside 2).txt");
    QTest::newRow("beside a link to nothing outside the data folder")
        << kListName << Taken::LinkToNothing << QStringLiteral("Placed trend files (set aside 2).txt");
    QTest::newRow("beside a link to a file outside the data folder")
        << kListName << Taken::LinkToFile << QStringLiteral("Placed trend files (set aside 2).txt");
}

// A list with a line longer than a path can be is none the program wrote (a disk that kept half a
// file, a file of zeros): it is not read, nothing it names is touched, and it is kept for the user,
// whole, under a name of its own that no start reads, and told. Whatever has that name already
// stays as it is: a list set aside before, a link, and what a link leads to outside the data folder,
// which no copy of the list reaches.
void tst_TrendFilePlacement::listLargerThanAnyOfOursIsSetAsideUnread()
{
    QFETCH(QString, list);
    QFETCH(Taken, taken);
    QFETCH(QString, keptAs);
    const QDir data(Globals::DataFolder);
    QVERIFY(writeFile(trendFile(QStringLiteral("LISTED"))));
    const QByteArray content = "24/03/LISTED_T1_L1.Dat\n" + QByteArray(4096, 'A') + "\n24/03/LISTED_T1_L1.Dat\n";
    QVERIFY(writeList(list, content));
    const QString before = QStringLiteral("Placed trend files (set aside).txt");
    const QString outside = m_fixture->path(QStringLiteral("Outside"));
    QVERIFY(QDir().mkpath(outside));
    const QString caught = QDir(outside).filePath(QStringLiteral("caught.txt"));
    switch (taken) {
    case Taken::Free: break;
    case Taken::ListSetAside: QVERIFY(writeList(before, "kept by the user\n")); break;
    case Taken::LinkToFile: QVERIFY(writeFile(caught)); [[fallthrough]];
    case Taken::LinkToNothing:
        QVERIFY(QFile::link(QStringLiteral("../Outside/caught.txt"), data.filePath(before)));
        break;
    }
    const QMap<QString, QByteArray> outsideBefore = filesUnder(outside);

    trendfiles::TidyOutcome outcome;
    {
        dao::Database db(Globals::DatabasePath);
        outcome = trendfiles::Tidy(db);
    }
    QVERIFY(QFileInfo::exists(trendFile(QStringLiteral("LISTED"))));
    QVERIFY(!QFileInfo::exists(data.filePath(list)));
    QCOMPARE(listContent(keptAs), content);
    QVERIFY(!QFileInfo(data.filePath(keptAs)).isSymLink());
    if (taken == Taken::ListSetAside)
        QCOMPARE(listContent(before), QByteArray("kept by the user\n"));
    if (taken == Taken::LinkToFile || taken == Taken::LinkToNothing)
        QVERIFY(QFileInfo(data.filePath(before)).isSymLink());
    QCOMPARE(filesUnder(outside), outsideBefore);
    QCOMPARE(outcome.setAside.size(), 1);
    QCOMPARE(outcome.setAside.constFirst().list, data.filePath(list));
    QCOMPARE(outcome.setAside.constFirst().keptAs, data.filePath(keptAs));
    QCOMPARE(outcome.unusable.leadingOut.count + outcome.unusable.noTrendFile.count, 0);
}

void tst_TrendFilePlacement::listThatIsNoFileIsNeitherWaitedOnNorRead_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<specialfiles::Kind>("kind");
    for (const QString &list : {kListName, kUnsettledListName})
        for (const specialfiles::Kind kind : specialfiles::kAll)
            QTest::addRow("%s in place of %s", specialfiles::nameOf(kind), qPrintable(list)) << list << kind;
}

// A named pipe without a writer, a link to a device without end, a folder or a socket in place of a
// list: the start neither waits for it nor reads it, says why, and leaves it where it is, with the
// other list and the files they name.
void tst_TrendFilePlacement::listThatIsNoFileIsNeitherWaitedOnNorRead()
{
    QFETCH(QString, list);
    QFETCH(specialfiles::Kind, kind);
    const QDir data(Globals::DataFolder);
    QVERIFY(writeFile(trendFile(QStringLiteral("LISTED"))));
    const QString other = list == kListName ? kUnsettledListName : kListName;
    QVERIFY(writeList(other, "24/03/LISTED_T1_L1.Dat\n"));
    QVERIFY(specialfiles::make(kind, data.filePath(list)));

    trendfiles::TidyOutcome outcome;
    {
        dao::Database db(Globals::DatabasePath);
        outcome = trendfiles::Tidy(db);
    }
    QCOMPARE(outcome.failure,
             QStringLiteral("Cannot read %1: %2").arg(data.filePath(list), specialfiles::reasonOf(kind)));
    QVERIFY(specialfiles::isThere(kind, data.filePath(list)));
    QCOMPARE(listContent(other), QByteArray("24/03/LISTED_T1_L1.Dat\n"));
    QVERIFY(QFileInfo::exists(trendFile(QStringLiteral("LISTED"))));
}

void tst_TrendFilePlacement::listIsWrittenInPlaceOfALink_data()
{
    // The list that is a link to a file outside the data folder, what is done, and the list's bytes
    // after it, in a file of its own.
    QTest::addColumn<QString>("list");
    QTest::addColumn<std::function<void()>>("write");
    QTest::addColumn<QByteArray>("written");
    const auto start = [] {
        dao::Database db(Globals::DatabasePath);
        trendfiles::Tidy(db);
    };
    QTest::newRow("the start's own list, settled by a start")
        << kUnsettledListName << std::function<void()>(start) << QByteArray("../outside_T1_L1.Dat\n");
    QTest::newRow("the store's list, noted in")
        << kListName << std::function<void()>([] { trendfiles::Note(trendFile(QStringLiteral("NEW"))); })
        << QByteArray("24/03/GONE_T1_L1.Dat\n../outside_T1_L1.Dat\n24/03/NEW_T1_L1.Dat\n");
    QTest::newRow("the store's list, a deletion's notes taken back")
        << kListName << std::function<void()>([] { trendfiles::ForgetNotes({trendFile(QStringLiteral("GONE"))}); })
        << QByteArray("../outside_T1_L1.Dat\n");
}

// A list that is a link to a file outside the data folder is read through the link, but written
// only as a file of its own in the link's place: the file outside stays as it was, whatever writes
// the list.
void tst_TrendFilePlacement::listIsWrittenInPlaceOfALink()
{
    QFETCH(QString, list);
    QFETCH(std::function<void()>, write);
    QFETCH(QByteArray, written);
    const QString outside = m_fixture->path(QStringLiteral("Outside"));
    QVERIFY(QDir().mkpath(outside));
    const QString linked = QDir(outside).filePath(QStringLiteral("list.txt"));
    {
        QFile file(linked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("24/03/GONE_T1_L1.Dat\n../outside_T1_L1.Dat\n");
    }
    const QString path = QDir(Globals::DataFolder).filePath(list);
    QVERIFY(QFile::link(linked, path));
    const QMap<QString, QByteArray> before = filesUnder(outside);

    write();
    QCOMPARE(filesUnder(outside), before);
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(listContent(list), written);
}

// A listed file that cannot be removed (a folder stands in its place) stays listed, for every start
// after to try again, and the files beside it go.
void tst_TrendFilePlacement::fileThatCannotBeRemovedStaysListed()
{
    const QString stuck = trendFile(QStringLiteral("STUCK"));
    QVERIFY(QDir().mkpath(stuck + QStringLiteral("/inside")));
    QVERIFY(writeFile(trendFile(QStringLiteral("OTHER"))));
    QVERIFY(writeList(kListName, "24/03/STUCK_T1_L1.Dat\n24/03/OTHER_T1_L1.Dat\n"));

    for (int start = 1; start <= 2; ++start) {
        dao::Database db(Globals::DatabasePath);
        QCOMPARE(trendfiles::Tidy(db).failure, QString());
        QCOMPARE(listContent(kUnsettledListName), QByteArray("24/03/STUCK_T1_L1.Dat\n"));
        QVERIFY(!QFileInfo::exists(QDir(Globals::DataFolder).filePath(kListName)));
        QVERIFY(QFileInfo(stuck).isDir());
        QVERIFY(!QFileInfo::exists(trendFile(QStringLiteral("OTHER"))));
    }
}

void tst_TrendFilePlacement::settlingTakesMemoryInProportionToTheLists_data()
{
    QTest::addColumn<QByteArray>("line"); // each line of the list, "N" standing for its number
    QTest::addColumn<int>("copies");      // how often the list holds each line
    QTest::addColumn<int>("lines");       // 2 to the power of this many lines, each copy
    QTest::newRow("two-byte lines, all alike") << QByteArray("a") << 16 << 20;
    QTest::newRow("short lines, all different") << QByteArray("N") << 1 << 20;
    QTest::newRow("lines leading out, all different") << QByteArray("../Elsewhere/24/01/LOGN_T1_L1.Dat") << 1 << 18;
    QTest::newRow("listed files, all different") << QByteArray("24/01/LOGN_T1_L1.Dat") << 1 << 18;
}

// However short its lines, a list costs the start's settling no more than a few times its size:
// the largest list the start reads fits a modest machine.
void tst_TrendFilePlacement::settlingTakesMemoryInProportionToTheLists()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("The address sanitizer keeps freed memory and memory of its own beside every block");
#endif
    QFETCH(QByteArray, line);
    QFETCH(int, copies);
    QFETCH(int, lines);
    qint64 size = 0;
    {
        QFile list(QDir(Globals::DataFolder).filePath(kListName));
        QVERIFY(list.open(QIODevice::WriteOnly));
        QByteArray chunk;
        for (int k = 0; k < (1 << lines); ++k) {
            chunk += QByteArray(line).replace('N', QByteArray::number(k)) + '\n';
            if (chunk.size() > (1 << 20) || k + 1 == (1 << lines)) {
                for (int copy = 0; copy < copies; ++copy)
                    QCOMPARE(list.write(chunk), chunk.size());
                size += copies * chunk.size();
                chunk.clear();
            }
        }
    }
    if (!benchmeasures::resetPeakMemory())
        QSKIP("The system does not let the peak memory be measured anew");
    const double before = benchmeasures::peakResidentMegabytes();
    {
        dao::Database db(Globals::DatabasePath);
        trendfiles::Tidy(db);
    }
    const double listMegabytes = double(size) / (1 << 20);
    const double taken = benchmeasures::peakResidentMegabytes() - before;
    // What the reader reads a list in takes a few MB whatever its size.
    QVERIFY2(taken < 3 * listMegabytes + 8,
             qPrintable(QStringLiteral("%1 MB for a list of %2 MB").arg(taken).arg(listMegabytes)));
}

QTEST_GUILESS_MAIN(tst_TrendFilePlacement)
#include "tst_trendfileplacement.moc"
