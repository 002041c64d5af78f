#pragma once

#include "pages/MainPages.h"

#include <array>

class QAbstractButton;
class QWidget;

// What the main window's layout pass and its captions work on.
struct MainWindowParts
{
    static constexpr int pageButtonCount = 7;
    // The page buttons by their index in cmdInst.
    enum PageButton : int {
        DownloadButton = 0,
        InstrumentsButton = 1,
        DataButton = 2, // the Log In/Out page's
        HistoryButton = 3,
        OptionButton = 4,
        ExitButton = 5,
        TimeButton = 6,
    };

    QWidget *form = nullptr;   // the top-level window: its state and outer size
    QWidget *client = nullptr; // its client area, parent of the pages and the page buttons
    MainPages pages;
    // cmdInst(0) to cmdInst(6): download, Instruments, Log In/Out, Calibration History, Option,
    // exit, Time.
    std::array<QAbstractButton *, pageButtonCount> cmdInst{};
};
