/*
 * Transfers the flash image of an emulated instrument into a local file and compares file,
 * requests and log with what was put into the emulator. Blocks of 256 bytes are asked for one by
 * one with EP,R and a four-digit hex number. GetBinDump() reads a given range, while
 * GetFastBinDump() follows the log regions and stops early at blank blocks; both prepare the image
 * file themselves. GetBinDump2() and inRecord() need prepareStretchRead() first. init() builds a
 * new emulator and link for each test and clears the records, so the request counts start at zero.
 */
#include "LinkFixture.h"

#include "link/uclKvif.h"
#include "support/DumpImageBuilder.h"
#include "support/InstrumentEmulator.h"
#include "support/InstrumentFrames.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using instrumentframes::blockRequest;

constexpr int BlockBytes = 256;
// 4096 blocks of 256 bytes, so block numbers run from 0 to 4095.
constexpr int ImageBytes = 1048576;
// The logs take blocks 0 to 2575 (0A0F in a request); the complete transfer tested here leaves the
// blocks behind them blank.
constexpr int LogBlocks = 2576;

// 0xFF in each byte is what the link takes for blank, so untouched parts of a local image compare
// equal to unused parts of the emulator's.
QByteArray blankImage()
{
    return QByteArray(ImageBytes, char(0xFF));
}

// An instrument whose logs all lie where the fast transfer reads: every region written from its
// start, the interval ring full.
QByteArray imageOfUsedInstrument()
{
    // Both ends of a range are included. The tests build on the ends chosen here: data up to block
    // 9 makes the power events stop at block 12, after the blank blocks 10, 11 and 12.
    return DumpImageBuilder()
        .usedBlocks(0, 9)     // power events
        .usedBlocks(256, 286) // alarm trend segment 0: 31 blocks
        .usedBlocks(400, 400) // alarm trend segment 3: its first block only
        .usedBlocks(736, 800) // snapshots
        .usedBlocks(2560, 2575)
        .usedBlocks(992, 1279)  // the interval ring, written up to its end
        .usedBlocks(1280, 1300) // alarm events
        .usedBlocks(1664, 1670) // trouble events, second part (the first block is blank)
        .usedBlocks(1792, 1800) // calibration history
        .bytes();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file is closed when this function returns, so the bytes are on disk before the link
    // opens it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString readText(const QString &path)
{
    return QString::fromUtf8(readFile(path));
}

// A blank-stop count line of the communication log.
QStringList blankCounts(const QString &log)
{
    QStringList counts;
    static const QRegularExpression line(QStringLiteral(" < blankCnt = (\\d+)"));
    for (auto match = line.globalMatch(log); match.hasNext();)
        counts << match.next().captured(1);
    return counts;
}

} // namespace

class tst_Transfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void completeTransferCopiesTheImage();
    void fastTransferCopiesAUsedInstrument();
    void fastTransferOfABlankInstrument();
    void halfReadStopsAtTheThirdBlankBlock();
    void inRecordTellsBlankAndData_data();
    void inRecordTellsBlankAndData();
    void failedBlockIsAskedForAgain_data();
    void failedBlockIsAskedForAgain();
    void blockThatKeepsFailingFailsTheTransfer_data();
    void blockThatKeepsFailingFailsTheTransfer();
    void failedBlockFailsTheFastTransfer();
    void cutLineFailsTheTransfer();
    void replyLongerThanABlockIsABadBlock();
    void userCancelStopsTheTransfer();
    void transferOverTheInfraredPort();
    void invalidBlockRangeIsRefused();

private:
    QString log() const { return readText(m_fixture->logPath()); }
    // Prepares a stretch read without a whole transfer: a blank image at imagePath().
    void prepareStretchRead();
    QString imagePath() const { return m_fixture->folder.filePath(QStringLiteral("KVDorin.DAT")); }

    std::unique_ptr<LinkFixture> m_fixture;
    // Pointers into the fixture, set by init() and valid until cleanup() drops it.
    InstrumentEmulator *m_emulator = nullptr;
    uclKvif *m_link = nullptr;
};

void tst_Transfer::init()
{
    m_fixture = std::make_unique<LinkFixture>();
    QVERIFY2(m_fixture->isReady(), qPrintable(m_fixture->emulator.errorString()));
    // The tests of the image file alone do without a connection.
    static const QStringList offline{QStringLiteral("inRecordTellsBlankAndData"),
                                     QStringLiteral("invalidBlockRangeIsRefused")};
    // Goes by the name of the running test: a renamed offline test needs its entry changed too,
    // while a new test is connected without further steps.
    if (!offline.contains(QLatin1String(QTest::currentTestFunction())))
        QVERIFY(m_fixture->connectLink());
    m_fixture->clearRecords();
    m_emulator = &m_fixture->emulator;
    m_link = m_fixture->link.get();
}

void tst_Transfer::cleanup()
{
    m_fixture.reset();
}

// GetBinDump2() writes the blocks it reads into an image that has to exist, and leaves the rest as
// it is. Starting from a blank image, the whole file can then be compared with the emulator's.
void tst_Transfer::prepareStretchRead()
{
    writeFile(imagePath(), blankImage());
    m_link->setBinDumpPath(imagePath());
    m_link->setBlockSize(BlockBytes);
}

void tst_Transfer::completeTransferCopiesTheImage()
{
    const QByteArray image = DumpImageBuilder()
                                 .usedBlocks(0, LogBlocks - 1)
                                 .usedBlocks(LogBlocks, LogBlocks + 3) // beyond the logs: not asked for
                                 .bytes();
    m_emulator->setImage(image);
    // An earlier image is replaced whole.
    writeFile(imagePath(), QByteArray(ImageBytes + 512, 'x'));
    QSignalSpy messages(m_link, &uclKvif::DumpMessage);

    QVERIFY(m_link->GetBinDump(imagePath(), 0, LogBlocks - 1));

    QCOMPARE(m_link->Status(), uclKvif::StatusDone);
    QByteArray expected = image;
    // The four blocks after the logs hold data in the instrument but lie outside the range asked
    // for, so they are expected blank.
    expected.replace(LogBlocks * BlockBytes, 4 * BlockBytes, QByteArray(4 * BlockBytes, char(0xFF)));
    // Whole contents are compared, length included: the file put there before was 512 bytes longer
    // than an image and full of x.
    QVERIFY(readFile(imagePath()) == expected);
    QVERIFY(!QFile::exists(imagePath() + QStringLiteral(".part")));
    QCOMPARE(m_link->BinDumpPath(), imagePath());

    const QList<QByteArray> bodies = m_emulator->bodies();
    QCOMPARE(bodies.size(), LogBlocks);
    QCOMPARE(bodies.at(10), QByteArray("EP,R,000A"));
    QCOMPARE(bodies.last(), QByteArray("EP,R,0A0F"));

    QCOMPARE(messages.size(), 2 + LogBlocks);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Initialize Local Image"));
    QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Get FLASH Image"));
    QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Get FLASH Image 0A0F"));

    const QString text = log();
    QCOMPARE(text.count(QStringLiteral("--- Dump List Download Started. ---(")), 1);
    QCOMPARE(text.count(QStringLiteral("[Time = ])\r\n")), LogBlocks);
    QVERIFY(!text.contains(QStringLiteral("= timeout =")));
}

void tst_Transfer::fastTransferCopiesAUsedInstrument()
{
    const QByteArray image = imageOfUsedInstrument();
    m_emulator->setImage(image);

    QVERIFY(m_link->GetFastBinDump(imagePath()));

    QVERIFY(readFile(imagePath()) == image);
    const QList<QByteArray> bodies = m_emulator->bodies();
    // The regions in their order.
    QCOMPARE(bodies.first(), blockRequest(0));
    QCOMPARE(bodies.at(1), blockRequest(1));
    QVERIFY(bodies.indexOf(blockRequest(256)) < bodies.indexOf(blockRequest(736)));
    QVERIFY(bodies.indexOf(blockRequest(2575)) < bodies.indexOf(blockRequest(1279)));
    // The last block of the ring, 1279, is read before its first, 992. Data in it means that the
    // ring is full and is read whole; if it is blank, reading starts at 992 and ends at the third
    // blank block.
    QVERIFY(bodies.indexOf(blockRequest(1279)) < bodies.indexOf(blockRequest(992)));
    QCOMPARE(bodies.last(), blockRequest(2178));
    // Power events: blocks 0 to 9 and three blank ones; the second part is not read.
    QVERIFY(bodies.contains(blockRequest(12)) && !bodies.contains(blockRequest(13)));
    QVERIFY(!bodies.contains(blockRequest(128)));
    // Alarm trends: segment 0 read in full to its 25th block, then up to three blank blocks;
    // a segment with a blank first block costs one request; segment 3's first block has data.
    QVERIFY(bodies.contains(blockRequest(289)) && !bodies.contains(blockRequest(290)));
    // Segments lie 48 blocks apart, so 304 starts segment 1 and 400 segment 3. Segment 0 has data
    // up to 286; 287, 288 and 289 are its three blank blocks.
    QVERIFY(bodies.contains(blockRequest(304)) && !bodies.contains(blockRequest(305)));
    // Blocks 401 to 424 are blank but belong to the 25 read in full and do not count; 425, 426 and
    // 427 are the three that end the segment.
    QVERIFY(bodies.contains(blockRequest(400 + 24)) && bodies.contains(blockRequest(400 + 27)));
    QVERIFY(!bodies.contains(blockRequest(400 + 28)));
    // The full interval ring is read whole.
    for (int block = 992; block <= 1279; ++block)
        QVERIFY(bodies.contains(blockRequest(block)));
    // History: the first part only.
    QVERIFY(bodies.contains(blockRequest(1803)) && !bodies.contains(blockRequest(2304)));
    // No block is asked for twice.
    QCOMPARE(QSet<QByteArray>(bodies.begin(), bodies.end()).size(), bodies.size());

    const QString text = log();
    // One log line per region. The names hold Japanese characters, so they are read as UTF-8, like
    // the log.
    for (const char *line : {"---電源", "---アラームトレンド", "---ｽﾅｯﾌﾟｼｮｯﾄ", "---インターバルトレンド",
                             "---警報イベント", "---故障イベント", "---調整履歴", "---設定変更"})
        QCOMPARE(text.count(QString::fromUtf8(line)), 1);
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\[Time = \\d\\d:\\d\\d:\\d\\d\\]\\)\r\n"))));
}

void tst_Transfer::fastTransferOfABlankInstrument()
{
    // Old contents of x show that blank blocks not asked for are reset too, not left from the
    // earlier file.
    writeFile(imagePath(), QByteArray(ImageBytes, 'x'));
    QVERIFY(m_link->GetFastBinDump(imagePath()));

    QVERIFY(readFile(imagePath()) == blankImage());
    const QList<QByteArray> bodies = m_emulator->bodies();
    QCOMPARE(bodies.size(), 306);
    // Block 0 blank: the power region's second part, up to its third blank block.
    QCOMPARE(bodies.mid(0, 4),
             (QList<QByteArray>{blockRequest(0), blockRequest(128), blockRequest(129), blockRequest(130)}));
    QVERIFY(!bodies.contains(blockRequest(1)));
    // The interval ring's last block blank: from block 992 up to the third blank block.
    QVERIFY(bodies.contains(blockRequest(994)) && !bodies.contains(blockRequest(995)));
    // History: block 1792 blank, so its second region.
    QVERIFY(bodies.contains(blockRequest(2306)) && !bodies.contains(blockRequest(1793)));
}

void tst_Transfer::halfReadStopsAtTheThirdBlankBlock()
{
    // Data in 128 and 131 only. Blocks 129 and 130 count 1 and 2, the data in 131 sets the count
    // back, and 132, 133 and 134 count 1, 2, 3: seven requests in all.
    const QByteArray image = DumpImageBuilder().usedBlocks(128, 128).usedBlocks(131, 131).bytes();
    m_emulator->setImage(image);
    prepareStretchRead();

    QVERIFY(m_link->GetBinDump2(128, 255, BlockBytes));

    QCOMPARE(m_emulator->bodies().size(), 7);
    QCOMPARE(blankCounts(log()), (QStringList{"1", "2", "1", "2", "3"}));
    QVERIFY(readFile(imagePath()) == image);
}

void tst_Transfer::inRecordTellsBlankAndData_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<bool>("stopAtFirstBlank");
    QTest::addColumn<int>("expected");

    const QByteArray dataThenBlank = QByteArray(16, 'A') + QByteArray(240, char(0xFF));
    const QByteArray blankThenData = QByteArray(240, char(0xFF)) + QByteArray(16, 'A');
    // The result adds 1 for a blank record met and 2 for one with data. In records of 16 bytes
    // this block has both, 3; as one record of 256 bytes it holds data, 2, since a record is blank
    // only when wholly 0xFF.
    QTest::newRow("data then blank, 16") << dataThenBlank << 16 << true << 3;
    QTest::newRow("data then blank, 256") << dataThenBlank << 256 << true << 2;
    QTest::newRow("all blank") << QByteArray(256, char(0xFF)) << 256 << false << 1;
    QTest::newRow("all blank, 16") << QByteArray(256, char(0xFF)) << 16 << false << 1;
    // Zero bytes are data, not blank.
    QTest::newRow("all data, 16") << QByteArray(256, '\0') << 16 << true << 2;
    QTest::newRow("blank first, stop") << blankThenData << 16 << true << 1;
    // Same block as above: stopping at the first blank record gives 1, walking on reaches the data
    // at its end and gives 3.
    QTest::newRow("blank first, walk on") << blankThenData << 16 << false << 3;
}

void tst_Transfer::inRecordTellsBlankAndData()
{
    QFETCH(QByteArray, block);
    QFETCH(int, recordSize);
    QFETCH(bool, stopAtFirstBlank);
    QFETCH(int, expected);

    prepareStretchRead();
    QFile image(imagePath());
    // 0x4FF00 is 1279 * 256, the start of the interval ring's last block.
    QVERIFY(image.open(QIODevice::ReadWrite) && image.seek(0x4FF00));
    image.write(block);
    image.close();
    QCOMPARE(int(m_link->inRecord(0x4FF00, qint16(recordSize), stopAtFirstBlank)), expected);
}

void tst_Transfer::failedBlockIsAskedForAgain_data()
{
    QTest::addColumn<int>("fault");
    // A silent or cut-off reply is waited for until the timeout; a reply with a bad checksum is
    // complete and is refused without waiting.
    QTest::addColumn<bool>("timesOut");
    QTest::newRow("silence") << int(InstrumentEmulator::Fault::Silence) << true;
    QTest::newRow("bad checksum") << int(InstrumentEmulator::Fault::BadChecksum) << false;
    QTest::newRow("truncated") << int(InstrumentEmulator::Fault::Truncate) << true;
}

void tst_Transfer::failedBlockIsAskedForAgain()
{
    QFETCH(int, fault);
    QFETCH(bool, timesOut);

    const QByteArray image = DumpImageBuilder().usedBlocks(8, 12).bytes();
    m_emulator->setImage(image);
    // A count of 1 spoils the first request only, so the repeated request gets the good block.
    m_emulator->injectFault(InstrumentEmulator::Fault(fault), "EP,R,000A", 1);
    prepareStretchRead();

    QVERIFY(m_link->GetBinDump2(8, 12, 0));

    QVERIFY(readFile(imagePath()) == image);
    QCOMPARE(m_emulator->bodies().count(blockRequest(10)), 2);
    QCOMPARE(m_emulator->bodies().size(), 6);
    QCOMPARE(log().contains(QStringLiteral("= timeout =")), timesOut);
    QVERIFY(!m_link->Cancel());
}

void tst_Transfer::blockThatKeepsFailingFailsTheTransfer_data()
{
    QTest::addColumn<int>("fault");
    // Retry counts the repeats: 1 gives two requests, 0 gives one, 2 gives three. BinaryRetry() is
    // expected only where repeats were made and the instrument stayed silent.
    QTest::addColumn<int>("retry");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("binaryRetry");
    QTest::newRow("silence") << int(InstrumentEmulator::Fault::Silence) << 1 << 2 << true;
    QTest::newRow("silence, Retry 0") << int(InstrumentEmulator::Fault::Silence) << 0 << 1 << false;
    QTest::newRow("bad checksum") << int(InstrumentEmulator::Fault::BadChecksum) << 2 << 3 << false;
}

void tst_Transfer::blockThatKeepsFailingFailsTheTransfer()
{
    QFETCH(int, fault);
    QFETCH(int, retry);
    QFETCH(int, requests);
    QFETCH(bool, binaryRetry);

    const QByteArray image = DumpImageBuilder().usedBlocks(0, 5).bytes();
    m_emulator->setImage(image);
    m_emulator->injectFault(InstrumentEmulator::Fault(fault), "EP,R,0003", -1);
    m_link->setRetry(qint16(retry));
    writeFile(imagePath(), image);

    QVERIFY(!m_link->GetBinDump(imagePath(), 0, 5));

    QCOMPARE(m_link->Status(), uclKvif::StatusReady);
    QCOMPARE(m_link->BinaryRetry(), binaryRetry);
    // Running out of repeats in silence raises Cancel() together with BinaryRetry(); a cancel by
    // the user, tested below, raises Cancel() alone.
    QCOMPARE(m_link->Cancel(), binaryRetry);
    QCOMPARE(m_emulator->bodies().count(blockRequest(3)), requests);
    QVERIFY(!m_emulator->bodies().contains(blockRequest(4)));
    // Neither the earlier image nor a partial one is left to be taken for a whole image.
    QVERIFY(!QFile::exists(imagePath()));
    QVERIFY(!QFile::exists(imagePath() + QStringLiteral(".part")));
    QCOMPARE(m_link->BinDumpPath(), imagePath());
}

void tst_Transfer::failedBlockFailsTheFastTransfer()
{
    m_emulator->setImage(imageOfUsedInstrument());
    // A block within the snapshot region, not the first of a region.
    m_emulator->injectFault(InstrumentEmulator::Fault::BadChecksum, blockRequest(740), -1);

    QVERIFY(!m_link->GetFastBinDump(imagePath()));

    QCOMPARE(m_emulator->bodies().count(blockRequest(740)), 3);
    QVERIFY(!m_emulator->bodies().contains(blockRequest(741)));
    // The transfer ended before the interval ring.
    QVERIFY(!m_emulator->bodies().contains(blockRequest(1279)));
    // A region's line is logged when the region is done, so the failed one has none.
    QVERIFY(!log().contains(QString::fromUtf8("---ｽﾅｯﾌﾟｼｮｯﾄ")));
    QVERIFY(!QFile::exists(imagePath()));
}

void tst_Transfer::cutLineFailsTheTransfer()
{
    m_emulator->setImage(imageOfUsedInstrument());
    m_emulator->injectFault(InstrumentEmulator::Fault::CutLine, blockRequest(2));

    QVERIFY(!m_link->GetBinDump(imagePath(), 0, 20));

    QCOMPARE(m_link->Status(), uclKvif::StatusReady);
    QVERIFY(!m_link->Connected());
    QVERIFY(!QFile::exists(imagePath()));
    QVERIFY(!QFile::exists(imagePath() + QStringLiteral(".part")));
}

void tst_Transfer::replyLongerThanABlockIsABadBlock()
{
    const QByteArray image = DumpImageBuilder().usedBlocks(0, 3).bytes();
    m_emulator->setImage(image);
    // A whole, correct reply with three bytes too many: the good start must not be enough for the
    // block to be taken.
    const QByteArray longReply = instrumentframes::blockReply(2, image.mid(2 * BlockBytes, BlockBytes)) + "XYZ";
    m_emulator->scriptReply(blockRequest(2), longReply);
    prepareStretchRead();

    QVERIFY(m_link->GetBinDump2(0, 3, 0));

    // The long reply was not taken: the block was asked for again.
    QCOMPARE(m_emulator->bodies().count(blockRequest(2)), 2);
    QVERIFY(readFile(imagePath()) == image);
}

void tst_Transfer::userCancelStopsTheTransfer()
{
    const QByteArray image = DumpImageBuilder().usedBlocks(0, 40).bytes();
    m_emulator->setImage(image);
    // The message comes from within the transfer, so the cancel takes effect while block 5 is
    // being fetched: blocks 0 to 5 make the six requests counted below.
    connect(m_link, &uclKvif::DumpMessage, m_link, [this](const QString &text) {
        if (text == QStringLiteral("Get FLASH Image 0005"))
            m_link->cancelByUser();
    });

    QVERIFY(!m_link->GetBinDump(imagePath(), 0, 40));

    QVERIFY(m_link->Cancel());
    QVERIFY(!m_link->BinaryRetry());
    QCOMPARE(m_link->Status(), uclKvif::StatusReady);
    QCOMPARE(m_emulator->bodies().size(), 6);
    QVERIFY(!QFile::exists(imagePath()));
    QCOMPARE(log().count(QStringLiteral("= User Cancel =")), 1);
}

void tst_Transfer::transferOverTheInfraredPort()
{
    // A second instrument, in infrared range.
    InstrumentEmulator infrared;
    QVERIFY(infrared.isOpen());
    const QByteArray image = DumpImageBuilder().usedBlocks(0, 3).bytes();
    infrared.setImage(image);
    // Names the infrared device before the link opens its port, since the presence of this path
    // decides which line is used.
    qputenv("KVDORIN_IRDA_PORT", infrared.slavePath().toLocal8Bit());
    uclKvif link;
    clsInstrument instrument;
    link.setInstrument(&instrument);
    link.setSettings(QStringLiteral("115200,e,8,1"));
    link.setTimeout(1);
    link.setRetry(2);
    // Opening does not wait for the instrument. The check with a time limit below keeps the event
    // loop running until the link has connected.
    link.setPortOpen(true);
    QVERIFY(link.InfraredInUse() && link.PortOpen());
    // The infrared control announces the link; the connect phase follows.
    QTRY_VERIFY_WITH_TIMEOUT(link.Connected() && link.Status() == uclKvif::StatusDone, 5000);

    // A damaged block is asked for again, not written.
    infrared.injectFault(InstrumentEmulator::Fault::BadChecksum, blockRequest(2), 1);
    QVERIFY(link.GetBinDump(imagePath(), 0, 5));

    QVERIFY(readFile(imagePath()) == image);
    QCOMPARE(infrared.bodies().count(blockRequest(2)), 2);
    QCOMPARE(infrared.bodies().last(), blockRequest(5));
    // Out of block mode again: a text command is answered.
    QVERIFY(link.RunCommand("VN,R,", uclKvif::StatusReadPending));
}

void tst_Transfer::invalidBlockRangeIsRefused()
{
    QVERIFY(!m_link->GetBinDump(imagePath(), -1, 5));
    QVERIFY(!m_link->GetBinDump(imagePath(), 10, 9));
    // The image ends with block 4095, so 4096 is the first number out of range.
    QVERIFY(!m_link->GetBinDump(imagePath(), 0, 4096));
    // Refused before a request is made; this test runs without a connection.
    QVERIFY(m_emulator->bodies().isEmpty());
}

KV_TEST_MAIN(tst_Transfer)
#include "tst_transfer.moc"
