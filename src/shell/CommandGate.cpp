#include "shell/CommandGate.h"

#include "platform/SwitchWithDefault.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>

CommandGate::CommandGate(QWidget &window) : m_window(window)
{}

CommandGate::~CommandGate()
{
    if (held() && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

CommandGate::Hold::Hold(CommandGate &gate) : m_gate(gate)
{
    m_gate.take();
}

CommandGate::Hold::~Hold()
{
    m_gate.release();
}

void CommandGate::take()
{
    if (m_holds++ > 0)
        return;
    // The input of the window is looked at only while a command runs.
    QCoreApplication::instance()->installEventFilter(this);
    emit heldChanged(true);
}

void CommandGate::release()
{
    if (--m_holds > 0)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    emit heldChanged(false);
}

bool CommandGate::eventFilter(QObject *watched, QEvent *event)
{
    if (!isInputToWindow(watched, *event))
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        emit inputRefused();
    if (event->type() == QEvent::KeyPress) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        const bool modifierAlone = key.key() == Qt::Key_Alt || key.key() == Qt::Key_Control
                                   || key.key() == Qt::Key_Shift || key.key() == Qt::Key_Meta;
        if (!key.isAutoRepeat() && !modifierAlone)
            emit inputRefused();
    }
    return true;
}

bool CommandGate::isInputToWindow(QObject *watched, const QEvent &event) const
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (!widget || widget->window() != &m_window)
        return false;
    // Scrolling changes nothing: the status box and the grids can still be read through.
    const bool scrolls = qobject_cast<const QScrollBar *>(widget)
                         || (qobject_cast<const QAbstractScrollArea *>(widget->parentWidget())
                             && static_cast<const QAbstractScrollArea *>(widget->parentWidget())->viewport() == widget);
    KV_SWITCH_WITH_DEFAULT (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return !qobject_cast<const QScrollBar *>(widget);
    case QEvent::Wheel: return !scrolls;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}
