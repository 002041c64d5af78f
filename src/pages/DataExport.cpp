#include "pages/DataExport.h"

#include "core/DataAccess.h"
#include "core/ExportLines.h"
#include "core/FileError.h"
#include "core/Globals.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "logviews/DataViewKinds.h"
#include "pages/BrowsePage.h"
#include "pages/ProgressWindow.h"
#include "platform/WaitCursor.h"
#include "platform/WholeFile.h"
#include "records/BrowseDatasType.h"

#include <QClipboard>
#include <QGuiApplication>

#include <exception>
#include <optional>

namespace dataexport {

namespace {

// OperationState Saving while an export runs, when no other operation has marked it.
class ExportRunning
{
public:
    ExportRunning() : m_previous(Globals::OperationState)
    {
        if (m_previous == Operation::None)
            Globals::OperationState = Operation::Saving;
    }
    ~ExportRunning() { Globals::OperationState = m_previous; }
    ExportRunning(const ExportRunning &) = delete;
    ExportRunning &operator=(const ExportRunning &) = delete;

private:
    Operation m_previous;
};

// OperationState Saving for a save, and None when it ends, however it ends.
class SaveRunning
{
public:
    SaveRunning() { Globals::OperationState = Operation::Saving; }
    ~SaveRunning() { Globals::OperationState = Operation::None; }
    SaveRunning(const SaveRunning &) = delete;
    SaveRunning &operator=(const SaveRunning &) = delete;
};

// Writes the export of the browsed log into the sink. Throws the Failure of what it reads.
void writeExport(LineSink &sink, BrowseDatasType &browse, const BrowsePage &page, const ExportFormat &format)
{
    const ExportRunning running;
    ExportLines out(sink, format.separator);
    dataview::RowOf(browse.Types).writeExport(out, browse, dataview::GridsOf(page), format.unitColumns);
}

// A file of a kind whose export is not written line by line has always ended with one more line
// end after its text.
bool endsWithExtraLine(std::optional<LogType> type)
{
    return !dataview::RowOf(type).exportStreamed;
}

// Writes the file whole, or leaves the file at `path` as it was; the reason of a failure.
std::optional<QString> writeFile(const QString &path, const ExportFormat &format, BrowseDatasType &browse,
                                 const BrowsePage &page)
{
    wholefile::ReplacingFile file(path);
    if (!file.open())
        return file.errorString();
    try {
        FileSink sink(file.file());
        writeExport(sink, browse, page, format);
        if (endsWithExtraLine(browse.Types))
            sink.writeLine(QString());
        sink.finish();
    } catch (const std::exception &failure) {
        file.cancel();
        return dataaccess::FailureReason(failure, dataaccess::Access::Read);
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace

bool UnitColumns(int fileType)
{
    return fileType >= kUnitColumnsFileType;
}

ExportFormat FileTypeFormat(int fileType)
{
    return {fileType == kTabFileType ? QStringLiteral("\t") : modMain::ListSeparator(), UnitColumns(fileType)};
}

QString ExportText(BrowseDatasType &browse, const BrowsePage &page, const ExportFormat &format)
{
    TextSink sink;
    writeExport(sink, browse, page, format);
    return sink.text();
}

bool CopyExport(BrowseDatasType &browse, const BrowsePage &page, const ExportFormat &format)
{
    QString text;
    try {
        text = ExportText(browse, page, format);
    } catch (const std::exception &failure) {
        ShowFileError(modMain::LoadText(textid::NothingExported), QString(),
                      dataaccess::FailureReason(failure, dataaccess::Access::Read));
        return false;
    }
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool SaveExport(const QString &path, int fileType, BrowseDatasType &browse, const BrowsePage &page,
                ProgressWindow *progress)
{
    const SaveRunning running;
    std::optional<QString> failure;
    {
        const WaitCursor wait;
        if (progress)
            progress->Show(ProgressWindow::Cancel::NotOffered);
        failure = writeFile(path, FileTypeFormat(fileType), browse, page);
        if (progress)
            progress->Unload();
    }
    if (failure)
        ShowFileError(modMain::LoadText(textid::NothingExported), path, *failure);
    return !failure;
}

} // namespace dataexport
