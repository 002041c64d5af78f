// The data view's buttons (shell/DataViewCommands.h): print, save, the summary and the way back,
// print and export refused for a log that is no longer stored.

#include "shell/DataViewCommands.h"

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

void DataViewCommands::cmdBrowse_Click(int index)
{
    BrowsePage &page = *m_window.pages.browse;
    if (const int undone = undoneWhenRefused(index); undone != 0 && refuseGoneLog(undone))
        return;
    switch (index) {
    case kPrint: printBrowsed(); break;
    case kCopy: // its button stays hidden
        m_window.CopyExportText();
        break;
    case kSave: saveBrowsed(); break;
    case kSummary:
        page.vfgSummary->setVisible(page.vfgSummary->isHidden());
        m_window.Form_Resize();
        break;
    case kReturn: m_window.cmdInst_Click(frmMain::DataButton); break;
    default: return;
    }
    refreshShownGraph();
}

bool DataViewCommands::refuseGoneLog(int undoneText)
{
    try {
        if (browsedLogStored())
            return false;
    } catch (const Failure &failure) {
        // The log stays on view, so that the command can be given again once the database answers.
        dataaccess::ShowNotice(
            dataaccess::DatabaseNotice(failure, modMain::LoadText(undoneText), dataaccess::Access::Read), &m_window);
        return true;
    }
    dataview::ShowLogGone(*m_window.pages.browse, &m_window);
    return true;
}

bool DataViewCommands::browsedLogStored()
{
    return m_window.BrowseDatas.Types
           && LogPageCommands::isStored(m_window.BrowseDatas.ModelName(), *m_window.BrowseDatas.Types,
                                        m_window.BrowseDatas.SeqNo);
}

void DataViewCommands::saveBrowsed()
{
    using dataviewsave::Kind;
    BrowsePage &page = *m_window.pages.browse;
    const Kind kind = dataview::ShownAsText(page, m_window.BrowseDatas.Types) ? Kind::Text : Kind::Picture;
    const dialogs::FileChoice choice = dialogs::saveFileChoice(
        &m_window, QString(), dataviewsave::ProposedPath(m_window.LastSavePath, Globals::StartFolder, kind),
        dataviewsave::FileTypes(m_window.BrowseDatas.Types, kind), 1);
    if (choice.path.isEmpty())
        return;
    m_window.FilterIndex = choice.filterIndex;
    if (!MayOverwrite(choice.path, &m_window))
        return;
    bool saved = false;
    if (kind == Kind::Text) {
        saved = m_window.SaveExportFile(choice.path, choice.filterIndex);
    } else if (const std::optional<QString> failure =
                   dataviewsave::SavePicture(page.tzkGraph->Picture(), choice.path)) {
        ShowFileError(modMain::LoadText(textid::NothingExported), choice.path, *failure, &m_window);
    } else {
        saved = true;
    }
    if (saved)
        m_window.LastSavePath = choice.path;
}

void DataViewCommands::printBrowsed()
{
    if (!m_window.BrowseDatas.Types)
        return;
    const WaitCursor wait;
    BrowsePage &page = *m_window.pages.browse;
    PrintJob job(*m_window.BrowseDatas.Types);
    job.PrintType = dataview::ShownAsText(page, m_window.BrowseDatas.Types) ? 0 : -1;
    job.UnitIR = m_window.UnitIR;
    job.SeqNo = m_window.BrowseDatas.SeqNo;
    job.ModelName = m_window.BrowseDatas.ModelName();
    // The event logs and the sensor change history hand over no record: the report reads the database.
    if (const auto handToPrint = dataview::RowOf(m_window.BrowseDatas.Types).handToPrint)
        handToPrint(job, m_window.BrowseDatas);
    job.frmObj.vfgBrowse = page.vfgBrowse;
    // A failed job has shown its reason, a cancelled one stays silent.
    GoPrinter(job, &m_window);
}
