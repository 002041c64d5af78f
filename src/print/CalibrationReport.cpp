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

void tellDatabaseError(const Failure &failure, QWidget *parent)
{
    dialogs::messageBox(failure.message(), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        modMain::LoadText(textid::DatabaseError), parent);
}

// Shows the window modally, or plays the answer the dialog seam gives; how it was left.
qint16 showModal(frmCertificate &window)
{
    dialogs::Request request;
    request.kind = dialogs::Request::Kind::Window;
    request.title = window.windowTitle();
    const QVariant answer = dialogs::ownDialog(request, [&window] {
        window.exec();
        return QVariant(window.CertificatePrint());
    });
    if (answer.typeId() == QMetaType::QVariantMap)
        return window.Play(answer.toMap());
    // A window the script does not answer is closed.
    return answer.isValid() ? qint16(answer.toInt()) : qint16(0);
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
    if (dataaccess::RefuseStore(parent))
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
        tellDatabaseError(failure, parent);
        return ReportOutcome::Refused;
    }

    frmCertificate window(parent);
    window.Fill(record->sheet);
    bool storeFailed = false;
    // A store that fails shows the window again with the texts as typed: Print again, or Close.
    while (showModal(window) != 0) {
        Sheet sheet = window.Content();
        try {
            sheet.number = Store(Globals::DatabasePath, Globals::DatabaseId, source.relNo, record->seqNo, sheet.texts);
        } catch (const Failure &failure) {
            tellDatabaseError(failure, parent);
            storeFailed = true;
            continue;
        }
        window.SetNumber(sheet.number);
        return print(sheet, parent) == PrintResult::Printed ? ReportOutcome::Printed : ReportOutcome::NotPrinted;
    }
    return storeFailed ? ReportOutcome::StoreFailed : ReportOutcome::Closed;
}

} // namespace certificate
