#pragma once

class QFont;
class QWidget;

namespace modMain {

// The windows are designed for text of 9 points. A larger display font lays each window that
// takes it out larger by as much (its design scale, never below 1), as a screen of more dots per
// inch does; a smaller one leaves the design as it is.
inline constexpr double kDesignFontSize = 9;

// The sizes in points at which every window shows its texts whole, on a screen of 1366 x 768
// pixels too: the font dialog offers them and the settings file takes them.
inline constexpr int kLeastFontSize = 6;
inline constexpr int kMostFontSize = 24;

// The design scale of a window that shows `font`.
double DesignScaleFor(const QFont &font);

// Copies the program's display font (Globals::DisplayFont) onto every control of the window and
// lays the window's design out for it (place::SetDesignScale).
void ApplyDisplayFont(QWidget &window);

} // namespace modMain
