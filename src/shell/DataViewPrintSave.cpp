// The data view's buttons (shell/DataViewCommands.h): print, save, the summary and the way back,
// print and export refused for a log that is no longer stored; and the text export of the browsed
// log, to the clipboard or into a file.

#include "shell/DataViewCommands.h"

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
#include "pages/DataExport.h"
#include "pages/DataViewOpening.h"
#include "platform/Failure.h"
#include "platform/FlexGrid.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "print/frmPrint.h"
#include "records/BrowseDatasType.h"
#include "records/LogHeadQuery.h"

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
    if (const int undone = undoneWhenRefused(index); undone != 0 && refuseGoneLog(undone))
        return;
    switch (index) {
    case kPrint: printBrowsed(); break;
    case kCopy: // its button stays hidden
        CopyExportText();
        break;
    case kSave: saveBrowsed(); break;
    case kSummary:
        m_page.vfgSummary->setVisible(m_page.vfgSummary->isHidden());
        m_window->layOut();
        break;
    case kReturn: m_window->showLogPage(); break;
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
            dataaccess::DatabaseNotice(failure, modMain::LoadText(undoneText), dataaccess::Access::Read),
            &m_window->owner());
        return true;
    }
    dataview::ShowLogGone(m_page, &m_window->owner());
    return true;
}

bool DataViewCommands::browsedLogStored()
{
    const BrowseDatasType &browsed = m_window->browsed();
    return browsed.Types && loghead::IsStored(browsed.ModelName(), *browsed.Types, browsed.SeqNo);
}

void DataViewCommands::saveBrowsed()
{
    using dataviewsave::Kind;
    QWidget *owner = &m_window->owner();
    const std::optional<LogType> types = m_window->browsed().Types;
    const Kind kind = dataview::ShownAsText(m_page, types) ? Kind::Text : Kind::Picture;
    const dialogs::FileChoice choice = dialogs::saveFileChoice(
        owner, QString(), dataviewsave::ProposedPath(m_lastSavePath, Globals::StartFolder, kind),
        dataviewsave::FileTypes(types, kind), 1);
    if (choice.path.isEmpty())
        return;
    m_window->filterIndex() = choice.filterIndex;
    if (!MayOverwrite(choice.path, owner))
        return;
    bool saved = false;
    if (kind == Kind::Text) {
        saved = SaveExportFile(choice.path, choice.filterIndex);
    } else if (const std::optional<QString> failure =
                   dataviewsave::SavePicture(m_page.tzkGraph->Picture(), choice.path)) {
        ShowFileError(modMain::LoadText(textid::NothingExported), choice.path, *failure, owner);
    } else {
        saved = true;
    }
    if (saved)
        m_lastSavePath = choice.path;
}

void DataViewCommands::printBrowsed()
{
    BrowseDatasType &browsed = m_window->browsed();
    if (!browsed.Types)
        return;
    const WaitCursor wait;
    PrintJob job(*browsed.Types);
    job.PrintType = dataview::ShownAsText(m_page, browsed.Types) ? 0 : -1;
    job.UnitIR = m_unitIR;
    job.SeqNo = browsed.SeqNo;
    job.ModelName = browsed.ModelName();
    // The event logs and the sensor change history hand over no record: the report reads the database.
    if (const auto handToPrint = dataview::RowOf(browsed.Types).handToPrint)
        handToPrint(job, browsed);
    job.frmObj.vfgBrowse = m_page.vfgBrowse;
    // A failed job has shown its reason, a cancelled one stays silent.
    GoPrinter(job, &m_window->owner());
}

// ---------------------------------------------------------------- the text export

bool DataViewCommands::CopyExportText()
{
    return dataexport::CopyExport(m_window->browsed(), m_page,
                                  {QStringLiteral("\t"), dataexport::UnitColumns(m_window->filterIndex())});
}

bool DataViewCommands::SaveExportFile(const QString &path, int fileType)
{
    m_window->filterIndex() = fileType;
    return dataexport::SaveExport(path, fileType, m_window->browsed(), m_page, &m_window->progressWindow());
}
