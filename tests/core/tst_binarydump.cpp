/*
 * Checks the reading of a recorder's memory image: where its two ring buffers start and end, how
 * the interval ring is walked, and how marks, dates, texts, blank codes and hexadecimal floats are
 * decoded. A typical test takes a row from its _data slot, lays bytes into an image with
 * DumpImageBuilder and compares what the function under test returns with the row. Patterns
 * describe the rings one character per segment or block: H holds a record header, D holds data
 * without one, a dot is blank, and whatever a short pattern leaves out stays blank. Bytes that no
 * image supplies are expected to read as 0xFF.
 */
#include "core/DumpImage.h"
#include "core/TextResources.h"
#include "core/modBinaryDump.h"
#include "core/modHexSingle.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "support/DumpImageBuilder.h"
#include "support/FailureOf.h"
#include "support/SpecialFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

using namespace modBinaryDump;

namespace {

// The interval ring runs from 0x3E000 up to 0x50000 in blocks of 0x100 bytes: 0x12000 / 0x100 =
// 288. The full-ring rows depend on this count, since a pattern one block short would leave a
// blank block and describe another ring state.
constexpr int kIntervalBlockCount = 288;

// A ring pattern of `total` units: `head`, then `fill` up to `total - tail.size()`, then `tail`.
QString ring(const QString &head, int total, QChar fill, const QString &tail = {})
{
    // Head and tail together must not be longer than total, or the fill count would be negative.
    // For a total of 288, the head ".H" and no tail give 286 fill characters.
    return head + QString(total - head.size() - tail.size(), fill) + tail;
}

QString intervalPattern(const QString &head, QChar fill, const QString &tail = {})
{
    return ring(head, kIntervalBlockCount, fill, tail);
}

QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return wallclock::at(QDate(y, mo, d), QTime(h, mi, s));
}

using RingSearch = void (*)(const DumpImage &, qint32 &, qint32 &, qint16 &);

// Runs a ring search on the image and compares its findings with the row's expectedStart,
// expectedEnd and expectedState.
void compareRing(RingSearch findRing, const DumpImage &image)
{
    // QFETCH looks up the row of the test that is running, so it works in a helper too. The data
    // slots of both ring tests must therefore declare these three columns under the same names and
    // with exactly these types.
    QFETCH(qint32, expectedStart);
    QFETCH(qint32, expectedEnd);
    QFETCH(qint16, expectedState);
    qint32 start = 0, end = 0;
    // A value that no row expects, so a search that leaves the state unwritten fails the
    // comparison instead of passing by chance.
    qint16 state = 99;
    findRing(image, start, end, state);
    QCOMPARE(start, expectedStart);
    QCOMPARE(end, expectedEnd);
    QCOMPARE(state, expectedState);
}

// Walks the interval ring the way the interval-trend collection does and lists the block
// addresses it reads, the first being the ring's start.
QList<qint32> walkIntervalRing(const DumpImage &image)
{
    qint32 start = 0, end = 0;
    qint16 state = 0;
    FindIntervalRing(image, start, end, state);
    // A ring without a usable start, or with nothing in it, has no block to step from. The caller
    // gets an empty list.
    if (start < 0 || state == kRingEmpty)
        return {};
    // The start is listed before the first step, because NextIntervalBlock moves on before it
    // reads and so never reports the block it was started from.
    QList<qint32> read{start};
    qint32 blockAddress = start;
    qint32 offset = 0;
    qint16 blankCount = 0;
    QByteArray block;
    // State, address and blank count are carried from one call to the next: the state changes when
    // the walk wraps, and the count adds up blank blocks in a row. The address is listed only when
    // the call returns true, so the block on which the walk gives up is left out.
    while (NextIntervalBlock(state, image, end, blockAddress, offset, kIntervalBlockSize, block, blankCount))
        read.append(blockAddress);
    return read;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and pairs a test with its rows by
// name: alarmRing gets those of alarmRing_data. Renaming one of a pair without the other separates
// the test from its rows.
class tst_BinaryDump : public QObject
{
    Q_OBJECT

private slots:
    void alarmRing_data();
    void alarmRing();
    void alarmRingWithoutBlankSegmentLeavesEndAndState();
    void intervalRing_data();
    void intervalRing();
    void intervalWalk_data();
    void intervalWalk();
    void nextIntervalBlock_data();
    void nextIntervalBlock();
    void recordMark_data();
    void recordMark();
    void readBytes_data();
    void readBytes();
    void imageFile_data();
    void imageFile();
    void heldImageIsReadOnce();
    void noImageReadsErased();
    void bytesToDate_data();
    void bytesToDate();
    void bytesToDateOutsideBuffer_data();
    void bytesToDateOutsideBuffer();
    void bytesToText_data();
    void bytesToText();
    void bytesToTextJapanese();
    void bytesToTextOutsideBuffer();
    void fieldsOfARecord();
    void blankCode_data();
    void blankCode();
    void createBlankImage();
    void createBlankImageKeepsLongerFile();
    void createBlankImageUnwritable();
    void hexToSingle_data();
    void hexToSingle();
    void hexToSingleRefused_data();
    void hexToSingleRefused();
};

void tst_BinaryDump::alarmRing_data()
{
    QTest::addColumn<QString>("segments");
    QTest::addColumn<qint32>("expectedStart");
    QTest::addColumn<qint32>("expectedEnd");
    QTest::addColumn<qint16>("expectedState");

    QTest::newRow("blank image") << "" << 0x10000 << 0x10000 << kRingEmpty;
    QTest::newRow("first blank, nothing after") << ".DD" << 0x10000 << 0x10000 << kRingEmpty;
    // Alarm segments are 0x3000 bytes apart from 0x10000 on. The end is the last used segment
    // before the gap, not the blank one: segment 1 lies at 0x10000 + 0x3000 = 0x13000.
    QTest::newRow("two used, then blank") << "HH." << 0x10000 << 0x13000 << kRingNotWrapped;
    // While the ring has not wrapped, the start has to be a header in the first segment. The
    // header in the second segment is not taken instead, so the start is -1 although end and state
    // are still found.
    QTest::newRow("two used, no header in the first") << "DH." << -1 << 0x13000 << kRingNotWrapped;
    // Data behind the gap counts as a wrapped ring only if a header is found there. Without one
    // the ring is treated as not wrapped, and the end stays at segment 2, 0x16000.
    QTest::newRow("gap without header after it") << "HHH.DD" << 0x10000 << 0x16000 << kRingNotWrapped;
    QTest::newRow("only the last segment blank") << "HHHHHHHHH." << 0x10000 << 0x28000 << kRingNotWrapped;
    QTest::newRow("only the last blank, no header") << "DDDDDDDDD." << -1 << 0x28000 << kRingNotWrapped;
    // With the first segment blank, the data runs from segment 1 to the ring's last segment,
    // 0x10000 + 9 * 0x3000 = 0x2B000.
    QTest::newRow("first blank, data after it") << ".HHHHHHHHH" << 0x13000 << 0x2B000 << kRingAfterBlankFirst;
    QTest::newRow("gap inside, data before and after") << "HHH.HHHHHH" << 0x1C000 << 0x16000 << kRingWrapped;
    // The oldest data begins at the first header after the gap, not at the first used segment.
    // Segment 3 has no header and is passed over, so the start is segment 4: 0x10000 + 4 * 0x3000
    // = 0x1C000.
    QTest::newRow("header later after the gap") << "HH.DH" << 0x1C000 << 0x13000 << kRingWrapped;
}

void tst_BinaryDump::alarmRing()
{
    QFETCH(QString, segments);
    compareRing(FindAlarmTrendRing, DumpImageBuilder().alarmSegments(segments).image());
}

// With all ten segments in use there is no gap to find the end by. The search then sets the start
// to -1 and leaves end and state as the caller passed them, so a caller must preset both and check
// the start before using them. The odd presets 1234 and 7 make any write visible.
void tst_BinaryDump::alarmRingWithoutBlankSegmentLeavesEndAndState()
{
    const DumpImage image = DumpImageBuilder().alarmSegments("HHHHHHHHHH").image();
    qint32 start = 0, end = 1234;
    qint16 state = 7;
    FindAlarmTrendRing(image, start, end, state);
    QCOMPARE(start, -1);
    QCOMPARE(end, 1234);
    QCOMPARE(state, qint16(7));
}

void tst_BinaryDump::intervalRing_data()
{
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<qint32>("expectedStart");
    QTest::addColumn<qint32>("expectedEnd");
    QTest::addColumn<qint16>("expectedState");

    QTest::newRow("blank image") << "" << 0x3E000 << 0x3E000 << kRingEmpty;
    QTest::newRow("first blank, nothing after") << ".DD" << 0x3E000 << 0x3E000 << kRingEmpty;
    // Unlike the alarm search, a ring with no blank block still gets a start, an end and a state.
    // The end is 0x4FE00, the last block but one, because the walk takes one more step from the
    // end and so finishes on the last block, 0x4FF00.
    QTest::newRow("every block used") << intervalPattern("H", 'D') << 0x3E000 << 0x4FE00 << kRingNotWrapped;
    QTest::newRow("every block used, no header") << intervalPattern("", 'D') << 0x3E000 << 0x4FE00 << kRingNotWrapped;
    QTest::newRow("only the last block blank")
        << intervalPattern("H", 'D', ".") << 0x3E000 << 0x4FE00 << kRingNotWrapped;
    // The lack of any header gives -1 here, while the full ring above and the short "DD." below
    // start at the first block without one. The three rows together fix this difference.
    QTest::newRow("only the last blank, no header")
        << intervalPattern("", 'D', ".") << -1 << 0x4FE00 << kRingNotWrapped;
    QTest::newRow("two used, then blank") << "HD." << 0x3E000 << 0x3E100 << kRingNotWrapped;
    QTest::newRow("no header in the first block") << "DD." << 0x3E000 << 0x3E100 << kRingNotWrapped;
    QTest::newRow("first blank, data after it")
        << intervalPattern(".H", 'D') << 0x3E100 << 0x4FE00 << kRingAfterBlankFirst;
    // The gap is block 2. The end is the block before it, 0x3E100, and the start is the first
    // header after it, block 4 at 0x3E400; block 3 holds data only.
    QTest::newRow("gap inside, data before and after") << "HD.DH" << 0x3E400 << 0x3E100 << kRingWrapped;
}

void tst_BinaryDump::intervalRing()
{
    QFETCH(QString, blocks);
    compareRing(FindIntervalRing, DumpImageBuilder().intervalBlocks(blocks).image());
}

void tst_BinaryDump::intervalWalk_data()
{
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QList<qint32>>("expectedHead"); // first blocks read
    QTest::addColumn<qint32>("last");                // last block read
    QTest::addColumn<int>("count");                  // blocks read, the start included

    // The end is block 2, 0x3E200. The walk steps on while its address is not beyond the end, so
    // it also reads block 3 and stops on the next call: four blocks with the start.
    QTest::newRow("not wrapped: reads the blank block after the end")
        << "HDD." << QList<qint32>{0x3E000, 0x3E100} << 0x3E300 << 4;
    QTest::newRow("full ring stops at the last block")
        << intervalPattern("H", 'D') << QList<qint32>{0x3E000} << 0x4FF00 << kIntervalBlockCount;
    QTest::newRow("first block blank: stops at the last block, not in the next region")
        << intervalPattern(".H", 'D') << QList<qint32>{0x3E100, 0x3E200} << 0x4FF00 << kIntervalBlockCount - 1;
    // From block 3 the walk reads 285 blocks up to the ring's last, then blocks 0, 1 and the blank
    // block 2. That makes 288, with 0x3E200 read last.
    QTest::newRow("wrapped: runs on from the region's start to the gap")
        << intervalPattern("HD.H", 'D') << QList<qint32>{0x3E300, 0x3E400} << 0x3E200 << kIntervalBlockCount;
    // Blocks 4, 5 and 6 are blank. The first two are still listed, and the third makes the call
    // return false, which leaves blocks 3, 4 and 5.
    QTest::newRow("wrapped: stops at the third blank block in a row")
        << intervalPattern("HD.H...", 'D') << QList<qint32>{0x3E300, 0x3E400, 0x3E500} << 0x3E500 << 3;
}

void tst_BinaryDump::intervalWalk()
{
    QFETCH(QString, blocks);
    QFETCH(QList<qint32>, expectedHead);
    QFETCH(qint32, last);
    QFETCH(int, count);
    // The alarm-event region that follows the ring holds data: the walk must not read it.
    DumpImageBuilder builder;
    // 0x50000 is the first address after the last interval block, so a walk that took one step too
    // many would land on this header. Were the area blank, such a step would be harder to notice.
    builder.intervalBlocks(blocks).recordHeader(0x50000);

    const QList<qint32> read = walkIntervalRing(builder.image());
    QCOMPARE(read.mid(0, expectedHead.size()), expectedHead);
    QCOMPARE(read.last(), last);
    QCOMPARE(read.size(), count);
    for (const qint32 address : read) {
        QVERIFY2(address >= kIntervalFirstBlock && address <= kIntervalLastBlock,
                 qPrintable(QString::number(address, 16)));
    }
}

void tst_BinaryDump::nextIntervalBlock_data()
{
    QTest::addColumn<qint16>("state");
    QTest::addColumn<qint32>("address");
    QTest::addColumn<qint32>("end");
    QTest::addColumn<qint16>("blankCount");
    QTest::addColumn<bool>("expectedResult");
    QTest::addColumn<qint16>("newState");
    QTest::addColumn<qint32>("newAddress");
    QTest::addColumn<qint16>("newBlankCount");

    // Blocks 0 to 3 hold data, block 4 on are blank.
    QTest::newRow("steps on") << kRingNotWrapped << 0x3E000 << 0x3E300 << qint16(0) << true << kRingNotWrapped
                              << 0x3E100 << qint16(0);
    QTest::newRow("at the end still steps on")
        << kRingNotWrapped << 0x3E300 << 0x3E300 << qint16(0) << true << kRingNotWrapped << 0x3E400 << qint16(1);
    // An address beyond the end is not advanced, but the block there is still read and counted:
    // block 4 is blank, so the blank count goes from 0 to 1 although the call returns false.
    QTest::newRow("past the end stops and stays")
        << kRingNotWrapped << 0x3E400 << 0x3E300 << qint16(0) << false << kRingNotWrapped << 0x3E400 << qint16(1);
    QTest::newRow("data block resets the blank count")
        << kRingNotWrapped << 0x3E100 << 0x4FE00 << qint16(2) << true << kRingNotWrapped << 0x3E200 << qint16(0);
    // Here the address does move, to block 5, before the third blank block in a row ends the walk.
    // A false result therefore does not tell whether the address has changed.
    QTest::newRow("third blank block stops")
        << kRingNotWrapped << 0x3E400 << 0x4FE00 << qint16(2) << false << kRingNotWrapped << 0x3E500 << qint16(3);
    // Before the wrap the address normally lies above the end, as the newest data sits at the
    // front of the ring. Comparing with the end in this state would stop the walk at its first
    // step.
    QTest::newRow("wrapped ignores the end")
        << kRingWrapped << 0x3E200 << 0x3E000 << qint16(0) << true << kRingWrapped << 0x3E300 << qint16(0);
    // Going back to the first block also changes the state to kRingWrapDone. From then on the end
    // is compared again, which keeps the walk from going round the ring a second time.
    QTest::newRow("wrapped at the last block goes to the first")
        << kRingWrapped << 0x4FF00 << 0x3E100 << qint16(0) << true << kRingWrapDone << 0x3E000 << qint16(0);
    QTest::newRow("after the wrap the end applies")
        << kRingWrapDone << 0x3E200 << 0x3E100 << qint16(0) << false << kRingWrapDone << 0x3E200 << qint16(0);
    // The next address is a block boundary and not the old address plus 0x100: 0x3E010 leads to
    // 0x3E100, not to 0x3E110.
    QTest::newRow("start inside a block goes to the next boundary")
        << kRingNotWrapped << 0x3E010 << 0x3E300 << qint16(0) << true << kRingNotWrapped << 0x3E100 << qint16(0);
    QTest::newRow("wrapped start inside the last block wraps")
        << kRingWrapped << 0x4FF80 << 0x3E100 << qint16(0) << true << kRingWrapDone << 0x3E000 << qint16(0);
}

void tst_BinaryDump::nextIntervalBlock()
{
    QFETCH(qint16, state);
    QFETCH(qint32, address);
    QFETCH(qint32, end);
    QFETCH(qint16, blankCount);
    QFETCH(bool, expectedResult);
    QFETCH(qint16, newState);
    QFETCH(qint32, newAddress);
    QFETCH(qint16, newBlankCount);
    DumpImageBuilder builder;
    builder.intervalBlocks("HDDD");
    // Gives block 1 content of its own, so that the closing comparison can tell it from the other
    // data blocks.
    builder.at(0x3E100).bytes(hex("0102"));
    const DumpImage image = builder.image();

    // Any value but 0 serves here: the call has to set the offset back to the block's beginning,
    // also when it returns false.
    qint32 offset = 77;
    QByteArray block;
    const bool result = NextIntervalBlock(state, image, end, address, offset, 256, block, blankCount);
    QCOMPARE(result, expectedResult);
    QCOMPARE(state, newState);
    QCOMPARE(address, newAddress);
    QCOMPARE(blankCount, newBlankCount);
    QCOMPARE(offset, 0);
    // The block handed back is the one at the address after the call, whether or not the walk goes
    // on.
    QCOMPARE(block, image.bytes(address, 256));
}

void tst_BinaryDump::recordMark_data()
{
    QTest::addColumn<qint32>("address"); // where the bytes are laid
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("last");
    QTest::addColumn<qint32>("found");

    const qint32 a = 0x20000;
    // A header is the pair EE EE, two bytes of any value, then a kind byte of 0x40 or 0x00 at
    // offset 4. The address found is that of the first EE.
    QTest::newRow("header kind 0x40") << a << hex("EEEE123440") << a << a + 0x10 << a;
    QTest::newRow("header kind 0x00") << a << hex("0011EEEE123400") << a << a + 0x10 << a + 2;
    QTest::newRow("kind 0x41 is no header") << a << hex("EEEE123441") << a << a + 0x10 << -1;
    // At a the kind byte would be 0x12, so that pair fails. The search goes on behind it and finds
    // the pair at a + 2, whose kind byte is 0x00.
    QTest::newRow("failed pair, then a header") << a << hex("EEEEEEEE123400") << a << a + 0x10 << a + 2;
    // From a + 1 the bytes EE EE 12 34 00 would make a valid header. It is not found because a
    // failed pair is skipped as a whole, so the search continues at a + 2.
    QTest::newRow("second byte of a failed pair starts no pair") << a << hex("EEEEEE123400") << a << a + 0x10 << -1;
    QTest::newRow("broken pair") << a << hex("EE00EE123400") << a << a + 0x10 << -1;
    // The range limits the pair only: both EE bytes must lie inside it, while the kind byte may
    // lie beyond the last address.
    QTest::newRow("second byte at the last address") << a << hex("EEEE123400") << a << a + 1 << a;
    QTest::newRow("only the first byte in range") << a << hex("EEEE123400") << a << a << -1;
    QTest::newRow("first byte before the range") << a << hex("EEEE123400") << a + 1 << a + 0x10 << -1;
    QTest::newRow("first after last") << a << hex("EEEE123400") << a + 0x10 << a << -1;
    QTest::newRow("kind byte past the image end") << 0xFFFFE << hex("EEEE") << 0xFFF00 << 0xFFFFF << -1;
    QTest::newRow("range past the image end") << 0xFFFFB << hex("EEEE123400") << 0xFFF00 << 0x200000 << 0xFFFFB;
}

void tst_BinaryDump::recordMark()
{
    QFETCH(qint32, address);
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, first);
    QFETCH(qint32, last);
    QFETCH(qint32, found);
    DumpImageBuilder builder;
    builder.at(address).bytes(bytes);
    QCOMPARE(FindRecordMark(builder.image(), first, last), found);
}

void tst_BinaryDump::readBytes_data()
{
    QTest::addColumn<qint32>("address");
    QTest::addColumn<qint16>("count");
    QTest::addColumn<QByteArray>("expected");

    // The image ends with 01 02 03 04 and starts with 0A 0B.
    QTest::newRow("inside") << 0xFFFFC << qint16(4) << hex("01020304");
    QTest::newRow("across the end") << 0xFFFFE << qint16(4) << hex("0304FFFF");
    QTest::newRow("past the end") << 0x100000 << qint16(2) << hex("FFFF");
    // Address plus count exceeds the largest qint32 here (0x7FFFFFF0 + 0x20), so a bounds check
    // that adds them in 32 bits would overflow.
    QTest::newRow("far past the end") << 0x7FFFFFF0 << qint16(32) << QByteArray(32, '\xFF');
    // A negative address shifts nothing: position -1 reads as FF, and the image's first bytes
    // follow in their own places.
    QTest::newRow("before the start") << -1 << qint16(3) << hex("FF0A0B");
    QTest::newRow("nothing") << 0 << qint16(0) << QByteArray();
    QTest::newRow("negative count") << 0 << qint16(-1) << QByteArray();
}

void tst_BinaryDump::readBytes()
{
    QFETCH(qint32, address);
    QFETCH(qint16, count);
    QFETCH(QByteArray, expected);
    DumpImageBuilder builder;
    builder.at(0xFFFFC).bytes(hex("01020304"));
    builder.at(0).bytes(hex("0A0B"));
    QCOMPARE(ReadBytes(builder.image(), address, count), expected);
}

void tst_BinaryDump::imageFile_data()
{
    // The file's length; no file but what stands in its place where it is negative: nothing (-1), or
    // what specialfiles::Kind names (-2 - the kind).
    QTest::addColumn<qint32>("length");
    QTest::addColumn<DumpImage::Status>("status");
    QTest::addColumn<QString>("reason"); // why it is not read

    QTest::newRow("missing") << -1 << DumpImage::Status::Missing << QString::fromLocal8Bit(std::strerror(ENOENT));
    // Each kind is stored as -2 minus its number, which keeps -1 free for the missing file. The
    // test turns it back with -2 - length, so kind 0 travels as -2 and kind 1 as -3.
    for (const specialfiles::Kind kind : specialfiles::kAll)
        QTest::newRow(specialfiles::nameOf(kind))
            << -2 - qint32(kind) << DumpImage::Status::Unreadable << specialfiles::reasonOf(kind);
    QTest::newRow("empty") << 0 << DumpImage::Status::WrongSize << QString();
    QTest::newRow("one byte") << 1 << DumpImage::Status::WrongSize << QString();
    QTest::newRow("one byte short") << DumpImage::kSize - 1 << DumpImage::Status::WrongSize << QString();
    QTest::newRow("whole") << DumpImage::kSize << DumpImage::Status::Loaded << QString();
    QTest::newRow("one byte long") << DumpImage::kSize + 1 << DumpImage::Status::WrongSize << QString();
    QTest::newRow("twice the flash") << 2 * DumpImage::kSize << DumpImage::Status::WrongSize << QString();
}

void tst_BinaryDump::imageFile()
{
    QFETCH(qint32, length);
    QFETCH(DumpImage::Status, status);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("KVDorin.DAT");
    DumpImageBuilder builder;
    builder.at(0x3E000).bytes(hex("EEEE0001"));
    if (length <= -2)
        QVERIFY(specialfiles::make(specialfiles::Kind(-2 - length), path));
    else if (length >= 0)
        QVERIFY(builder.save(path, length));

    const DumpImage image = DumpImage::fromFile(path);
    QCOMPARE(image.status(), status);
    QCOMPARE(image.isLoaded(), image.status() == DumpImage::Status::Loaded);
    // Nothing of a file that is no image is read: no zeros, no partial data.
    QCOMPARE(image.bytes(0x3E000, 4), image.isLoaded() ? hex("EEEE0001") : hex("FFFFFFFF"));
    // What is told of it: the size of a file read, why another could not be read.
    QCOMPARE(image.fileSize(), qint64(std::max(length, 0)));
    QCOMPARE(image.readError(), reason);
}

// While an image is held, its file is read once: a change of the file is seen only once it is no
// longer held. Other files, and a file that was no image when held, are read as usual.
void tst_BinaryDump::heldImageIsReadOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KVDorin.DAT");
    const QString other = dir.filePath("Other.DAT");
    const QString cut = dir.filePath("Cut.DAT");
    DumpImageBuilder first;
    first.at(0x3E000).bytes(hex("EEEE0001"));
    DumpImageBuilder second;
    second.at(0x3E000).bytes(hex("EEEE0002"));
    QVERIFY(first.save(path));
    QVERIFY(first.save(other));
    // Sixteen bytes are not a whole image, so holding this file keeps nothing, and the later read
    // has to go to the disk.
    QVERIFY(first.save(cut, 16));
    {
        // Both holds must exist before the files are rewritten, and they end with this block. The
        // same path therefore gives the old bytes inside it and the new ones after it.
        const DumpImage::Held held(path);
        const DumpImage::Held heldCut(cut);
        QVERIFY(second.save(path));
        QVERIFY(second.save(other));
        QVERIFY(second.save(cut));
        QCOMPARE(DumpImage::fromFile(path).bytes(0x3E000, 4), hex("EEEE0001"));
        QCOMPARE(DumpImage::fromFile(other).bytes(0x3E000, 4), hex("EEEE0002"));
        QCOMPARE(DumpImage::fromFile(cut).bytes(0x3E000, 4), hex("EEEE0002"));
    }
    QCOMPARE(DumpImage::fromFile(path).bytes(0x3E000, 4), hex("EEEE0002"));
}

void tst_BinaryDump::noImageReadsErased()
{
    const DumpImage none;
    QCOMPARE(none.status(), DumpImage::Status::Missing);
    QCOMPARE(none.byteAt(0), quint8(0xFF));
    QCOMPARE(none.bytes(0x3E000, 2), hex("FFFF"));
}

void tst_BinaryDump::bytesToDate_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QDateTime>("date");

    const QDateTime errorDate = at(1900, 1, 1);
    QTest::newRow("2023-05-07 10:20:30") << QByteArray("\x17\x05\x07\x0A\x14\x1E", 6) << at(2023, 5, 7, 10, 20, 30);
    // The year byte counts modulo 100 from 2000: 0x64 is 100 and gives 2000, 0x7B is 123 and gives
    // 2023.
    QTest::newRow("year 100 is 2000") << QByteArray("\x64\x01\x01\x00\x00\x00", 6) << at(2000, 1, 1);
    QTest::newRow("year 7 is 2007") << QByteArray("\x07\x0C\x1F\x17\x3B\x3B", 6) << at(2007, 12, 31, 23, 59, 59);
    QTest::newRow("year 123 is 2023") << QByteArray("\x7B\x02\x1C\x00\x00\x00", 6) << at(2023, 2, 28);
    QTest::newRow("leap day") << QByteArray("\x18\x02\x1D\x00\x00\x00", 6) << at(2024, 2, 29);
    // A date that does not exist gives 1 January 1900 instead of a failure, so callers have to
    // recognise that value. 2023 has no 29 February.
    QTest::newRow("no leap day") << QByteArray("\x17\x02\x1D\x00\x00\x00", 6) << errorDate;
    QTest::newRow("month 0") << QByteArray("\x17\x00\x01\x00\x00\x00", 6) << errorDate;
    QTest::newRow("month 13") << QByteArray("\x17\x0D\x01\x00\x00\x00", 6) << errorDate;
    QTest::newRow("day 32") << QByteArray("\x17\x01\x20\x00\x00\x00", 6) << errorDate;
    QTest::newRow("hour 24") << QByteArray("\x17\x01\x01\x18\x00\x00", 6) << errorDate;
    QTest::newRow("minute 60") << QByteArray("\x17\x01\x01\x00\x3C\x00", 6) << errorDate;
    QTest::newRow("second 60") << QByteArray("\x17\x01\x01\x00\x00\x3C", 6) << errorDate;
    // The bytes are plain binary: 0x23 is 35, so the year is 2035, and 0x10, 0x20, 0x30 give
    // 16:32:48.
    QTest::newRow("BCD is not read as BCD") << QByteArray("\x23\x05\x07\x10\x20\x30", 6) << at(2035, 5, 7, 16, 32, 48);
    QTest::newRow("blank bytes") << QByteArray(6, '\xFF') << errorDate;
    QTest::newRow("at an index") << QByteArray("\xEE\xEE\x17\x05\x07\x0A\x14\x1E", 8) << at(2023, 5, 7, 10, 20, 30);
}

void tst_BinaryDump::bytesToDate()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QDateTime, date);
    // Reads the last six bytes, which is index 0 for the six-byte rows and index 2 for the row
    // with two bytes in front.
    QCOMPARE(BytesToDate(bytes, bytes.size() - 6), date);
}

void tst_BinaryDump::bytesToDateOutsideBuffer_data()
{
    QTest::addColumn<qint32>("index");
    QTest::newRow("five bytes left") << 3;
    QTest::newRow("past the end") << 8;
    QTest::newRow("negative") << -1;
}

void tst_BinaryDump::bytesToDateOutsideBuffer()
{
    QFETCH(qint32, index);
    const QByteArray bytes(8, '\x01');
    // Too few bytes is a caller's error and fails, unlike bad content. A date needs six bytes, and
    // index 3 of 8 leaves five.
    QCOMPARE(failureOf([&] { BytesToDate(bytes, index); }), Failure::Kind::OutOfRange);
}

void tst_BinaryDump::bytesToText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("index");
    QTest::addColumn<qint32>("count");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero byte is a blank") << hex("410042") << 0 << 3 << "A B";
    QTest::newRow("nothing trimmed") << hex("20414200") << 0 << 4 << " AB ";
    QTest::newRow("part of the buffer") << hex("5858414243") << 2 << 2 << "AB";
    QTest::newRow("Windows-1252") << hex("80E9") << 0 << 2 << QString::fromUtf8("\u20AC\u00E9");
    // An index equal to the buffer's size is accepted as long as no byte is asked for.
    QTest::newRow("empty") << hex("41") << 1 << 0 << "";
}

void tst_BinaryDump::bytesToText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, index);
    QFETCH(qint32, count);
    QFETCH(QString, text);
    QCOMPARE(BytesToText(bytes, index, count), text);
}

void tst_BinaryDump::bytesToTextJapanese()
{
    const modMain::TextLanguage before = modMain::textLanguage();
    modMain::setTextLanguage(modMain::TextLanguage::Japanese);
    const QString text = BytesToText(hex("82A04100"), 0, 4);
    // The language is global to the program and is put back before the comparison, because a
    // failing QCOMPARE returns at once and would leave Japanese set for the tests that follow. The
    // four bytes give three characters: 82 A0 is one double-byte character, and the zero byte
    // becomes a blank.
    modMain::setTextLanguage(before);
    QCOMPARE(text, QString::fromUtf8("\u3042A "));
}

void tst_BinaryDump::bytesToTextOutsideBuffer()
{
    QVERIFY_THROWS_EXCEPTION(Failure, BytesToText(hex("414243"), 1, 3));
    QVERIFY_THROWS_EXCEPTION(Failure, BytesToText(hex("414243"), -1, 2));
}

void tst_BinaryDump::fieldsOfARecord()
{
    // Places the record inside a block rather than at its boundary, so the mark has to be found by
    // searching.
    const qint32 address = DumpImageBuilder::intervalBlock(5) + 0x40;
    const QDateTime start = at(2024, 2, 29, 23, 59, 58);
    DumpImageBuilder builder;
    builder.at(address)
        .mark()
        .word(0x0102)
        .byte(0x40)
        .text("USER01", 16)
        .text("ST 7", 16, ' ')
        .date(start)
        .word(0xDDDD);
    const DumpImage image = builder.image();

    QCOMPARE(FindRecordMark(image, kIntervalFirstBlock, kIntervalLastBlock + 0xFF), address);
    // The record's 45 bytes are the mark at 0, a word at 2, the kind byte at 4, two 16-byte texts
    // at 5 and 21, the six date bytes at 37 and the closing word at 43. Changing the length of a
    // field moves the offsets of those after it.
    const QByteArray record = ReadBytes(image, address, 45);
    // Words are stored with the high byte first.
    QCOMPARE(quint8(record.at(2)) << 8 | quint8(record.at(3)), 0x0102);
    QCOMPARE(BytesToText(record, 5, 16), QString("USER01          "));
    QCOMPARE(BytesToText(record, 21, 16), QString("ST 7            "));
    QCOMPARE(BytesToDate(record, 37), start);
    QCOMPARE(BlankCode(quint8(record.at(43)), quint8(record.at(44))), kBlankDD);
}

void tst_BinaryDump::blankCode_data()
{
    QTest::addColumn<quint8>("first");
    QTest::addColumn<quint8>("second");
    QTest::addColumn<qint32>("code");

    QTest::newRow("DD DD") << quint8(0xDD) << quint8(0xDD) << -121;
    QTest::newRow("FE FE") << quint8(0xFE) << quint8(0xFE) << -118;
    QTest::newRow("FF FF") << quint8(0xFF) << quint8(0xFF) << -101;
    // A blank code needs the same byte twice; two different blank bytes give 0, which means no
    // blank code.
    QTest::newRow("DD FE") << quint8(0xDD) << quint8(0xFE) << 0;
    QTest::newRow("FF 00") << quint8(0xFF) << quint8(0x00) << 0;
    QTest::newRow("EE EE") << quint8(0xEE) << quint8(0xEE) << 0;
    QTest::newRow("00 00") << quint8(0x00) << quint8(0x00) << 0;
}

void tst_BinaryDump::blankCode()
{
    QFETCH(quint8, first);
    QFETCH(quint8, second);
    QFETCH(qint32, code);
    QCOMPARE(BlankCode(first, second), code);
}

void tst_BinaryDump::createBlankImage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KVDorin.DAT");
    CreateBlankImage(path, DumpImage::kSize);

    const DumpImage image = DumpImage::fromFile(path);
    QVERIFY(image.isLoaded());
    QCOMPARE(QFileInfo(path).size(), qint64(DumpImage::kSize));
    QCOMPARE(image.bytes(0, DumpImage::kSize), QByteArray(DumpImage::kSize, '\xFF'));
    qint32 start = 0, end = 0;
    qint16 state = 9;
    FindAlarmTrendRing(image, start, end, state);
    QCOMPARE(state, kRingEmpty);
}

void tst_BinaryDump::createBlankImageKeepsLongerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KVDorin.DAT");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(hex("0102030405060708"));
    file.close();

    CreateBlankImage(path, 5);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Five of the eight bytes are overwritten and the last three survive: the file is filled from
    // its start and not truncated.
    QCOMPARE(file.readAll(), hex("FFFFFFFFFF060708"));
}

void tst_BinaryDump::createBlankImageUnwritable()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(Failure, CreateBlankImage(dir.filePath("no/such/folder/KVDorin.DAT"), 16));
}

void tst_BinaryDump::hexToSingle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");

    QTest::newRow("one") << "3F800000" << 1.0f;
    // The digits are the bits of an IEEE 754 single, highest first. C2C80000 has the sign bit set,
    // exponent 133 - 127 = 6 and fraction 1.5625, so the value is -1.5625 * 64 = -100.
    QTest::newRow("minus hundred") << "C2C80000" << -100.0f;
    QTest::newRow("lower case") << "41a80000" << 21.0f;
    QTest::newRow("zero") << "00000000" << 0.0f;
    QTest::newRow("only eight digits read") << "3F800000XYZ" << 1.0f;
}

void tst_BinaryDump::hexToSingle()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    QCOMPARE(modHexSingle::HexToSingle(text), value);
}

void tst_BinaryDump::hexToSingleRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "3F8000";
    QTest::newRow("empty") << "";
    QTest::newRow("not hexadecimal") << "3G800000";
    // This row and the next two have eight characters, so the length alone does not refuse them.
    // Common number parsers skip a leading blank or accept a sign, which is why each character has
    // to be checked as a plain hexadecimal digit.
    QTest::newRow("blank") << " F800000";
    QTest::newRow("sign") << "-F800000";
    QTest::newRow("full-width digit") << QString::fromUtf8("\uFF13F800000");
}

void tst_BinaryDump::hexToSingleRefused()
{
    QFETCH(QString, text);
    QCOMPARE(failureOf([&] { modHexSingle::HexToSingle(text); }), Failure::Kind::TypeMismatch);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_BinaryDump)
#include "tst_binarydump.moc"
