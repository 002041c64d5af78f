#pragma once

// A damaged line of a list of trend files made of 150 paragraph separators, each of which would
// begin a paragraph of the start's notice, and how the start shows it: as many of them by their
// code as there is room for (each "[U+2029]" takes eight characters of the 200 shown), then the
// elision. Header-only.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace paragraphseparators {

inline QByteArray line()
{
    return QString(150, QChar(0x2029)).toUtf8();
}

inline QString shown()
{
    QString shown;
    for (int k = 0; k < 25; ++k)
        shown += QStringLiteral("[U+2029]");
    return shown + QChar(0x2026);
}

} // namespace paragraphseparators
