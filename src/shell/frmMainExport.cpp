// The data view's text export: the clipboard text and the save of the browsed log.

#include "shell/frmMain.h"

#include "pages/DataExport.h"

#include <QClipboard>
#include <QGuiApplication>

std::optional<QString> frmMain::BuildExportText(const QString &separator)
{
    return dataexport::ExportText(BrowseDatas, *pages.browse, {separator, dataexport::UnitColumns(FilterIndex)});
}

bool frmMain::CopyExportText()
{
    const std::optional<QString> text = BuildExportText(QStringLiteral("\t"));
    if (!text)
        return false;
    QGuiApplication::clipboard()->setText(*text);
    return true;
}

bool frmMain::SaveExportFile(const QString &path, int fileType)
{
    FilterIndex = fileType;
    return dataexport::SaveExport(path, fileType, BrowseDatas, *pages.browse, Upload.get());
}
