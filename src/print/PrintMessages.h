#pragma once

#include <QString>

// The print run's own messages, in the language of the program's texts.
namespace printmessages {

// Told before the save dialog when no printer is installed.
QString NoPrinter();
// Why a report was not printed: the report's title and the reason.
QString Failed(const QString &report, const QString &reason);

} // namespace printmessages
