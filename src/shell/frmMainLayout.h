#pragma once

#include "shell/MainWindowParts.h" // and through it the page classes

// The main window's layout pass (its Form_Resize): keeps the window at its minimum size, lays
// every page frame over the page area, lays out the one visible page and stacks the page buttons
// at the right. Everything is computed in twips from the client area's size; the pass keeps no
// state of its own.
namespace frmMainLayout {

// Outer size below which the window is not made.
inline constexpr int kMinimumWidth = 11640;
inline constexpr int kMinimumHeight = 9840;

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
