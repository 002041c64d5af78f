/*
 * Names a page by its number and lets it skip its group box's painting.
 */
#include "pages/MenuPage.h"

#include "platform/PageControls.h"

MenuPage::MenuPage(int index, const QString &designCaption, QWidget *parent)
    : QGroupBox(designCaption, parent), m_index(index)
{
    setObjectName(pagecontrols::controlName(QStringLiteral("fraMenu"), index));
}

void MenuPage::setBorderless(bool borderless)
{
    m_borderless = borderless;
    // The repaint comes later, when paintEvent reads the new flag.
    update();
}

void MenuPage::paintEvent(QPaintEvent *event)
{
    if (!m_borderless)
        QGroupBox::paintEvent(event);
}
