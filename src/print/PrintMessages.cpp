/*
 * Builds the messages a print run shows, each worded in Japanese or English. The language is asked
 * anew on every call, so a text follows the program's current setting, and the functions keep no
 * state.
 */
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
    return japanese()
               ? QStringLiteral("プリンターがインストールされていません。レポートはPDFファイルとして保存されます。")
               : QStringLiteral("No printer is installed. The report will be saved as a PDF file.");
}

QString Failed(const QString &report, const QString &reason)
{
    // Both places are filled in one two-argument call, so a "%2" inside a report's title stays as
    // it is; chained calls would replace it with the reason. The title is trimmed so that no
    // padding stands inside the quotation marks.
    const QString text = japanese() ? QStringLiteral("レポート「%1」を印刷できませんでした。\r\n%2")
                                    : QStringLiteral("The report \"%1\" could not be printed.\r\n%2");
    return text.arg(report.trimmed(), reason);
}

QString CertificateKept(const QString &number)
{
    const QString text =
        japanese() ? QStringLiteral("校正レポート %1 は保存されています。同じ校正記録の「Report」で再び印刷できます。")
                   : QStringLiteral("Calibration report %1 is stored; \"Report\" on the same calibration record "
                                    "prints it again.");
    return text.arg(number);
}

QString TextTooLong(const QString &block)
{
    const QString text =
        japanese() ? QStringLiteral("「%1」の文字が印刷欄に収まりません。文字数または改行を減らしてください。")
                   : QStringLiteral("The text of \"%1\" does not fit its place on the printed report. "
                                    "Please shorten it or use fewer lines.");
    return text.arg(block);
}

} // namespace printmessages
