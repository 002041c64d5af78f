#pragma once

class QWidget;

namespace place {

// The inside of `window` that holds its controls (named "client", in a scroll area named
// "clientScroller"): it fills the window and scrolls where the window is smaller than the least
// size the caller gives it (its minimum size), as on a screen too small for the window's design.
// The view follows the focus that the keyboard moves; it stays where it is when the focus moves on
// from a control the program hid or disabled.
QWidget *MakeScrollingClient(QWidget *window);

} // namespace place
