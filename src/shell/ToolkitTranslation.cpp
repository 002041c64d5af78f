/*
 * Installs Qt's qtbase translation for the text table's language for as long as the object lives.
 * The application object must exist before it is constructed.
 */
#include "shell/ToolkitTranslation.h"

#include "core/TextResources.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>

#include <optional>

namespace {

// The locale whose toolkit translation goes with the text table in use; none for English.
std::optional<QLocale> translatedLocale()
{
    switch (modMain::textLanguage()) {
    case modMain::TextLanguage::Japanese: return QLocale(QLocale::Japanese, QLocale::Japan);
    case modMain::TextLanguage::English: return std::nullopt;
    }
    // Reached only by a value outside the enumerators, which is treated like English.
    return std::nullopt;
}

} // namespace

ToolkitTranslation::ToolkitTranslation()
{
    const std::optional<QLocale> locale = translatedLocale();
    if (!locale)
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt tries shorter locale names in turn, so ja_JP can be served by qtbase_ja.qm.
    if (!m_translator.load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qWarning().noquote() << QStringLiteral(
                                    "No toolkit translation for %1 in %2: its buttons and dialogs stay in English.")
                                    .arg(locale->name(), folder);
        return;
    }
    m_installed = QCoreApplication::installTranslator(&m_translator);
}

ToolkitTranslation::~ToolkitTranslation()
{
    // False after English, a failed load or a refused install. Removal comes before the member
    // m_translator is destroyed.
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}
