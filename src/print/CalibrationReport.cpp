#include "print/CalibrationReport.h"

#include "core/DataAccess.h"
#include "core/Globals.h"
#include "core/MakerName.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/Failure.h"
#include "platform/dialogs.h"
#include "print/CertificateFill.h"
#include "print/CertificateStore.h"
#include "print/PrintJob.h"
#include "print/frmCertificate.h"
#include "print/frmPrint.h"

#include <QApplication>

#include <optional>

namespace certificate {

namespace {

// Shows the window modally, or plays the answers the dialog seam gives, each to the window as it
// stands on screen; an answer that leaves the window open (Print refused) is followed by the next,
// and a window the script leaves unanswered is closed. How the window was left.
qint16 showModal(frmCertificate &window)
{
    dialogs::Request request;
    request.kind = dialogs::Request::Kind::Window;
    request.title = window.windowTitle();
    request.parent = window.parentWidget();
    for (;;) {
        const QVariant answer = dialogs::ownDialog(request, [&window] {
            window.exec();
            return QVariant();
        });
        if (answer.typeId() != QMetaType::QVariantMap)
            break;
        window.show();
        window.Play(answer.toMap());
        if (window.isHidden())
            break;
    }
    if (window.isVisible())
        window.close();
    return window.CertificatePrint();
}

PrintResult print(const Sheet &sheet, QWidget *parent)
{
    PrintJob job(LogType::CalibrationReport);
    job.PrintType = 0;
    job.frmObj.certificate = &sheet;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintResult result = GoPrinter(job, parent);
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace

ReportOutcome RunCalibrationReport(const RecordSource &source, QWidget *parent)
{
    // The report is stored when it is printed: with data that may not be written the user is told
    // before typing anything.
    if (dataaccess::RefuseStore(parent, modMain::LoadText(textid::CalibrationReportNotMade)))
        return ReportOutcome::Refused;
    std::optional<RecordReport> record =
        FillFromTable(source.vfgBrowse, source.certificateRow, source.vfgSummary, modMain::kMakerName, source.model);
    if (!record) {
        dialogs::messageBox(modMain::LoadText(textid::CalibrationDataNotFound), dialogs::Buttons::Ok,
                            dialogs::Icon::Exclamation, modMain::LoadText(textid::ProgramTitle), parent);
        return ReportOutcome::Refused;
    }
    try {
        const StoredReport stored = LookUp(Globals::DatabasePath, Globals::DatabaseId, source.relNo, record->seqNo);
        record->sheet.number = stored.number;
        record->sheet.texts = stored.texts;
    } catch (const Failure &failure) {
        dataaccess::TellFailure(failure, textid::CalibrationReportNotMade, dataaccess::Access::Read, parent);
        return ReportOutcome::Refused;
    }

    frmCertificate window(parent);
    window.Fill(record->sheet);
    // Print stores the report before the window leaves: a store that fails is told over the
    // window, which stays with its texts, so that Print can be tried again.
    QString number;
    bool storeFailed = false;
    window.setStoreStep([&](const Sheet &sheet) {
        try {
            number = Store(Globals::DatabasePath, Globals::DatabaseId, source.relNo, record->seqNo, sheet.texts);
            return true;
        } catch (const Failure &failure) {
            dataaccess::TellFailure(failure, textid::CalibrationReportNotStored, dataaccess::Access::Store, &window);
            storeFailed = true;
            return false;
        }
    });
    if (showModal(window) == 0)
        return storeFailed ? ReportOutcome::StoreFailed : ReportOutcome::Closed;
    window.SetNumber(number);
    return print(window.Content(), parent) == PrintResult::Printed ? ReportOutcome::Printed : ReportOutcome::NotPrinted;
}

} // namespace certificate
