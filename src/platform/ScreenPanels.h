#pragma once

namespace place {

// Whether the part of a screen that windows may take, as the window system tells it, leaves out
// the window system's panels. What the screen rule (platform/ScreenRule.h), the frames it reads
// (platform/WindowFrame.h) and the dialogs' centring (platform/DialogPlace.h) all take of them.
enum class Panels { Told, Untold };

} // namespace place
