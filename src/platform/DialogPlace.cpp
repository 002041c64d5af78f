#include "platform/DialogPlace.h"

#include "platform/WindowFrame.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace place {

namespace {

using windowframe::frameMargins;
using windowframe::frameSize;

// The window a dialog stands over: the window of its parent, while that shows in its place.
const QWidget *ownerOf(const QWidget *dialog)
{
    const QWidget *parent = dialog->parentWidget();
    const QWidget *owner = parent ? parent->window() : nullptr;
    return owner && owner->isVisible() && !owner->isMinimized() ? owner : nullptr;
}

// The frame a dialog is to have: its own once the window manager has framed it; before that the
// frame of its owner, or of another window of the program, which the same window manager drew.
QMargins expectedFrame(const QWidget *dialog)
{
    if (!frameSize(dialog).isNull())
        return frameMargins(dialog);
    if (const QWidget *owner = ownerOf(dialog); owner && !frameSize(owner).isNull())
        return frameMargins(owner);
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window != dialog && windowframe::keptOnScreen(window) && window->isVisible() && !frameSize(window).isNull())
            return frameMargins(window);
    }
    return {};
}

// Whether the window system has put the dialog on the screen.
bool onScreen(const QWidget *dialog)
{
    const QWindow *shown = dialog->windowHandle();
    return shown && shown->isExposed();
}

} // namespace

bool CentredByTheToolkit(const QWidget *widget)
{
    return qobject_cast<const QDialog *>(widget) && widget->isWindow() && widget->windowType() != Qt::Popup
           && !widget->testAttribute(Qt::WA_Moved) && !(widget->windowState() & windowframe::kPlacedBySystem);
}

void DialogCentring::centre(QWidget *dialog, Panels panels)
{
    place(dialog, panels);
    m_comingOnScreen = true;
}

void DialogCentring::place(QWidget *dialog, Panels panels)
{
    const QMargins frame = expectedFrame(dialog);
    const QWidget *owner = ownerOf(dialog);
    const QRect over = owner ? owner->frameGeometry() : windowframe::availableArea(dialog);
    const QRect area = windowframe::keptArea(owner ? owner : dialog, panels);
    const QSize outer = dialog->size().grownBy(frame);
    const auto centred = [](int start, int length, int areaStart, int areaLength, int size) {
        const int at = start + (length - size) / 2;
        return std::max(areaStart, std::min(at, areaStart + areaLength - size));
    };
    const QPoint inside = QPoint(centred(over.x(), over.width(), area.x(), area.width(), outer.width()),
                                 centred(over.y(), over.height(), area.y(), area.height(), outer.height()))
                          + QPoint(frame.left(), frame.top());
    // A window is moved by its frame's corner, which is its inside's before it is framed.
    dialog->move(inside - (dialog->geometry().topLeft() - dialog->pos()));
    // The place is the toolkit's, as its own centring is: the dialog is centred again as it next
    // shows.
    dialog->setAttribute(Qt::WA_Moved, false);
    m_centredAt = frameSize(dialog).isNull() ? std::optional<QPoint>(inside) : std::nullopt;
}

bool DialogCentring::dueAgain(const QWidget *dialog) const
{
    return (m_comingOnScreen && onScreen(dialog)) || (m_centredAt && !frameSize(dialog).isNull());
}

void DialogCentring::centreAgain(QWidget *dialog, Panels panels)
{
    if (m_comingOnScreen && onScreen(dialog)) {
        m_comingOnScreen = false;
        if (!dialog->testAttribute(Qt::WA_Moved))
            place(dialog, panels);
        return;
    }
    if (!m_centredAt || frameSize(dialog).isNull())
        return;
    const std::optional<QPoint> centredAt = std::exchange(m_centredAt, std::nullopt);
    if (dialog->geometry().topLeft() == *centredAt)
        place(dialog, panels);
}

} // namespace place
