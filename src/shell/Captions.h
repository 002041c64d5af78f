#pragma once

#include "shell/MainWindowParts.h"

namespace frmMainCaptions {

// frmMain.LoadCaptions: the window title and the captions of the page buttons, page frames and
// page controls from the numbered texts of the language in use. A missing text throws Failure
// (from modMain::LoadText) at that caption; the captions set before it stay.
void LoadCaptions(const MainWindowParts &window);

} // namespace frmMainCaptions
