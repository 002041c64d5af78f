/*
 * Builds and parses the frames as plain byte arrays, with no state kept between calls. Replies and
 * block replies go through frame, which appends the checksum, and takeFrame computes the same
 * checksum to judge what came in. The caller keeps the buffer that takeFrame consumes.
 */
#include "support/InstrumentFrames.h"

namespace instrumentframes {

QByteArray hexDigits(int value, int width)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

QByteArray checksumDigits(const QByteArray &stxThroughEtx)
{
    unsigned sum = 0;
    for (const char byte : stxThroughEtx)
        sum += static_cast<unsigned char>(byte);
    // The outer remainder turns 256 into 0: a sum of 512 gives "00", not "100".
    return hexDigits(int((256 - sum % 256) % 256), 2);
}

QByteArray frame(const QByteArray &body, char terminator)
{
    QByteArray bytes = STX + QByteArray("0001") + body + ETX;
    return bytes + checksumDigits(bytes) + terminator;
}

QByteArray reply(const QByteArray &head, char result, const QByteArray &data)
{
    return frame(head + ',' + result + data);
}

QByteArray blockRequest(int block)
{
    return "EP,R," + hexDigits(block, 4);
}

QByteArray blockReply(int block, const QByteArray &data)
{
    return reply("EP,R", ACK, hexDigits(block, 4) + data);
}

QByteArray withBadChecksum(const QByteArray &frame)
{
    if (frame.size() < 4)
        return frame;
    QByteArray bad = frame;
    const QByteArray right = checksumDigits(frame.left(frame.size() - 3));
    const QByteArray wrong = right == "00" ? QByteArray("01") : QByteArray("00");
    bad.replace(bad.size() - 3, 2, wrong);
    return bad;
}

bool takeFrame(QByteArray &bytes, Frame &frame)
{
    const qsizetype start = bytes.indexOf(STX);
    if (start < 0) {
        bytes.clear();
        return false;
    }
    bytes.remove(0, start);
    const qsizetype etx = bytes.indexOf(ETX);
    // ETX, two checksum digits and the terminator make the four bytes; until they are in, the
    // buffer is kept for the next call.
    if (etx < 0 || bytes.size() < etx + 4)
        return false;
    frame.raw = bytes.left(etx + 4);
    bytes.remove(0, etx + 4);
    // The five bytes skipped are STX and the four characters after it; a frame too short to hold
    // them has an empty body.
    frame.body = etx >= 5 ? frame.raw.mid(5, etx - 5) : QByteArray();
    frame.terminator = frame.raw.back();
    frame.checksumOk = checksumDigits(frame.raw.left(etx + 1)) == frame.raw.mid(etx + 1, 2);
    return true;
}

} // namespace instrumentframes
