#pragma once

class QWidget;

namespace modMain {

// Copies the program's display font (Globals::DisplayFont) onto every control of the window.
void ApplyDisplayFont(QWidget &window);

} // namespace modMain
