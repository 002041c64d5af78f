// A station or user list file ("Station.csv", "User.csv") imported as the detail-settings dialog
// imports it, with either list separator. No more names than the list holds come back, and each
// name is shown with its leading blanks counted, as the dialog shows it.

#include "FuzzSupport.h"

#include "instrument/NameList.h"
#include "instrument/NameListFile.h"
#include "platform/Failure.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::StartApplication();
    const QString path = QDir(fuzzsupport::WorkFolder()).filePath(QStringLiteral("Station.csv"));
    fuzzsupport::WriteFile(path, fuzzsupport::Bytes(data, size));
    for (const QString &separator : {QStringLiteral(","), QStringLiteral(";")}) {
        QStringList names;
        try {
            names = namelistfile::load(path, separator, namelist::kNameCount);
        } catch (const Failure &) {
            continue; // a file the program cannot take is reported to the user
        }
        if (names.size() > namelist::kNameCount)
            fuzzsupport::Fail(QStringLiteral("%1 names for a list of %2").arg(names.size()).arg(namelist::kNameCount));
        for (const QString &name : names) {
            namelist::isValidName(name);
            namelist::leftSpaceText(name);
        }
    }
    return 0;
}
