#pragma once

class BrowsePage;
class DownloadPage;
class HistoryPage;
class InstrumentsPage;
class LogPage;
class MenuPage;
class OptionPage;
class QWidget;
class TimePage;

// The seven pages of the main window, fraMenu(0) to fraMenu(6). The window owns them (as
// children of its client area); this is only the set of pointers that the window, its layout
// and its captions share.
struct MainPages
{
    static constexpr int count = 7;

    DownloadPage *download = nullptr;       // fraMenu(0)
    InstrumentsPage *instruments = nullptr; // fraMenu(1)
    LogPage *log = nullptr;                 // fraMenu(2)
    BrowsePage *browse = nullptr;           // fraMenu(3)
    HistoryPage *history = nullptr;         // fraMenu(4)
    OptionPage *option = nullptr;           // fraMenu(5)
    TimePage *time = nullptr;               // fraMenu(6)

    // Creates the seven pages as children of `parent`, every one visible as designed.
    static MainPages create(QWidget *parent);

    // fraMenu(k); nullptr for k outside 0 to 6.
    MenuPage *fraMenu(int k) const;
};
