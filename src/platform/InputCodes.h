#pragma once

#include <Qt>
#include <QtGlobal>

class QKeyEvent;

// Keys, modifiers and mouse buttons as the program's key and mouse handlers know them.
namespace inputcodes {

// Modifier bits: 1 Shift, 2 Ctrl, 4 Alt.
inline constexpr qint16 kShiftMask = 1;
inline constexpr qint16 kCtrlMask = 2;
inline constexpr qint16 kAltMask = 4;
// Key codes of the keys the program reacts to.
inline constexpr qint16 kKeyLeft = 37;
inline constexpr qint16 kKeyUp = 38;
inline constexpr qint16 kKeyRight = 39;
inline constexpr qint16 kKeyDown = 40;

// The key's code: letters as their capitals, digits, the arrow, editing, navigation and
// function keys by their fixed numbers; 0 for a key without one.
qint16 keyCode(const QKeyEvent &event);
// The character typed, 0 for none.
qint16 keyAscii(const QKeyEvent &event);
qint16 shiftState(Qt::KeyboardModifiers modifiers);
// 1 left, 2 right, 4 middle; the bits of several buttons held.
qint16 mouseButtons(Qt::MouseButtons buttons);

} // namespace inputcodes
