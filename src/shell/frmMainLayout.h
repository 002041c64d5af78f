#pragma once

#include "shell/MainWindowParts.h" // and through it the page classes

// The main window's layout pass (its Form_Resize): lays every page frame over the page area, lays
// out the one visible page and stacks the page buttons at the right. Everything is computed in
// twips from the client area's size; the pass keeps no state of its own.
namespace frmMainLayout {

// The least size of the client area: at it every page shows each of its captions and controls
// whole, in either language, with the identity boxes wide enough for 20 of the widest letters.
// The window is never made smaller; on a smaller screen the client area scrolls.
inline constexpr int kLeastWidth = 13800;
inline constexpr int kLeastHeight = 8700;

// State of the window that the layouts read besides its controls.
struct LayoutState
{
    bool NoBumpHistory = false; // the latest bump-test table is empty: the calibration list takes the page
};

void Form_Resize(const MainWindowParts &window, const LayoutState &state);

// The page layouts, each run on its page after the page frames have their place.
void LayoutDownloadPage(DownloadPage &page);
void LayoutInstrumentsPage(InstrumentsPage &page);
void LayoutLogPage(LogPage &page);
void LayoutBrowsePage(BrowsePage &page);
void LayoutHistoryPage(HistoryPage &page, const LayoutState &state);
void LayoutOptionPage(OptionPage &page);
void LayoutTimePage(TimePage &page);

} // namespace frmMainLayout
