#include "platform/IrdaPort.h"
#include "support/FileSizeLimit.h"
#include "support/InstrumentFrames.h"
#include "support/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

// An infrared port on the slave end of a pseudo-terminal named by KVDORIN_IRDA_PORT, with every
// event and received byte recorded.
struct InfraredOnPseudoTerminal
{
    PseudoTerminal pty;
    IrdaPort port;
    QList<int> events;
    QByteArray received; // outside block mode

    InfraredOnPseudoTerminal()
    {
        qputenv("KVDORIN_IRDA_PORT", pty.slavePath().toLocal8Bit());
        QObject::connect(&port, &IrdaPort::OnComm, [this](int event) {
            events << event;
            if (event == IrdaPort::EvReceive && port.BlockLength() == 0)
                received += port.Input();
        });
    }
    ~InfraredOnPseudoTerminal() { qunsetenv("KVDORIN_IRDA_PORT"); }
};

QByteArray blockData()
{
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data += static_cast<char>(255 - i); // holds ETX, EOT and ETB bytes too
    return data;
}

} // namespace

class tst_IrdaPort : public QObject
{
    Q_OBJECT

private slots:
    void neverPresentWithoutDevice_data();
    void neverPresentWithoutDevice();
    void presentDeviceSpeaksBytes();
    void pollEstablishesLinkOnce();
    void blockModeWritesBlockDataIntoImage();
    void imageThatCannotBeWrittenSaysWhy();
    void lostDeviceIsSocketError();
};

void tst_IrdaPort::neverPresentWithoutDevice_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("unset") << QByteArray();
    QTest::newRow("missing device") << QByteArray("/nonexistent/ircomm0");
}

void tst_IrdaPort::neverPresentWithoutDevice()
{
    QFETCH(QByteArray, variable);
    if (variable.isEmpty())
        qunsetenv("KVDORIN_IRDA_PORT");
    else
        qputenv("KVDORIN_IRDA_PORT", variable);
    IrdaPort port;
    QVERIFY(!port.DevicePresent());
    QVERIFY(!port.setPortOpen(true));
    QVERIFY(!port.PortOpen());
    QVERIFY(!port.Output("RC,R,"));
    qunsetenv("KVDORIN_IRDA_PORT");
}

void tst_IrdaPort::presentDeviceSpeaksBytes()
{
    InfraredOnPseudoTerminal ir;
    QVERIFY(ir.port.DevicePresent());
    QVERIFY(ir.port.setSettings(QStringLiteral("115200,e,8,1")));
    QVERIFY(ir.port.setPortOpen(true));

    const QByteArray frame = instrumentframes::frame("RC,R,");
    QVERIFY(ir.port.Output(frame));
    QByteArray sent;
    QTRY_VERIFY((sent += ir.pty.readAvailable()).size() >= frame.size());
    QCOMPARE(sent, frame);

    ir.pty.write("garbage\x02reply\r");
    QTRY_COMPARE(ir.received, QByteArray("garbage\x02reply\r"));
    QVERIFY(ir.events.contains(IrdaPort::EvReceive));
    QCOMPARE(ir.port.InBufferCount(), 0);
}

void tst_IrdaPort::pollEstablishesLinkOnce()
{
    InfraredOnPseudoTerminal ir;
    ir.port.Poll();
    QVERIFY(ir.events.isEmpty()); // not open yet
    QVERIFY(ir.port.setPortOpen(true));
    ir.port.Poll();
    ir.port.Poll();
    QCOMPARE(ir.events, QList<int>{IrdaPort::EvLinkEstablished});

    // Opened again, the device is found again.
    QVERIFY(ir.port.setPortOpen(false));
    QVERIFY(ir.port.setPortOpen(true));
    ir.port.Poll();
    QCOMPARE(ir.events.count(IrdaPort::EvLinkEstablished), 2);
}

void tst_IrdaPort::blockModeWritesBlockDataIntoImage()
{
    QTemporaryDir folder;
    InfraredOnPseudoTerminal ir;
    ir.port.setImagePath(folder.filePath(QStringLiteral("KVDorin.DAT")));
    QVERIFY(ir.port.CreateImage());
    QVERIFY(ir.port.setPortOpen(true));
    ir.port.setBlockLength(256);

    // The reply comes in two pieces; only its whole data is announced, once.
    const QByteArray reply = instrumentframes::blockReply(10, blockData());
    ir.pty.write(reply.left(100));
    QTRY_COMPARE(ir.port.BlockReplyCount(), 100);
    QVERIFY(ir.events.isEmpty());
    ir.pty.write(reply.mid(100));
    QTRY_COMPARE(ir.events, QList<int>{IrdaPort::EvReceive});
    QCOMPARE(ir.port.InBufferCount(), 256);

    QCOMPARE(ir.port.WriteReceived(10 * 256), qint64(256));
    QCOMPARE(ir.port.InBufferCount(), 0);

    QFile image(ir.port.ImagePath());
    QVERIFY(image.open(QIODevice::ReadOnly));
    const QByteArray bytes = image.readAll();
    QCOMPARE(bytes.size(), qsizetype(IrdaPort::ImageSize));
    QCOMPARE(bytes.mid(10 * 256, 256), blockData());
    QCOMPARE(bytes.left(10 * 256), QByteArray(10 * 256, '\xFF'));
    QCOMPARE(bytes.mid(11 * 256, 256), QByteArray(256, '\xFF'));
}

// An image that cannot be written whole (a file-size limit) is not made at all, and the system's
// reason comes back for the download to tell.
void tst_IrdaPort::imageThatCannotBeWrittenSaysWhy()
{
    QTemporaryDir folder;
    IrdaPort port;
    port.setImagePath(folder.filePath(QStringLiteral("KVDorin.DAT")));
    QString error;
    {
        const FileSizeLimit limit(4096);
        QVERIFY(!port.CreateImage(&error));
    }
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_IrdaPort::lostDeviceIsSocketError()
{
    InfraredOnPseudoTerminal ir;
    QVERIFY(ir.port.setPortOpen(true));
    ir.pty.close();
    QTRY_VERIFY(ir.events.contains(IrdaPort::EvSocketError));
    QCOMPARE(ir.events.count(IrdaPort::EvSocketError), 1);
    QVERIFY(ir.port.SocketError() != 0);
    QVERIFY(!ir.port.PortOpen());
}

QTEST_GUILESS_MAIN(tst_IrdaPort)
#include "tst_irdaport.moc"
