#include "link/CommLog.h"

#include "core/modBinaryDump.h"
#include "link/CommandFrame.h"

namespace commlog {

namespace {

const char *controlName(unsigned char code)
{
    switch (code) {
    case 2: return "[STX]";
    case 3: return "[ETX]";
    case 4: return "[EOT]";
    case 5: return "[ENQ]";
    case 6: return "[ACK]";
    case 21: return "[NAK]";
    case 23: return "[ETB]";
    case 26: return "[SUB]";
    case 27: return "[ESC]";
    default: return nullptr;
    }
}

// Places counted from the frame's STX.
constexpr qsizetype HeadStart = 5;
constexpr qsizetype DataStart = 10;
const QByteArray Mask = "****";

// Where the data of a frame carrying a password begins, or -1. Bytes before the STX (noise that
// a receive path kept) do not hide the head.
qsizetype passwordDataStart(const QByteArray &frame)
{
    const qsizetype stx = qMax<qsizetype>(0, frame.indexOf(commandframe::STX));
    const QByteArray head = frame.mid(stx + HeadStart, 3);
    if ((head != "MO," && head != "MP,") || frame.size() <= stx + DataStart)
        return -1;
    return stx + DataStart;
}

} // namespace

QString ToLogText(QByteArrayView frame)
{
    QString text;
    qsizetype i = 0;
    while (i < frame.size()) {
        const auto code = static_cast<unsigned char>(frame[i]);
        if (code >= 128) {
            // A run of bytes from 128 up: characters of the instrument's code page.
            qsizetype end = i;
            while (end < frame.size() && static_cast<unsigned char>(frame[end]) >= 128)
                ++end;
            text += modBinaryDump::BytesToText(frame.sliced(i, end - i).toByteArray(), 0, qint32(end - i));
            i = end;
            continue;
        }
        if (code >= 32 || code == '\r' || code == '\n')
            text += QLatin1Char(char(code));
        else if (const char *name = controlName(code))
            text += QLatin1String(name);
        else
            text += QStringLiteral("[%1]").arg(code, 2, 16, QLatin1Char('0')).toUpper();
        ++i;
    }
    return text;
}

QByteArray MaskSecrets(const QByteArray &frame)
{
    const qsizetype dataStart = passwordDataStart(frame);
    if (dataStart < 0)
        return frame;
    const qsizetype comma = frame.indexOf(',', dataStart);
    if (comma < 0)
        return frame;
    qsizetype end = frame.indexOf(commandframe::ETX, comma);
    if (end < 0)
        end = frame.size();
    QByteArray masked = frame;
    masked.replace(comma + 1, end - comma - 1, Mask);
    return masked;
}

QString FrameLogText(const QByteArray &frame)
{
    return ToLogText(MaskSecrets(frame));
}

} // namespace commlog
