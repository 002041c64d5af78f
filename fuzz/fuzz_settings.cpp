// The settings file KVDorin.ini: read, written and read again. Whatever the file held, what the
// program writes must come back as it was written: once written, reading and writing it again
// gives the same file (but its time stamp and its run counter, which counts up).

#include "FuzzSupport.h"

#include "core/Globals.h"
#include "instrument/BuiltInDefaults.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/SettingsFile.h"
#include "instrument/clsInstrument.h"

#include <QFile>

namespace {

using fuzzsupport::Fail;

// The written file without the lines that change from one write to the next.
QStringList comparedLines()
{
    QFile file(modMain::SettingsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("The settings file was not written"));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString &line) {
        return line.startsWith(QLatin1String(";      Last update = "))
               || line.startsWith(QLatin1String("Execute Count\t"));
    });
    return lines;
}

QStringList saveAndRead()
{
    QString error;
    if (!modMain::SaveSettings(&error))
        Fail(QStringLiteral("The settings file could not be written: %1").arg(error));
    return comparedLines();
}

// The settings of a first start, so that each input is read from the same state.
void firstStart()
{
    Globals::InstrumentDefaults() = clsInstrument();
    modMain::SettingsWindow = modMain::MainWindowSettings();
    Globals::ProgramPassword.clear();
    builtindefaults::SetGasTableDefaults();
    builtindefaults::SetProgramDefaults();
    builtindefaults::SetLinkDefaults();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::StartApplication();
    firstStart();
    fuzzsupport::WriteFile(modMain::SettingsFilePath(), fuzzsupport::Bytes(data, size));
    modMain::LoadSettings();
    // The first write may still hold built-in values that reading takes in its own way (an alarm
    // level of -1 reads as -101, "no value"); from then on the file must stay as it is.
    saveAndRead();
    modMain::LoadSettings();
    const QStringList written = saveAndRead();
    modMain::LoadSettings();
    const QStringList again = saveAndRead();
    if (written != again) {
        for (qsizetype k = 0; k < qMin(written.size(), again.size()); ++k)
            if (written[k] != again[k])
                Fail(QStringLiteral("Written \"%1\", read back and written as \"%2\"").arg(written[k], again[k]));
        Fail(QStringLiteral("Written with %1 lines, read back and written with %2")
                 .arg(written.size())
                 .arg(again.size()));
    }
    return 0;
}
