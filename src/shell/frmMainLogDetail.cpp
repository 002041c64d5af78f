#include "shell/frmMain.h"

#include "logviews/LogDetail.h"
#include "pages/LogPage.h"
#include "platform/FlexGrid.h"
#include "platform/dialogs.h"
#include "shell/frmMainLayout.h"

#include <QPushButton>

void frmMain::FillLogDetail(const QString &key, const QString &model)
{
    LogPage &page = *pages.log;
    FlexGrid &grid = *page.vfgLog;
    grid.setRedraw(false);
    const logdetail::FillOutcome outcome = logdetail::FillLogDetail(grid, key, model);
    BrowseDatas.setModelName(model);
    BrowseDatas.Types = outcome.types;
    BrowseDatas.SeqNo = outcome.seqNo;
    page.cmdDetail->setEnabled(outcome.logShown);
    page.cmdLogInst->setEnabled(outcome.logShown);
    grid.setRedraw(true);
    // Fits the grid's column widths to its new column count.
    frmMainLayout::LayoutLogPage(page);
    if (outcome.notice)
        dialogs::messageBox(outcome.notice->text, dialogs::Buttons::Ok, outcome.notice->icon, outcome.notice->title,
                            this);
}
