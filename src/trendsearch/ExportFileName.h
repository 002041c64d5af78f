#pragma once

#include <QString>

// The file an export offers: "Sample.<suffix>" in `startFolder` the first time; afterwards the
// last file saved, its suffix (what follows the last "." of its name) made `suffix`, or `suffix`
// appended when the name has none ("data" gives "data.csv"). A last file that already has the
// suffix, in any case, is offered as it is.
QString OfferedExportPath(const QString &lastSavePath, const QString &startFolder, const QString &suffix);
