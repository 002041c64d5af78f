#pragma once

#include "platform/ScreenPanels.h"

#include <QPoint>

#include <optional>

class QWidget;

// A dialog that the program does not place itself stands centred on the window it stands over (on
// its screen without one), frame on frame, title bar included, as it shows: the toolkit's own
// centring guesses the frame. A dialog shows before the window manager frames it; it is centred
// with the frame of its owner until then, and once more with its own if that differs. Where the
// window system places the windows itself (Wayland), it stands where the window system puts it.
// The screen rule (platform/ScreenRule.h), which sees every dialog show and be framed, places it
// so.
namespace place {

// Whether the toolkit centres `widget` on its owner as it shows (on its screen without one): a
// dialog, a tool window's among them (the printer list), that the program did not place itself,
// shown in its normal state.
bool CentredByTheToolkit(const QWidget *widget);

// The centring of one dialog, which the screen rule keeps with the rest of what it keeps of it.
class DialogCentring
{
public:
    // Centres `dialog` on its owner (on its screen without one), frame on frame, title bar
    // included, within the part of that screen the screen rule keeps windows in (with the panels
    // as it takes them). A dialog whose frame is not known yet is centred with the frame it is to
    // have: its owner's, or another window's of the program, which the same window manager drew.
    void centre(QWidget *dialog, Panels panels);
    // Whether the dialog was centred before the window manager framed it, and is framed now.
    bool framedSinceCentred(const QWidget *dialog) const;
    // The dialog is framed: centred before it was, it is centred again with the frame the window
    // manager drew, unless it was moved meanwhile.
    void centreWithItsFrame(QWidget *dialog, Panels panels);

private:
    // Where the dialog's inside was put as it was centred before its frame was known.
    std::optional<QPoint> m_centredAt;
};

} // namespace place
