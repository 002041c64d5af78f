#pragma once

#include "pages/MainPages.h"
#include "pages/MenuPage.h"
#include "platform/PageControls.h"
#include "shell/MainWindowParts.h"
#include "support/SavedProgramState.h"

#include <QPushButton>
#include <QWidget>

// A window of the seven pages and the seven page buttons, as the main window holds them,
// without the rest of the main window's start-up.
struct LayoutFixture
{
    SavedProgramState saved;
    QWidget form;
    MainPages pages;
    std::array<QAbstractButton *, MainWindowParts::pageButtonCount> cmdInst{};

    LayoutFixture()
    {
        pages = MainPages::create(&form);
        const char *designCaptions[] = {"Download", "Instrument Information", "Data", "Last Calibration", "Set", "Exit",
                                        "Time"};
        for (int k = 0; k < MainWindowParts::pageButtonCount; ++k) {
            auto *button = new QPushButton(QString::fromLatin1(designCaptions[k]), &form);
            button->setObjectName(pagecontrols::controlName(QStringLiteral("cmdInst"), k));
            cmdInst[std::size_t(k)] = button;
        }
    }

    MainWindowParts parts()
    {
        MainWindowParts window;
        window.form = &form;
        window.client = &form;
        window.pages = pages;
        window.cmdInst = cmdInst;
        return window;
    }

    // Hides every page but fraMenu(k); k -1 hides them all.
    void showOnly(int k)
    {
        for (int page = 0; page < MainPages::count; ++page)
            pages.fraMenu(page)->setVisible(page == k);
    }

    template <typename W = QWidget>
    W *control(const QString &name)
    {
        W *found = form.findChild<W *>(name);
        Q_ASSERT_X(found, "LayoutFixture::control", qPrintable(name));
        return found;
    }
};
