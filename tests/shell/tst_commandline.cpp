/*
 * Checks how command-line text turns into a debug flag, a folder and a maker flag. Two data-driven
 * tests go through ReadSwitches: one hands it text as typed, the other an argument list that
 * CommandLineText first makes into such text. The last test hands switches to StoreSwitches and
 * looks for them in Globals, state the whole process shares, and leaves the defaults there.
 */
#include "core/Globals.h"
#include "shell/CommandLine.h"

#include <QtTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void readSwitches_data();
    void readSwitches();
    void argumentsBecomeTheTypedText_data();
    void argumentsBecomeTheTypedText();
    void switchesAreStored();
};

void TestCommandLine::readSwitches_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("maker");
    QTest::newRow("nothing") << QString() << false << QString() << false;
    QTest::newRow("lower-case switch keeps the folder's case")
        << QStringLiteral("-d:c:\\logs") << false << QStringLiteral("c:\\logs") << false;
    QTest::newRow("quoted folder with a blank, then debug")
        << QStringLiteral("-D:\"C:\\My Logs\" -DEBUG") << true << QStringLiteral("C:\\My Logs") << false;
    // An unclosed quote yields no folder at all, not the rest of the text.
    QTest::newRow("opening quote without a closing one")
        << QStringLiteral("-D:\"C:\\My Logs") << false << QString() << false;
    // Blanks before the folder are skipped and the next blank ends it, so -NIROD stays out of
    // C:\Logs and still sets maker.
    QTest::newRow("blanks after the colon, folder ends at a blank")
        << QStringLiteral("-D:   C:\\Logs   -NIROD") << false << QStringLiteral("C:\\Logs") << true;
    // One stretch of text may count twice: C:\-DEBUG is the whole folder and also turns debug on.
    QTest::newRow("a switch inside the folder still counts")
        << QStringLiteral("-D:C:\\-DEBUG") << true << QStringLiteral("C:\\-DEBUG") << false;
    QTest::newRow("switches anywhere, any case") << QStringLiteral("x-debugx y-niRODy") << true << QString() << true;
    QTest::newRow("nothing after the colon") << QStringLiteral("-DEBUG -D:") << true << QString() << false;
    QTest::newRow("the first -D: counts")
        << QStringLiteral("-D:/data/one -D:/data/two") << false << QStringLiteral("/data/one") << false;
}

void TestCommandLine::readSwitches()
{
    QFETCH(QString, commandLine);
    QFETCH(bool, debug);
    QFETCH(QString, folder);
    QFETCH(bool, maker);
    const commandline::Switches switches = commandline::ReadSwitches(commandLine);
    QCOMPARE(switches.debug, debug);
    QCOMPARE(switches.folder, folder);
    QCOMPARE(switches.maker, maker);
}

void TestCommandLine::argumentsBecomeTheTypedText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("debug");
    // The argument holds a blank but no quotes. Unquoted text ends a folder at a blank, so a plain
    // join would give /home/op/My.
    QTest::newRow("folder with a blank") << QStringList{QStringLiteral("-D:/home/op/My Logs"), QStringLiteral("-DEBUG")}
                                         << QStringLiteral("/home/op/My Logs") << true;
    QTest::newRow("lower-case switch with a blank")
        << QStringList{QStringLiteral("-d:/My Logs")} << QStringLiteral("/My Logs") << false;
    QTest::newRow("switch and folder apart")
        << QStringList{QStringLiteral("-D:"), QStringLiteral("/data")} << QStringLiteral("/data") << false;
    QTest::newRow("other argument with a blank")
        << QStringList{QStringLiteral("a b"), QStringLiteral("-D:/data")} << QStringLiteral("/data") << false;
}

void TestCommandLine::argumentsBecomeTheTypedText()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QFETCH(bool, debug);
    const commandline::Switches switches = commandline::ReadSwitches(commandline::CommandLineText(arguments));
    QCOMPARE(switches.folder, folder);
    QCOMPARE(switches.debug, debug);
}

void TestCommandLine::switchesAreStored()
{
    // The single debug switch has to set both DebugMode and DebugView.
    commandline::StoreSwitches({true, QStringLiteral("/data"), true});
    QVERIFY(Globals::DebugMode);
    QVERIFY(Globals::DebugView);
    QVERIFY(Globals::MakerMode);
    QCOMPARE(Globals::CommandLineFolder, QStringLiteral("/data"));
    // Default switches must clear what the call before set, the folder included; storing only
    // switches that are on would fail here.
    commandline::StoreSwitches({});
    QVERIFY(!Globals::DebugMode);
    QVERIFY(!Globals::DebugView);
    QVERIFY(!Globals::MakerMode);
    QVERIFY(Globals::CommandLineFolder.isEmpty());
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
