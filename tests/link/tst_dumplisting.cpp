/*
 * Checks the text listing of the instrument's memory dump on two levels. The first tests feed
 * DumpListing by hand: Open starts a file, AddPage turns a page of hexadecimal digits into lines
 * of 16 bytes, 16 such lines make a printed page, and Close completes the last page and adds the
 * elapsed time. The later tests let uclKvif::GetRomDump2 fetch the pages from the emulated
 * instrument and compare the file with a listing rebuilt from the same memory. That rebuilt
 * listing relies on DumpListing::DataLine and ColumnHeader, so the tests with literal texts have
 * to hold for the later ones to mean anything.
 */
#include "LinkFixture.h"
#include "platform/WallClock.h"

#include "link/DumpListing.h"
#include "link/uclKvif.h"
#include "platform/Failure.h"
#include "platform/locale.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixed moment, so that the date line in the listing's header can be predicted.
const QDateTime ListingDate = wallclock::at(QDate(2024, 3, 5), QTime(14, 7, 9));

// The file is opened without the Text flag, so CR LF stays as written on every platform and
// callers can split on it. A file that cannot be opened gives a marker text, which a failed
// comparison shows apart from an empty file.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

// The hexadecimal text of `count` bytes counting up from `first`.
QString countingBytes(int first, int count)
{
    QByteArray bytes;
    // The mask lets the values wrap after FF: first 0xFF with count 3 gives "FF0001".
    for (int i = 0; i < count; ++i)
        bytes.append(char((first + i) & 0xFF));
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data is no
// test of its own but fills the table of rows for the slot with the same name.
class tst_DumpListing : public QObject
{
    Q_OBJECT

private slots:
    void hexDumpLine_data();
    void hexDumpLine();
    void columnsAreOfFixedWidth();
    void exactListingOfOnePrintedPage();
    void pageOfFortyDigitsGivesTwoLines();
    void lineThatFillsThePagePrintsIt();
    void oddNumberOfPagesEndsWithFfLines();
    void wholeMemoryGivesOneHundredTwentyEightPages();
    void pagesAreAnnouncedWithoutFile();
    void listingReplacesEarlierFileOnlyWhenClosed();
    void unwritableFolderFails();

    // The listing read from the instrument.
    void listingOfTheWholeMemory();
    void failedReadEndsTheListing();
    void cancelEndsTheListing();
};

void tst_DumpListing::hexDumpLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("00 to 0F") << countingBytes(0x00, 16)
                              << "00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F   ................";
    // The printable range is 20 to 7E: its two edges appear as a space and a tilde, while their
    // neighbours 1F and 7F, and everything from 80 up, become dots.
    QTest::newRow("printable edges") << QStringLiteral("1F207E7F41614242FF80203030303030")
                                     << "1F 20 7E 7F 41 61 42 42  FF 80 20 30 30 30 30 30   . ~.AaBB.. 00000";
    QTest::newRow("lower-case digits") << QStringLiteral("4a4b4c4d4e4f505152535455565758ff")
                                       << "4A 4B 4C 4D 4E 4F 50 51  52 53 54 55 56 57 58 FF   JKLMNOPQRSTUVWX.";
    // A pair with one bad digit is lost as a whole: "G1" and "4Z" both print as ** with a dot in
    // the text column, and the pairs after them keep their places.
    QTest::newRow("not hexadecimal") << QStringLiteral("41G1414141414141414141414141414Z")
                                     << "41 ** 41 41 41 41 41 41  41 41 41 41 41 41 41 **   A.AAAAAAAAAAAAA.";
    // Missing digits count as bad ones. "414" holds one full pair and half of another, so 41 is
    // printed and the other 15 places are filled with **.
    QTest::newRow("short line") << QStringLiteral("414")
                                << "41 ** ** ** ** ** ** **  ** ** ** ** ** ** ** **   A...............";
}

void tst_DumpListing::hexDumpLine()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(DumpListing::HexDumpLine(line), expected);
    // Two groups of 8 pairs take 23 characters each, with 2 spaces between them and 3 before the
    // 16 characters of text: 23 + 2 + 23 + 3 + 16 = 67.
    QCOMPARE(expected.size(), 67);
}

void tst_DumpListing::columnsAreOfFixedWidth()
{
    QCOMPARE(DumpListing::ColumnHeader().size(), 74);
    // A data line is the 67 characters of HexDumpLine behind a six-digit address and a space, 74
    // in all, which is also the width of the dash line.
    QCOMPARE(DumpListing::DataLine(0x7FF0, countingBytes(0x70, 16)).size(), 74);
    QCOMPARE(DumpListing::DataLine(0x7FF0, countingBytes(0x70, 16)).left(7), QStringLiteral("007FF0 "));
}

void tst_DumpListing::exactListingOfOnePrintedPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DumpEF.dat"));
    DumpListing listing;
    listing.Open(path, ListingDate);
    // A memory page is 128 bytes, or 8 lines, so it takes two of them to fill a printed page. The
    // second one counts from 80, which makes the bytes run from 00 to FF without a break.
    listing.AddPage(0, countingBytes(0x00, DumpListing::PageBytes));
    listing.AddPage(1, countingBytes(0x80, DumpListing::PageBytes));
    // The 16th line prints the page and sets the count of waiting lines back to 0, so Close finds
    // nothing to complete here.
    QCOMPARE(listing.DumpLineCount(), 0);
    // The time is given in milliseconds: 3723000 ms are 3723 s, or 1 h, 2 min and 3 s, which the
    // last line shows as 01:02:03.
    listing.Close(3723000);

    // Written out literally rather than through DataLine, so a change in the layout is noticed
    // here. Only the date goes through userlocale, because its form depends on the user's
    // settings.
    QString expected =
        QStringLiteral(";\tKV-Dorin Data Logger Program\r\n") + QStringLiteral(";\tFlush ROM Dump (EF) List ")
        + userlocale::generalDateText(ListingDate) + QStringLiteral("\r\n") + QStringLiteral(";\tkvdorin\r\n\r\n")
        + QStringLiteral("Adrs   +0 +1 +2 +3 +4 +5 +6 +7  +8 +9 +A +B +C +D +E +F   List Of ASCII   \r\n")
        + QString(74, QLatin1Char('-')) + QStringLiteral("\r\n")
        + QStringLiteral("000000 00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F   ................\r\n")
        + QStringLiteral("000010 10 11 12 13 14 15 16 17  18 19 1A 1B 1C 1D 1E 1F   ................\r\n")
        + QStringLiteral("000020 20 21 22 23 24 25 26 27  28 29 2A 2B 2C 2D 2E 2F    !\"#$%&'()*+,-./\r\n")
        + QStringLiteral("000030 30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F   0123456789:;<=>?\r\n")
        + QStringLiteral("000040 40 41 42 43 44 45 46 47  48 49 4A 4B 4C 4D 4E 4F   @ABCDEFGHIJKLMNO\r\n")
        + QStringLiteral("000050 50 51 52 53 54 55 56 57  58 59 5A 5B 5C 5D 5E 5F   PQRSTUVWXYZ[\\]^_\r\n")
        + QStringLiteral("000060 60 61 62 63 64 65 66 67  68 69 6A 6B 6C 6D 6E 6F   `abcdefghijklmno\r\n")
        + QStringLiteral("000070 70 71 72 73 74 75 76 77  78 79 7A 7B 7C 7D 7E 7F   pqrstuvwxyz{|}~.\r\n")
        + QStringLiteral("000080 80 81 82 83 84 85 86 87  88 89 8A 8B 8C 8D 8E 8F   ................\r\n")
        + QStringLiteral("000090 90 91 92 93 94 95 96 97  98 99 9A 9B 9C 9D 9E 9F   ................\r\n")
        + QStringLiteral("0000A0 A0 A1 A2 A3 A4 A5 A6 A7  A8 A9 AA AB AC AD AE AF   ................\r\n")
        + QStringLiteral("0000B0 B0 B1 B2 B3 B4 B5 B6 B7  B8 B9 BA BB BC BD BE BF   ................\r\n")
        + QStringLiteral("0000C0 C0 C1 C2 C3 C4 C5 C6 C7  C8 C9 CA CB CC CD CE CF   ................\r\n")
        + QStringLiteral("0000D0 D0 D1 D2 D3 D4 D5 D6 D7  D8 D9 DA DB DC DD DE DF   ................\r\n")
        + QStringLiteral("0000E0 E0 E1 E2 E3 E4 E5 E6 E7  E8 E9 EA EB EC ED EE EF   ................\r\n")
        + QStringLiteral("0000F0 F0 F1 F2 F3 F4 F5 F6 F7  F8 F9 FA FB FC FD FE FF   ................\r\n")
        + QStringLiteral("\r\n\r\n;\tTotal Download Time = 01:02:03\r\n");
    QCOMPARE(readText(path), expected);
}

void tst_DumpListing::pageOfFortyDigitsGivesTwoLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DumpEF.dat"));
    DumpListing listing;
    listing.Open(path, ListingDate);
    // 20 bytes are 40 digits: one full line of 32 digits and a rest of 8, which still takes a line
    // of its own.
    const QString data = countingBytes(0x30, 20);
    listing.AddPage(2, data);
    QCOMPARE(listing.DumpLineCount(), 2);
    listing.Close(0);

    const QStringList lines = readText(path).split(QStringLiteral("\r\n"));
    // Index 6 is the first data line: three header texts, a blank line, the column header and the
    // dash line come before it. Page 2 starts at address 2 * 128 = 256.
    QCOMPARE(lines.at(6), DumpListing::DataLine(256, data.left(32)));
    // The rest of 4 bytes is filled up with 24 digits F to reach the 32 digits of a line.
    QCOMPARE(lines.at(7), DumpListing::DataLine(272, data.mid(32) + QString(24, QLatin1Char('F'))));
    QVERIFY(lines.at(7).startsWith(QStringLiteral("000110 40 41 42 43 FF FF FF FF  FF")));
    // The page is completed with FF lines at addresses going on in steps of 16.
    QCOMPARE(lines.at(8), DumpListing::DataLine(288, QString(32, QLatin1Char('F'))));
    // The last of the 16 lines stands at index 6 + 15 = 21, with the address 256 + 15 * 16 = 496.
    QCOMPARE(lines.at(21), DumpListing::DataLine(496, QString(32, QLatin1Char('F'))));
}

void tst_DumpListing::lineThatFillsThePagePrintsIt()
{
    QStringList messages;
    // The listing calls this function for each printed page. It holds a reference to messages, so
    // messages is declared first and outlives the listing.
    DumpListing listing([&messages](const QString &text) { messages << text; });
    listing.AddPage(0, countingBytes(0, 15 * 16)); // one page of 15 lines
    QCOMPARE(listing.DumpLineCount(), 15);
    QVERIFY(messages.isEmpty());
    // The first of these two lines is the 16th and prints the page; the second one opens the next
    // page, which leaves a count of 1.
    listing.AddPage(2, countingBytes(0, 2 * 16));
    QCOMPARE(listing.DumpLineCount(), 1);
    // The announced range runs from the first line's address to the last byte of the last line.
    // Page 1 was left out, so the closing line is the one at 000100 and the range ends at 00010F.
    QCOMPARE(messages, QStringList{QStringLiteral("Get Dump 000000-00010F")});
    // An empty page adds no line, not even one filled with FF.
    listing.AddPage(3, QString());
    QCOMPARE(listing.DumpLineCount(), 1);
}

void tst_DumpListing::oddNumberOfPagesEndsWithFfLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DumpEF.dat"));
    DumpListing listing;
    listing.Open(path, ListingDate);
    for (quint32 page = 0; page < 3; ++page)
        listing.AddPage(page, countingBytes(page, DumpListing::PageBytes));
    listing.Close(0);

    const QStringList lines = readText(path).split(QStringLiteral("\r\n"));
    // Header (4 lines), a page (19 lines), the second page's header and dash line.
    const int secondPage = 4 + 19 + 2;
    // The third memory page has the number 2, so its address is 2 * 128 = 0x100 and its bytes
    // count up from 02.
    QVERIFY(lines.at(secondPage).startsWith(QStringLiteral("000100 02 03")));
    QCOMPARE(lines.at(secondPage + 7).left(6), QStringLiteral("000170"));
    // Page 2 supplies 8 lines, 000100 to 000170. The other 8 lines of the printed page come from
    // Close, and their FF bytes show as dots in the text column.
    for (int i = 8; i < 16; ++i) {
        QCOMPARE(lines.at(secondPage + i), DumpListing::DataLine(0x100 + i * 16, QString(32, QLatin1Char('F'))));
        QVERIFY(lines.at(secondPage + i).endsWith(QString(16, QLatin1Char('.'))));
    }
}

void tst_DumpListing::wholeMemoryGivesOneHundredTwentyEightPages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DumpEF.dat"));
    QStringList messages;
    DumpListing listing([&messages](const QString &text) { messages << text; });
    listing.Open(path, ListingDate);
    // 256 pages of 128 bytes are 32768 bytes, hence 128 printed pages and the last address 007FFF.
    for (quint32 page = 0; page < 256; ++page)
        listing.AddPage(page, countingBytes(page, DumpListing::PageBytes));
    listing.Close(59000);

    QCOMPARE(messages.size(), 128);
    QCOMPARE(messages.first(), QStringLiteral("Get Dump 000000-0000FF"));
    QCOMPARE(messages.last(), QStringLiteral("Get Dump 007F00-007FFF"));
    const QString text = readText(path);
    QCOMPARE(text.count(DumpListing::ColumnHeader()), 128);
    QVERIFY(text.contains(QStringLiteral("\r\n007FF0 ")));
    // Page 255 counts up from FF, so its last byte is (255 + 127) & 0xFF = 0x7E, the tilde, and
    // its last line begins with 6F, the letter o.
    QVERIFY(text.endsWith(QStringLiteral("opqrstuvwxyz{|}~\r\n\r\n\r\n;\tTotal Download Time = 00:00:59\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Four header lines, 128 printed pages of 19 lines (column header, dashes, 16 data lines, a
    // blank one), a blank line and the time, and the empty string that split leaves after the last
    // CR LF.
    QCOMPARE(lines.size(), 4 + 128 * 19 + 2 + 1);
}

void tst_DumpListing::pagesAreAnnouncedWithoutFile()
{
    QStringList messages;
    DumpListing listing([&messages](const QString &text) { messages << text; });
    QVERIFY(!listing.IsOpen());
    // Pages are collected and announced whether or not Open was called; only the writing needs a
    // file. Pages 4 and 5 cover 000200 to 0002FF.
    listing.AddPage(4, countingBytes(0, 128));
    listing.AddPage(5, countingBytes(0, 128));
    QCOMPARE(messages, QStringList{QStringLiteral("Get Dump 000200-0002FF")});
    listing.Close(0); // nothing open: nothing to finish
    QCOMPARE(listing.DumpLineCount(), 0);
}

void tst_DumpListing::listingReplacesEarlierFileOnlyWhenClosed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DumpEF.dat"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier listing");
    }
    DumpListing listing;
    listing.Open(path, ListingDate);
    listing.AddPage(0, countingBytes(0, 128));
    // Until Close the path still holds the earlier text, so a listing that is broken off before
    // then does not destroy the one on disk.
    QCOMPARE(readText(path), QStringLiteral("earlier listing"));
    listing.Close(0);
    QVERIFY(readText(path).startsWith(QStringLiteral(";\tKV-Dorin Data Logger Program\r\n")));
    QVERIFY(!listing.IsOpen());
}

void tst_DumpListing::unwritableFolderFails()
{
    QTemporaryDir dir;
    DumpListing listing;
    // The folder "missing" does not exist inside the new temporary folder, so Open cannot create
    // its file and throws. The listing must then count as not open.
    QVERIFY_THROWS_EXCEPTION(Failure, listing.Open(dir.filePath(QStringLiteral("missing/DumpEF.dat")), ListingDate));
    QVERIFY(!listing.IsOpen());
}

namespace {

QByteArray secondMemory()
{
    QByteArray memory;
    // i * 13 alone repeats every 256 bytes. Adding i / 256 shifts each such block by one, and the
    // pages start with 00, 80, 01, 81 and so on, so no two of the 256 pages begin alike and a
    // swapped or repeated page is noticed.
    for (int i = 0; i < 32768; ++i)
        memory.append(char((i * 13 + i / 256) & 0xFF));
    return memory;
}

// The listing's lines after the header, without the time of the last line.
QStringList listingBody(const QString &path)
{
    QStringList lines = readText(path).split(QStringLiteral("\r\n"));
    return lines.mid(4);
}

// The listing of pages 0 to pages - 1 of the memory as DumpListing prints it.
QStringList expectedBody(const QByteArray &memory, int pages)
{
    QStringList lines;
    for (int line = 0; line < pages * 8; line += DumpListing::LinesPerPage) {
        lines << DumpListing::ColumnHeader() << QString(74, QLatin1Char('-'));
        for (int i = line; i < line + DumpListing::LinesPerPage; ++i) {
            const QString digits = i < pages * 8 ? QString::fromLatin1(memory.mid(i * 16, 16).toHex().toUpper())
                                                 : QString(32, QLatin1Char('F'));
            lines << DumpListing::DataLine(i * 16, digits);
        }
        // The blank line that closes each printed page.
        lines << QString();
    }
    return lines;
}

} // namespace

void tst_DumpListing::listingOfTheWholeMemory()
{
    LinkFixture fixture;
    QVERIFY(fixture.isReady() && fixture.connectLink());
    const QByteArray memory = secondMemory();
    fixture.emulator.instrument().setSecondMemory(memory);
    // Drops the frames of the connect handshake, so that only the dump's own requests are counted
    // below.
    fixture.clearRecords();
    const QString path = fixture.folder.filePath(QStringLiteral("DumpEF.dat"));
    QSignalSpy messages(fixture.link.get(), &uclKvif::DumpMessage);

    QVERIFY(fixture.link->GetRomDump2(path));

    const QList<QByteArray> bodies = fixture.bodies();
    // One request is sent for each memory page, with the page number as four hexadecimal digits.
    QCOMPARE(bodies.size(), 256);
    QCOMPARE(bodies.first(), QByteArray("EF,R,0000"));
    QCOMPARE(bodies.last(), QByteArray("EF,R,00FF"));
    const QString text = readText(path);
    QVERIFY(text.startsWith(QStringLiteral(";\tKV-Dorin Data Logger Program\r\n;\tFlush ROM Dump (EF) List ")));
    QStringList body = listingBody(path);
    // Keeps the index body.size() - 2 in the lines below within the list; a failed QVERIFY leaves
    // the test function.
    QVERIFY(body.size() > 3);
    QVERIFY(QRegularExpression(QStringLiteral("^;\tTotal Download Time = \\d\\d:\\d\\d:\\d\\d$"))
                .match(body.at(body.size() - 2))
                .hasMatch());
    // The time varies from run to run, so it is compared with itself. What is checked here are its
    // neighbours: a blank line before it and the empty string after the last CR LF.
    QCOMPARE(body.mid(body.size() - 3), (QStringList{QString(), body.at(body.size() - 2), QString()}));
    QCOMPARE(body.mid(0, body.size() - 3), expectedBody(memory, 256));
    // Waits, because announcements may still arrive after GetRomDump2 has returned.
    QTRY_COMPARE(messages.size(), 128);
    QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Get Dump 007F00-007FFF"));
    QVERIFY(fixture.logText().contains(QStringLiteral("--- Dump List Download Started. ---(")));
}

void tst_DumpListing::failedReadEndsTheListing()
{
    LinkFixture fixture;
    QVERIFY(fixture.isReady() && fixture.connectLink());
    // With no retries the first unanswered request already ends the dump, which keeps the test
    // short.
    fixture.link->setRetry(0);
    const QByteArray memory = secondMemory();
    fixture.emulator.instrument().setSecondMemory(memory);
    // The count -1 keeps the instrument silent for every request of page 3.
    fixture.emulator.injectFault(InstrumentEmulator::Fault::Silence, "EF,R,0003", -1);
    const QString path = fixture.folder.filePath(QStringLiteral("DumpEF.dat"));

    QVERIFY(!fixture.link->GetRomDump2(path));

    QCOMPARE(fixture.link->Status(), uclKvif::StatusReady);
    // Pages 0 to 2: one printed page and one completed with erased lines.
    QStringList body = listingBody(path);
    // The failure still closes the listing, so the pages read before it are kept. The last three
    // entries, a blank line, the time and the empty rest, are left out.
    QCOMPARE(body.mid(0, body.size() - 3), expectedBody(memory, 3));
}

void tst_DumpListing::cancelEndsTheListing()
{
    LinkFixture fixture;
    QVERIFY(fixture.isReady() && fixture.connectLink());
    const QByteArray memory = secondMemory();
    fixture.emulator.instrument().setSecondMemory(memory);
    fixture.clearRecords();
    uclKvif *link = fixture.link.get();
    // The cancel is set when the emulator reports the request for page 4, thus while the link
    // still waits for that answer.
    connect(&fixture.emulator, &InstrumentEmulator::frameReceived, link, [link](const QByteArray &body) {
        if (body == "EF,R,0004")
            link->setCancel(true);
    });
    const QString path = fixture.folder.filePath(QStringLiteral("DumpEF.dat"));

    QVERIFY(!fixture.link->GetRomDump2(path));

    // Requests 0 to 4 went out, but the page of the cancelled one is not listed: 4 pages make two
    // full printed pages, with no FF lines.
    QCOMPARE(fixture.bodies().size(), 5);
    QStringList body = listingBody(path);
    QCOMPARE(body.mid(0, body.size() - 3), expectedBody(memory, 4));
}

// Q_OBJECT is used in a source file here, so the output of moc has to be included after the class,
// under this file's own name.
KV_TEST_MAIN(tst_DumpListing)
#include "tst_dumplisting.moc"
