#pragma once

// An instrument on a pseudo-terminal (support/InstrumentEmulator.h) whose flash image a program
// started as a user's shell starts it (StartedProgram.h) downloads by itself as it starts (the
// automatic download): it answers a little late, so that the transfer lasts, and the settings file
// the program is given makes it download at its start and give up soon on an instrument that falls
// silent. Header-only.

#include "support/EveryLogImage.h"
#include "support/InstrumentEmulator.h"
#include "support/InstrumentIdentity.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace transferunderway {

// Blocks of the flash image the instrument sends before the transfer counts as under way.
inline constexpr int kBlocks = 20;

// Makes `emulator` such an instrument.
inline void prepare(InstrumentEmulator &emulator)
{
    // Each answer this late, so that the transfer lasts.
    constexpr int kReplyDelayMs = 5;
    emulator.setIdentity(InstrumentIdentity::sampleRunningNow(0));
    emulator.setImage(everylogimage::build().bytes());
    emulator.setReplyDelay(kReplyDelayMs);
}

// The lines of the program's settings file that make it download at its start, and wait for an
// instrument that falls silent one second, once.
inline QStringList settingsLines()
{
    return {QStringLiteral("Timeout\t1"), QStringLiteral("Retry\t1"),
            QStringLiteral("Auto Load Mode\tTrue\tFalse\tFalse")};
}

// Runs `underWay` from the instrument's events, once, as the instrument is asked for the kBlocks-th
// block of the image; `blocks` counts the blocks asked meanwhile. The connection, to be cut once the
// test has no more use for it.
inline QMetaObject::Connection whenUnderWay(InstrumentEmulator &emulator, int &blocks, std::function<void()> underWay)
{
    return QObject::connect(&emulator, &InstrumentEmulator::frameReceived, &emulator,
                            [&blocks, underWay = std::move(underWay)](const QByteArray &body) {
                                if (body.startsWith("EP,R") && ++blocks == kBlocks)
                                    underWay();
                            });
}

} // namespace transferunderway
