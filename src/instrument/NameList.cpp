/*
 * Tests a name's length before its characters, and counts only plain spaces as leading blanks, so
 * a tab ends the count.
 */
#include "instrument/NameList.h"

#include "core/modMain.h"

namespace namelist {

bool isValidName(const QString &name)
{
    return name.size() <= kMaxNameLength && modMain::IsValidNameText(name, true, true);
}

QString leftSpaceText(const QString &name)
{
    qsizetype blanks = 0;
    while (blanks < name.size() && name.at(blanks) == QLatin1Char(' '))
        ++blanks;
    return QStringLiteral("(Left space %1)").arg(blanks);
}

} // namespace namelist
