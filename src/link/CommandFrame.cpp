/*
 * Builds the command frames sent to the instrument and takes apart the replies that come back.
 * BuildFrame wraps a body in address, checksum and terminator, and ContinuationFrame reuses it
 * with the head of the frame sent last. The sending and the checking side share ChecksumDigits, so
 * both follow one checksum rule. The functions keep no state, so a caller must hold on to its last
 * frame to continue an exchange.
 */
#include "link/CommandFrame.h"

#include <algorithm>
#include <array>

namespace commandframe {

namespace {

constexpr QByteArrayView Address = "0001";
constexpr int HeadStart = 5; // after STX and the address

// The commands whose write has an effect that must not happen twice (a data clear, a default
// restore, a zero calibration, a calibration factor write).
constexpr std::array<QByteArrayView, 4> NeverResentHeads = {"UX,W", "XC,W", "SZ,W", "S1,W"};

} // namespace

int ReplyChecksum(QByteArrayView bytes)
{
    unsigned sum = 0;
    for (const char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    // The outer remainder turns 256 into 0 when the sum is a multiple of 256. For the body "GJ,R,"
    // the bytes from STX through ETX sum to 513, so 513 % 256 = 1 and the result is 255, written
    // "FF".
    return static_cast<int>((256 - sum % 256) % 256);
}

QByteArray HexDigits(int value, int width)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

QByteArray ChecksumDigits(QByteArrayView stxThroughEtx)
{
    return HexDigits(ReplyChecksum(stxThroughEtx), 2);
}

QByteArray BuildFrame(QByteArrayView body, char terminator)
{
    QByteArray frame;
    frame.reserve(body.size() + 10);
    frame.append(STX).append(Address).append(body).append(ETX);
    // The digits are computed while the frame ends in ETX, so neither they nor the terminator
    // enter the sum.
    frame.append(ChecksumDigits(frame)).append(terminator);
    return frame;
}

QByteArray CommandHead(const QByteArray &frame)
{
    return frame.mid(HeadStart, frame.contains("IH") ? 7 : 5);
}

QByteArray ContinuationFrame(const QByteArray &lastFrame, char acknowledge)
{
    return BuildFrame(CommandHead(lastFrame) + acknowledge, ETB);
}

bool BlockChecksumOk(QByteArrayView blockReply)
{
    const qsizetype size = blockReply.size();
    // Four bytes are the least that leave one byte to sum before the two digits and the
    // terminator.
    if (size < 4)
        return false;
    // Compared character for character with the upper-case digits.
    return ChecksumDigits(blockReply.first(size - 3)) == blockReply.sliced(size - 3, 2);
}

QByteArray ReplyHead(QByteArrayView reply)
{
    // Filtering first drops the STX, so the address starts at 0 here and not at 1 as in the raw
    // reply. A reply too short to reach past the address gives an empty head.
    return PrintableOnly(reply).mid(Address.size(), ReplyHeadLength);
}

int FirstTerminator(int first, int second, int third)
{
    int smallest = 0;
    for (const int position : {first, second, third}) {
        // Zero stands for a terminator that was not found, so it must not win as the smallest: 0,
        // 12 and 9 give 9.
        if (position != 0 && (smallest == 0 || position < smallest))
            smallest = position;
    }
    return smallest;
}

QByteArray PrintableOnly(QByteArrayView text)
{
    QByteArray printable;
    printable.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code < 128)
            printable.append(c);
    }
    return printable;
}

bool IsFrameText(QByteArrayView text)
{
    // An empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code >= 0x20 && code <= 0x7E;
    });
}

bool IsNeverResent(const QByteArray &frame)
{
    return std::any_of(NeverResentHeads.begin(), NeverResentHeads.end(),
                       [&frame](QByteArrayView head) { return frame.contains(head); });
}

} // namespace commandframe
