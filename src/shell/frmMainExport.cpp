// The data view's text export: the clipboard text and the save of the browsed log.

#include "shell/frmMain.h"

#include "pages/DataExport.h"

std::optional<QString> frmMain::BuildExportText(const QString &separator)
{
    return dataexport::ExportText(BrowseDatas, *pages.browse, {separator, dataexport::UnitColumns(FilterIndex)});
}

bool frmMain::SaveExportFile(const QString &path, int fileType)
{
    FilterIndex = fileType;
    if (!dataexport::SaveExport(path, fileType, BrowseDatas, *pages.browse, Upload.get()))
        return false;
    ExportFileName = path;
    return true;
}

QString frmMain::ExportProposedPath() const
{
    return dataexport::ProposedFilePath(ExportFileName);
}
