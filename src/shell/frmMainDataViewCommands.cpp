#include "shell/frmMain.h"

#include "core/DataAccess.h"
#include "core/FileError.h"
#include "core/Globals.h"
#include "core/OverwriteQuestion.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "logviews/DataViewKinds.h"
#include "logviews/DataViewSave.h"
#include "pages/BrowsePage.h"
#include "pages/DataViewOpening.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "print/frmPrint.h"
#include "records/BrowseDatasType.h"
#include "shell/LogPageCommands.h"

#include <QRadioButton>

namespace {

enum Command { kPrint = 0, kCopy = 1, kSave = 2, kSummary = 3, kReturn = 4 };

// What a command on the browsed log does not do when it is refused; 0 for a command that does not
// act on the stored log.
int undoneWhenRefused(int command)
{
    switch (command) {
    case kPrint: return textid::NothingPrinted;
    case kCopy:
    case kSave: return textid::NothingExported;
    default: return 0;
    }
}

} // namespace

void frmMain::cmdBrowse_Click(int index)
{
    BrowsePage &page = *pages.browse;
    if (const int undone = undoneWhenRefused(index); undone != 0 && refuseGoneLog(undone))
        return;
    switch (index) {
    case kPrint: printBrowsed(); break;
    case kCopy: // its button stays hidden
        CopyExportText();
        break;
    case kSave: saveBrowsed(); break;
    case kSummary:
        page.vfgSummary->setVisible(page.vfgSummary->isHidden());
        Form_Resize();
        break;
    case kReturn: cmdInst_Click(DataButton); break;
    default: return;
    }
    refreshShownGraph();
}

bool frmMain::refuseGoneLog(int undoneText)
{
    try {
        if (browsedLogStored())
            return false;
    } catch (const Failure &failure) {
        // The log stays on view, so that the command can be given again once the database answers.
        dataaccess::ShowNotice(
            dataaccess::DatabaseNotice(failure, modMain::LoadText(undoneText), dataaccess::Access::Read), this);
        return true;
    }
    dataview::ShowLogGone(*pages.browse, this);
    return true;
}

bool frmMain::browsedLogStored()
{
    return BrowseDatas.Types
           && LogPageCommands::isStored(BrowseDatas.ModelName(), *BrowseDatas.Types, BrowseDatas.SeqNo);
}

void frmMain::saveBrowsed()
{
    using dataviewsave::Kind;
    BrowsePage &page = *pages.browse;
    const Kind kind = dataview::ShownAsText(page, BrowseDatas.Types) ? Kind::Text : Kind::Picture;
    const dialogs::FileChoice choice =
        dialogs::saveFileChoice(this, QString(), dataviewsave::ProposedPath(LastSavePath, Globals::StartFolder, kind),
                                dataviewsave::FileTypes(BrowseDatas.Types, kind), 1);
    if (choice.path.isEmpty())
        return;
    FilterIndex = choice.filterIndex;
    if (!MayOverwrite(choice.path, this))
        return;
    bool saved = false;
    if (kind == Kind::Text) {
        saved = SaveExportFile(choice.path, choice.filterIndex);
    } else if (const std::optional<QString> failure =
                   dataviewsave::SavePicture(page.tzkGraph->Picture(), choice.path)) {
        ShowFileError(modMain::LoadText(textid::NothingExported), choice.path, *failure, this);
    } else {
        saved = true;
    }
    if (saved)
        LastSavePath = choice.path;
}

void frmMain::printBrowsed()
{
    if (!BrowseDatas.Types)
        return;
    const WaitCursor wait;
    BrowsePage &page = *pages.browse;
    PrintJob job(*BrowseDatas.Types);
    job.PrintType = dataview::ShownAsText(page, BrowseDatas.Types) ? 0 : -1;
    job.UnitIR = UnitIR;
    job.SeqNo = BrowseDatas.SeqNo;
    job.ModelName = BrowseDatas.ModelName();
    // The event logs and the sensor change history hand over no record: the report reads the database.
    if (const auto handToPrint = dataview::RowOf(BrowseDatas.Types).handToPrint)
        handToPrint(job, BrowseDatas);
    job.frmObj.vfgBrowse = page.vfgBrowse;
    // A failed job has shown its reason, a cancelled one stays silent.
    GoPrinter(job, this);
}
