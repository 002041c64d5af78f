// The program's real start as a user's shell starts it (StartedProgram.h), with what is no file in
// the place of one of its lists of trend files: a named pipe that no program writes, a link to a
// device that never ends, a folder, a socket.

#include "StartedProgramFolders.h"

#include "core/TextResources.h"
#include "support/SavedProgramState.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QtTest>

#include <optional>

#include <signal.h>

Q_DECLARE_METATYPE(specialfiles::Kind)

class TestStartWithSpecialLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startGoesPastWhatIsNoList_data();
    void startGoesPastWhatIsNoList();

private:
    std::optional<SavedProgramState> m_saved;
    std::optional<StartedProgramFolders> m_folders;
};

void TestStartWithSpecialLists::init()
{
    m_saved.emplace();
    m_folders.emplace();
    modMain::setTextLanguage(modMain::TextLanguage::English);
}

void TestStartWithSpecialLists::cleanup()
{
    m_folders.reset();
    m_saved.reset();
}

void TestStartWithSpecialLists::startGoesPastWhatIsNoList_data()
{
    QTest::addColumn<specialfiles::Kind>("kind");
    QTest::addColumn<QString>("list");
    const QString placed = QStringLiteral("Placed trend files.txt");
    const QString unsettled = QStringLiteral("Unsettled trend files.txt");
    for (const auto &[kind, list] : {std::pair{specialfiles::Kind::NamedPipe, placed},
                                     {specialfiles::Kind::DeviceLink, unsettled},
                                     {specialfiles::Kind::Socket, placed},
                                     {specialfiles::Kind::Folder, unsettled}})
        QTest::addRow("%s in place of %s", specialfiles::nameOf(kind), qPrintable(list)) << kind << list;
}

// The start neither waits for it nor reads it: the main window comes up, tells why the list was not
// read (on standard error too), and leaves it where it is; the end signal then ends the program as
// Exit ends it, the box of the notice answered as nobody is there to answer it.
void TestStartWithSpecialLists::startGoesPastWhatIsNoList()
{
    QFETCH(specialfiles::Kind, kind);
    QFETCH(QString, list);
    const QDir data(m_folders->dataPath(QStringLiteral("Data")));
    QVERIFY(QDir().mkpath(data.path()));
    QVERIFY(specialfiles::make(kind, data.filePath(list)));

    const std::unique_ptr<StartedProgram> program = m_folders->startProgram();
    QVERIFY2(program->windowUp(), qPrintable(program->ending()));
    const QString told = QStringLiteral("Cannot read %1: %2").arg(data.filePath(list), specialfiles::reasonOf(kind));
    const QString output = program->errorOutputOnce(told);
    QVERIFY2(output.contains(told), qPrintable(output));
    QVERIFY(specialfiles::isThere(kind, data.filePath(list)));

    program->signal(SIGTERM);
    QVERIFY2(program->ended(StartedProgram::kStartMs), qPrintable(program->ending()));
    QVERIFY2(program->exitedNormally() && program->exitCode() == 0, qPrintable(program->ending()));
    QVERIFY(!QFileInfo::exists(m_folders->startPath(QStringLiteral("KVDorin.RUN"))));
    QVERIFY(specialfiles::isThere(kind, data.filePath(list)));
}

QTEST_GUILESS_MAIN(TestStartWithSpecialLists)
#include "tst_startwithspeciallists.moc"
