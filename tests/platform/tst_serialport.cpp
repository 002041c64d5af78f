/*
 * Tests the serial port in two ways: the rules for settings texts and for port numbers and device
 * paths are asked directly, and a live port runs against a pseudo-terminal held by the test. What
 * the test writes to the terminal comes back through OnComm, whose recording handler drains Input;
 * what goes into Output is read from the terminal's other end. The tests share the process
 * environment and the modem-line values in modemlines, so environment objects put back what they
 * changed and cleanup resets the lines. A test that needs particular lines sets them before it
 * opens the port.
 */
#include "platform/SerialPort.h"
#include "support/ModemLines.h"
#include "support/PseudoTerminal.h"

#include <QTimer>
#include <QtTest>

#include <algorithm>

#include <sys/ioctl.h>

namespace {

// Sets an environment variable for the life of the object.
class EnvironmentVariable
{
public:
    // The initialisers read the old state before the body overwrites it. Two objects for the same
    // name may nest, as each restores what it found and the inner one goes first.
    EnvironmentVariable(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object; the callers here
    // pass string literals.
    const char *m_name;
    // qgetenv gives an empty array both for an unset variable and for an empty one. This flag
    // tells them apart, so that an unset variable is removed again and not left set to nothing.
    bool m_wasSet;
    QByteArray m_old;
};

constexpr int TestPortNumber = 42;

// A serial port open on the slave end of a pseudo-terminal, numbered through KVDORIN_COM42,
// with every event and received byte recorded.
struct PortOnPseudoTerminal
{
    // Declared ahead of mapping, whose initialiser asks it for the slave path; members are built
    // in order of declaration. At the end the port goes before the variable, and the variable
    // before the terminal.
    PseudoTerminal pty;
    EnvironmentVariable mapping{"KVDORIN_COM42", pty.slavePath().toLocal8Bit()};
    SerialPort port;
    QList<int> events;
    QByteArray received;

    PortOnPseudoTerminal()
    {
        // Connected before a test can add its own handler, and Qt calls handlers in the order of
        // connection. A test's handler therefore finds the event already listed and the bytes
        // already moved from the port to `received`.
        QObject::connect(&port, &SerialPort::OnComm, [this](int event) {
            events << event;
            if (event == SerialPort::EvReceive)
                received += port.Input();
        });
    }

    // The chain stops at the first refusal and returns false. The number has to be set before the
    // port opens, since an open port refuses a new one.
    bool open(const QString &settings = QStringLiteral("115200,e,8,1"))
    {
        return pty.isOpen() && port.setCommPort(TestPortNumber) && port.setSettings(settings)
               && port.setHandshaking(SerialPort::NoHandshaking) && port.setPortOpen(true);
    }

    // Everything the port sent, once `count` bytes are there (or after five seconds).
    QByteArray sent(int count)
    {
        // Grows with each look, so output arriving in pieces is joined. The result of the wait is
        // dropped on purpose: after a timeout the short text fails the caller's comparison, which
        // shows what did arrive. More than `count` bytes may come back if the last read brought
        // them.
        QByteArray bytes;
        (void)QTest::qWaitFor([&] { return (bytes += pty.readAvailable()).size() >= count; }, 5000);
        return bytes;
    }
};

// The ModemStatus bits of a device's modem lines (TIOCM_* bits).
int modemStatusOf(int lines)
{
    // Each line is translated on its own and other TIOCM bits are dropped: TIOCM_DSR | TIOCM_CD
    // gives DsrLine alone, and 0 gives 0.
    return ((lines & TIOCM_CTS) ? SerialPort::CtsLine : 0) | ((lines & TIOCM_DSR) ? SerialPort::DsrLine : 0);
}

// The full range includes the bytes a terminal may treat specially, such as NUL, carriage return,
// line feed, XON (0x11) and XOFF (0x13). A port that left such handling on would change or lose
// some of them.
QByteArray everyByteValue()
{
    QByteArray bytes;
    // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
    // not end.
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}

} // namespace

class tst_SerialPort : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void settingsTexts_data();
    void settingsTexts();
    void malformedSettingsTexts_data();
    void malformedSettingsTexts();

    void portNumbersAndDevices_data();
    void portNumbersAndDevices();
    void devicesOutsideTheRule_data();
    void devicesOutsideTheRule();
    void comVariablePointsNumberAtAnyPath();
    void overrideDeviceHasItsOwnNumber();

    void bytesBothWaysOverPseudoTerminal();
    void dataReachesLinkWaitingInNestedLoop();
    void pseudoTerminalModemLinesNeverBothOff();
    void modemLineChangesAreEvents_data();
    void modemLineChangesAreEvents();
    void onePollReadsTheModemLines();
    void cutLineIsLostLink_data();
    void cutLineIsLostLink();
    void closedPortRefusesOutputAndInput();
    void portNumberFixedWhileOpen();
    void missingDeviceDoesNotOpen();
    void handshakingModes();
};

void tst_SerialPort::cleanup()
{
    // QtTest calls this after each data row, also after a failed one, so lines set by one test do
    // not reach the next. The value -1 is the one the pseudo-terminal row of cutLineIsLostLink
    // uses.
    modemlines::lines = -1;
}

void tst_SerialPort::settingsTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");

    // The enum values are cast to int because QtTest checks the type of each value against the
    // type of its column.
    QTest::newRow("link default") << "115200,e,8,1" << 115200 << int(QSerialPort::EvenParity) << 8
                                  << int(QSerialPort::OneStop);
    QTest::newRow("persisted default") << "9600,n,8,1" << 9600 << int(QSerialPort::NoParity) << 8
                                       << int(QSerialPort::OneStop);
    QTest::newRow("upper case, odd, 7, 2")
        << "19200,O,7,2" << 19200 << int(QSerialPort::OddParity) << 7 << int(QSerialPort::TwoStop);
    QTest::newRow("mark, 5, 1.5") << "1200,m,5,1.5" << 1200 << int(QSerialPort::MarkParity) << 5
                                  << int(QSerialPort::OneAndHalfStop);
    QTest::newRow("space, 6") << "300,s,6,1" << 300 << int(QSerialPort::SpaceParity) << 6 << int(QSerialPort::OneStop);
    QTest::newRow("blanks around fields")
        << " 4800 , E , 8 , 1 " << 4800 << int(QSerialPort::EvenParity) << 8 << int(QSerialPort::OneStop);
}

void tst_SerialPort::settingsTexts()
{
    QFETCH(QString, text);
    const auto settings = serialport::parseSettings(text);
    QVERIFY(settings);
    QTEST(int(settings->baudRate), "baud");
    QTEST(int(settings->parity), "parity");
    QTEST(int(settings->dataBits), "dataBits");
    QTEST(int(settings->stopBits), "stopBits");

    // The port hands back the text as it was given, not a tidied form: the row with blanks must
    // return its blanks and its capital E.
    SerialPort port;
    QVERIFY(port.setSettings(text));
    QCOMPARE(port.Settings(), text);
}

void tst_SerialPort::malformedSettingsTexts_data()
{
    QTest::addColumn<QString>("text");
    // The rows cover a wrong number of fields, a baud rate that is not a positive whole number, an
    // unknown or longer parity, data bits of 4 and 9 just outside the accepted 5 to 8, and stop
    // bits other than 1, 1.5 and 2. Numerically equal is not enough: 1.0 stop bits is refused.
    for (const char *text : {"", "115200", "115200,e,8", "115200,e,8,1,1", "fast,e,8,1", "0,e,8,1", "-9600,e,8,1",
                             "9600.5,e,8,1", "9600,x,8,1", "9600,,8,1", "9600,even,8,1", "9600,e,9,1", "9600,e,4,1",
                             "9600,e,,1", "9600,e,8,3", "9600,e,8,0", "9600,e,8,1.0", "9600;e;8;1"})
        QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text);
}

void tst_SerialPort::malformedSettingsTexts()
{
    QFETCH(QString, text);
    QVERIFY(!serialport::parseSettings(text));

    // Good settings go in first, so that the last comparison shows a refused text leaving them
    // untouched.
    SerialPort port;
    QVERIFY(port.setSettings(QStringLiteral("115200,e,8,1")));
    QVERIFY(!port.setSettings(text));
    QCOMPARE(port.Settings(), QStringLiteral("115200,e,8,1"));
}

// The rows hold the ends of three ranges: 1 to 99 give ttyS with the number less 1, 100 to 199
// give ttyUSB with the number less 100, and 200 to 299 give ttyACM with the number less 200. So
// COM4 is ttyS3 and 112 is ttyUSB12.
void tst_SerialPort::portNumbersAndDevices_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");
    QTest::newRow("first serial") << 1 << "/dev/ttyS0";
    QTest::newRow("COM4") << 4 << "/dev/ttyS3";
    QTest::newRow("last serial") << 99 << "/dev/ttyS98";
    QTest::newRow("first USB") << 100 << "/dev/ttyUSB0";
    QTest::newRow("USB 12") << 112 << "/dev/ttyUSB12";
    QTest::newRow("last USB") << 199 << "/dev/ttyUSB99";
    QTest::newRow("first ACM") << 200 << "/dev/ttyACM0";
    QTest::newRow("last ACM") << 299 << "/dev/ttyACM99";
}

void tst_SerialPort::portNumbersAndDevices()
{
    QFETCH(int, number);
    QFETCH(QString, device);
    // Both directions are checked, as each must undo the other. A KVDORIN_COM variable for one of
    // these numbers in the caller's environment would change the answer.
    QCOMPARE(serialport::devicePathOfPort(number), device);
    QCOMPARE(serialport::portNumberOfDevice(device), number);
}

void tst_SerialPort::devicesOutsideTheRule_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");
    QTest::newRow("number 0") << 0 << "";
    QTest::newRow("negative") << -3 << "";
    QTest::newRow("override unset") << 300 << "";
    QTest::newRow("beyond the ranges") << 301 << "";
    // By the rule ttyS99 would be number 100, which belongs to ttyUSB0, and ttyUSB100 would be
    // 200, which belongs to ttyACM0. Both therefore get 0, the answer for a device without a
    // number.
    QTest::newRow("ttyS99") << 0 << "/dev/ttyS99";
    QTest::newRow("ttyUSB100") << 0 << "/dev/ttyUSB100";
    QTest::newRow("pseudo-terminal") << 0 << "/dev/pts/3";
    QTest::newRow("letters after the number") << 0 << "/dev/ttyUSB0x";
    QTest::newRow("no number") << 0 << "/dev/ttyUSB";
    QTest::newRow("other folder") << 0 << "/tmp/ttyUSB0";
}

void tst_SerialPort::devicesOutsideTheRule()
{
    QFETCH(int, number);
    QFETCH(QString, device);
    // An override inherited from the caller's environment could give a device or a number to a row
    // that expects none. It is not put back afterwards.
    qunsetenv("KVDORIN_SERIAL_PORT");
    if (number != 0)
        QCOMPARE(serialport::devicePathOfPort(number), QString());
    if (!device.isEmpty())
        QCOMPARE(serialport::portNumberOfDevice(device), 0);
}

void tst_SerialPort::comVariablePointsNumberAtAnyPath()
{
    const EnvironmentVariable com7("KVDORIN_COM7", "/tmp/kv-device");
    const EnvironmentVariable com150("KVDORIN_COM150", "/tmp/kv-device");
    QCOMPARE(serialport::devicePathOfPort(7), QStringLiteral("/tmp/kv-device"));
    QCOMPARE(serialport::devicePathOfPort(150), QStringLiteral("/tmp/kv-device"));
    QCOMPARE(serialport::portNumberOfDevice(QStringLiteral("/tmp/kv-device")), 7); // the lowest number
    // Numbers without a variable keep the rule.
    QCOMPARE(serialport::devicePathOfPort(8), QStringLiteral("/dev/ttyS7"));
    {
        // While this variable lives, ttyUSB3 answers to 5; once the block ends, it is back to the
        // rule's 100 + 3 = 103.
        const EnvironmentVariable usb("KVDORIN_COM5", "/dev/ttyUSB3");
        QCOMPARE(serialport::portNumberOfDevice(QStringLiteral("/dev/ttyUSB3")), 5);
    }
    QCOMPARE(serialport::portNumberOfDevice(QStringLiteral("/dev/ttyUSB3")), 103);
}

void tst_SerialPort::overrideDeviceHasItsOwnNumber()
{
    // The rule gives pseudo-terminals no number, so both answers below come from this variable.
    const EnvironmentVariable override("KVDORIN_SERIAL_PORT", "/dev/pts/17");
    QCOMPARE(serialport::portNumberOfDevice(QStringLiteral("/dev/pts/17")), serialport::OverridePortNumber);
    QCOMPARE(serialport::devicePathOfPort(serialport::OverridePortNumber), QStringLiteral("/dev/pts/17"));
}

void tst_SerialPort::bytesBothWaysOverPseudoTerminal()
{
    PortOnPseudoTerminal line;
    line.port.setDTREnable(true);
    line.port.setRTSEnable(true);
    // A pseudo-terminal refuses even parity and the modem lines; the port opens all the same.
    QVERIFY2(line.open(), qPrintable(line.port.OpenError()));
    QVERIFY(line.port.PortOpen());
    QCOMPARE(line.port.DevicePath(), line.pty.slavePath());

    const QByteArray bytes = everyByteValue();
    QVERIFY(line.port.Output(bytes));
    QCOMPARE(line.sent(bytes.size()), bytes);

    QCOMPARE(line.pty.write(bytes), qint64(bytes.size()));
    QTRY_COMPARE(line.received, bytes);
    QVERIFY(line.events.contains(SerialPort::EvReceive));
    QCOMPARE(line.port.CommEvent(), int(SerialPort::EvReceive));
    QCOMPARE(line.port.InBufferCount(), 0); // Input took everything
}

void tst_SerialPort::dataReachesLinkWaitingInNestedLoop()
{
    PortOnPseudoTerminal line;
    QVERIFY(line.open());
    // A copy taken inside the handler, because `received` goes on growing afterwards. If the port
    // held data back until its handler returned, the wait would run out and the copy would lack
    // "second".
    QByteArray receivedWhileWaiting;
    int depth = 0;
    QObject::connect(&line.port, &SerialPort::OnComm, [&](int event) {
        if (event != SerialPort::EvReceive || ++depth > 1) {
            --depth;
            return;
        }
        // The link waits for its reply inside the handler of the first receive event.
        line.pty.write("second");
        (void)QTest::qWaitFor([&line] { return line.received.contains("second"); }, 5000);
        receivedWhileWaiting = line.received;
        --depth;
    });

    line.pty.write("first");
    QTRY_VERIFY(!receivedWhileWaiting.isEmpty());
    QCOMPARE(receivedWhileWaiting, QByteArray("firstsecond"));
}

void tst_SerialPort::pseudoTerminalModemLinesNeverBothOff()
{
    PortOnPseudoTerminal line;
    QVERIFY(line.open());
    // Both lines off is how a lost link shows itself (see cutLineIsLostLink), so a terminal that
    // is still there has to report both on.
    QCOMPARE(line.port.ModemStatus(), SerialPort::CtsLine | SerialPort::DsrLine);
    // Counted from here, so that requests made while opening do not pass for polls.
    const int asked = modemlines::requests;
    QTRY_VERIFY(modemlines::requests >= asked + 3); // several polls
    QVERIFY(!line.events.contains(SerialPort::EvCTS));
    QVERIFY(!line.events.contains(SerialPort::EvDSR));
    QCOMPARE(line.port.ModemStatus(), SerialPort::CtsLine | SerialPort::DsrLine);
    QVERIFY(line.port.PortOpen());
}

void tst_SerialPort::modemLineChangesAreEvents_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QList<int>>("events");
    QTest::addColumn<int>("status");

    constexpr int both = TIOCM_CTS | TIOCM_DSR;
    const int bothBits = SerialPort::CtsLine | SerialPort::DsrLine;
    QTest::newRow("CTS drops") << both << TIOCM_DSR << QList<int>{SerialPort::EvCTS} << int(SerialPort::DsrLine);
    QTest::newRow("DSR drops") << both << TIOCM_CTS << QList<int>{SerialPort::EvDSR} << int(SerialPort::CtsLine);
    // A poll that finds both lines changed gives two events, CTS before DSR; the lists are
    // compared in order.
    QTest::newRow("both drop") << both << 0 << QList<int>{SerialPort::EvCTS, SerialPort::EvDSR} << 0;
    QTest::newRow("both come") << 0 << both << QList<int>{SerialPort::EvCTS, SerialPort::EvDSR} << bothBits;
    QTest::newRow("other lines change") << both << (both | TIOCM_CD | TIOCM_RI) << QList<int>() << bothBits;
}

// A serial adapter's CTS and DSR, read as the port opens and polled while it is open: each change
// is one event, read back in ModemStatus; both lines off is the link's to take, not the loss of the
// device.
void tst_SerialPort::modemLineChangesAreEvents()
{
    QFETCH(int, before);
    QFETCH(int, after);
    PortOnPseudoTerminal line;
    // Set before opening, because the state read at opening is the one later polls are compared
    // with; the opening itself gives no event.
    modemlines::lines = before;
    QVERIFY(line.open());
    QCOMPARE(line.port.ModemStatus(), modemStatusOf(before));

    modemlines::lines = after;
    // No events run between the change above and this count, so the next request is sure to see
    // the new lines.
    const int asked = modemlines::requests;
    QTRY_VERIFY(modemlines::requests > asked); // the poll read them
    QTEST(line.events, "events");
    QTEST(line.port.ModemStatus(), "status");
    QVERIFY(line.port.PortOpen());
}

// The link's events and the watch for the loss of the device read the lines in one poll.
void tst_SerialPort::onePollReadsTheModemLines()
{
    PortOnPseudoTerminal line;
    modemlines::lines = TIOCM_CTS | TIOCM_DSR;
    QVERIFY(line.open());
    // Stopped timers are left out of the count. A second running timer among the port's children,
    // such as a separate watch for the device, would make it 2.
    const QList<QTimer *> timers = line.port.findChildren<QTimer *>();
    QCOMPARE(std::count_if(timers.cbegin(), timers.cend(), [](const QTimer *timer) { return timer->isActive(); }), 1);
}

void tst_SerialPort::cutLineIsLostLink_data()
{
    QTest::addColumn<int>("modemLines");
    QTest::newRow("a pseudo-terminal's none") << -1;
    QTest::newRow("a serial adapter's") << (TIOCM_CTS | TIOCM_DSR);
}

void tst_SerialPort::cutLineIsLostLink()
{
    QFETCH(int, modemLines);
    PortOnPseudoTerminal line;
    modemlines::lines = modemLines;
    QVERIFY(line.open());
    // Starts at a value the port does not report, since 0 is the expected answer and a handler
    // that was not called must not pass for it.
    int statusAtEvent = -1;
    bool openAtEvent = false;
    QObject::connect(&line.port, &SerialPort::OnComm, [&](int event) {
        if (event == SerialPort::EvDSR) {
            // Read inside the handler because the state changes right after: the port is still
            // open during the event and closed once the loss has been handled.
            statusAtEvent = line.port.ModemStatus();
            openAtEvent = line.port.PortOpen();
        }
    });

    line.pty.close();
    QTRY_VERIFY(line.events.contains(SerialPort::EvDSR));
    QCOMPARE(line.events.count(SerialPort::EvDSR), 1);
    QCOMPARE(statusAtEvent, 0); // neither CTS nor DSR: the link drops the connection
    QVERIFY(openAtEvent);       // the link handles events only while the port is open
    QVERIFY(!line.port.PortOpen());
    QVERIFY(!line.port.Output("RC,R,"));
}

void tst_SerialPort::closedPortRefusesOutputAndInput()
{
    SerialPort port;
    QVERIFY(!port.PortOpen());
    QVERIFY(!port.Output("abc"));
    QCOMPARE(port.InBufferCount(), 0);
    QCOMPARE(port.Input(), QByteArray());
}

void tst_SerialPort::portNumberFixedWhileOpen()
{
    PortOnPseudoTerminal line;
    QVERIFY(line.open());
    QVERIFY(!line.port.setCommPort(3));
    QCOMPARE(line.port.CommPort(), TestPortNumber);
    // Closing frees the number again. Zero is refused even then, and the refusal leaves 3 in
    // place.
    QVERIFY(line.port.setPortOpen(false));
    QVERIFY(line.port.setCommPort(3));
    QVERIFY(!line.port.setCommPort(0));
    QCOMPARE(line.port.CommPort(), 3);
}

void tst_SerialPort::missingDeviceDoesNotOpen()
{
    const EnvironmentVariable missing("KVDORIN_COM42", "/nonexistent/ttyX");
    SerialPort port;
    // A number is accepted although its device does not exist; the failure comes from setPortOpen,
    // which leaves a text in OpenError.
    QVERIFY(port.setCommPort(TestPortNumber));
    QVERIFY(!port.setPortOpen(true));
    QVERIFY(!port.PortOpen());
    QVERIFY(!port.OpenError().isEmpty());

    QVERIFY(port.setCommPort(serialport::OverridePortNumber)); // no device while the override is unset
    qunsetenv("KVDORIN_SERIAL_PORT");
    QVERIFY(!port.setPortOpen(true));
}

void tst_SerialPort::handshakingModes()
{
    PortOnPseudoTerminal line;
    QVERIFY(line.open());
    // Modes are changed on the open port, which has to stay open throughout. NoHandshaking comes
    // last because the final comparison expects it to survive the two refused values.
    for (int mode : {SerialPort::XonXoff, SerialPort::RtsCts, SerialPort::RtsCtsXonXoff, SerialPort::NoHandshaking}) {
        QVERIFY(line.port.setHandshaking(mode));
        QCOMPARE(line.port.Handshaking(), mode);
        QVERIFY(line.port.PortOpen());
    }
    QVERIFY(!line.port.setHandshaking(4));
    QVERIFY(!line.port.setHandshaking(-1));
    QCOMPARE(line.port.Handshaking(), int(SerialPort::NoHandshaking));
}

// Runs with a QCoreApplication, so no display is needed, while the event loop that the waits, the
// poll and the port's notifications depend on is there.
QTEST_GUILESS_MAIN(tst_SerialPort)
#include "tst_serialport.moc"
