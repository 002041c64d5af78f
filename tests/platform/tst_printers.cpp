#include "platform/PrintDocument.h"
#include "platform/Printers.h"
#include "platform/WholeFile.h"
#include "support/FailureOf.h"
#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using printers::Printer;

namespace {

QStringList pdfFiles(const QString &folder)
{
    // Hidden files are listed too, so that a temporary file with a leading dot would show up as a
    // leftover. Sorting by name lets tests compare the whole list at once.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing report fails a startsWith("%PDF")
    // check just as an empty one does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    // On failure QVERIFY marks the test failed and returns from this helper; it does not end the
    // calling test.
    QVERIFY(wholefile::replace(path, bytes));
}

void printOnePage(PrintDocument &document)
{
    document.surface().Print(QStringLiteral("a page"));
    document.EndDoc();
}

enum class Target { ReplacedFile, StandIn };

// Both targets use the same folder. The named file is Report.pdf, the name the tests give their
// old report, and `true` is the consent to replace it; the file need not exist yet.
std::unique_ptr<PrintDocument> openDocument(Target target, const QTemporaryDir &dir)
{
    if (target == Target::StandIn)
        return std::make_unique<PrintDocument>(Printer{QStringLiteral("PDF"), dir.path()},
                                               PrintDocument::Orientation::Portrait);
    return std::make_unique<PrintDocument>(dir.filePath(QStringLiteral("Report.pdf")), true,
                                           PrintDocument::Orientation::Portrait);
}

// The process's file mode mask while it lives.
class Umask
{
public:
    // ::umask sets the new mask and returns the old one in a single call, which is what the
    // destructor puts back. A copy would restore the mask a second time, at the wrong moment,
    // hence no copying.
    explicit Umask(mode_t mask) : m_saved(::umask(mask)) {}
    ~Umask() { ::umask(m_saved); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_saved;
};

// The permission bits of the file; 0 when it cannot be read.
int fileMode(const QString &path)
{
    struct stat status = {};
    // The mask drops the file type bits that st_mode also carries: 0100644 becomes 0644.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : 0;
}

// Pages enough for a document of some 40 KiB.
void printPages(PrintDocument &document)
{
    for (int page = 1; page <= 12; ++page) {
        // The surface starts on its first page, so 12 pages take 11 calls of NewPage.
        if (page > 1)
            document.surface().NewPage();
        for (int line = 1; line <= 40; ++line)
            document.surface().Print(
                QStringLiteral("page %1, line %2: %3").arg(page).arg(line).arg(page * line * 7919));
    }
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test of
// its own: it fills the table of rows for the slot of the same name, which then runs once per row.
class TestPrinters : public QObject
{
    Q_OBJECT

private slots:
    void standInsReplaceTheListAndComeBack();
    void lastMatchingNameWins_data();
    void lastMatchingNameWins();
    void environmentAddsThePdfPrinter();
    void standInWritesEachJobAsANewFile();
    void givenUpDocumentLeavesNoFile();
    void namedFileReplacedOnlyWhenEnded();
    void namedFileNotReplacedUnlessAgreed();
    void folderThatCannotBeWrittenFails();
    void documentCutShortLeavesTheOldFile_data();
    void documentCutShortLeavesTheOldFile();
    void fullDiskLeavesTheOldFile_data();
    void fullDiskLeavesTheOldFile();
    void orientationReachesThePage();
    void reportTakesTheUmaskMode_data();
    void reportTakesTheUmaskMode();
};

void TestPrinters::standInsReplaceTheListAndComeBack()
{
    // The machine's own printers are unknown here, so the test remembers them and compares with
    // them at the end.
    const QStringList before = printers::Names();
    const QString currentBefore = printers::CurrentName();
    {
        printers::StandIns standIns(
            {{QStringLiteral("A"), QStringLiteral("/tmp/a")}, {QStringLiteral("B"), QStringLiteral("/tmp/b")}},
            QStringLiteral("B"));
        QCOMPARE(printers::Names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(printers::CurrentName(), QStringLiteral("B"));
        QVERIFY(printers::Installed().at(0).isStandIn());
        printers::setCurrentName(QStringLiteral("A"));
        {
            printers::StandIns none({}, QString());
            QVERIFY(printers::Installed().isEmpty());
            QCOMPARE(printers::CurrentName(), QString());
        }
        QCOMPARE(printers::CurrentName(), QStringLiteral("A"));
        QCOMPARE(printers::Names().size(), 2);
    }
    QCOMPARE(printers::Names(), before);
    QCOMPARE(printers::CurrentName(), currentBefore);
}

void TestPrinters::lastMatchingNameWins_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // Office stands at 0 and 2, so a search from the front would give 0 where the row "twice"
    // expects 2.
    const QStringList list{QStringLiteral("Office"), QStringLiteral("PDF"), QStringLiteral("Office")};
    QTest::newRow("twice") << list << QStringLiteral("Office") << 2;
    QTest::newRow("once") << list << QStringLiteral("PDF") << 1;
    QTest::newRow("case counts") << list << QStringLiteral("office") << -1;
    QTest::newRow("empty list") << QStringList() << QStringLiteral("PDF") << -1;
}

void TestPrinters::lastMatchingNameWins()
{
    QFETCH(QStringList, names);
    QFETCH(QString, name);
    QFETCH(int, index);
    QList<Printer> list;
    for (const QString &each : names)
        list.append({each, {}});
    QCOMPARE(printers::LastIndexOf(list, name), index);
}

void TestPrinters::environmentAddsThePdfPrinter()
{
    QTemporaryDir dir;
    qputenv("KVDORIN_PDF_PRINTER", dir.path().toUtf8());
    const QList<Printer> list = printers::Installed();
    // Unset before the first check: a failing QVERIFY or QCOMPARE returns at once and would leave
    // the variable set for the tests that follow.
    qunsetenv("KVDORIN_PDF_PRINTER");
    QVERIFY(!list.isEmpty());
    // The place at the end matters, because LastIndexOf takes the last of equal names: this entry
    // wins over an earlier printer also called PDF.
    QCOMPARE(list.last().name, QStringLiteral("PDF"));
    QCOMPARE(list.last().pdfFolder, dir.path());
}

void TestPrinters::standInWritesEachJobAsANewFile()
{
    QTemporaryDir dir;
    const Printer standIn{QStringLiteral("PDF"), dir.path()};
    // Two jobs straight after each other must still get two names; if the second reused the first
    // one's, the count of files below would be 1.
    for (int job = 0; job < 2; ++job) {
        PrintDocument document(standIn, PrintDocument::Orientation::Portrait);
        printOnePage(document);
        QVERIFY(document.filePath().endsWith(QStringLiteral(".pdf")));
        // Read while the document is still alive: the file must be complete once EndDoc returns,
        // without waiting for the destructor.
        QVERIFY(contents(document.filePath()).startsWith("%PDF"));
    }
    const QStringList files = pdfFiles(dir.path());
    QCOMPARE(files.size(), 2); // two reports, no temporary file left
    for (const QString &file : files)
        QVERIFY(file.startsWith(QStringLiteral("Report-")));
}

// Covers both ways of giving up: KillDoc, and destruction without EndDoc, as happens when an
// exception unwinds past the document.
void TestPrinters::givenUpDocumentLeavesNoFile()
{
    QTemporaryDir dir;
    {
        PrintDocument document({QStringLiteral("PDF"), dir.path()}, PrintDocument::Orientation::Portrait);
        document.surface().Print(QStringLiteral("half a report"));
        document.KillDoc();
    }
    {
        PrintDocument document({QStringLiteral("PDF"), dir.path()}, PrintDocument::Orientation::Portrait);
        document.surface().Print(QStringLiteral("never ended"));
    }
    QCOMPARE(pdfFiles(dir.path()), QStringList());
}

void TestPrinters::namedFileReplacedOnlyWhenEnded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report.pdf"));
    write(path, "old report");
    {
        // The block destroys the document before the old bytes are compared, so neither KillDoc
        // nor the destructor may touch the named file.
        PrintDocument document(path, true, PrintDocument::Orientation::Portrait);
        document.surface().Print(QStringLiteral("failed on the way"));
        document.KillDoc();
    }
    QCOMPARE(contents(path), QByteArray("old report"));
    PrintDocument document(path, true, PrintDocument::Orientation::Portrait);
    printOnePage(document);
    QCOMPARE(document.filePath(), path);
    QVERIFY(contents(path).startsWith("%PDF"));
    QCOMPARE(pdfFiles(dir.path()), QStringList{QStringLiteral("Report.pdf")});
}

void TestPrinters::namedFileNotReplacedUnlessAgreed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report.pdf"));
    PrintDocument document(path, false, PrintDocument::Orientation::Portrait);
    // The file appears after the document was opened and before it ends. A check made at opening
    // alone would miss it, so EndDoc itself has to refuse.
    write(path, "written meanwhile");
    document.surface().Print(QStringLiteral("report"));
    QCOMPARE(failureOf([&] { document.EndDoc(); }), Failure::Kind::File);
    QCOMPARE(contents(path), QByteArray("written meanwhile"));
    QCOMPARE(pdfFiles(dir.path()), QStringList{QStringLiteral("Report.pdf")});
}

void TestPrinters::folderThatCannotBeWrittenFails()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("file"));
    // A plain file in place of the folder makes the opening fail for root as well, whom missing
    // write permission would not stop.
    write(notAFolder, "a file where a folder should be");
    // No page is printed and EndDoc is not called, so the failure has to come from the
    // constructor.
    QCOMPARE(failureOf([&] {
                 PrintDocument({QStringLiteral("PDF"), notAFolder}, PrintDocument::Orientation::Portrait);
             }),
             Failure::Kind::File);
    QCOMPARE(failureOf([&] {
                 PrintDocument(notAFolder + QStringLiteral("/Report.pdf"), false, PrintDocument::Orientation::Portrait);
             }),
             Failure::Kind::File);
}

void TestPrinters::documentCutShortLeavesTheOldFile_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<qint64>("bytesShort"); // how far short of the whole document the disk fills

    // Larger than the document, so the subtraction in the test goes below zero and the limit
    // becomes 0.
    const qint64 everything = std::numeric_limits<qint32>::max();
    for (const auto &[name, target] :
         {std::pair{"named file", Target::ReplacedFile}, {"PDF printer", Target::StandIn}}) {
        QTest::addRow("%s, nothing written", name) << target << everything;
        // A negative value is a divisor, not a distance: -2 limits the file to half the document.
        QTest::addRow("%s, cut in the middle", name) << target << qint64(-2);
        QTest::addRow("%s, end marker missing", name) << target << qint64(4);
    }
}

void TestPrinters::documentCutShortLeavesTheOldFile()
{
    QFETCH(Target, target);
    QFETCH(qint64, bytesShort);
    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("Report.pdf"));
    const QByteArray oldBytes = QByteArray("%PDF-1.4 the report printed before\n%%EOF\n").repeated(200);

    // The same pages are first printed without a limit in a folder of their own to learn their
    // size. The limit derived from it holds only while printPages writes the same content each
    // time.
    qint64 wholeSize = 0;
    {
        QTemporaryDir measured;
        std::unique_ptr<PrintDocument> document = openDocument(target, measured);
        printPages(*document);
        document->EndDoc();
        wholeSize = QFileInfo(document->filePath()).size();
    }
    // For a whole size of 40960 bytes, -2 gives 20480, 4 gives 40956 and `everything` gives 0.
    const qint64 limit = bytesShort < 0 ? wholeSize / -bytesShort : std::max<qint64>(0, wholeSize - bytesShort);

    // Written before the limit is in force, since a limit of 0 would stop this write too.
    write(oldPath, oldBytes);
    QString message;
    try {
        // Declared inside the try block, so the limit is lifted before the handler runs. The
        // document is declared after it and therefore destroyed first, which means its tidying up
        // happens with the limit still on. Opening, printing and ending all stand in the block, as
        // the failure may come from whichever writes first.
        const FileSizeLimit disk{rlim_t(limit)};
        std::unique_ptr<PrintDocument> document = openDocument(target, dir);
        printPages(*document);
        document->EndDoc();
    } catch (const Failure &failure) {
        QCOMPARE(failure.kind(), Failure::Kind::File);
        message = failure.message();
    }
    // If nothing was thrown the message is still empty and the test fails here.
    QVERIFY2(message.contains(QStringLiteral("File too large")), qPrintable(message));
    // The file the report was to be, not its folder: for the PDF printer its new report's.
    const QString file = target == Target::StandIn
                             ? QRegularExpression::escape(QDir::toNativeSeparators(dir.path()))
                                   + QStringLiteral("/Report-\\d{8}-\\d{6}\\.pdf: ")
                             : QRegularExpression::escape(QDir::toNativeSeparators(oldPath) + QStringLiteral(": "));
    QVERIFY2(message.contains(QRegularExpression(file)), qPrintable(message));
    QCOMPARE(contents(oldPath), oldBytes);
    QCOMPARE(pdfFiles(dir.path()), QStringList{QStringLiteral("Report.pdf")});
}

void TestPrinters::fullDiskLeavesTheOldFile_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<qint64>("free");
    // The amounts free, 0, 8192 and 24576 bytes, all stay below the 40 KiB or so that printPages
    // makes.
    for (const auto &[name, target] :
         {std::pair{"named file", Target::ReplacedFile}, {"PDF printer", Target::StandIn}}) {
        QTest::addRow("%s, nothing free", name) << target << qint64(0);
        QTest::addRow("%s, 8 KiB free", name) << target << qint64(8 * 1024);
        QTest::addRow("%s, 24 KiB free", name) << target << qint64(24 * 1024);
    }
}

void TestPrinters::fullDiskLeavesTheOldFile()
{
    QFETCH(Target, target);
    QFETCH(qint64, free);
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP("No file system can be mounted here");
    const QString oldPath = disk.dir().filePath(QStringLiteral("Report.pdf"));
    const QByteArray oldBytes = QByteArray("%PDF-1.4 the report printed before\n%%EOF\n").repeated(100);
    write(oldPath, oldBytes);
    // Comes after the old report is written, which needs room of its own.
    disk.leaveFree(free);

    // Opening and printing stand outside the try block: even with nothing free they must not
    // throw, and the lack of space is to be reported by EndDoc. The test of the size limit allows
    // a failure at an earlier step.
    std::unique_ptr<PrintDocument> document = openDocument(target, disk.dir());
    printPages(*document);
    QString message;
    try {
        document->EndDoc();
    } catch (const Failure &failure) {
        message = failure.message();
    }
    QVERIFY2(message.contains(QStringLiteral("No space left on device")), qPrintable(message));
    QCOMPARE(contents(oldPath), oldBytes);
    // The .filler file is on the disk besides the reports; it is listed because pdfFiles includes
    // hidden files, and sorts before Report.pdf.
    QCOMPARE(pdfFiles(disk.dir().path()), (QStringList{QStringLiteral(".filler"), QStringLiteral("Report.pdf")}));
}

void TestPrinters::orientationReachesThePage()
{
    QTemporaryDir dir;
    for (const auto orientation : {PrintDocument::Orientation::Portrait, PrintDocument::Orientation::Landscape}) {
        PrintDocument document({QStringLiteral("PDF"), dir.path()}, orientation);
        const TwipsSurface &surface = document.surface();
        // Both sides are truth values: wider than high must hold for landscape and must not hold
        // for portrait.
        QCOMPARE(surface.ScaleWidth() > surface.ScaleHeight(), orientation == PrintDocument::Orientation::Landscape);
        document.KillDoc();
    }
}

void TestPrinters::reportTakesTheUmaskMode_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("olderFile"); // a report of the name is there, readable by its owner alone
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    // A new file gets 0666 without the bits of the mask: 022 leaves 0644, 027 leaves 0640 and 002
    // leaves 0664.
    for (const auto &[mask, mode] : {std::pair{022, 0644}, {027, 0640}, {002, 0664}}) {
        QTest::addRow("PDF printer, umask %03o", mask) << Target::StandIn << false << mask << mode;
        QTest::addRow("new named file, umask %03o", mask) << Target::ReplacedFile << false << mask << mode;
        QTest::addRow("replaced named file, umask %03o", mask) << Target::ReplacedFile << true << mask << mode;
    }
}

// A report others may read in a shared folder: it gets the mode every new file of the user gets,
// whatever mode a report it replaces had.
void TestPrinters::reportTakesTheUmaskMode()
{
    QFETCH(Target, target);
    QFETCH(bool, olderFile);
    QFETCH(int, mask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString older = dir.filePath(QStringLiteral("Report.pdf"));
    if (olderFile) {
        write(older, "%PDF-1.4 the report printed before\n%%EOF\n");
        QVERIFY(QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner));
        // Makes sure of the starting point: 0600 differs from the three expected modes, so a
        // report that took over the old file's mode would be noticed.
        QCOMPARE(fileMode(older), 0600);
    }
    // Set before the document is opened and kept until after the checks, so it covers both the
    // creation of the file and its ending.
    const Umask usersMask{mode_t(mask)};
    std::unique_ptr<PrintDocument> document = openDocument(target, dir);
    printOnePage(*document);
    QCOMPARE(fileMode(document->filePath()), mode);
    QVERIFY(contents(document->filePath()).startsWith("%PDF"));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
KV_TEST_MAIN(TestPrinters)
#include "tst_printers.moc"
