#include "CutStoreData.h"
#include "StartFolderFixture.h"

#include "core/Globals.h"
#include "core/ProgramPassword.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/SettingsFile.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "pages/DownloadPage.h"
#include "pages/StatusLamp.h"
#include "platform/ControlPlace.h"
#include "platform/DiskWait.h"
#include "platform/ShortSteps.h"
#include "platform/SteadyClock.h"
#include "platform/WholeFile.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "shell/LockHolder.h"
#include "shell/LockedFile.h"
#include "shell/frmMain.h"
#include "shell/frmMainLayout.h"
#include "support/CutTexts.h"
#include "support/EventLoop.h"
#include "support/FileSizeLimit.h"
#include "support/OnWindowThread.h"
#include "support/SlowSync.h"
#include "support/TestMain.h"
#include "support/WindowSystemInput.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstStartAndCleanExit();
    void settingsThatCannotBeSavedAreToldAtExit();
    void firstStartDefaults();
    void closeRequest_data();
    void closeRequest();
    void exitOnABusyDisk();
    void commandWaitingForTheDiskShowsThatItWorks_data();
    void commandWaitingForTheDiskShowsThatItWorks();
    void lockHeldByAnotherCopyEndsTheStart();
    void startNoticeIsToldOnce_data();
    void startNoticeIsToldOnce();
    void startNoticeWaitsForTheDisk();
    void settingsFileValuesReachTheWindow();
    void startRemovesOnlyWhatAnInterruptedSettingsWriteLeft();
    void handEditedGasLineOutlivesStartsAndExits();
    void settingsOutsideWhatTheProgramTakesLeaveTheWindowReadable_data();
    void settingsOutsideWhatTheProgramTakesLeaveTheWindowReadable();
    void dataFolderChoice_data();
    void dataFolderChoice();
    void communicationLogAtStart_data();
    void communicationLogAtStart();
    void windowSize_data();
    void windowSize();
    void outerSizeKeptOverStartsAndCloses_data();
    void outerSizeKeptOverStartsAndCloses();
    void leastSize_data();
    void leastSize();
    void pageNavigation();
    void usbSerialPort_data();
    void usbSerialPort();
    void debugAndMakerControls_data();
    void debugAndMakerControls();
    void statusBoxFollowsItsNewestLine();
    void destroyedWithFocusInTheSuffixBox();

private:
    template <typename W = QWidget>
    W *control(const frmMain &window, const QString &name) const
    {
        W *found = window.findChild<W *>(name);
        if (!found)
            qFatal("No control %s", qPrintable(name));
        return found;
    }
    static void activate(frmMain &window);
    static QStringList lines(const QString &path);
    // Writes the settings file from the program-wide variables set by `prepare`.
    template <typename Prepare>
    void writeSettings(Prepare &&prepare)
    {
        prepare();
        QVERIFY(modMain::SaveSettings());
        StartFolderFixture::resetProgramSettings();
        Globals::StartFolder.clear();
    }
    static QList<int> visiblePages(const frmMain &window);

    std::unique_ptr<StartFolderFixture> m_start;
    std::unique_ptr<dialogs::Script> m_script;
};

void TestFrmMain::initTestCase()
{
    modMain::setTextLanguage(modMain::TextLanguage::English);
}

void TestFrmMain::init()
{
    m_start = std::make_unique<StartFolderFixture>();
    m_script = std::make_unique<dialogs::Script>();
    Globals::StartFolder = m_start->path();
}

void TestFrmMain::cleanup()
{
    m_script.reset();
    m_start.reset();
}

void TestFrmMain::activate(frmMain &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QStringList TestFrmMain::lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QList<int> TestFrmMain::visiblePages(const frmMain &window)
{
    QList<int> shown;
    for (int k = 0; k < MainPages::count; ++k)
        if (!window.pages.fraMenu(k)->isHidden())
            shown << k;
    return shown;
}

void TestFrmMain::firstStartAndCleanExit()
{
    frmMain window;
    QVERIFY(window.Load());
    QCOMPARE(Globals::StartFolder, m_start->path());
    QVERIFY(m_script->requests().isEmpty());

    // The database with its identity, its trend folder and the lock file with this copy's names.
    QVERIFY(QFileInfo(m_start->filePath(QStringLiteral("KVDorin.mdb"))).isFile());
    QVERIFY(QFileInfo(m_start->filePath(QStringLiteral("Data"))).isDir());
    QCOMPARE(Globals::DatabaseId.size(), 36);
    {
        dao::Database db(Globals::DatabasePath);
        QCOMPARE(db.scalar(QStringLiteral("SELECT [OBJECT] FROM M_RIGHTUSE WHERE ADMIN = 'CERTIFICATE'")).toString(),
                 Globals::DatabaseId);
    }
    const QString lockPath = m_start->filePath(QStringLiteral("KVDorin.LCK"));
    const LockHolder self = LockHolder::ThisCopy();
    QCOMPARE(lines(lockPath), (QStringList{self.computer, self.user}));
    QCOMPARE(window.downloadPage().dumpPath(), m_start->filePath(QStringLiteral("KVDorin.DAT")));

    // The first activation shows the download page and opens the run's communication log.
    const QString log = m_start->filePath(QStringLiteral("SerialLog.log"));
    QVERIFY(!QFile::exists(log));
    activate(window);
    QCOMPARE(visiblePages(window), QList<int>{0});
    QCOMPARE(lines(log).size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d Serial Port Standby\\. Date = \\S+"))
                 .match(lines(log).first())
                 .hasMatch(),
             qPrintable(lines(log).first()));
    window.Form_Activate();
    QCOMPARE(lines(log).size(), 1);

    // The close box asks Exit's question; a clean exit then writes the settings file, removes the
    // lock file and closes the window.
    windowsystem::closeRequest(window);
    QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }));
    QCOMPARE(m_script->messages().size(), 1);
    const dialogs::Request question = m_script->messages().first();
    QCOMPARE(question.text, QStringLiteral("End ?"));
    QCOMPARE(question.title, QStringLiteral("KV-Dorin"));
    QCOMPARE(question.buttons, dialogs::Buttons::YesNo);
    QCOMPARE(question.icon, dialogs::Icon::Question);
    QVERIFY(!QFile::exists(lockPath));
    QVERIFY(!window.supervision().timer().isActive());
    QVERIFY(!window.uclKV5750->TimerEnabled());
    QVERIFY(lines(m_start->filePath(QStringLiteral("KVDorin.ini"))).contains(QStringLiteral("Execute Count\t1")));
}

void TestFrmMain::settingsThatCannotBeSavedAreToldAtExit()
{
    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    // Something in the settings file's place that no file can replace.
    const QString settings = m_start->filePath(QStringLiteral("KVDorin.ini"));
    QVERIFY(QDir().mkdir(settings));
    window.cmdInst[5]->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(m_script->messages().size(), 2);
    const dialogs::Request told = m_script->messages().at(1);
    QVERIFY2(told.text.startsWith(QStringLiteral("The settings could not be saved in %1: ").arg(settings)),
             qPrintable(told.text));
    QVERIFY(told.text.size() > modMain::LoadText(304, {settings, QString()}).size());
    QCOMPARE(told.icon, dialogs::Icon::Critical);
    // The program still ends as it does, its lock file gone.
    QVERIFY(!QFile::exists(m_start->filePath(QStringLiteral("KVDorin.LCK"))));
}

void TestFrmMain::firstStartDefaults()
{
    frmMain window;
    QVERIFY(window.Load());
    using namespace Globals;
    QCOMPARE(DataLocation, m_start->path());
    QCOMPARE(TrendSearchBefore, qint16(-30));
    QCOMPARE(TrendSearchAfter, qint16(45));
    QCOMPARE(RetrySetting, qint16(3));
    QCOMPARE(TimeoutSetting, qint16(3));
    QCOMPARE(window.uclKV5750->Retry(), qint16(3));
    QCOMPARE(window.uclKV5750->Timeout(), qint16(3));
    QVERIFY(!window.uclKV5750->isVisibleTo(&window));
    QVERIFY(CompletelyView);
    QVERIFY(!CompletelyRead);
    QCOMPARE(CalibRange, (std::array<float, 5>{50, 12, 25, 50, 0}));
    QCOMPARE(PrtWidth, (std::array<float, 2>{1, 1}));
    QCOMPARE(CalSpanOffWait, qint16(45));
    QCOMPARE(CalSpanOnWait, qint16(90));
    QCOMPARE(CalUnitOnWait, qint16(45));
    QCOMPARE(CommSettings, QStringLiteral("115200,e,8,1"));
    QVERIFY(modMain::IsProgramPasswordHash(ProgramPassword));
    QVERIFY(modMain::CheckProgramPassword(QStringLiteral("WUZ")));
    QCOMPARE(DisplayFont.pointSizeF(), 9.0);
    QCOMPARE(SqlDateFormat, QStringLiteral(R"(mm"/"dd"/"yyyy hh":"nn":"ss)"));
    for (int channel = 0; channel < 4; ++channel)
        QCOMPARE(InstrumentDefaults().GasFullScale(channel), -101.0f);
    QCOMPARE(ChgGasList[1][0].Name(), QStringLiteral("O2"));
    QCOMPARE(ChgGasList[0][1].Name(), QStringLiteral("HC "));
    QVERIFY(!ChgGasList[0][2].Enabled);
    QCOMPARE(FactAutoCal[3], -101.0f);
    QCOMPARE(FactAutoCal[4], 0.0f);
    QCOMPARE(GraphColor[2], quint32(0x0080FF));

    QVERIFY(window.supervision().timer().isActive());
    QCOMPARE(window.supervision().timer().interval(), 100);
    QVERIFY(window.logPage().treeDirty());
    QVERIFY(control<QRadioButton>(window, QStringLiteral("optHistory_0"))->isChecked());
    QVERIFY(control<QRadioButton>(window, QStringLiteral("optBumpHistory_0"))->isChecked());
    QVERIFY(!control(window, QStringLiteral("cmdOption_0"))->isEnabled());
    QVERIFY(control(window, QStringLiteral("shpStatus_2"))->isHidden());
    QVERIFY(control(window, QStringLiteral("lblStatus_9"))->isHidden());
    QCOMPARE(control<StatusLamp>(window, QStringLiteral("shpStatus_0"))->fillColor(), QColor(0, 255, 0));
    QCOMPARE(control<StatusLamp>(window, QStringLiteral("shpStatus_1"))->borderColor(), QColor(128, 128, 128));
    QCOMPARE(window.LampRed[0], quint32(0x0000FE));
    QVERIFY(control<QPushButton>(window, QStringLiteral("cmdOptionDisp_0"))->text().endsWith(QStringLiteral("(9)")));
    QCOMPARE(control<QPushButton>(window, QStringLiteral("cmdOptionDisp_3"))->palette().color(QPalette::Button),
             QColor(255, 128, 0));
    QVERIFY(control<QGroupBox>(window, QStringLiteral("fraMenu_2"))->font().bold());
    QVERIFY(!control<QGroupBox>(window, QStringLiteral("fraOption_1"))->isHidden());
    QVERIFY(control<QGroupBox>(window, QStringLiteral("fraOption_2"))->isHidden());
    QVERIFY(!control<QCheckBox>(window, QStringLiteral("chkAutoLoad_1"))->isEnabled());
    QVERIFY(window.AutoModeReady);
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("KV-Dorin - Data Logger Management Program [P.No.")));
}

void TestFrmMain::closeRequest_data()
{
    QTest::addColumn<bool>("closeBox"); // the window system's close request, else the program's own close
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("scope");
    QTest::addColumn<bool>("exitEnabled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("messageId");
    for (const bool closeBox : {false, true}) {
        const char *way = closeBox ? "close box" : "program's close";
        // No progress window offers a Cancel: "Wait until it ends."
        QTest::addRow("%s, operation state set", way) << closeBox << 1 << false << true << int(dialogs::Yes) << 5870;
        QTest::addRow("%s, a command runs", way) << closeBox << 0 << true << true << int(dialogs::Yes) << 5870;
        QTest::addRow("%s, exit button disabled", way) << closeBox << 0 << false << false << int(dialogs::Yes) << 5870;
        QTest::addRow("%s, answered No", way) << closeBox << 0 << false << true << int(dialogs::No) << 5373;
    }
}

void TestFrmMain::closeRequest()
{
    QFETCH(bool, closeBox);
    QFETCH(int, operation);
    QFETCH(bool, scope);
    QFETCH(bool, exitEnabled);
    QFETCH(int, answer);
    QFETCH(int, messageId);
    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    window.cmdInst_Click(3);
    m_script->clear(); // the calibration list of an empty database says it has no data
    Globals::OperationState = Operation(operation);
    window.cmdInst[5]->setEnabled(exitEnabled);
    std::optional<frmMain::RunningCommand> running;
    if (scope) {
        running.emplace(window);
        QVERIFY(window.OperationRunning());
        QVERIFY(!window.cmdInst[5]->isEnabled());
    }
    m_script->answer(answer);
    if (closeBox)
        windowsystem::closeRequest(window);
    else
        QVERIFY(!window.close());
    // The close is answered at once; Exit's question comes from the event loop.
    QVERIFY(QTest::qWaitFor([this] { return !m_script->messages().isEmpty(); }));
    eventloop::letRun();
    QCOMPARE(m_script->messages().size(), 1);
    const dialogs::Request told = m_script->messages().constFirst();
    QCOMPARE(told.text, modMain::LoadText(messageId));
    QCOMPARE(told.buttons, messageId == 5373 ? dialogs::Buttons::YesNo : dialogs::Buttons::Ok);
    QVERIFY(window.isVisible());
    QCOMPARE(visiblePages(window), QList<int>{4});
    QVERIFY(window.supervision().timer().isActive());
    QVERIFY(QFile::exists(m_start->filePath(QStringLiteral("KVDorin.LCK"))));
    QVERIFY(!QFile::exists(m_start->filePath(QStringLiteral("KVDorin.ini"))));
    Globals::OperationState = Operation::None;
    // Exit comes back with the end of the operation.
    running.reset();
    QCOMPARE(window.cmdInst[5]->isEnabled(), exitEnabled || scope);
    QCOMPARE(window.OperationRunning(), false);
}

// Exit from the close box: the first sync of the settings file lasts a second (time let pass at once
// while it waits), and the window manager's close comes again meanwhile: the window stays up, taking
// its events, until the settings are written; the progress window shows that the program writes; the
// second close is refused and told. Then the program ends as it does, its settings written and
// nothing left up.
void TestFrmMain::exitOnABusyDisk()
{
    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    const QString settings = m_start->filePath(QStringLiteral("KVDorin.ini"));
    const QThread *windowThread = QThread::currentThread();
    steadyclock::PassingTime passing;
    struct Look
    {
        bool windowUp = false;
        QString progress; // the progress window's line, when it is up
        QStringList notices;
        bool settingsWritten = true;
    };
    std::optional<Look> inTheWait;
    slowsync::onSync = [&](const std::string &path) {
        if (inTheWait || QThread::currentThread() == windowThread
            || !QFileInfo(QString::fromStdString(path)).fileName().startsWith(QLatin1String("KVDorin.ini")))
            return;
        inTheWait.emplace();
        passing.pass(shortsteps::kProgressShownAfter.count());
        onWindowThread(window, [&window] { windowsystem::closeRequest(window); });
        // Within a few passes of the wait's events.
        for (int pass = 0; pass < 10 && (inTheWait->progress.isEmpty() || inTheWait->notices.isEmpty()); ++pass) {
            onWindowThread(window, [&] {
                inTheWait->windowUp = window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
                if (const frmUpload *progress = window.Progress->window(); progress && progress->isVisible())
                    inTheWait->progress = progress->lblUpload()->text();
                inTheWait->notices = m_script->noticesUp();
                inTheWait->settingsWritten = QFile::exists(settings);
            });
        }
    };
    windowsystem::closeRequest(window);
    QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }));
    slowsync::onSync = nullptr;

    QVERIFY(inTheWait);
    QVERIFY(inTheWait->windowUp);
    QVERIFY(!inTheWait->settingsWritten);
    QCOMPARE(inTheWait->progress, modMain::LoadText(textid::NowWriting));
    QCOMPARE(inTheWait->notices, QStringList{modMain::LoadText(textid::OperationRunningWait)});
    QVERIFY(lines(settings).contains(QStringLiteral("Execute Count\t1")));
    QVERIFY(!window.isVisible());
    QCOMPARE(window.Progress->window(), nullptr);
    QCOMPARE(m_script->noticesUp(), QStringList());
    QVERIFY(!QFile::exists(m_start->filePath(QStringLiteral("KVDorin.LCK"))));
}

void TestFrmMain::commandWaitingForTheDiskShowsThatItWorks_data()
{
    QTest::addColumn<int>("workedFirst");     // how long the command works before it writes, in milliseconds
    QTest::addColumn<QList<int>>("waits");    // how long each sync of the command lasts
    QTest::addColumn<int>("waitedBefore");    // how long an earlier command waited for the disk
    QTest::addColumn<bool>("dialogUp");       // a window of the command stands over the main window
    QTest::addColumn<QList<bool>>("shownIn"); // whether the progress window shows in each sync
    QTest::newRow("a second, over the main window") << 0 << QList<int>{1000} << 0 << false << QList<bool>{true};
    QTest::newRow("twice half a second") << 0 << QList<int>{500, 500} << 0 << false << QList<bool>{false, true};
    QTest::newRow("half a second's work, then half a second")
        << 500 << QList<int>{500} << 0 << false << QList<bool>{true};
    QTest::newRow("a little work, then half a second") << 300 << QList<int>{500} << 0 << false << QList<bool>{false};
    QTest::newRow("half a second after another command's")
        << 0 << QList<int>{500} << 500 << false << QList<bool>{false};
    QTest::newRow("a second, under a dialog of the command")
        << 0 << QList<int>{1000} << 0 << true << QList<bool>{false};
}

// A command works, then writes files whose syncs last the time let pass at once while each waits:
// once it has run a second since it began and waits for the disk, in one wait or in several, the
// progress window shows that it writes, and gives way to a window of the command that comes over
// it; under a dialog of the command it does not open, which it would hide. It goes with the command.
// What an earlier command waited does not count.
void TestFrmMain::commandWaitingForTheDiskShowsThatItWorks()
{
    QFETCH(int, workedFirst);
    QFETCH(QList<int>, waits);
    QFETCH(int, waitedBefore);
    QFETCH(bool, dialogUp);
    QFETCH(QList<bool>, shownIn);
    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    const QThread *windowThread = QThread::currentThread();
    steadyclock::PassingTime passing;
    // Stands for a message or dialog of the command, over the main window.
    const auto modalOver = [&window] {
        auto *dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setModal(true);
        dialog->show();
        return dialog;
    };
    const auto progressShown = [&window] {
        return window.Progress->window() && window.Progress->window()->isVisible();
    };
    const auto writeFile = [&](int waitMs, const auto &look) {
        QString error;
        slowsync::onSync = [&](const std::string &) {
            if (QThread::currentThread() == windowThread) // not beside the window: no wait to look into
                return;
            passing.pass(waitMs);
            look();
        };
        const bool written = wholefile::replace(m_start->filePath(QStringLiteral("Written.txt")), "written", &error);
        slowsync::onSync = nullptr;
        return written ? QString() : error;
    };
    if (waitedBefore > 0) {
        const frmMain::RunningCommand earlier(window);
        const QString error = writeFile(waitedBefore, [] {});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    QList<bool> shownInTheWaits;
    bool shownOverTheDialog = false;
    QPointer<QDialog> dialog;
    if (dialogUp)
        dialog = modalOver();
    {
        const frmMain::RunningCommand running(window);
        passing.pass(workedFirst);
        for (const int waitMs : std::as_const(waits)) {
            bool shownInTheWait = false;
            const QString error = writeFile(waitMs, [&] {
                // Shown in the next step of the wait, before its events pass: one look, so that the
                // command's waits last no longer than the time let pass and a step.
                onWindowThread(window, [&] { shownInTheWait = progressShown(); });
                if (!shownInTheWait)
                    return;
                QPointer<QDialog> message;
                onWindowThread(window, [&] { message = modalOver(); });
                onWindowThread(window, [&] { shownOverTheDialog = shownOverTheDialog || progressShown(); });
                onWindowThread(window, [&] { message->close(); });
            });
            QVERIFY2(error.isEmpty(), qPrintable(error));
            shownInTheWaits << shownInTheWait;
        }
    }
    if (dialog)
        dialog->close();

    QCOMPARE(shownInTheWaits, shownIn);
    QVERIFY(!shownOverTheDialog);
    if (shownIn.contains(true))
        QCOMPARE(window.Progress->window(), nullptr);
    QVERIFY(!window.Progress->IsLoaded());
}

void TestFrmMain::lockHeldByAnotherCopyEndsTheStart()
{
    LockedFile other;
    const QString lockPath = m_start->filePath(QStringLiteral("KVDorin.LCK"));
    QCOMPARE(other.lock(lockPath), LockedFile::Outcome::Locked);
    QVERIFY(other.replaceContent(LockHolder{QStringLiteral("PC01"), QStringLiteral("OPERATOR")}.content()));
    {
        frmMain window;
        QVERIFY(!window.Load());
    }
    QCOMPARE(m_script->messages().size(), 1);
    QCOMPARE(m_script->messages().first().text, QStringLiteral("A data base is being used for OPERATOR on PC01."));
    QVERIFY(!QFile::exists(m_start->filePath(QStringLiteral("KVDorin.mdb"))));
    QVERIFY(!QFile::exists(m_start->filePath(QStringLiteral("KVDorin.ini"))));
    QVERIFY(!QFile::exists(m_start->filePath(QStringLiteral("SerialLog.log"))));
    QVERIFY(QFile::exists(lockPath));
}

enum class StartNotice { FullDataFolder, TrendFilesNotSettled, HeldDatabase };

void TestFrmMain::startNoticeIsToldOnce_data()
{
    QTest::addColumn<StartNotice>("notice");
    QTest::addColumn<int>("icon");
    QTest::newRow("a full data folder") << StartNotice::FullDataFolder << int(dialogs::Icon::Critical);
    QTest::newRow("trend files of a cut store with a stored value it cannot read")
        << StartNotice::TrendFilesNotSettled << int(dialogs::Icon::Exclamation);
    // What the start left for the next one, and the refusal to store, have the one cause.
    QTest::newRow("a database another program holds") << StartNotice::HeldDatabase << int(dialogs::Icon::Critical);
}

// What the start found is told once, over the window once it is up, and not at a later activation.
void TestFrmMain::startNoticeIsToldOnce()
{
    QFETCH(StartNotice, notice);
    QFETCH(int, icon);
    std::optional<CutStoreData> cutStore;
    std::optional<FileSizeLimit> fullDisk;
    std::optional<dao::Database> otherProgram;
    QString expected;
    if (notice == StartNotice::FullDataFolder) {
        fullDisk.emplace(0);
        expected = QStringLiteral("The data in %1 can only be looked at: %2: File too large\r\nNothing is stored.")
                       .arg(m_start->path(), m_start->filePath(QStringLiteral("KVDorin.LCK")));
    } else if (notice == StartNotice::HeldDatabase) {
        const QString database = m_start->filePath(QStringLiteral("KVDorin.mdb"));
        QVERIFY(!modMain::CreateEmptyDatabase(database));
        otherProgram.emplace(database);
        otherProgram->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        expected = modMain::LoadText(307, {modMain::LoadText(308) + QLatin1Char('\n') + modMain::LoadText(310)})
                   + QLatin1Char('\n') + modMain::LoadText(306, {database});
    } else {
        cutStore.emplace(m_start->path());
        expected = cutStore->notice();
    }
    frmMain window;
    QVERIFY(window.Load());
    fullDisk.reset();
    QVERIFY(m_script->requests().isEmpty());
    activate(window);
    QTRY_COMPARE(m_script->messages().size(), 1);
    const dialogs::Request told = m_script->messages().constFirst();
    QCOMPARE(told.text, expected);
    QCOMPARE(int(told.icon), icon);
    QCOMPARE(told.title, QStringLiteral("Data Base Error"));
    QCOMPARE(told.parent.data(), static_cast<QWidget *>(&window));
    window.Form_Activate();
    eventloop::letRun();
    QCOMPARE(m_script->messages().size(), 1);
}

// The start's notice looks at the database, which nothing may do inside a wait for the disk: due as
// the window is first up while such a wait lasts, it is told once the wait has ended, once, and it
// sends the window nothing more meanwhile, however many times the wait lets the events through.
void TestFrmMain::startNoticeWaitsForTheDisk()
{
    constexpr int kPasses = 10;
    const CutStoreData cutStore(m_start->path());
    frmMain window;
    QVERIFY(window.Load());
    // The events of a turn of the event loop sent to the window in the wait, after its activation's.
    struct SentInTheWait final : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += int(event->type() == QEvent::MetaCall && diskwait::waiting());
            return false;
        }
    } sent;
    window.installEventFilter(&sent);
    // The passes of the window's events in the wait since the window was first active.
    std::atomic<int> passes = 0;
    int toldInTheWait = 0;
    QTimer everyPass;
    everyPass.setInterval(0);
    connect(&everyPass, &QTimer::timeout, this, [&] {
        passes += int(window.isActiveWindow());
        toldInTheWait = int(m_script->messages().size());
    });
    everyPass.start();
    window.show();
    window.activateWindow();
    bool passed = false;
    diskwait::Run([&] {
        QDeadlineTimer patience(30'000);
        while (passes < kPasses && !patience.hasExpired())
            QThread::msleep(1);
        passed = passes >= kPasses;
    });
    everyPass.stop();
    window.removeEventFilter(&sent);

    QVERIFY(passed);
    QCOMPARE(toldInTheWait, 0);
    QVERIFY2(sent.count <= 1, qPrintable(QString::number(sent.count)));
    QTRY_COMPARE(m_script->messages().size(), 1);
    QCOMPARE(m_script->messages().constFirst().text, cutStore.notice());
    eventloop::letRun();
    QCOMPARE(m_script->messages().size(), 1);
}

void TestFrmMain::settingsFileValuesReachTheWindow()
{
    writeSettings([] {
        Globals::AutoLoad = false;
        Globals::AutoRemove = true;
        Globals::FactoryRecordSuffix = QStringLiteral("_A");
        modMain::SettingsWindow.DataSelect = {true, false, true};
    });
    frmMain window;
    auto *serialBox = control<QCheckBox>(window, QStringLiteral("chkLog_0"));
    QSignalSpy toggled(serialBox, &QCheckBox::toggled);
    QVERIFY(window.Load());
    QVERIFY(serialBox->isChecked());
    QVERIFY(!control<QCheckBox>(window, QStringLiteral("chkLog_1"))->isChecked());
    QVERIFY(control<QCheckBox>(window, QStringLiteral("chkLog_2"))->isChecked());
    QCOMPARE(toggled.count(), 0);
    QVERIFY(window.logPage().treeDirty());
    auto *removal = control<QCheckBox>(window, QStringLiteral("chkAutoLoad_1"));
    QVERIFY(removal->isChecked());
    QVERIFY(!removal->isEnabled());
    QVERIFY(!control<QCheckBox>(window, QStringLiteral("chkAutoLoad_0"))->isChecked());
    QCOMPARE(control<QLineEdit>(window, QStringLiteral("txtSuffix"))->text(), QStringLiteral("_A"));
}

// The program ended while Exit wrote the settings: the next start removes the temporary file that
// write left beside them, and only that. The files a user keeps beside the settings file, whatever
// their names (copies with suffixes of six letters or digits, as the temporaries of older versions
// had, a hard link to the file), stay to the byte through that start and its Exit; the start reads
// the settings file as it stands.
void TestFrmMain::startRemovesOnlyWhatAnInterruptedSettingsWriteLeft()
{
    writeSettings([] { Globals::FactoryRecordSuffix = QStringLiteral("_A"); });
    const QString settings = m_start->filePath(QStringLiteral("KVDorin.ini"));
    for (const char *name : {"KVDorin.ini.backup", "KVDorin.ini.before", "KVDorin.ini.copy01", "KVDorin.ini.Ab12Cd",
                             "KVDorin.ini.old", "KVDorin.LCK.Ab12Cd"}) {
        QFile file(m_start->filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Factory Record Suffix\t_B\r\n; kept by hand as ") + name + "\r\n");
    }
    QCOMPARE(::link(QFile::encodeName(settings).constData(),
                    QFile::encodeName(m_start->filePath(QStringLiteral("KVDorin.ini.hard01"))).constData()),
             0);
    const auto startFolder = [this] {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(m_start->path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile file(m_start->filePath(name));
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
        return files;
    };
    const QMap<QString, QByteArray> usersFolder = startFolder();

    // A copy of the program is killed as Exit's write of the settings waits for the disk.
    const pid_t child = ::fork();
    if (child == 0) {
        slowsync::onSync = [&settings](const std::string &path) {
            if (QString::fromStdString(path).startsWith(settings + QLatin1Char('.')))
                ::_exit(0);
        };
        Globals::FactoryRecordSuffix = QStringLiteral("_C");
        (void)modMain::SaveSettings();
        ::_exit(1);
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QStringList left = startFolder().keys();
    for (const QString &name : usersFolder.keys())
        left.removeOne(name);
    QCOMPARE(left.size(), 1);
    const QString temporary = m_start->filePath(left.constFirst());

    frmMain window;
    QVERIFY(window.Load());
    QVERIFY(!QFileInfo::exists(temporary));
    QCOMPARE(control<QLineEdit>(window, QStringLiteral("txtSuffix"))->text(), QStringLiteral("_A"));
    const auto keptToTheByte = [&] {
        const QMap<QString, QByteArray> now = startFolder();
        for (auto file = usersFolder.cbegin(); file != usersFolder.cend(); ++file)
            if (file.key() != QLatin1String("KVDorin.ini"))
                QVERIFY2(now.value(file.key()) == file.value(), qPrintable(file.key()));
    };
    keptToTheByte();
    window.cmdInst[5]->click();
    QVERIFY(!window.isVisible());
    keptToTheByte();
    QVERIFY(lines(settings).contains(QStringLiteral("Factory Record Suffix\t_A")));
}

// A gas line a user wrote by hand, its decimal places without a value (-101, as the program itself
// writes a channel without a gas): each start takes it, and each Exit writes it back as it was.
void TestFrmMain::handEditedGasLineOutlivesStartsAndExits()
{
    const QString path = m_start->filePath(QStringLiteral("KVDorin.ini"));
    const QString line = QStringLiteral(
        "Gas Inst\t1\t'CO'\tTRUE\tFalse\t-101\t'ppm'\t5\t10\t-101\t-101\t-101\t-101\t-101\t-101\t654321");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line.toUtf8() + "\r\n");
    file.close();

    for (int run = 1; run <= 2; ++run) {
        frmMain window;
        QVERIFY(window.Load());
        const clsInstrument &defaults = Globals::InstrumentDefaults();
        QCOMPARE(defaults.gasName(0), QStringLiteral("CO"));
        QCOMPARE(defaults.GasUnit(0), QStringLiteral("ppm"));
        QCOMPARE(defaults.GasPoint(0), qint16(-101));
        QCOMPARE(defaults.Warning(0), 5.0f);
        QCOMPARE(defaults.Alarm(0), 10.0f);
        QCOMPARE(Globals::GraphColor[0], quint32(654321));
        activate(window);
        window.cmdInst[5]->click();
        QVERIFY2(lines(path).contains(line), qPrintable(QStringLiteral("after exit %1").arg(run)));
    }
}

void TestFrmMain::settingsOutsideWhatTheProgramTakesLeaveTheWindowReadable_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::newRow("font size 1e30") << QByteArray("Font\t'Arial'\t1e30\tFalse\tFalse\tFalse");
    QTest::newRow("font size 1e6") << QByteArray("Font\t'Arial'\t1e6\tFalse\tFalse\tFalse");
    QTest::newRow("font size 200") << QByteArray("Font\t'Arial'\t200\tFalse\tFalse\tFalse");
}

// A settings file whose values lie outside what the program can set or use starts the program on
// their built-in values, the window readable as on a first start: each page button's caption, as
// every other text, is drawn inside its place.
void TestFrmMain::settingsOutsideWhatTheProgramTakesLeaveTheWindowReadable()
{
    QFETCH(QByteArray, font);
    QFile file(m_start->filePath(QStringLiteral("KVDorin.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(font + "\r\nPrt Width\t1e30\t-1e30\r\nTimeout\t-5\r\nRetry\t-1\r\n");
    file.close();

    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    QCOMPARE(Globals::DisplayFont.pointSizeF(), 9.0);
    QCOMPARE(Globals::PrtWidth, (std::array<float, 2>{1, 1}));
    QCOMPARE(Globals::TimeoutSetting, qint16(3));
    QCOMPARE(Globals::RetrySetting, qint16(3));
    for (const QPushButton *button : window.cmdInst) {
        if (button->isVisible())
            QCOMPARE(button->font().pointSizeF(), 9.0);
    }
    const QStringList cut = cuttexts::find(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestFrmMain::dataFolderChoice_data()
{
    QTest::addColumn<QString>("commandLineFolder");
    QTest::addColumn<QString>("dataLocation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-D: wins over DataLocation")
        << QStringLiteral("switch") << QStringLiteral("setting") << QStringLiteral("switch");
    QTest::newRow("DataLocation of the settings file")
        << QString() << QStringLiteral("setting") << QStringLiteral("setting");
}

void TestFrmMain::dataFolderChoice()
{
    QFETCH(QString, commandLineFolder);
    QFETCH(QString, dataLocation);
    QFETCH(QString, expected);
    const QString fromSetting = m_start->filePath(dataLocation);
    writeSettings([&fromSetting] { Globals::DataLocation = fromSetting; });
    Globals::CommandLineFolder = commandLineFolder.isEmpty() ? QString() : m_start->filePath(commandLineFolder);
    frmMain window;
    QVERIFY(window.Load());
    const QDir folder(m_start->filePath(expected));
    QCOMPARE(Globals::DatabasePath, folder.filePath(QStringLiteral("KVDorin.mdb")));
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("KVDorin.mdb"))).isFile());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("KVDorin.LCK"))).isFile());
    QVERIFY(!QFile::exists(m_start->filePath(QStringLiteral("KVDorin.mdb"))));
    m_script->answer(dialogs::Yes);
    window.cmdInst[5]->click();
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("KVDorin.LCK"))));
}

void TestFrmMain::communicationLogAtStart_data()
{
    QTest::addColumn<bool>("keepLogs");
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QList<int>>("after"); // by number 1 to 9: the former number, -1 for none
    QTest::newRow("on, all ten") << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                                 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("on, with a gap") << true << QList<int>{0, 3} << QList<int>{0, -1, -1, 3, -1, -1, -1, -1, -1};
    QTest::newRow("off") << false << QList<int>{0, 1, 9} << QList<int>{1, -1, -1, -1, -1, -1, -1, -1, 9};
}

void TestFrmMain::communicationLogAtStart()
{
    QFETCH(bool, keepLogs);
    QFETCH(QList<int>, present);
    QFETCH(QList<int>, after);
    writeSettings([keepLogs] { Globals::SerialLogFile = keepLogs; });
    const auto logName = [](int n) {
        return n == 0 ? QStringLiteral("SerialLog.log") : QStringLiteral("SerialLog%1.log").arg(n);
    };
    for (const int n : present) {
        QFile file(m_start->filePath(logName(n)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("former " + QByteArray::number(n) + "\r\n");
    }
    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    for (int n = 1; n <= 9; ++n) {
        const QStringList text = lines(m_start->filePath(logName(n)));
        const int former = text.isEmpty() ? -1 : text.first().mid(7).toInt();
        QCOMPARE(former, after[n - 1]);
    }
    const QStringList current = lines(m_start->filePath(logName(0)));
    QCOMPARE(current.size(), 1);
    QVERIFY(current.first().contains(QStringLiteral("Serial Port Standby.")));
}

void TestFrmMain::windowSize_data()
{
    QTest::addColumn<int>("runsBefore");
    QTest::addColumn<double>("storedWidth"); // twips
    QTest::addColumn<bool>("firstRunSize");
    QTest::addColumn<bool>("maximised"); // the kept state
    // Above the window's least size and within the screen, kept as it is unless it is the first run.
    QTest::newRow("run counter 1") << 0 << 16500.0 << true << false;
    QTest::newRow("run counter 2") << 1 << 16500.0 << false << false;
    QTest::newRow("stored wider than the screen") << 1 << 30000.0 << false << false;
    // The kept size is that of its normal state.
    QTest::newRow("kept maximised") << 1 << 16500.0 << false << true;
}

void TestFrmMain::windowSize()
{
    QFETCH(int, runsBefore);
    QFETCH(double, storedWidth);
    QFETCH(bool, firstRunSize);
    QFETCH(bool, maximised);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int available = QGuiApplication::primaryScreen()->availableGeometry().width();
    writeSettings([&] {
        Globals::ExecuteCount = runsBefore;
        modMain::SettingsWindow.WindowState = maximised ? 2 : 0;
        modMain::SettingsWindow.Width = float(storedWidth);
        modMain::SettingsWindow.Height = 11000;
    });
    frmMain window;
    QVERIFY(window.Load());
    QCOMPARE(Globals::ExecuteCount, runsBefore + 1);
    // The kept state is asked once the window has the size and place of its normal state, which
    // a move of the program's own after it would take the window out of.
    QCOMPARE(window.isMaximized(), maximised);
    const QRect normal = maximised ? window.normalGeometry() : window.frameGeometry();
    // A first run opens large enough for every page, within the part of the screen windows take.
    const double firstRunWidth = std::max(0.8 * twips::fromPixelsX(screen.width()), 15600.0);
    const int expectedWidth = std::min(twips::toPixelsX(firstRunSize ? firstRunWidth : storedWidth), available);
    QCOMPARE(normal.width(), expectedWidth);
    QVERIFY(qAbs(normal.center().x() - screen.center().x()) <= 1);
}

void TestFrmMain::outerSizeKeptOverStartsAndCloses_data()
{
    QTest::addColumn<QSize>("kept"); // twips; none: no settings file at the first start
    QTest::newRow("first start") << QSize();
    QTest::newRow("kept size") << QSize(16005, 11010);
    QTest::newRow("kept size larger than the screen") << QSize(30000, 20000);
}

// The window is shown, framed (the offscreen platform gives windows a frame once they show) and
// closed three times: each start shows it at the outer size the last one kept, inside the screen.
void TestFrmMain::outerSizeKeptOverStartsAndCloses()
{
    QFETCH(QSize, kept);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (twips::toPixelsX(frmMainLayout::kLeastWidth) > available.width()
        || twips::toPixelsY(frmMainLayout::kLeastHeight) > available.height())
        QSKIP("The screen is smaller than the window's least size (the suite runs this test on a 1366 x 768 screen).");
    if (kept.isValid())
        writeSettings([&] {
            Globals::ExecuteCount = 4;
            modMain::SettingsWindow.Width = float(kept.width());
            modMain::SettingsWindow.Height = float(kept.height());
        });
    QList<QRect> shown;
    for (int start = 0; start < 3; ++start) {
        frmMain window;
        QVERIFY(window.Load());
        activate(window);
        eventloop::letRun();
        QVERIFY(window.frameGeometry().size() != window.size());
        shown << window.frameGeometry();
        QVERIFY2(available.contains(shown.constLast()), qPrintable(QDebug::toString(shown.constLast())));
        window.cmdInst[5]->click();
        QVERIFY(!window.isVisible());
        StartFolderFixture::resetProgramSettings();
    }
    QCOMPARE(shown.at(1), shown.at(0));
    QCOMPARE(shown.at(2), shown.at(0));
    if (kept.isValid())
        QCOMPARE(shown.at(0).size(),
                 QSize(twips::toPixelsX(kept.width()), twips::toPixelsY(kept.height())).boundedTo(available.size()));
}

void TestFrmMain::leastSize_data()
{
    QTest::addColumn<QSize>("kept"); // twips, the outer size the settings file keeps
    QTest::addColumn<bool>("maximised");
    QTest::newRow("kept size below the least") << QSize(7680, 5760) << false;
    QTest::newRow("kept narrower than the least") << QSize(9000, 20000) << false;
    QTest::newRow("kept size above the least, maximised") << QSize(30000, 20000) << true;
}

// The window is never smaller than the least size of its pages, nor than the screen allows: on a
// screen smaller than that (the suite runs this test on a laptop's screen and on a small one) the
// window takes what the screen gives and the pages, still at their least size, scroll.
void TestFrmMain::leastSize()
{
    QFETCH(QSize, kept);
    QFETCH(bool, maximised);
    writeSettings([&] {
        Globals::ExecuteCount = 4;
        modMain::SettingsWindow.WindowState = maximised ? 2 : 0;
        modMain::SettingsWindow.Width = float(kept.width());
        modMain::SettingsWindow.Height = float(kept.height());
    });
    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    eventloop::letRun();
    const QSize least(twips::toPixelsX(frmMainLayout::kLeastWidth), twips::toPixelsY(frmMainLayout::kLeastHeight));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize frame = window.frameGeometry().size() - window.size();
    const QSize most = available.size() - frame;
    if (!maximised) {
        const QSize wanted(twips::toPixelsX(kept.width()) - frame.width(),
                           twips::toPixelsY(kept.height()) - frame.height());
        QCOMPARE(window.size(), wanted.expandedTo(least).boundedTo(most));
        // Dragged smaller, it stays at its least size.
        window.resize(100, 100);
        eventloop::letRun();
        QCOMPARE(window.size(), least.boundedTo(most));
    }
    QVERIFY2(available.contains(window.frameGeometry()), qPrintable(QDebug::toString(window.frameGeometry())));

    // The pages are laid out at no less than the least size; what the window cannot show of them
    // is reached by scrolling.
    const auto *scroller = control<QScrollArea>(window, QStringLiteral("clientScroller"));
    const QWidget *shown = scroller->viewport();
    const QWidget *client = control(window, QStringLiteral("client"));
    QCOMPARE(client->size(), shown->size().expandedTo(least));
    QCOMPARE(place::Height(window.pages.fraMenu(0)), twips::fromPixelsY(client->height()) - 180);
    QCOMPARE(scroller->horizontalScrollBar()->maximum(), client->width() - shown->width());
    QCOMPARE(scroller->verticalScrollBar()->maximum(), client->height() - shown->height());
    QCOMPARE(shown->size() == window.size(), window.size().expandedTo(least) == window.size());
}

void TestFrmMain::pageNavigation()
{
    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    QVERIFY(!window.downloadPage().connectedInstrument());
    QTest::mouseClick(window.cmdInst[1], Qt::LeftButton);
    QVERIFY(window.downloadPage().connectedInstrument());
    QCOMPARE(visiblePages(window), QList<int>{1});
    const std::array<std::pair<int, int>, 4> buttonsAndPages{{{3, 4}, {4, 5}, {2, 2}, {0, 0}}};
    for (const auto &[button, page] : buttonsAndPages) {
        QTest::mouseClick(window.cmdInst[std::size_t(button)], Qt::LeftButton);
        QCOMPARE(visiblePages(window), QList<int>{page});
    }
    QVERIFY(window.cmdInst[2]->isEnabled());
    window.cmdInst_Click(6);
    QCOMPARE(visiblePages(window), QList<int>{6});
    window.cmdInst_Click(9);
    QCOMPARE(visiblePages(window), QList<int>{6});
    m_script->clear();
    m_script->answer(dialogs::No);
    QTest::mouseClick(window.cmdInst[5], Qt::LeftButton);
    QCOMPARE(m_script->messages().size(), 1);
    QVERIFY(window.isVisible());
    QCOMPARE(visiblePages(window), QList<int>{6});
}

void TestFrmMain::usbSerialPort_data()
{
    QTest::addColumn<QStringList>("adapters");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("reported");
    QTest::newRow("no adapter") << QStringList() << 0 << false << false;
    // Port 77 names a device that does not exist, so it cannot be opened.
    QTest::newRow("adapter that does not open") << QStringList{QStringLiteral("COM77")} << -1 << true << true;
}

void TestFrmMain::usbSerialPort()
{
    QFETCH(QStringList, adapters);
    QFETCH(int, result);
    QFETCH(bool, serial);
    QFETCH(bool, reported);
    frmMain window;
    QVERIFY(window.Load());
    modAddLib::setPortFinder([adapters](const QString &) { return adapters; });
    window.uclKV5750->setSerialComm(false);
    QCOMPARE(int(window.supervision().OpenUsbPort()), result);
    QCOMPARE(window.uclKV5750->SerialComm(), serial);
    QVERIFY(!window.uclKV5750->PortOpen());
    const QString log = control<QTextEdit>(window, QStringLiteral("rtbLog"))->toPlainText();
    QCOMPARE(log.contains(QStringLiteral("Communication Ports Error. Restart this program.")), reported);
}

void TestFrmMain::debugAndMakerControls_data()
{
    QTest::addColumn<bool>("debugView");
    QTest::addColumn<bool>("makerMode");
    QTest::newRow("neither") << false << false;
    QTest::newRow("maker mode only") << false << true;
    QTest::newRow("debug view only") << true << false;
}

void TestFrmMain::debugAndMakerControls()
{
    QFETCH(bool, debugView);
    QFETCH(bool, makerMode);
    Globals::DebugView = debugView;
    Globals::MakerMode = makerMode;
    frmMain window;
    QVERIFY(window.Load());
    for (const QString &name :
         {QStringLiteral("cmdInportDat"), QStringLiteral("chkRawData"), QStringLiteral("cmdInst_6")})
        QCOMPARE(control(window, name)->isHidden(), !debugView);
    QCOMPARE(control(window, QStringLiteral("chkAutoLoad_2"))->isHidden(), !makerMode);
}

void TestFrmMain::statusBoxFollowsItsNewestLine()
{
    frmMain window;
    QVERIFY(window.Load());
    activate(window);
    QTextEdit *log = window.pages.download->rtbLog;
    for (int i = 0; i < 60; ++i)
        window.AddStatusLine(QStringLiteral("line %1").arg(i), Qt::darkGreen);
    eventloop::letRun();
    const QScrollBar *bar = log->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    window.cmdInst[5]->click();
    QVERIFY(!window.isVisible());
}

// The shown window destroyed while the record suffix box holds the focus and a typed suffix:
// nothing of the box reaches the window once its destructor has run.
void TestFrmMain::destroyedWithFocusInTheSuffixBox()
{
    auto window = std::make_unique<frmMain>();
    QVERIFY(window->Load());
    activate(*window);
    const QString suffix = Globals::FactoryRecordSuffix;
    auto *box = control<QLineEdit>(*window, QStringLiteral("txtSuffix"));
    box->setFocus();
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("_B"));
    window.reset();
    QCOMPARE(Globals::FactoryRecordSuffix, suffix);
}

KV_TEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
