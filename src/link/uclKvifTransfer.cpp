// The flash image transfer and the memory dump listing of the link control.

#include "link/uclKvif.h"

#include "core/DumpImage.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "link/CommandFrame.h"
#include "link/DumpListing.h"
#include "platform/Failure.h"
#include "platform/SteadyClock.h"
#include "platform/locale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <filesystem>
#include <system_error>

namespace {

// The pause before the first block, in protocol timer ticks.
constexpr qint32 StartPauseTicks = 10;
// A stretch read with the blank stop ends after this many blocks in a row with a blank record.
constexpr int BlankBlocksToStop = 3;
// Results of inRecord.
constexpr qint16 BlankOnly = 1;
constexpr qint16 DataSeen = 2;

// Second memory pages listed by GetRomDump2.
constexpr quint32 ListingPages = 256;

// The fast transfer's readers, one per region, each reading only the part that holds records.

// A region whose first block is read alone: when it holds data the rest of the first part is
// read, when it is blank the second part; both with the blank stop on whole blocks.
struct TwoPartRegion
{
    qint32 firstBlock;
    qint32 firstPartEnd;
    qint32 secondPart;
    qint32 secondPartEnd;
};

bool readTwoPartRegion(uclKvif &link, const TwoPartRegion &region)
{
    constexpr qint32 Block = uclKvif::FlashBlockSize;
    if (!link.GetBinDump2(region.firstBlock, region.firstBlock, 0))
        return false;
    if (link.inRecord(region.firstBlock * Block, Block, false) == BlankOnly)
        return link.GetBinDump2(region.secondPart, region.secondPartEnd, Block);
    return link.GetBinDump2(region.firstBlock + 1, region.firstPartEnd, Block);
}

// Alarm trends: ten segments of 48 blocks. A segment whose first block is blank is left; one with
// data is read in full up to its 25th block, the rest with the blank stop on 16-byte records.
bool readAlarmTrends(uclKvif &link)
{
    constexpr qint32 Block = uclKvif::FlashBlockSize;
    constexpr qint32 FirstBlock = 256;
    constexpr qint32 SegmentBlocks = 48;
    constexpr int Segments = 10;
    constexpr qint32 FullBlocks = 24;
    constexpr qint16 RecordSize = 16;
    for (int segment = 0; segment < Segments; ++segment) {
        const qint32 start = FirstBlock + SegmentBlocks * segment;
        if (!link.GetBinDump2(start, start, 0))
            return false;
        if (link.inRecord(start * Block, Block, true) < DataSeen)
            continue;
        if (!link.GetBinDump2(start + 1, start + FullBlocks, 0)
            || !link.GetBinDump2(start + FullBlocks + 1, start + SegmentBlocks - 1, RecordSize))
            return false;
    }
    return true;
}

// Snapshots: two stretches read in full.
bool readSnapshots(uclKvif &link)
{
    return link.GetBinDump2(736, 991, 0) && link.GetBinDump2(2560, 2575, 0);
}

// The interval-trend ring: read whole when its last block holds data (the ring was written up to
// its end), else from its start with the blank stop.
bool readIntervalRing(uclKvif &link)
{
    constexpr qint32 Block = uclKvif::FlashBlockSize;
    constexpr qint32 FirstBlock = 992;
    constexpr qint32 LastBlock = 1279;
    if (!link.GetBinDump2(LastBlock, LastBlock, 0))
        return false;
    const bool ringFull = link.inRecord(LastBlock * Block, Block, false) >= DataSeen;
    return link.GetBinDump2(FirstBlock, LastBlock - 1, ringFull ? 0 : Block);
}

// The regions in the order they are read, each with its communication-log line.
struct FastRegion
{
    bool (*read)(uclKvif &link);
    const char *logLine;
};
const FastRegion FastRegions[] = {
    {[](uclKvif &link) {
         return readTwoPartRegion(link, {0, 127, 128, 255});
     },
     "---電源"},
    {readAlarmTrends, "---アラームトレンド"},
    {readSnapshots, "---ｽﾅｯﾌﾟｼｮｯﾄ"},
    {readIntervalRing, "---インターバルトレンド"},
    {[](uclKvif &link) {
         return readTwoPartRegion(link, {1280, 1407, 1408, 1535});
     },
     "---警報イベント"},
    {[](uclKvif &link) {
         return readTwoPartRegion(link, {1536, 1663, 1664, 1791});
     },
     "---故障イベント"},
    {[](uclKvif &link) {
         return readTwoPartRegion(link, {1792, 2047, 2304, 2559});
     },
     "---調整履歴"},
    {[](uclKvif &link) {
         return readTwoPartRegion(link, {2048, 2175, 2176, 2303});
     },
     "---設定変更"},
};

// The block or page number of a transfer request: four hexadecimal digits.
QByteArray blockDigits(qint32 block)
{
    return commandframe::HexDigits(block, 4);
}

QString workingPathOf(const QString &path)
{
    return path + QStringLiteral(".part");
}

void removeFile(const QString &path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot remove ") + path);
}

} // namespace

void uclKvif::RemoveUnfinishedImage(const QString &path)
{
    removeFile(workingPathOf(path));
}

// ---------------------------------------------------------------- the two transfers

bool uclKvif::GetBinDump(const QString &path, qint32 sb, qint32 eb)
{
    if (sb < 0 || sb > eb || eb >= DumpImage::kSize / FlashBlockSize) {
        m_status = StatusReady;
        return false;
    }
    return runImageTransfer(path, [this, sb, eb] {
        for (qint32 block = sb; block <= eb; ++block) {
            if (!requestBlock(block))
                return false;
            AddLog(modMain::LoadText(textid::LogDumpListFinished, {userlocale::nowText(), QString()}));
        }
        return true;
    });
}

bool uclKvif::GetFastBinDump(const QString &path)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const bool complete = runImageTransfer(path, [this] {
        for (const FastRegion &region : FastRegions) {
            if (!region.read(*this))
                return false;
            AddLog(QString::fromUtf8(region.logLine));
        }
        return true;
    });
    if (complete)
        AddLog(modMain::LoadText(textid::LogDumpListFinished,
                                 {userlocale::nowText(), texthelpers::elapsedText(elapsed.elapsed())}));
    return complete;
}

bool uclKvif::runImageTransfer(const QString &path, const std::function<bool()> &readBlocks)
{
    const CancellableOperation operation(*this);
    emit DumpMessage(QStringLiteral("Initialize Local Image"));
    m_blockSize = FlashBlockSize;

    m_binaryRetry = false; // a file error of the image is no time-out

    // A transfer that does not complete leaves no image that could be taken for a whole one, nor
    // the part of one: not even a blank image that could not be written whole (a full disk, a
    // file-size limit).
    const QString workingPath = workingPathOf(path);
    bool complete = false;
    const auto removeUnfinished = qScopeGuard([&workingPath, &complete] {
        if (!complete)
            QFile::remove(workingPath);
    });
    removeFile(path);
    createBlankImage(workingPath);

    emit DumpMessage(QStringLiteral("Get FLASH Image"));
    AddLog(modMain::LoadText(textid::LogDumpListStarted, {userlocale::nowText()}));
    m_operationResult = true;
    m_binDumpPath = workingPath;

    setEnableBreak(false);
    const auto restore = qScopeGuard([this, &path] {
        setEnableBreak(true);
        m_lines.Infrared().setBlockLength(0); // the infrared control takes text replies again
        m_binDumpPath = path;
    });
    Globals::LastReceivedAt = steadyclock::now();
    WaitTimerTicks(StartPauseTicks);

    complete = readBlocks() && m_operationResult && !m_cancel && m_status == StatusDone;
    if (complete) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(workingPath).toStdString(), QFile::encodeName(path).toStdString(),
                                error);
        if (error) {
            complete = false;
            AddLog(QStringLiteral("<<< Dump image not put in place >>> ") + QString::fromStdString(error.message()));
        }
    }
    if (!complete) {
        m_status = StatusReady;
        QApplication::beep();
    }
    return complete;
}

void uclKvif::createBlankImage(const QString &imagePath)
{
    // The infrared control makes an image of its own size: the flash's.
    static_assert(IrdaPort::ImageSize == DumpImage::kSize);
    removeFile(imagePath);
    m_lines.CreateBlankImage(imagePath, DumpImage::kSize);
}

// ---------------------------------------------------------------- blocks

bool uclKvif::requestBlock(qint32 block)
{
    if (m_cancel)
        return false; // cancelled since the last block
    const QByteArray digits = blockDigits(block);
    const QString text = QString::fromLatin1(digits);
    const QByteArray body = "EP,R," + digits;
    const qint32 offset = block * m_blockSize;
    bool written = false;
    for (int attempt = 0; attempt <= qMax<int>(0, m_retry); ++attempt) {
        if (attempt > 0) {
            // The block failed (a time-out sets Cancel as well): ask for it again.
            AddLog(QStringLiteral("= block retry = ") + text);
            m_cancel = false;
        }
        // Set again by the protocol timer when this request times out.
        m_binaryRetry = false;
        m_blockOffset = offset;
        m_blockReceived = 0;
        m_lines.Infrared().setBlockLength(m_blockSize);
        if (SendCommand(body, StatusBlockPending))
            WaitWhileStatus(StatusBlockPending, true);
        // Only a block that went into the image counts: a lost line also leaves Status 6.
        written = m_status == StatusDone && m_blockOffset == offset + m_blockSize;
        const bool userCancel = m_cancel && !m_binaryRetry;
        if (written || userCancel || !Connected())
            break;
    }
    emit DumpMessage(QStringLiteral("Get FLASH Image ") + text);
    if (!written) {
        m_operationResult = false;
        if (m_status == StatusDone || m_status == StatusBlockPending)
            m_status = StatusFailed;
    }
    return written;
}

bool uclKvif::GetBinDump2(qint32 sb, qint32 eb, qint16 recordSize)
{
    m_operationResult = true;
    const CancellableOperation operation(*this);
    int blankCount = 0;
    for (qint32 block = sb; block <= eb; ++block) {
        if (!requestBlock(block))
            break;
        if (recordSize == 0)
            continue;
        if (inRecord(block * m_blockSize, recordSize, true) == DataSeen) {
            blankCount = 0;
        } else {
            ++blankCount;
            AddLog(QStringLiteral(" < blankCnt = ") + QString::number(blankCount));
            if (blankCount >= BlankBlocksToStop)
                break;
        }
    }
    if (m_status == StatusDone && m_operationResult && !m_cancel)
        return true;
    m_status = StatusReady;
    QApplication::beep();
    return false;
}

qint16 uclKvif::inRecord(qint32 address, qint16 recordSize, bool stopAtFirstBlank)
{
    QFile image(m_binDumpPath);
    if (!image.open(QIODevice::ReadOnly) || !image.seek(address))
        throw Failure(Failure::Kind::File, QStringLiteral("Cannot read ") + m_binDumpPath);
    // Bytes beyond the end of the file read as erased flash.
    const QByteArray bytes = image.read(m_blockSize).leftJustified(m_blockSize, char(0xFF));
    image.close();

    const qsizetype step = recordSize > 0 ? recordSize : m_blockSize;
    bool dataSeen = false;
    bool blankSeen = false;
    for (qsizetype start = 0; start < bytes.size() && !(dataSeen && blankSeen); start += step) {
        const QByteArray record = bytes.mid(start, step);
        if (record.count(char(0xFF)) == record.size()) {
            blankSeen = true;
            if (stopAtFirstBlank)
                break;
        } else {
            dataSeen = true;
        }
    }
    return qint16((dataSeen ? DataSeen : 0) + (blankSeen ? BlankOnly : 0));
}

// ---------------------------------------------------------------- memory dump listing

bool uclKvif::GetRomDump2(const QString &path)
{
    AddLog(modMain::LoadText(textid::LogDumpListStarted, {userlocale::nowText()}));
    QElapsedTimer elapsed;
    elapsed.start();

    // Pages reach the listing from the reply parser, inside the receive path: their progress
    // texts are posted.
    DumpListing listing([this](const QString &text) {
        QMetaObject::invokeMethod(
            this, [this, text] { emit DumpMessage(text); }, Qt::QueuedConnection);
    });
    listing.Open(path, QDateTime::currentDateTime());
    const QMetaObject::Connection pages = connect(
        this, &uclKvif::DumpPageReceived, this,
        [&listing](qint32 page, const QString &hexData) { listing.AddPage(quint32(page), hexData); },
        Qt::DirectConnection);
    const auto disconnectPages = qScopeGuard([&pages] { QObject::disconnect(pages); });

    m_operationResult = true;
    const CancellableOperation operation(*this);
    bool pageRead = false;
    for (quint32 page = 0; page < ListingPages; ++page) {
        pageRead = RunCommand("EF,R," + blockDigits(qint32(page)), StatusReadPending);
        if (!pageRead || m_cancel)
            break;
    }
    listing.Close(elapsed.elapsed());

    if (pageRead && m_operationResult)
        return true;
    m_status = StatusReady;
    return false;
}
