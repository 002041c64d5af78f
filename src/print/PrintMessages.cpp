#include "print/PrintMessages.h"

#include "core/TextResources.h"

namespace printmessages {

namespace {

bool japanese()
{
    return modMain::textLanguage() == modMain::TextLanguage::Japanese;
}

} // namespace

QString NoPrinter()
{
    return japanese() ? QStringLiteral("プリンターがインストールされていません。レポートはPDFファイルとして保存されます。")
                      : QStringLiteral("No printer is installed. The report will be saved as a PDF file.");
}

QString Failed(const QString &report, const QString &reason)
{
    const QString text = japanese() ? QStringLiteral("レポート「%1」を印刷できませんでした。\r\n%2")
                                    : QStringLiteral("The report \"%1\" could not be printed.\r\n%2");
    return text.arg(report.trimmed(), reason);
}

} // namespace printmessages
