// Transfers the flash image from the instrument emulator paced at the real line rate (115200 baud,
// 8E1: 11 bits a byte, in both directions) with the complete and with the fast transfer, and
// compares each transfer's time with the time the line needs for every byte exchanged.
//
// The image: an instrument in use. Power events, three alarm trends, part of the snapshots, half
// of the interval ring, alarm events and calibration history hold data; the rest is blank.
//
// Each transfer begins with its one-second start pause; the figures are given with and without it.

#include "core/Globals.h"
#include "link/uclKvif.h"
#include "support/DumpImageBuilder.h"
#include "support/InstrumentEmulator.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

QByteArray imageInUse()
{
    DumpImageBuilder image;
    image.usedBlocks(0, 20); // power events
    for (int segment = 0; segment < 3; ++segment)
        image.usedBlocks(256 + 48 * segment, 256 + 48 * segment + 40); // alarm trends
    image.usedBlocks(736, 850);                                        // snapshots
    image.usedBlocks(992, 1135);                                       // half of the interval ring
    image.usedBlocks(1280, 1330);                                      // alarm events
    image.usedBlocks(1792, 1830);                                      // calibration history
    return image.bytes();
}

// Runs one transfer and prints its figures; false when it failed.
bool measure(const char *name, uclKvif &link, InstrumentEmulator &emulator, const std::function<bool()> &transfer)
{
    emulator.clearFrames();
    QElapsedTimer clock;
    qint64 firstRequestMs = -1;
    // The link's turnaround: from a block taken in (its progress text) to the next request at the
    // instrument.
    qint64 blockInNs = -1;
    qint64 turnaroundNs = 0;
    int turnarounds = 0;
    const auto requests =
        QObject::connect(&emulator, &InstrumentEmulator::frameReceived, &link, [&](const QByteArray &) {
            if (firstRequestMs < 0)
                firstRequestMs = clock.elapsed();
            if (blockInNs >= 0) {
                turnaroundNs += clock.nsecsElapsed() - blockInNs;
                ++turnarounds;
            }
        });
    const auto blocksIn = QObject::connect(&link, &uclKvif::DumpMessage, &emulator, [&](const QString &text) {
        blockInNs = text.startsWith(QStringLiteral("Get FLASH Image ")) ? clock.nsecsElapsed() : -1;
    });
    clock.start();
    const bool done = transfer();
    const qint64 totalMs = clock.elapsed();
    QObject::disconnect(requests);
    QObject::disconnect(blocksIn);

    qint64 bytes = 0;
    for (const instrumentframes::Frame &frame : emulator.frames())
        bytes += frame.raw.size() + instrumentframes::BlockReplySize;
    const double wire = InstrumentEmulator::lineSeconds(bytes);
    const double total = totalMs / 1000.0;
    const double blocks = (totalMs - firstRequestMs) / 1000.0;
    std::printf("%-8s %s: %lld blocks, %lld bytes, wire %.2f s, transfer %.2f s (ratio %.3f), "
                "without the start pause %.2f s (ratio %.3f); link turnaround %.3f ms a block\n",
                name, done ? "done" : "FAILED", static_cast<long long>(emulator.frames().size()),
                static_cast<long long>(bytes), wire, total, total / wire, blocks, blocks / wire,
                turnarounds ? turnaroundNs / 1e6 / turnarounds : 0.0);
    return done;
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication app(argc, argv);

    QTemporaryDir folder;
    Globals::StartFolder = folder.path();
    InstrumentEmulator emulator;
    if (!emulator.isOpen()) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(emulator.errorString()));
        return 1;
    }
    emulator.setImage(imageInUse());
    qputenv("KVDORIN_SERIAL_PORT", emulator.slavePath().toLocal8Bit());

    uclKvif link;
    link.setSerialComm(true);
    link.setCommPort(serialport::OverridePortNumber);
    link.setSettings(QStringLiteral("115200,e,8,1"));
    link.setTimeout(2);
    link.setRetry(3);
    link.setPortOpen(true);
    link.setConnectStatus(uclKvif::Connecting);
    if (!QTest::qWaitFor([&] { return link.Connected() && link.Status() == uclKvif::StatusDone; }, 5000)) {
        std::fprintf(stderr, "the link did not connect\n");
        return 1;
    }
    emulator.setPacing(true);

    const QString path = folder.filePath(QStringLiteral("KVDorin.DAT"));
    const bool complete = measure("complete", link, emulator, [&] { return link.GetBinDump(path, 0, 2575); });
    const bool fast = measure("fast", link, emulator, [&] { return link.GetFastBinDump(path); });
    return complete && fast ? 0 : 1;
}
