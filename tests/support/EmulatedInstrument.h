#pragma once

#include "support/InstrumentFrames.h"
#include "support/InstrumentIdentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>

// How the instrument answers its commands, without any line: one command frame in, the reply
// bytes out. It holds the identity and settings, the 1 MiB flash image served in blocks by
// "EP,R", the 32 KiB second memory listed in pages by "EF,R", and the clock.
//
// Reads answer from the identity; writes change it and answer with the value the instrument now
// holds, in the format of the read (so a write of GT in decimal is answered in hexadecimal, as
// the instrument stores numbers, not texts). Commands it does not know, reads it has no data for
// and malformed writes are refused with NAK.
class EmulatedInstrument
{
public:
    static constexpr int ImageSize = 1048576;
    static constexpr int SecondMemorySize = 32768;
    static constexpr int PageSize = 128;

    struct Answer
    {
        QByteArray reply;      // empty: no answer
        bool powerOff = false; // the instrument switches itself off after this reply
    };

    EmulatedInstrument();

    const InstrumentIdentity &identity() const { return m_identity; }
    void setIdentity(const InstrumentIdentity &identity);
    // The flash image; a shorter image is padded with 0xFF, a longer one cut to 1 MiB.
    const QByteArray &image() const { return m_image; }
    void setImage(const QByteArray &image);
    const QByteArray &secondMemory() const { return m_secondMemory; }
    void setSecondMemory(const QByteArray &memory);
    // Completion polls answered "still busy" (SUB) after each data clear, default restore, "LR"
    // operation and zero calibration, before the one that reports completion. 0 at start.
    void setBusyPolls(int polls) { m_busyPolls = qMax(0, polls); }
    // The instrument clock now.
    QDateTime clock() const;

    Answer answer(const instrumentframes::Frame &frame);

private:
    QByteArray read(const QByteArray &head, const QByteArray &code, const QByteArray &argument) const;
    QByteArray write(const QByteArray &head, const QByteArray &code, const QByteArray &data);
    QByteArray list(const QByteArray &head, const QByteArray &data);
    QByteArray identityText(const QByteArray &head, const QByteArray &data);
    QByteArray gasTable(const QByteArray &head, const QByteArray &data);
    QByteArray block(const QByteArray &head, const QByteArray &data) const;
    QByteArray page(const QByteArray &head, const QByteArray &data) const;
    QByteArray poll(const QByteArray &head, const QByteArray &result);
    void setClock(const QByteArray &digits);

    InstrumentIdentity m_identity;
    QByteArray m_image;
    QByteArray m_secondMemory;
    QElapsedTimer m_clockAge; // since the clock was last set
    int m_busyPolls = 0;
    int m_busyLeft = 0;
};
