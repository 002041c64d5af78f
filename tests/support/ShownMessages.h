#pragma once

#include "platform/dialogs.h"

#include <QStringList>

// The messages a test's dialog script was shown, as "title: text", the form the tests compare.
inline QStringList shownMessages(const dialogs::Script &script)
{
    QStringList shown;
    for (const dialogs::Request &request : script.messages())
        shown << request.title + QStringLiteral(": ") + request.text;
    return shown;
}
