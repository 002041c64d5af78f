/*
 * Runs one print job in a single call: it prepares the graph if there is one, has the output
 * chosen, draws title and body, and ends the document. A short-lived object carries the job
 * through these steps, and its destructor puts the earlier printer back. Exceptions from the steps
 * meet in one handler, which turns them into a message and a Failed result, while a cancelled
 * choice returns early without one.
 */
#include "print/frmPrint.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/OverwriteQuestion.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/PrintDocument.h"
#include "platform/Printers.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "print/BrowseTableReport.h"
#include "print/CertificateSheet.h"
#include "print/GraphBand.h"
#include "print/PageTitle.h"
#include "print/PrintKinds.h"
#include "print/PrintMessages.h"
#include "print/ReportPage.h"
#include "print/frmSetPrinter.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

using printkinds::PrintKind;

// The body of a table job.
void printTableBody(ReportPage &page, const PrintKind &kind)
{
    // A kind with its own body draws everything itself, so its summary and table are not used.
    if (kind.body) {
        kind.body(page);
        return;
    }
    kind.summary(page);
    if (kind.table)
        PrintBrowseTable(page, kind.table);
}

// One print job from the printer choice to the end of the document. The printer that is current
// when it starts is current again when it ends, whatever happened.
class frmPrint
{
public:
    frmPrint(const PrintJob &job, QWidget *parent)
        : m_job(job), m_kind(printkinds::Of(job.DataType)), m_parent(parent),
          OriginalPrinterIndex(printers::LastIndexOf(printers::Installed(), printers::CurrentName()))
    {}
    ~frmPrint() { restorePrinter(); }
    frmPrint(const frmPrint &) = delete;
    frmPrint &operator=(const frmPrint &) = delete;

    PrintResult GoPrinter()
    {
        try {
            // The graph is filled before the output is chosen, so a missing record fails the job
            // before the user is asked for anything.
            if (m_job.isGraphJob() && m_kind.graph != printkinds::Graph::None)
                m_graph = std::make_unique<GraphBand>(m_job);
            return cmdPrint_Click();
        } catch (const std::exception &failure) {
            return failed(dataaccess::FailureReason(failure, dataaccess::Access::Read));
        }
    }

private:
    PrintResult cmdPrint_Click()
    {
        std::unique_ptr<PrintDocument> document = openDocument();
        if (!document)
            return PrintResult::Cancelled;
        // The wait cursor starts only after the choice dialogs. Leaving this method, also by an
        // exception, ends it before the failure message appears.
        const WaitCursor busy;
        ShowPrintProgress();
        const std::optional<QString> titleKind = printkinds::KindTitle(m_job);
        ReportPage page(document->surface(), m_job, titleKind);
        PrintTitle(document->surface(), titleKind);
        if (m_job.isGraphJob())
            printGraphBody(page);
        else
            printTableBody(page, m_kind);
        // Reached only when the whole body has been drawn. An exception earlier destroys the
        // document without this call.
        document->EndDoc();
        return PrintResult::Printed;
    }

    void printGraphBody(ReportPage &page)
    {
        if (m_kind.summaryOverGraph)
            m_kind.summary(page);
        if (m_graph)
            m_graph->Draw(page.surface());
    }

    // The document on the printer the user chooses, or in the PDF file the user names when no
    // printer is installed; nothing when the user cancels.
    std::unique_ptr<PrintDocument> openDocument()
    {
        const QList<printers::Printer> installed = printers::Installed();
        if (installed.isEmpty())
            return openPdfFile();
        QStringList names;
        for (const printers::Printer &printer : installed)
            names << printer.name;
        // The chosen index serves both lists, so names must keep the order of installed.
        const int SelNo = frmSetPrinter::Choose(names, printers::CurrentName(), m_parent);
        if (SelNo < 0)
            return nullptr;
        printers::setCurrentName(names.at(SelNo));
        return std::make_unique<PrintDocument>(installed.at(SelNo), m_kind.orientation);
    }

    std::unique_ptr<PrintDocument> openPdfFile()
    {
        dialogs::messageBox(printmessages::NoPrinter(), dialogs::Buttons::Ok, dialogs::Icon::Information,
                            modMain::LoadText(textid::ProgramTitle), m_parent);
        const QString proposed = QDir(Globals::StartFolder).filePath(QStringLiteral("Report.pdf"));
        const QString path =
            dialogs::saveFileChoice(m_parent, QString(), proposed, QStringLiteral("PDF (*.pdf)|*.pdf"), 1).path;
        if (path.isEmpty())
            return nullptr;
        // Noted before the document is created, because PrintDocument is told whether the file was
        // already there.
        const bool exists = QFileInfo::exists(path);
        if (!MayOverwrite(path, m_parent))
            return nullptr;
        return std::make_unique<PrintDocument>(path, exists, m_kind.orientation);
    }

    PrintResult failed(const QString &reason)
    {
        QString message = printmessages::Failed(ReportTitle(printkinds::KindTitle(m_job)), reason);
        // A job that carries a certificate adds a line with its number, read from the job itself.
        if (m_job.frmObj.certificate)
            message += QStringLiteral("\r\n") + printmessages::CertificateKept(m_job.frmObj.certificate->number);
        dialogs::messageBox(message, dialogs::Buttons::Ok, dialogs::Icon::Critical,
                            modMain::LoadText(textid::ProgramTitle), m_parent);
        return PrintResult::Failed;
    }

    void restorePrinter()
    {
        const QList<printers::Printer> installed = printers::Installed();
        // The list is read afresh and may have changed during the job. An index of -1 or one past
        // the end, such as 2 with two printers left, leaves the current printer alone.
        if (OriginalPrinterIndex >= 0 && OriginalPrinterIndex < installed.size())
            printers::setCurrentName(installed.at(OriginalPrinterIndex).name);
    }

    // Held by reference, so the caller's job has to outlive this object.
    const PrintJob &m_job;
    const PrintKind &m_kind;
    QWidget *m_parent;
    const int OriginalPrinterIndex;
    std::unique_ptr<GraphBand> m_graph;
};

} // namespace

PrintResult GoPrinter(const PrintJob &job, QWidget *parent)
{
    // The destructor runs after the result is known and any failure message has been closed, so
    // the printer is restored last.
    frmPrint form(job, parent);
    return form.GoPrinter();
}
