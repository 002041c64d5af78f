// kvdorin-emulator: plays an instrument on a pseudo-terminal, so that kvdorin can be tried
// without one. It prints the device to give kvdorin in KVDORIN_SERIAL_PORT and every command it
// is sent; Enter switches the instrument on again after kvdorin switched it off, and a line
// "serial <number>" makes another instrument answer on the same line.

#include "support/EveryLogImage.h"
#include "support/InstrumentEmulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {

// A line "serial <number>" on the input makes the instrument answer with that serial number.
const QByteArray kSerialLine = "serial ";

// What the emulator reads on its input, for its help.
const QString kInputLines =
    QStringLiteral("\n\nLines it reads on its input while it runs:\n"
                   "  Enter              After kvdorin switched the instrument off, switches it on\n"
                   "                     again.\n"
                   "  serial <number>    From then on the instrument answers with that serial\n"
                   "                     number, as another instrument on the same line would.");

// Control characters of a frame as "[STX]" and the like, so that a command reads as a line.
QString readable(const QByteArray &bytes)
{
    // Static, so the table is built on the first call and shared by later ones. A control
    // character missing here still shows, as its number in hexadecimal.
    static const QHash<char, QString> names = {
        {instrumentframes::STX, QStringLiteral("[STX]")}, {instrumentframes::ETX, QStringLiteral("[ETX]")},
        {instrumentframes::EOT, QStringLiteral("[EOT]")}, {instrumentframes::ACK, QStringLiteral("[ACK]")},
        {instrumentframes::NAK, QStringLiteral("[NAK]")}, {instrumentframes::ETB, QStringLiteral("[ETB]")},
        {instrumentframes::SUB, QStringLiteral("[SUB]")}};
    QString text;
    // Each byte is judged by itself: a named one gives its name, another below 0x20 two
    // hexadecimal digits (0x0D reads "[0D]"), and the rest pass as Latin-1. The cast to unsigned
    // char keeps bytes from 0x80 up, negative where char is signed, out of the hexadecimal branch.
    for (const char byte : bytes) {
        const auto name = names.constFind(byte);
        if (name != names.cend())
            text += *name;
        else if (static_cast<unsigned char>(byte) < 0x20)
            text += QStringLiteral("[%1]").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
        else
            text += QLatin1Char(byte);
    }
    return text;
}

} // namespace

// The options are settled first, then the emulator gets its image, identity and pace. The
// handlers, which hold main's locals by reference, are connected before the event loop starts to
// serve frames and input lines.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvdorin-emulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays a KV-Dorin instrument on a pseudo-terminal. Start kvdorin with KVDORIN_SERIAL_PORT "
                       "set to the device it prints.")
        + kInputLines);
    parser.addHelpOption();
    const QCommandLineOption pace(QStringLiteral("pace"),
                                  QStringLiteral("Send no faster than the real line (115200 baud, 8E1)."));
    const QCommandLineOption busy(
        QStringLiteral("busy-polls"),
        QStringLiteral("Answer <n> completion polls of a clear or calibration with \"busy\"."), QStringLiteral("n"),
        QStringLiteral("2"));
    const QCommandLineOption blank(QStringLiteral("blank"),
                                   QStringLiteral("Serve a blank flash image instead of the sample one."));
    parser.addOption(pace);
    parser.addOption(busy);
    parser.addOption(blank);
    parser.addPositionalArgument(QStringLiteral("image"),
                                 QStringLiteral("Flash image to serve (1 MiB); without it a sample image that "
                                                "holds a log of every kind."),
                                 QStringLiteral("[image]"));
    // Ends the process itself on the help option or an unknown option, so no pseudo-terminal is
    // opened then.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    InstrumentEmulator emulator;
    if (!emulator.isOpen()) {
        err << "kvdorin-emulator: no pseudo-terminal: " << emulator.errorString() << Qt::endl;
        return 1;
    }

    // An image named on the command line wins over the blank option. With the option alone no
    // image is set, and the emulator keeps the one it was made with.
    if (!parser.positionalArguments().isEmpty()) {
        const QString path = parser.positionalArguments().first();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "kvdorin-emulator: cannot read " << path << ": " << file.errorString() << Qt::endl;
            return 1;
        }
        // One byte more than an image is asked for, so that a file that is too long shows: one of
        // 2 MiB gives ImageSize + 1 bytes, which differs from ImageSize as a short file's count
        // does. Either way there is only a warning and the run goes on.
        const QByteArray image = file.read(EmulatedInstrument::ImageSize + 1);
        if (image.size() != EmulatedInstrument::ImageSize)
            err << "kvdorin-emulator: " << path << " is not 1 MiB; it is cut or padded with 0xFF" << Qt::endl;
        emulator.setImage(image);
    } else if (!parser.isSet(blank)) {
        emulator.setImage(everylogimage::build().bytes());
    }

    emulator.setIdentity(InstrumentIdentity::sampleRunningNow());
    // A value that is no number becomes 0 here, as toInt() gives 0 for it.
    emulator.instrument().setBusyPolls(parser.value(busy).toInt());
    emulator.setPacing(parser.isSet(pace));

    // Qt::endl flushes too, so each command shows at once even when the output goes to a pipe.
    QObject::connect(&emulator, &InstrumentEmulator::frameReceived, &app,
                     [&](const QByteArray &body) { out << "> " << readable(body) << Qt::endl; });
    QObject::connect(&emulator, &InstrumentEmulator::poweredOff, &app,
                     [&] { out << "The instrument switched itself off. Press Enter to switch it on." << Qt::endl; });
    // The input is watched from the event loop, since a blocking read would keep the emulator from
    // running while it waits for a line.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        // A terminal in its usual line mode hands over one line for each read, so what is read is
        // taken as one line.
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // At the end of input the descriptor stays readable, and the notifier would fire without
        // pause if left enabled.
        if (count <= 0) {
            input.setEnabled(false); // no terminal: keep running until interrupted
            return;
        }
        // Enter alone becomes an empty line. The word "serial" without a number loses its trailing
        // space, so it misses the prefix and counts as any other line.
        const QByteArray line = QByteArray(buffer, count).trimmed();
        if (line.startsWith(kSerialLine)) {
            // Starts from a copy of the present identity, so that only the serial number and the
            // clock are replaced.
            InstrumentIdentity identity = emulator.instrument().identity();
            identity.clock = emulator.instrument().clock(); // the clock runs on
            // The number is made exactly 20 characters: "serial 12345" gives "12345" and 15
            // spaces, and a number of 25 characters keeps its first 20.
            identity.serialNo = line.mid(kSerialLine.size()).trimmed().leftJustified(20, ' ', true);
            emulator.setIdentity(identity);
            out << "The instrument answers serial number " << identity.serialNo.trimmed() << Qt::endl;
            return;
        }
        // Any line that sets no serial number gets here, not Enter alone; it has no effect while
        // the instrument is on.
        if (!emulator.isPoweredOn()) {
            emulator.powerOn();
            out << "The instrument is on." << Qt::endl;
        }
    });

    out << "Instrument on " << emulator.slavePath() << Qt::endl
        << "Start kvdorin with: KVDORIN_SERIAL_PORT=" << emulator.slavePath() << " ./run" << Qt::endl;
    return app.exec();
}
