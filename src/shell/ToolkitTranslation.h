#pragma once

#include <QTranslator>

// The toolkit's own texts (the buttons of message boxes, the file, font, colour and printer
// dialogs) in the language of the program's text table: while one of these lives, the toolkit's
// installed translation for that language is in use. The English table needs none, English being
// the toolkit's own language; a translation that is not installed leaves the toolkit in English.
class ToolkitTranslation
{
public:
    ToolkitTranslation();
    ~ToolkitTranslation();
    ToolkitTranslation(const ToolkitTranslation &) = delete;
    ToolkitTranslation &operator=(const ToolkitTranslation &) = delete;

    // Whether a translation is in use.
    bool installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};
