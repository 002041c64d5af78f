#include "platform/UserInput.h"

#include "platform/InputJudge.h"
#include "platform/SwitchWithDefault.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QThread>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <vector>

namespace userinput {

namespace {

// The property of a widget that takes its input during the waits for a held database.
constexpr char kTakesInputWhileWaiting[] = "kvdorinTakesInputWhileWaiting";

// The tellers alive, the one that tells last.
std::vector<const std::function<void()> *> s_tellers;

// The events of a wait are being handled (PassEventsWhileWaiting).
bool s_passingEvents = false;

// A scroll bar, or the viewport of a list, grid or text: what only scrolls under a wheel.
bool scrollsUnderWheel(const QWidget &widget)
{
    if (qobject_cast<const QScrollBar *>(&widget))
        return true;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

bool isModifierAlone(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta: return true;
    default: return false;
    }
}

// Whether the widget, or what holds it, takes its input during the waits for a held database.
bool refusedInWaits(const QWidget &widget)
{
    for (const QWidget *holder = &widget; holder; holder = holder->parentWidget())
        if (holder->property(kTakesInputWhileWaiting).toBool())
            return false;
    return true;
}

void tellRefused()
{
    if (!s_tellers.empty())
        (*s_tellers.back())();
}

} // namespace

Input classify(const QObject *receiver, const QEvent &event)
{
    const auto *widget = qobject_cast<const QWidget *>(receiver);
    if (!widget)
        return Input::None;
    const bool onScrollBar = qobject_cast<const QScrollBar *>(widget) != nullptr;
    KV_SWITCH_WITH_DEFAULT (event.type()) {
    case QEvent::MouseButtonPress: return onScrollBar ? Input::None : Input::Begins;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return onScrollBar ? Input::None : Input::Follows;
    case QEvent::Wheel: return scrollsUnderWheel(*widget) ? Input::None : Input::Begins;
    case QEvent::KeyPress: {
        const auto &key = static_cast<const QKeyEvent &>(event);
        return key.isAutoRepeat() || isModifierAlone(key) ? Input::Follows : Input::Begins;
    }
    case QEvent::Shortcut: return Input::Begins;
    case QEvent::KeyRelease:
    case QEvent::ContextMenu: return Input::Follows;
    // The program closes its own windows too: only the window system's request is the user's.
    case QEvent::Close: return event.spontaneous() && widget->isWindow() ? Input::Begins : Input::None;
    default: return Input::None;
    }
}

Moment now()
{
    // The X server tells its time on a round trip (0 when it cannot, a time it never stamps): the
    // clock of its stamps stood there, or later, once the answer is in. Qt takes the first notice
    // of a change to its property that it finds queued, which after a step that took no event can
    // be the one its last question left as it deleted the property: the answer may be as old as
    // that question, and only adds to what the input's stamps tell (InputClock::learnAnswer).
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface()) {
            const auto serverTime = InputTime(reinterpret_cast<quintptr>(
                native->nativeResourceForScreen(QByteArrayLiteral("gettimestamp"), QGuiApplication::primaryScreen())));
            const Moment answered = steadyclock::now();
            InputJudge *judge = InputJudge::installed();
            if (judge && serverTime != 0)
                judge->clock().learnAnswer(serverTime, answered);
            return answered;
        }
    }
    return steadyclock::now();
}

Refusal::Refusal(std::function<bool(const QWidget &)> covers, std::function<void()> told, Moment since)
    : m_covers(std::move(covers)), m_told(std::move(told)), m_since(since), m_judge(InputJudge::installed())
{
    if (m_judge)
        m_judge->add(*this);
}

Refusal::~Refusal()
{
    if (m_judge)
        m_judge->remove(*this);
}

void Refusal::end()
{
    m_running = false;
    m_ended = now();
}

WaitTeller::WaitTeller(std::function<void()> tell) : m_tell(std::move(tell))
{
    s_tellers.push_back(&m_tell);
}

WaitTeller::~WaitTeller()
{
    s_tellers.erase(std::find(s_tellers.begin(), s_tellers.end(), &m_tell));
}

void takesInputWhileWaiting(QWidget &widget)
{
    widget.setProperty(kTakesInputWhileWaiting, true);
}

RefusedWhileWaiting::RefusedWhileWaiting(Moment waitBegan) : m_refusal(refusedInWaits, tellRefused, waitBegan)
{}

bool PassEventsWhileWaiting(Moment waitBegan)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (s_passingEvents || !application || QThread::currentThread() != application->thread())
        return false;
    const QScopedValueRollback passing(s_passingEvents, true);
    const RefusedWhileWaiting refused(waitBegan);
    QCoreApplication::processEvents();
    return true;
}

bool passingEventsWhileWaiting()
{
    return s_passingEvents;
}

} // namespace userinput
