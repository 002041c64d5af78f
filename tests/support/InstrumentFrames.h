#pragma once

#include <QByteArray>

// The frames of the instrument protocol, as bytes on the line:
//   command:  STX "0001" body ETX checksum EOT  (ETB for continuation and negative acknowledge)
//   reply:    STX "0001" head "," result data ETX checksum EOT
// The checksum is two upper-case hexadecimal digits: the two's complement of the low byte of the
// sum of the bytes from STX through ETX.
namespace instrumentframes {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char ETB = 0x17;
constexpr char SUB = 0x1A;

// Bytes of a flash block reply: STX "0001" "EP,R," ACK and the block number in four hexadecimal
// digits (15 bytes), the 256 data bytes, ETX, the checksum, EOT.
constexpr int BlockSize = 256;
constexpr int BlockReplyHead = 15;
constexpr int BlockReplySize = BlockReplyHead + BlockSize + 4;

// `value` in upper-case hexadecimal, at least `width` digits.
QByteArray hexDigits(int value, int width);

QByteArray checksumDigits(const QByteArray &stxThroughEtx);
QByteArray frame(const QByteArray &body, char terminator = EOT);
// head: the four characters "XX,K" of the command answered.
QByteArray reply(const QByteArray &head, char result, const QByteArray &data = {});
// The body of the request for flash block `block`: "EP,R," and the block number in four digits.
QByteArray blockRequest(int block);
QByteArray blockReply(int block, const QByteArray &data);
// A frame whose checksum digits do not match its bytes.
QByteArray withBadChecksum(const QByteArray &frame);

// One frame cut out of the bytes on the line.
struct Frame
{
    QByteArray raw;  // STX through the terminator
    QByteArray body; // between "0001" and ETX
    char terminator = 0;
    bool checksumOk = false;
};

// Takes the first complete frame off the front of `bytes`, dropping anything before its STX;
// nothing when no complete frame is there yet.
bool takeFrame(QByteArray &bytes, Frame &frame);

} // namespace instrumentframes
