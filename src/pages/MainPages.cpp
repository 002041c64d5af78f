/*
 * Creates the main window's pages under one parent and finds a page by its number. The struct
 * holds plain pointers: copying it copies no page, and the parent deletes them.
 */
#include "pages/MainPages.h"

#include "pages/BrowsePage.h"
#include "pages/DownloadPage.h"
#include "pages/HistoryPage.h"
#include "pages/InstrumentsPage.h"
#include "pages/LogPage.h"
#include "pages/OptionPage.h"
#include "pages/TimePage.h"

MainPages MainPages::create(QWidget *parent)
{
    MainPages pages;
    pages.download = new DownloadPage(parent);
    pages.instruments = new InstrumentsPage(parent);
    pages.log = new LogPage(parent);
    pages.browse = new BrowsePage(parent);
    pages.history = new HistoryPage(parent);
    pages.option = new OptionPage(parent);
    pages.time = new TimePage(parent);
    return pages;
}

MenuPage *MainPages::fraMenu(int k) const
{
    // OptionPage passes the same 5 to MenuPage, so both numbers must change together.
    switch (k) {
    case 0: return download;
    case 1: return instruments;
    case 2: return log;
    case 3: return browse;
    case 4: return history;
    case 5: return option;
    case 6: return time;
    default: return nullptr;
    }
}
