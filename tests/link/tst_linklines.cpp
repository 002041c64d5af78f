#include "link/LinkLines.h"
#include "link/uclKvif.h"
#include "support/SavedProgramState.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// The one choice of the line in use: the infrared control while its device is present and
// SerialComm is false, the serial control otherwise; and the link's port properties, which act
// on the line in use, but for CommPort let, which always sets the serial control's.
class tst_LinkLines : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineInUse_data();
    void lineInUse();
    void choiceFollowsTheDevice();
    void portPropertiesActOnTheLineInUse();

private:
    // An infrared device present or gone: KVDORIN_IRDA_PORT names a path that exists or not.
    void setDevicePresent(bool present);

    std::optional<SavedProgramState> m_saved;
    QTemporaryDir m_folder;
};

void tst_LinkLines::init()
{
    m_saved.emplace();
    qputenv("KVDORIN_IRDA_PORT", m_folder.filePath(QStringLiteral("irda")).toLocal8Bit());
}

void tst_LinkLines::cleanup()
{
    setDevicePresent(false);
    m_saved.reset();
}

void tst_LinkLines::setDevicePresent(bool present)
{
    QFile device(m_folder.filePath(QStringLiteral("irda")));
    if (present)
        QVERIFY(device.open(QIODevice::WriteOnly));
    else
        device.remove();
}

void tst_LinkLines::lineInUse_data()
{
    QTest::addColumn<bool>("devicePresent");
    QTest::addColumn<bool>("serialComm");
    QTest::addColumn<bool>("infrared");
    QTest::newRow("no device") << false << false << false;
    QTest::newRow("device") << true << false << true;
    QTest::newRow("device, serial asked for") << true << true << false;
    QTest::newRow("no device, serial asked for") << false << true << false;
}

void tst_LinkLines::lineInUse()
{
    QFETCH(bool, devicePresent);
    QFETCH(bool, serialComm);
    QFETCH(bool, infrared);
    setDevicePresent(devicePresent);
    LinkLines lines;
    lines.setSerialComm(serialComm);
    QCOMPARE(lines.InfraredInUse(), infrared);
    SerialLine *const expected = infrared ? static_cast<SerialLine *>(&lines.Infrared()) : &lines.Serial();
    QCOMPARE(&lines.Active(), expected);
}

void tst_LinkLines::choiceFollowsTheDevice()
{
    LinkLines lines;
    QCOMPARE(&lines.Active(), static_cast<SerialLine *>(&lines.Serial()));
    setDevicePresent(true);
    QCOMPARE(&lines.Active(), static_cast<SerialLine *>(&lines.Infrared()));
    setDevicePresent(false);
    QCOMPARE(&lines.Active(), static_cast<SerialLine *>(&lines.Serial()));
}

void tst_LinkLines::portPropertiesActOnTheLineInUse()
{
    setDevicePresent(true);
    uclKvif link;
    link.setTimerEnabled(false);
    QVERIFY(link.InfraredInUse());
    const int infraredPort = link.CommPort();

    link.setSettings(QStringLiteral("19200,o,7,2"));
    link.setCommPort(7);
    QCOMPARE(link.Settings(), QStringLiteral("19200,o,7,2"));
    QCOMPARE(link.CommPort(), infraredPort);
    QCOMPARE(link.SerialControl().Settings(), QStringLiteral("9600,n,8,1"));
    QCOMPARE(link.SerialControl().CommPort(), 7);

    link.setSerialComm(true);
    QCOMPARE(link.Settings(), QStringLiteral("9600,n,8,1"));
    QCOMPARE(link.CommPort(), 7);
}

KV_TEST_MAIN(tst_LinkLines)
#include "tst_linklines.moc"
