// The hand-off of the dump image to the readers of the log collections.

#include "link/LogHandOff.h"
#include "core/TextIds.h"
#include "link/uclKvif.h"

#include "core/TextResources.h"
#include "platform/locale.h"

#include <QFileInfo>

bool uclKvif::ReadBinDump(const QString &path, DumpLogReader *collection)
{
    AddLog(modMain::LoadText(textid::LogDumpListStarted, {userlocale::nowText()}));
    // Only an image that holds the whole flash is read: a missing or cut-short file is no image.
    const QFileInfo image(path);
    const bool whole = image.isFile() && image.size() >= FlashImageSize;
    if (whole && collection)
        collection->ReadBinaryLog(path);
    AddLog(modMain::LoadText(textid::LogDumpListFinished, {userlocale::nowText(), QString()}));
    return whole;
}
