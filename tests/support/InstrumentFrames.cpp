#include "support/InstrumentFrames.h"

namespace instrumentframes {

QByteArray checksumDigits(const QByteArray &stxThroughEtx)
{
    unsigned sum = 0;
    for (const char byte : stxThroughEtx)
        sum += static_cast<unsigned char>(byte);
    const unsigned checksum = (256 - sum % 256) % 256;
    return QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0');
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

QByteArray blockReply(int block, const QByteArray &data)
{
    QByteArray bytes = STX + QByteArray("0001EP,R,") + ACK
        + QByteArray::number(block, 16).toUpper().rightJustified(4, '0') + data + ETX;
    return bytes + checksumDigits(bytes) + EOT;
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
    if (etx < 0 || bytes.size() < etx + 4)
        return false;
    frame.raw = bytes.left(etx + 4);
    bytes.remove(0, etx + 4);
    frame.body = etx >= 5 ? frame.raw.mid(5, etx - 5) : QByteArray();
    frame.terminator = frame.raw.back();
    frame.checksumOk = checksumDigits(frame.raw.left(etx + 1)) == frame.raw.mid(etx + 1, 2);
    return true;
}

} // namespace instrumentframes
