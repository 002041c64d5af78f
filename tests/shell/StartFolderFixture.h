#pragma once

#include "core/Globals.h"
#include "instrument/SettingsFile.h"
#include "link/modAddLib.h"
#include "support/SavedProgramState.h"

#include <QDir>
#include <QFont>
#include <QTemporaryDir>

// A fresh start folder as the working directory, and the program-wide settings as a new process
// has them, for one start of the program inside a test; every program-wide setting is as before
// again when it goes.
class StartFolderFixture
{
public:
    StartFolderFixture()
    {
        QDir::setCurrent(m_folder.path());
        resetProgramSettings();
        // No USB serial adapter, whatever is plugged into the machine running the tests.
        modAddLib::setPortFinder([](const QString &) { return QStringList(); });
    }
    StartFolderFixture(const StartFolderFixture &) = delete;
    StartFolderFixture &operator=(const StartFolderFixture &) = delete;

    QString path() const { return QDir(m_folder.path()).canonicalPath(); }
    QString filePath(const QString &name) const { return QDir(path()).filePath(name); }

    static void resetProgramSettings()
    {
        using namespace Globals;
        StartFolder = DataFolder = DataLocation = CommandLineFolder = DatabasePath = DatabaseId = QString();
        DebugMode = DebugView = MakerMode = false;
        OperationState = Operation::None;
        ExecuteCount = 0;
        SerialLogFile = AutoLoad = AutoRemove = AutoTerminate = false;
        FactoryRecordSuffix = ProgramPassword = QString();
        DisplayFont = QFont();
        CalibRange = {};
        PrtWidth = {};
        CalUnitOnWait = CalSpanOnWait = CalSpanOffWait = 0;
        modMain::SettingsWindow = modMain::MainWindowSettings();
    }

private:
    SavedProgramState m_saved;
    QTemporaryDir m_folder;
};
