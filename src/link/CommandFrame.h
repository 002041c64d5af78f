#pragma once

#include <QByteArray>
#include <QtGlobal>

// The command frames of the instrument protocol, as bytes on the line:
//   STX "0001" body ETX checksum terminator
// The terminator is EOT for a command, ETB for the continuation and negative-acknowledge frames.
// The checksum is two upper-case hexadecimal digits: the two's complement of the low byte of the
// sum of the bytes from STX through ETX. Replies repeat the head of the command, then a comma and
// a result character (ACK accepted, NAK refused, SUB still busy) before their data.
namespace commandframe {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char ETB = 0x17;
constexpr char SUB = 0x1A;
constexpr char CR = 0x0D;

// Bytes of a binary block reply around its data: STX and the 14-byte reply head before it; ETX,
// the two checksum digits and the terminator after it.
constexpr int BlockHeadLength = 15;
constexpr int BlockTailLength = 4;

// A number as upper-case hexadecimal digits, padded with zeros to at least `width` digits: the
// form of block, page, channel and entry numbers and of checksums.
QByteArray HexDigits(int value, int width);

// The two's complement of the low byte of the sum of the bytes, 0 to 255.
int ReplyChecksum(QByteArrayView bytes);
// Two upper-case hexadecimal digits of ReplyChecksum.
QByteArray ChecksumDigits(QByteArrayView stxThroughEtx);

// STX, "0001", body, ETX, checksum, terminator.
QByteArray BuildFrame(QByteArrayView body, char terminator = EOT);

// The command head of a frame sent: the five characters of its body from "0001" on ("GJ,R,");
// seven when the frame holds "IH".
QByteArray CommandHead(const QByteArray &frame);
// The answer to a reply that continues (ACK) or that was refused (NAK): STX "0001", the command
// head of the last frame sent, ACK or NAK, ETX, checksum, ETB.
QByteArray ContinuationFrame(const QByteArray &lastFrame, char acknowledge);

// The block checksum test on a whole block reply: bytes 0 to size - 4 summed and compared with
// the digits at size - 3 and size - 2 (the last byte is the terminator). False for fewer than
// four bytes.
bool BlockChecksumOk(QByteArrayView blockReply);

// The reply head ("GJ,R"): the four characters after the address, counted as the reply parser
// counts them, among the characters from 32 to 127.
constexpr int ReplyHeadLength = 4;
QByteArray ReplyHead(QByteArrayView reply);

// The smallest of the positions that is not 0; 0 when all are 0.
int FirstTerminator(int first, int second, int third);

// The text without the characters below 32 and from 128 up.
QByteArray PrintableOnly(QByteArrayView text);

// True when every character is printable ASCII (0x20 to 0x7E): the only characters a body may
// carry, so that no name or password can end a frame or carry a second command.
bool IsFrameText(QByteArrayView text);

// Frames the instrument never gets twice: after a time-out or a refused reply they are not resent.
bool IsNeverResent(const QByteArray &frame);

} // namespace commandframe
