#pragma once

// A look at the window from another thread (one that syncs, one that removes files), taken where the
// window's thread lets its events through. Header-only.

#include <QMetaObject>
#include <QObject>
#include <QSemaphore>

// Runs `look` on the thread of `window`, from another thread, and waits until it has run: the
// window's thread runs it only where it lets its events through. False when it did not run.
template <typename Look>
bool onWindowThread(QObject &window, Look look)
{
    QSemaphore done;
    QMetaObject::invokeMethod(
        &window,
        [&] {
            look();
            done.release();
        },
        Qt::QueuedConnection);
    // Bounded only so that a window that never lets its events through fails its test.
    return done.tryAcquire(1, 60000);
}
