/*
 * Translates Qt's key, modifier and button values into the small fixed numbers the handlers
 * compare against, with 0 for whatever has no counterpart.
 */
#include "platform/InputCodes.h"

#include <QKeyEvent>

namespace inputcodes {

qint16 keyCode(const QKeyEvent &event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return qint16(key); // the same numbers as their capitals and digits
    // Relies on Qt numbering the function keys consecutively: F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; both share code 9, so only the shift state tells
    // them apart.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

qint16 keyAscii(const QKeyEvent &event)
{
    const QString text = event.text();
    // Only the first UTF-16 unit counts, and one above 32767 comes out negative.
    return text.isEmpty() ? 0 : qint16(text.at(0).unicode());
}

qint16 shiftState(Qt::KeyboardModifiers modifiers)
{
    // Bits add up: Shift with Alt gives 5.
    return qint16((modifiers & Qt::ShiftModifier ? kShiftMask : 0) | (modifiers & Qt::ControlModifier ? kCtrlMask : 0)
                  | (modifiers & Qt::AltModifier ? kAltMask : 0));
}

qint16 mouseButtons(Qt::MouseButtons buttons)
{
    // Qt's flags are mapped one by one, so buttons other than these three leave no bit.
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                  | (buttons & Qt::MiddleButton ? 4 : 0));
}

} // namespace inputcodes
