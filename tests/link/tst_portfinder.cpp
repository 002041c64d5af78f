/*
 * Checks how the port of a USB serial adapter is found: the number taken from a port name, the
 * names reported and what the search leaves in Globals::CommPortNo. choice() puts in a finder that
 * returns fixed names; the override tests leave the finder out and point KVDORIN_SERIAL_PORT at a
 * temporary or missing file. init() has to save the program state before it changes the globals,
 * and cleanup() takes the finder out before the state is given back.
 */
#include "core/Globals.h"
#include "core/TextResources.h"
#include "link/modAddLib.h"
#include "platform/SerialPort.h"
#include "platform/dialogs.h"
#include "support/SavedProgramState.h"

#include <QTemporaryFile>
#include <QtTest>

#include <optional>

class tst_PortFinder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultCommSettings();
    void portNumberOfName_data();
    void portNumberOfName();
    void choice_data();
    void choice();
    void overrideDeviceIsTheOneAdapter();
    void overrideDeviceNumberedByComVariable();
    void missingOverrideDeviceIsNoAdapter();
    void malformedHardwareIdFindsNothing();

private:
    void useFinder(const QStringList &ports);
    std::optional<SavedProgramState> m_saved;
    QString m_askedId;
};

void tst_PortFinder::init()
{
    m_saved.emplace();
    // Lets a test tell a kept port, 7, from one set to 0 because no adapter was found.
    Globals::CommPortNo = 7; // an earlier port
    m_askedId.clear();
    // A device named in the caller's environment would count as an adapter.
    qunsetenv("KVDORIN_SERIAL_PORT");
}

void tst_PortFinder::cleanup()
{
    // The finder holds a pointer to this test object, so it must not stay installed. An empty one
    // brings back the search of the system.
    modAddLib::setPortFinder({});
    m_saved.reset();
}

void tst_PortFinder::useFinder(const QStringList &ports)
{
    // The list is captured by value, because the finder is called after this method has returned.
    modAddLib::setPortFinder([this, ports](const QString &hardwareId) {
        m_askedId = hardwareId;
        return ports;
    });
}

void tst_PortFinder::defaultCommSettings()
{
    Globals::CommSettings.clear();
    modAddLib::SetDefaultCommSettings();
    QCOMPARE(Globals::CommSettings, QStringLiteral("115200,e,8,1"));
    QVERIFY(serialport::parseSettings(Globals::CommSettings));
}

void tst_PortFinder::portNumberOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("COM3") << "COM3" << 3;
    QTest::newRow("COM12") << "COM12" << 12;
    QTest::newRow("override device") << "COM300" << 300;
    QTest::newRow("blanks before the number") << "COM  5" << 5;
    QTest::newRow("text after the number") << "COM8 (USB)" << 8;
    QTest::newRow("fraction rounds half to even, down") << "COM2.5" << 2;
    QTest::newRow("fraction rounds half to even, up") << "COM3.5" << 4;
    QTest::newRow("every COM taken out") << "COMCOM9" << 9;
    QTest::newRow("lower case is no COM") << "com5" << 0;
    QTest::newRow("no number") << "COM" << 0;
    QTest::newRow("letters") << "COMx" << 0;
    QTest::newRow("empty") << "" << 0;
    // 99999 is above 32767, the largest 16-bit port number, and gives 0 rather than a wrapped
    // value.
    QTest::newRow("too large") << "COM99999" << 0;
}

void tst_PortFinder::portNumberOfName()
{
    QFETCH(QString, name);
    // QTEST fetches the column as the type the function returns, so the column has to stay int.
    QTEST(modAddLib::portNumberOfName(name), "number");
}

void tst_PortFinder::choice_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("adapters");
    QTest::addColumn<qint16>("commPortNo");
    QTest::newRow("one adapter") << QStringList{QStringLiteral("COM3")} << QStringList{QStringLiteral("COM3")}
                                 << qint16(3);
    QTest::newRow("no adapter") << QStringList() << QStringList() << qint16(0);
    // With several the choice is the caller's: the port found earlier stays, nothing is told.
    QTest::newRow("several adapters, sorted, keep the port")
        << QStringList{QStringLiteral("COM3"), QStringLiteral("COM104")}
        << QStringList{QStringLiteral("COM104"), QStringLiteral("COM3")} << qint16(7);
}

void tst_PortFinder::choice()
{
    QFETCH(QStringList, ports);
    QFETCH(QStringList, adapters);
    QFETCH(qint16, commPortNo);
    dialogs::Script script;
    useFinder(ports);
    // The names come back sorted as text, which puts COM104 before COM3.
    QCOMPARE(modAddLib::FindUsbSerialPort(modAddLib::UsbSerialHardwareId), adapters);
    QCOMPARE(Globals::CommPortNo, commPortNo);
    QCOMPARE(m_askedId, QStringLiteral("VID_10C4&PID_EA60"));
    // The finder shows nothing: the shell tells the user of several adapters.
    QVERIFY(script.requests().isEmpty());
}

void tst_PortFinder::overrideDeviceIsTheOneAdapter()
{
    QTemporaryFile device;
    // The file name exists only once the file is open; an ordinary file is enough to count as the
    // device.
    QVERIFY(device.open());
    qputenv("KVDORIN_SERIAL_PORT", device.fileName().toLocal8Bit());
    QCOMPARE(modAddLib::usbSerialPortNames(modAddLib::UsbSerialHardwareId), QStringList{QStringLiteral("COM300")});

    // Without a finder of its own the port finder reports the adapters found on the system.
    Globals::CommPortNo = 0;
    QCOMPARE(modAddLib::FindUsbSerialPort(modAddLib::UsbSerialHardwareId), QStringList{QStringLiteral("COM300")});
    QCOMPARE(Globals::CommPortNo, qint16(serialport::OverridePortNumber));
    // The number leads back to the device, so opening port 300 reaches the file.
    QCOMPARE(serialport::devicePathOfPort(Globals::CommPortNo), device.fileName());
}

void tst_PortFinder::overrideDeviceNumberedByComVariable()
{
    QTemporaryFile device;
    QVERIFY(device.open());
    qputenv("KVDORIN_SERIAL_PORT", device.fileName().toLocal8Bit());
    // Both variables name the same path, and the COM variable decides the number: 4 in place of
    // 300.
    qputenv("KVDORIN_COM4", device.fileName().toLocal8Bit());
    modAddLib::FindUsbSerialPort(modAddLib::UsbSerialHardwareId);
    QCOMPARE(Globals::CommPortNo, qint16(4));
}

void tst_PortFinder::missingOverrideDeviceIsNoAdapter()
{
    qputenv("KVDORIN_SERIAL_PORT", "/nonexistent/pts/99");
    QVERIFY(modAddLib::usbSerialPortNames(modAddLib::UsbSerialHardwareId).isEmpty());
    QVERIFY(modAddLib::FindUsbSerialPort(modAddLib::UsbSerialHardwareId).isEmpty());
    QCOMPARE(Globals::CommPortNo, qint16(0));
}

void tst_PortFinder::malformedHardwareIdFindsNothing()
{
    // In turn: empty, PID missing, halves swapped, VID not hexadecimal, PID one digit short.
    for (const char *id : {"", "VID_10C4", "PID_EA60&VID_10C4", "VID_XYZW&PID_EA60", "VID_10C4&PID_EA6"})
        QVERIFY2(modAddLib::usbSerialPortNames(QString::fromLatin1(id)).isEmpty(), id);
}

QTEST_GUILESS_MAIN(tst_PortFinder)
#include "tst_portfinder.moc"
