#pragma once

// The main window against the instrument emulator, with the commands of the command gate's tests:
// each set up and started as the user does, and the check that an instrument connecting while one
// of them waits is downloaded automatically once it has ended, once. A second instrument stands
// ready to be plugged in after the first was unplugged.

#include "DownloadFixture.h"

#include "core/ProgramPassword.h"
#include "core/TextIds.h"
#include "logviews/LogTree.h"
#include "pages/BrowsePage.h"
#include "pages/HistoryPage.h"
#include "pages/LogPage.h"
#include "pages/MainPages.h"
#include "pages/OptionPage.h"
#include "platform/FlexGrid.h"
#include "platform/PageControls.h"
#include "platform/Printers.h"
#include "records/LogKinds.h"
#include "support/FailureOf.h"
#include "support/OtherProgram.h"
#include "support/StoredLogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace commandgatetest {

using Hold = OtherProgram::Hold;

enum class Command {
    ViewData,
    Delete,
    LatestListDeletion,
    Print,
    Export,
    CalibrationReport,
    InstrumentInformation,
    CompleteDownload,
    LogDataDownload,
    Update,
};

// Whether the command talks to the instrument: it runs with the instrument connected, and the
// instrument connects anew (the link's next connect phase) while the command waits.
inline bool talksToInstrument(Command command)
{
    return command == Command::InstrumentInformation || command == Command::CompleteDownload
           || command == Command::LogDataDownload || command == Command::Update;
}

// Where the command waits while the instrument connects: for a statement, the hold of the other
// program that keeps it waiting. A read waits for an exclusive hold; a store passes the check
// before it and waits to commit while another program reads.
inline std::optional<Hold> holdOf(Command command)
{
    switch (command) {
    case Command::ViewData:
    case Command::Print:
    case Command::Export: return Hold::Exclusive;
    case Command::Update: return std::nullopt; // its wait: the message that it is complete
    default: return Hold::Read;
    }
}

// Whether a store of another connection waits to commit: a new reader is turned away meanwhile.
inline bool aStoreWaitsToCommit()
{
    return failureOf([] {
               dao::Database probe(Globals::DatabasePath);
               probe.stopWaitingWhen([] { return true; });
               probe.checkReadable();
           })
           == Failure::Kind::Busy;
}

} // namespace commandgatetest

class CommandGateFixture
{
public:
    using Command = commandgatetest::Command;

    CommandGateFixture()
        : m_download(std::make_unique<DownloadFixture>()),
          m_printers(QList<printers::Printer>{{QStringLiteral("PDF"), m_output.path()}}, QStringLiteral("PDF"))
    {
        m_replugged.setImage(everylogimage::build().bytes());
        m_replugged.setIdentity(InstrumentIdentity::sampleRunningNow());
        if (!download().openConnected())
            qFatal("CommandGateFixture: the instrument did not connect");
        // The built-in password, whose stored form the program carries: no key is derived for each
        // case, only where a deletion checks what was typed.
        modMain::SetDefaultProgramPassword();
        window().resize(1200, 800);
    }
    ~CommandGateFixture()
    {
        // The window goes before the instruments it talks to.
        m_download->window.reset();
    }
    CommandGateFixture(const CommandGateFixture &) = delete;
    CommandGateFixture &operator=(const CommandGateFixture &) = delete;

    DownloadFixture &download() { return *m_download; }
    frmMain &window() { return *m_download->window; }

    // Selects the stored log of the kind on the Log In/Out page, as a click in its list does.
    void select(LogType type);
    // Opens the log on the data view page.
    void view(LogType type);
    // With the logs and the instrument's information read by a complete download: while the
    // command waits (for a database another program holds, or for the user to read its message),
    // an instrument connects with automatic download on. Nothing starts inside the command; once
    // it has ended the automatic download runs, once.
    void automaticDownloadWaitsFor(Command command);
    // What the window shows and holds, to compare before and after input it refused.
    QStringList shown();
    // Sets the command up, short of starting it.
    void prepare(Command command);
    // Starts the command as the user does; returns once it has ended.
    void start(Command command);

private:
    // The emulators outlive the window (its destructor above).
    InstrumentEmulator m_replugged;
    QTemporaryDir m_output;
    std::unique_ptr<DownloadFixture> m_download;
    printers::StandIns m_printers;
};

inline void CommandGateFixture::select(LogType type)
{
    const auto [seqNo, model] = StoredLogs::FirstOfKind(Globals::DatabasePath, type);
    QVERIFY2(seqNo != 0, "no log of the kind is stored");
    window().cmdInst_Click(2);
    window().logPage().FillLogDetail(QStringLiteral("%1 %2").arg(seqNo).arg(logkinds::Of(type)->itemLetter), model);
}

inline void CommandGateFixture::view(LogType type)
{
    select(type);
    QTest::mouseClick(window().pages.log->cmdDetail, Qt::LeftButton);
    QVERIFY(window().pages.browse->isVisible());
}

inline void CommandGateFixture::prepare(Command command)
{
    switch (command) {
    case Command::ViewData: select(LogType::IntervalTrend); break;
    case Command::Delete: {
        window().cmdInst_Click(2);
        QTreeWidget &tree = *window().pages.log->tvwLog;
        QVERIFY(tree.topLevelItemCount() > 0);
        // The model's root: every stored log, those the automatic download stores again among them.
        pagecontrols::setTag(window().pages.log->mnuDelete, logtree::NodeKey(*tree.topLevelItem(0)));
        break;
    }
    case Command::LatestListDeletion: {
        window().cmdInst_Click(3);
        FlexGrid &grid = *window().pages.history->vfgHistory;
        QVERIFY(grid.Rows() > grid.FixedRows());
        grid.setCurrentCell(grid.FixedRows(), 1);
        break;
    }
    case Command::Print:
    case Command::Export: view(LogType::AlarmEvents); break;
    case Command::CalibrationReport: {
        view(LogType::CalibrationHistory);
        FlexGrid &table = *window().pages.browse->vfgBrowse;
        QTest::mouseClick(table.viewport(), Qt::RightButton, {}, table.visualRect(table.model()->index(2, 3)).center());
        QVERIFY(window().pages.browse->mnuCertificate->isVisible());
        window().pages.browse->mnuCertificate->hide();
        break;
    }
    case Command::InstrumentInformation:
    case Command::CompleteDownload:
    case Command::LogDataDownload: break;
    case Command::Update:
        window().cmdInst_Click(4);
        QVERIFY(window().pages.option->cmdOption[0]->isEnabled());
        break;
    }
    download().script.clear();
}

inline void CommandGateFixture::start(Command command)
{
    dialogs::Script &script = download().script;
    switch (command) {
    case Command::ViewData: QTest::mouseClick(window().pages.log->cmdDetail, Qt::LeftButton); return;
    case Command::Delete:
    case Command::LatestListDeletion:
        QTimer::singleShot(0, &window(), [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(QStringLiteral("txtPass"))->setText(modMain::DefaultProgramPassword());
            dialog->findChild<QPushButton *>(QStringLiteral("cmdPass_0"))->click();
        });
        script.answer(dialogs::Yes);
        (command == Command::Delete ? window().pages.log->mnuDelete : window().pages.history->mnuHistDel)->trigger();
        return;
    case Command::Print:
        script.answer(0);
        QTest::mouseClick(window().pages.browse->cmdBrowse[0], Qt::LeftButton);
        return;
    case Command::Export:
        script.answer(QDir(m_output.path()).filePath(QStringLiteral("events.csv")));
        QTest::mouseClick(window().pages.browse->cmdBrowse[2], Qt::LeftButton);
        return;
    case Command::CalibrationReport:
        script.answer(QVariantMap{{"txtLABO_NAME", "Lab"}, {"press", "cmdPrint"}});
        script.answer(0);
        window().pages.browse->btnCertificate->trigger();
        return;
    case Command::InstrumentInformation: QTest::mouseClick(download().command(1), Qt::LeftButton); return;
    case Command::CompleteDownload: QTest::mouseClick(download().command(0), Qt::LeftButton); return;
    case Command::LogDataDownload: QTest::mouseClick(download().command(2), Qt::LeftButton); return;
    case Command::Update:
        script.answer(dialogs::Yes);
        QTest::mouseClick(window().pages.option->cmdOption[0], Qt::LeftButton);
        return;
    }
}

inline void CommandGateFixture::automaticDownloadWaitsFor(Command command)
{
    using namespace commandgatetest;
    // The logs the commands act on, and the instrument's information read.
    QTest::mouseClick(download().command(0), Qt::LeftButton);
    QVERIFY(download().rows(QStringLiteral("Log_Head")) > 0);
    if (!talksToInstrument(command)) {
        // The instrument is unplugged: the one plugged in later is downloaded automatically.
        download().emulator.cutLine();
        QTRY_VERIFY_WITH_TIMEOUT(!window().uclKV5750->Connected(), 5000);
        qunsetenv("KVDORIN_SERIAL_PORT");
    }
    prepare(command);
    const QList<qint32> logsBefore = StoredLogs::StoredSeqNos(Globals::DatabasePath);
    Globals::AutoLoad = true;

    std::optional<OtherProgram> other;
    const std::optional<Hold> hold = holdOf(command);
    bool connectedInside = false;
    bool startedInside = false;
    // The instrument connects while the command waits; the automatic download is due meanwhile.
    const auto connectMeanwhile = [&] {
        QVERIFY(window().Gate.held());
        QVERIFY(!window().cmdInst[5]->isEnabled()); // Exit
        QSignalSpy connections(window().uclKV5750, &uclKvif::OnConnect);
        if (talksToInstrument(command))
            window().uclKV5750->setConnectStatus(uclKvif::Connecting);
        else
            qputenv("KVDORIN_SERIAL_PORT", m_replugged.slavePath().toLocal8Bit());
        QTRY_VERIFY_WITH_TIMEOUT(!connections.isEmpty(), 10000);
        connectedInside = true;
        // The automatic download's poll has come round several times.
        download().waitForSupervisionTicks(5);
        startedInside = download().logCount(textid::LogAutoDownloadStart) > 0 || !window().Gate.held();
        // The other program lets go: the command goes on to its end.
        other.reset();
    };
    QTimer meanwhile;
    bool done = false;
    if (hold) {
        other.emplace(Globals::DatabasePath, *hold);
        QObject::connect(&meanwhile, &QTimer::timeout, &meanwhile, [&] {
            // A read waits first of all the command does; a store, when it commits.
            if (done || !window().Gate.held() || (*hold == Hold::Read && !aStoreWaitsToCommit()))
                return;
            done = true;
            meanwhile.stop();
            connectMeanwhile();
        });
        meanwhile.start(5);
    } else {
        download().script.whileAsked([&](const dialogs::Request &request) {
            if (request.text == modMain::LoadText(textid::UploadComplete))
                connectMeanwhile();
        });
    }
    const int startsBefore = download().logCount(textid::LogAutoDownloadStart);

    start(command);
    meanwhile.stop();
    const qsizetype logsAtCommandEnd = StoredLogs::StoredSeqNos(Globals::DatabasePath).size();
    QVERIFY2(connectedInside, "the instrument did not connect while the command ran");
    QVERIFY2(!startedInside, "something started inside the command");
    QCOMPARE(download().logCount(textid::LogAutoDownloadStart), startsBefore);

    // Then the automatic download runs, once.
    QTRY_COMPARE_WITH_TIMEOUT(
        download().logCount(textid::LogAutoModeFinished) + download().logCount(textid::LogAutoModeFailed), 1, 30000);
    QCOMPARE(download().logCount(textid::LogAutoDownloadStart), startsBefore + 1);
    QCOMPARE(download().logCount(textid::LogAutoModeFinished), 1);
    download().waitForSupervisionTicks(5);
    QCOMPARE(download().logCount(textid::LogAutoDownloadStart), startsBefore + 1);
    if (command == Command::Delete) {
        // The Delete took every log before the download; what the download stored stays.
        QCOMPARE(logsAtCommandEnd, 0);
        QCOMPARE(StoredLogs::StoredSeqNos(Globals::DatabasePath).size(), logsBefore.size());
    }
}

inline QStringList CommandGateFixture::shown()
{
    QStringList state;
    for (int k = 0; k < MainPages::count; ++k)
        state << QStringLiteral("page %1 %2").arg(k).arg(window().pages.fraMenu(k)->isVisible());
    for (const QAbstractButton *button : window().findChildren<QAbstractButton *>())
        state << button->objectName() + QStringLiteral(" checked ") + QString::number(button->isChecked())
                     + QStringLiteral(" down ") + QString::number(button->isDown());
    for (const QComboBox *box : window().findChildren<QComboBox *>())
        state << box->objectName() + QStringLiteral(" ") + box->currentText();
    for (const QTreeWidget *view : window().findChildren<QTreeWidget *>())
        state << view->objectName() + QStringLiteral(" ")
                     + (view->currentItem() ? view->currentItem()->text(0) : QStringLiteral("-"));
    for (const QMenu *menu : window().findChildren<QMenu *>())
        state << menu->objectName() + QStringLiteral(" shown ") + QString::number(menu->isVisible());
    for (const FlexGrid *grid : window().findChildren<FlexGrid *>())
        state << grid->objectName() + QStringLiteral(" %1,%2").arg(grid->Row()).arg(grid->Col());
    return state;
}
