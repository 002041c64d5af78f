#pragma once

#include <QCursor>
#include <QGuiApplication>

// The hourglass over the whole program while an operation runs; the cursor before it comes back
// when the guard goes, whatever way the operation ends.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
