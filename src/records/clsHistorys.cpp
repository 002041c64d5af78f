/*
 * Fills the collection from two sources: a binary dump image, walked block by block, and single
 * lines of fixed-column text. The image walk lets clsHistory parse the header and items of a
 * marked block, while this code decides which record takes the items, carrying a current record
 * from block to block because a result list can run over several. Globals::LastHistoryDate and
 * Globals::LastHistoryKind link a repeated header to the record before it, so blocks have to be
 * visited in address order. The text path files its results in one fixed record.
 */
#include "records/clsHistorys.h"

#include "core/Globals.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "platform/oledate.h"

#include <array>
#include <optional>

namespace {

constexpr qint32 kItemSize = 7;
constexpr quint8 kEndOfItems = 0xFF;
constexpr qint32 kShortestLine = 21;
const QString kTextLineKey = QStringLiteral("01 L");

// Three two-character numbers from character `first` on, such as "10", "10", "10".
std::optional<std::array<int, 3>> threeNumbers(const QString &line, int first)
{
    // Blanks are trimmed, so " 5" reads as 5, but one part that is no number voids all three.
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[std::size_t(i)] = logfields::lineChars(line, first + 2 * i, first + 2 * i + 1).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return numbers;
}

} // namespace

bool clsHistorys::ReadBinaryLog(const QString &path)
{
    // Emptied before the walk so that the first header is not matched with the last date of an
    // earlier read.
    Globals::LastHistoryDate = logfields::EmptyDate();
    const DumpImage image = loadImage(path);
    if (!image.isLoaded())
        return false;

    clsHistory *current = nullptr;
    try {
        for (const qint32 region : {kFirstRegion, kSecondRegion}) {
            for (qint32 n = 0; n < kRegionBlocks; ++n) {
                const qint32 address = region + n * kBlockSize;
                const QByteArray block = image.bytes(address, kBlockSize);
                const trendlog::BlockBytes bytes(block);
                if (!bytes.isMark(0))
                    continue;
                const QString key = DumpRecordKey(address);
                clsHistory *candidate = &recordFor(key);

                qint32 position = 0;
                const clsHistory::HeaderResult header = candidate->parseHeader(block, position);
                if (header == clsHistory::HeaderResult::Damaged) {
                    // Where its items begin is unknown: the log is lost, and the continuation
                    // blocks after it belong to no record read.
                    dropRefusedRecord(key);
                    current = nullptr;
                    continue;
                }
                if (header == clsHistory::HeaderResult::NotAHeader)
                    candidate = current;
                position += 2;
                // Peeked without moving position, since the loop below has to hand the same item
                // to SetData.
                const qint16 kind = clsHistory::itemKind(bytes.peek(position));
                if (candidate && candidate->GasBaseInfo(LogBaseInfo::Dates).toDateTime() == Globals::LastHistoryDate
                    && Globals::LastHistoryKind == kind)
                    candidate = current;
                current = candidate;
                if (!current)
                    continue;
                // SetData has to move position past the item it reads, or the loop would not end.
                // With 7-byte items in a 256-byte block, the last possible item start is 249.
                while (position + kItemSize <= kBlockSize && bytes.peek(position) != kEndOfItems)
                    current->SetData(block, position);
            }
        }
    } catch (const Failure &) {
        return false;
    }
    return true;
}

bool clsHistorys::SetDatas(qint16 gasNo, const QString &line, qint16 testFlag)
{
    if (line.size() < kShortestLine)
        return false;
    if (Count() == 0)
        Add(kTextLineKey, 0);
    clsHistory *target = Item(kTextLineKey);
    if (!target)
        throw Failure(Failure::Kind::NotFound, QStringLiteral("Invalid procedure call or argument"));

    bool improper = false;
    QDateTime date = oledate::fromSerial(0);
    const auto ymd = threeNumbers(line, 3);
    // Two-digit years count from 2000: "240229" gives 29 February 2024, while "230229" gives an
    // invalid QDate and marks the line improper.
    const QDate day = ymd ? QDate(2000 + (*ymd)[0], (*ymd)[1], (*ymd)[2]) : QDate();
    if (day.isValid()) {
        date = wallclock::at(day);
        const auto hms = threeNumbers(line, 9);
        const QTime time = hms ? QTime((*hms)[0], (*hms)[1], (*hms)[2]) : QTime();
        if (time.isValid())
            date.setTime(time);
        else
            improper = true;
    } else {
        improper = true;
    }
    // Error is set whatever testFlag is; the filing and the log text below depend on it being 0.
    if (improper)
        target->setError(true);

    if (testFlag == 0) {
        // A valid day with a bad time is still filed, with the time wallclock::at gave it; without
        // a valid day nothing is filed.
        if (day.isValid()) {
            const QString beforeText = logfields::lineChars(line, 15, 19);
            const QString afterText = logfields::lineChars(line, 20, 24);
            const QString decimalsText = modMain::IsNumberText(beforeText) ? beforeText : afterText;
            target->AddHistory(gasNo, date, modGasCommon::ThresholdValue(beforeText),
                               modGasCommon::ThresholdValue(afterText), logfields::lineChars(line, 25, 34).trimmed(),
                               modGasCommon::DecimalsOf(decimalsText));
        }
        if (improper)
            clsHistory::SetSerialLog(QStringLiteral("<<< improper date in clsHistory.SetDatas() >>> ") + line);
    }
    return true;
}
