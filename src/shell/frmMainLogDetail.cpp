// The detail grid of the Log In/Out page: the entry chosen in its list or tree, filled out of view
// and shown whole once its read went through.

#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "logviews/LogDetail.h"
#include "pages/LogPage.h"
#include "platform/Failure.h"
#include "shell/frmMainLayout.h"

#include <QPushButton>

bool frmMain::FillLogDetail(const QString &key, const QString &model)
{
    const std::optional<logdetail::FillOutcome> filled = readLogDetail(key, model);
    if (filled)
        showLogDetail(model, *filled);
    return filled.has_value();
}

std::optional<logdetail::FillOutcome> frmMain::readLogDetail(const QString &key, const QString &model)
{
    try {
        return logdetail::FillLogDetail(pages.log->detailOutOfView(), key, model);
    } catch (const Failure &failure) {
        dataaccess::ShowNotice(
            dataaccess::DatabaseNotice(failure, modMain::LoadText(textid::LogDetailNotShown), dataaccess::Access::Read),
            this);
    }
    return std::nullopt;
}

void frmMain::showLogDetail(const QString &model, const logdetail::FillOutcome &filled)
{
    LogPage &page = *pages.log;
    page.showDetailFilled();
    BrowseDatas.setModelName(model);
    BrowseDatas.Types = filled.types;
    BrowseDatas.SeqNo = filled.seqNo;
    page.cmdDetail->setEnabled(filled.logShown);
    page.cmdLogInst->setEnabled(filled.logShown);
    // Fits the grid's column widths to its new column count.
    frmMainLayout::LayoutLogPage(page);
    if (filled.notice)
        dataaccess::ShowNotice(*filled.notice, this);
}
