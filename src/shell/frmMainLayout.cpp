/*
 * Places the page frames, the controls of the visible page and the column of page buttons.
 * Form_Resize sizes all the frames first, because the page layouts work inside them, then lets
 * layoutVisiblePage lay out the one page in front, and finally stacks the buttons.
 */
#include "shell/frmMainLayout.h"

#include "pages/MenuPage.h"
#include "platform/ControlPlace.h"

#include <QAbstractButton>
#include <QWidget>

namespace frmMainLayout {

namespace {

void layoutVisiblePage(const MainPages &pages, const LayoutState &state)
{
    // isHidden tells whether the frame itself was hidden, so the right page is found even before
    // the window is on screen, when isVisible would be false for all.
    auto shown = [&pages](int k) { return !pages.fraMenu(k)->isHidden(); };
    if (shown(0))
        LayoutDownloadPage(*pages.download);
    else if (shown(1))
        LayoutInstrumentsPage(*pages.instruments);
    else if (shown(2))
        LayoutLogPage(*pages.log);
    else if (shown(3))
        LayoutBrowsePage(*pages.browse);
    else if (!shown(4)) {
        if (shown(5))
            LayoutOptionPage(*pages.option);
        else if (shown(6))
            LayoutTimePage(*pages.time);
    } else {
        LayoutHistoryPage(*pages.history, state);
    }
}

} // namespace

void Form_Resize(const MainWindowParts &window, const LayoutState &state)
{
    if (window.form->isMinimized())
        return;

    const int scaleWidth = place::Width(window.client);
    const int scaleHeight = place::Height(window.client);
    const double barWidth = scaleWidth * 0.12;

    // At a width of 13800 the bar takes 1656 and the frames 11904, which leaves a gap of 120
    // before the buttons at 12024.
    for (int k = 0; k < MainPages::count; ++k)
        place::Move(window.pages.fraMenu(k), 0, 120, scaleWidth - barWidth - 240, scaleHeight - 180);

    layoutVisiblePage(window.pages, state);

    // The page buttons: seven equal slots 120 apart from 180 down to 120 above the bottom, a hidden
    // button keeping its slot.
    constexpr int buttonSlots = MainWindowParts::pageButtonCount;
    // For a height of 8700: (8700 - 180 - 840) / 7, about 1097.
    const double buttonHeight = (scaleHeight - 180.0 - 120.0 * buttonSlots) / buttonSlots;
    QAbstractButton *previous = nullptr;
    for (QAbstractButton *button : window.cmdInst) {
        // Measured from the button just placed, so hidden buttons have to be moved as well.
        const double top = previous ? place::Top(previous) + place::Height(previous) + 120 : 180;
        place::Move(button, scaleWidth - barWidth - 120, top, barWidth, buttonHeight);
        previous = button;
    }
}

} // namespace frmMainLayout
