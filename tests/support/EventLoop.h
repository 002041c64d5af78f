#pragma once

// The one pass of the event loop a test makes itself (HACKING.md, Tests: Waits). Header-only.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

#include <functional>
#include <utility>

namespace eventloop {

// Counts the events the application hands to its objects while it lives: those `counted` takes, or
// every one.
class HandedEvents final : public QObject
{
public:
    using Counted = std::function<bool(const QObject *receiver, const QEvent *event)>;

    explicit HandedEvents(Counted counted = {}) : m_counted(std::move(counted))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HandedEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    HandedEvents(const HandedEvents &) = delete;
    HandedEvents &operator=(const HandedEvents &) = delete;

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!m_counted || m_counted(receiver, event))
            ++m_count;
        return false;
    }

private:
    Counted m_counted;
    int m_count = 0;
};

// Lets the window's events through until a pass of the event loop finds none to hand out: what the
// program left to the loop (a queued call, a single shot of no delay, the window system's events,
// the toolkit's layout and paint requests, a deferred deletion) has run, and what that left in turn.
// A timer not yet due is not waited for. A test lets it run before it looks at what such work did,
// and where it plays a loop of the program's own (a question's, which the dialog script answers).
// Should the loop never run dry (a timer of no interval left running), the test fails.
inline void letRun()
{
    constexpr int kMostPasses = 10000;
    HandedEvents handed;
    for (int pass = 0; pass < kMostPasses; ++pass) {
        const int before = handed.count();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (handed.count() == before)
            return;
    }
    QTest::qFail("the event loop never ran dry", __FILE__, __LINE__);
}

} // namespace eventloop
