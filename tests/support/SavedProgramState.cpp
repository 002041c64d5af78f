/*
 * Copies the program-wide state when a SavedProgramState is made and writes it back when that
 * object is destroyed. One macro list of variable names yields the saved fields, their restoration
 * and the reported names, so the three stay in step. The rest of the state is read by the member
 * initializers of Saved and put back line by line in the destructor, so a new field there needs a
 * line in both places.
 */
#include "support/SavedProgramState.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/TextResources.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/SettingsFile.h"
#include "instrument/clsInstrument.h"
#include "platform/dao.h"

#include <QDir>
#include <QLocale>
#include <QProcessEnvironment>

#include <type_traits>

// clang-format off
// Every variable of core/Globals.h.
#define KV_PROGRAM_GLOBALS(X)                                                                                \
    X(StartFolder) X(DataFolder) X(DataLocation) X(CommandLineFolder) X(DatabasePath) X(DebugMode)           \
    X(DebugView) X(MakerMode) X(OperationState) X(DatabaseId) X(SqlDateFormat) X(PasswordOk)                 \
    X(CondensedView) X(RawDataExport) X(LastHistoryKind) X(LastHistoryDate) X(ReplyReceived)                 \
    X(LastReceivedAt) X(ExecuteCount) X(SerialLogFile) X(FactoryRecordSuffix) X(CommPortNo)                  \
    X(CommSettings) X(TimeoutSetting) X(DelaySetting) X(RetrySetting) X(AutoLoad) X(AutoRemove)              \
    X(AutoTerminate) X(DisplayFont) X(GraphColor) X(LimitDays) X(CalibRange) X(PrtWidth) X(ProgramPassword) \
    X(CalUnitOnWait) X(CalSpanOnWait) X(CalSpanOffWait) X(CompletelyView) X(CompletelyRead)                  \
    X(TrendSearchBefore) X(TrendSearchAfter) X(GasLocked) X(FactAutoCal) X(ChgGasList) X(LinkedSeqNo)        \
    X(LinkedTypes) X(LinkedBaseDate) X(CertificateRow)
// clang-format on

namespace {

const QString kEnvironmentPrefix = QStringLiteral("KVDORIN_");

struct SavedGlobals
{
// Each field is a plain value, stripped of reference and const, so later changes to the variable
// do not reach the copy. A variable added to the list must be copyable and assignable.
#define KV_SAVE(name) std::remove_cvref_t<decltype(Globals::name)> name = Globals::name;
    KV_PROGRAM_GLOBALS(KV_SAVE)
#undef KV_SAVE

    void restore() const
    {
#define KV_RESTORE(name) Globals::name = name;
        KV_PROGRAM_GLOBALS(KV_RESTORE)
#undef KV_RESTORE
    }
};

QProcessEnvironment programEnvironment()
{
    const QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment program;
    for (const QString &name : all.keys()) {
        if (name.startsWith(kEnvironmentPrefix))
            program.insert(name, all.value(name));
    }
    return program;
}

void restoreEnvironment(const QProcessEnvironment &saved)
{
    // Variables that appeared since the save go first: with KVDORIN_A saved and KVDORIN_B set by a
    // test, B is unset here and A gets its old value in the loop below.
    for (const QString &name : programEnvironment().keys()) {
        if (!saved.contains(name))
            qunsetenv(name.toLocal8Bit().constData());
    }
    for (const QString &name : saved.keys())
        qputenv(name.toLocal8Bit().constData(), saved.value(name).toLocal8Bit());
}

} // namespace

struct SavedProgramState::Saved
{
    SavedGlobals globals;
    modMain::MainWindowSettings settingsWindow = modMain::SettingsWindow;
    clsInstrument instrumentDefaults = Globals::InstrumentDefaults();
    modMain::TextLanguage textLanguage = modMain::textLanguage();
    // A default-constructed QLocale takes the default locale of this moment, which is what
    // setDefault needs later.
    QLocale locale;
    QString lookOnlyReason = dataaccess::LookOnlyReason();
    bool databasesReadOnly = dao::isReadOnly();
    QString workingFolder = QDir::currentPath();
    QProcessEnvironment environment = programEnvironment();
};

SavedProgramState::SavedProgramState() : m_saved(std::make_unique<Saved>())
{}

SavedProgramState::~SavedProgramState()
{
    const Saved &saved = *m_saved;
    saved.globals.restore();
    modMain::SettingsWindow = saved.settingsWindow;
    Globals::InstrumentDefaults() = saved.instrumentDefaults;
    modMain::setTextLanguage(saved.textLanguage);
    // The source is not among the saved fields, so one set before the save is cleared as well.
    modMain::setModelNameSource({});
    QLocale::setDefault(saved.locale);
    // An empty reason stands for data that may be written; any other text is handed back as the
    // reason for looking only.
    if (saved.lookOnlyReason.isEmpty())
        dataaccess::SetWritable();
    else
        dataaccess::SetLookOnly(saved.lookOnlyReason);
    dao::setReadOnly(saved.databasesReadOnly);
    QDir::setCurrent(saved.workingFolder);
    restoreEnvironment(saved.environment);
}

QStringList SavedProgramState::globalNames()
{
#define KV_NAME(name) QStringLiteral(#name),
    return {KV_PROGRAM_GLOBALS(KV_NAME)};
#undef KV_NAME
}
