#include "platform/UserInput.h"

#include "platform/SwitchWithDefault.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace userinput {

namespace {

// The property of a widget that takes its input during the waits for a held database.
constexpr char kTakesInputWhileWaiting[] = "kvdorinTakesInputWhileWaiting";

// The tellers alive, the one that tells last.
std::vector<const std::function<void()> *> s_tellers;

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

Refusal::Refusal(std::function<bool(const QWidget &)> refuses, std::function<void()> told)
    : m_refuses(std::move(refuses)), m_told(std::move(told))
{
    QCoreApplication::instance()->installEventFilter(this);
}

Refusal::~Refusal()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool Refusal::eventFilter(QObject *watched, QEvent *event)
{
    const Input input = classify(watched, *event);
    if (input == Input::None || !m_refuses(static_cast<const QWidget &>(*watched)))
        return false;
    // A close request taken as it comes would close the window: it is answered No. Other input
    // stays accepted, so that it is not handed on to the widget's parent.
    if (event->type() == QEvent::Close)
        event->ignore();
    if (input == Input::Begins && m_told)
        m_told();
    return true;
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

RefusedWhileWaiting::RefusedWhileWaiting()
    : m_refusal([](const QWidget &widget) { return !widget.property(kTakesInputWhileWaiting).toBool(); }, tellRefused)
{}

} // namespace userinput
