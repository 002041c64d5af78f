#pragma once

#include "platform/ScreenPanels.h"

#include <QPoint>

#include <optional>

class QWidget;

// A dialog that the program does not place itself stands centred on the window it stands over (on
// its screen without one), frame on frame, title bar included, as it shows: the toolkit's own
// centring guesses the frame. A dialog shows before the window system puts it on the screen and
// before the window manager frames it: it is centred with the frame of its owner as it shows, again
// once it has come onto the screen, wherever the window manager put it meanwhile (its own choice of
// a place, made before it knew the program's, puts it in the screen's corner), and once more with
// its own frame if that is told later and differs. Where the window system places the windows
// itself (Wayland), it stands where the window system puts it. The screen rule
// (platform/ScreenRule.h), which sees every dialog show, come onto the screen and be framed, places
// it so.
namespace place {

// Whether the toolkit centres `widget` on its owner as it shows (on its screen without one): a
// dialog, a tool window's among them (the printer list), that the program did not place itself,
// shown in its normal state.
bool CentredByTheToolkit(const QWidget *widget);

// The centring of one dialog, which the screen rule keeps with the rest of what it keeps of it.
class DialogCentring
{
public:
    // Centres `dialog` as it shows, on its owner (on its screen without one), frame on frame,
    // title bar included, within the part of that screen the screen rule keeps windows in (with
    // the panels as it takes them). A dialog whose frame is not known yet is centred with the frame
    // it is to have: its owner's, or another window's of the program, which the same window
    // manager drew.
    void centre(QWidget *dialog, Panels panels);
    // Whether the dialog is to be centred again: it has come onto the screen since it showed, or it
    // was centred before the window manager framed it and is framed now.
    bool dueAgain(const QWidget *dialog) const;
    // Centred as it showed, and not on the screen yet.
    bool comingOnScreen() const { return m_comingOnScreen; }
    // Centres the dialog again where that is due: once it is on the screen, wherever it stands (no
    // user can have moved it before), unless the program has placed it since; once it is framed,
    // with the frame the window manager drew, unless it was moved meanwhile.
    void centreAgain(QWidget *dialog, Panels panels);

private:
    void place(QWidget *dialog, Panels panels);

    // Shown and centred, not on the screen yet when last looked at.
    bool m_comingOnScreen = false;
    // Where the dialog's inside was put as it was centred before its frame was known.
    std::optional<QPoint> m_centredAt;
};

} // namespace place
