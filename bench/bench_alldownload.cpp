// Runs the Complete Download command of the real main window against the instrument emulator
// paced at the line rate (115200 baud, 8E1: 11 bits a byte, in both directions), on a full image:
// every region the transfer reads holds records. Prints the time of the whole command
// (information read, flash transfer, imports) against the time the line needs for every byte
// exchanged, and the share of each part.
//
//     bench_alldownload            the fast transfer (the setting "COMPLETELY READ" off)
//     bench_alldownload complete   the complete transfer of blocks 0 to 2575

#include "core/Globals.h"
#include "core/TextResources.h"
#include "link/modAddLib.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "shell/frmMain.h"
#include "support/EmulatedInstrument.h"
#include "support/FullDownloadImage.h"
#include "support/InstrumentEmulator.h"
#include "support/InstrumentIdentity.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// The bytes of the frames received and of the instrument's answers to them.
qint64 bytesExchanged(const QList<instrumentframes::Frame> &frames, const InstrumentIdentity &identity,
                      const QByteArray &image)
{
    EmulatedInstrument answers;
    answers.setIdentity(identity);
    answers.setImage(image);
    qint64 bytes = 0;
    for (const instrumentframes::Frame &frame : frames)
        bytes += frame.raw.size() + answers.answer(frame).reply.size();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    testmain::BenchApplication app(argc, argv);
    modMain::setTextLanguage(modMain::TextLanguage::English);

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    InstrumentEmulator emulator;
    if (!emulator.isOpen()) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(emulator.errorString()));
        return 1;
    }
    const QByteArray image = fulldownloadimage::build();
    emulator.setImage(image);
    const InstrumentIdentity identity = InstrumentIdentity::sampleRunningNow();
    emulator.setIdentity(identity);
    qputenv("KVDORIN_SERIAL_PORT", emulator.slavePath().toLocal8Bit());
    {
        QFile settings(QDir(folder.path()).filePath(QStringLiteral("KVDorin.ini")));
        if (!settings.open(QIODevice::WriteOnly))
            return 1;
        settings.write("Timeout\t2\r\nRetry\t3\r\n");
        if (app.arguments().contains(QStringLiteral("complete")))
            settings.write("Completely Read\tTRUE\r\n");
    }

    const dialogs::Script quiet;
    frmMain window;
    if (!window.Load())
        return 1;
    window.show();
    QPushButton *completeDownload = window.pages.download->cmdDown[0];
    if (!QTest::qWaitFor([&] { return window.uclKV5750->Connected() && completeDownload->isEnabled(); }, 5000)) {
        std::fprintf(stderr, "the link did not connect\n");
        return 1;
    }
    emulator.setPacing(true);
    emulator.clearFrames();

    QElapsedTimer clock;
    qint64 firstBlockMs = -1;
    qint64 lastFrameMs = 0;
    qint64 lastInformationFrameMs = 0;
    int informationFrames = 0;
    QObject::connect(&emulator, &InstrumentEmulator::frameReceived, &emulator, [&](const QByteArray &body) {
        lastFrameMs = clock.elapsed();
        if (body.startsWith("EP,R,") && firstBlockMs < 0)
            firstBlockMs = lastFrameMs;
        if (firstBlockMs < 0) {
            ++informationFrames;
            lastInformationFrameMs = lastFrameMs;
        }
    });
    clock.start();
    completeDownload->click();
    const qint64 totalMs = clock.elapsed();

    const QList<instrumentframes::Frame> frames = emulator.frames();
    const qint64 informationBytes = bytesExchanged(frames.mid(0, informationFrames), identity, image);
    const qint64 allBytes = bytesExchanged(frames, identity, image);
    const double wire = InstrumentEmulator::lineSeconds(allBytes);
    const double total = totalMs / 1000.0;
    qint64 logs = 0;
    {
        dao::Database db(Globals::DatabasePath);
        logs = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_Head")).toLongLong();
    }
    std::printf("%s transfer: %lld frames, %lld bytes, wire %.2f s, command %.2f s, ratio %.3f\n",
                Globals::CompletelyRead ? "complete" : "fast", static_cast<long long>(frames.size()),
                static_cast<long long>(allBytes), wire, total, total / wire);
    std::printf("  information read: %d frames, wire %.2f s, %.2f s to its last frame\n", informationFrames,
                InstrumentEmulator::lineSeconds(informationBytes), lastInformationFrameMs / 1000.0);
    std::printf("  from there to the first block request (latest results stored, the transfer's start pause): "
                "%.2f s\n",
                (firstBlockMs - lastInformationFrameMs) / 1000.0);
    std::printf("  transfer (from the first block request to the serial number read again): %.2f s\n",
                (lastFrameMs - firstBlockMs) / 1000.0);
    std::printf("  imports: %.2f s, %lld logs stored\n", (totalMs - lastFrameMs) / 1000.0,
                static_cast<long long>(logs));
    return logs > 0 ? 0 : 1;
}
