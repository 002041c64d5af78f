// The data view's text export: the clipboard text and the save of the browsed log.

#include "shell/frmMain.h"

#include "pages/DataExport.h"

bool frmMain::CopyExportText()
{
    return dataexport::CopyExport(BrowseDatas, *pages.browse,
                                  {QStringLiteral("\t"), dataexport::UnitColumns(FilterIndex)});
}

bool frmMain::SaveExportFile(const QString &path, int fileType)
{
    FilterIndex = fileType;
    return dataexport::SaveExport(path, fileType, BrowseDatas, *pages.browse, Upload.get());
}
