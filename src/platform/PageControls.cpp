#include "platform/PageControls.h"

#include "platform/FlexGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace pagecontrols {

QString controlName(const QString &name, int index)
{
    return index < 0 ? name : name + QLatin1Char('_') + QString::number(index);
}

FlexGrid *makeGrid(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *grid = make<FlexGrid>(parent, name, left, top, width, height);
    grid->setExtendLastCol(true);
    return grid;
}

namespace {

// The toolkit's style (Fusion) gives a menu entry the room of its text beside a check column of a
// fixed width, but draws that column four fifths of the entry's height wide, at least 21 pixels at
// 96 dots per inch: in a large font the entry's text is drawn shortened ("D…e" for "Delete").
// This style, over the application's, widens each entry by what the column it draws takes beyond
// those 21 pixels, so that the text keeps the room the toolkit meant for it.
class WholeMenuEntries final : public QProxyStyle
{
public:
    WholeMenuEntries() : QProxyStyle(QApplication::style()->name()) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto *entry = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (type != CT_MenuItem || !entry || entry->menuItemType == QStyleOptionMenuItem::Separator)
            return size;
        constexpr double kColumnShare = 0.79;
        constexpr double kLeastColumn = 21;
        constexpr double kBaseDpi = 96;
        const int drawnColumn = int(size.height() * kColumnShare);
        const int leastColumn = int(kLeastColumn * entry->fontMetrics.fontDpi() / kBaseDpi);
        size.rwidth() += std::max(0, drawnColumn - leastColumn);
        return size;
    }
};

} // namespace

QMenu *makeMenu(QWidget *parent, const QString &name)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(name);
    auto *style = new WholeMenuEntries;
    style->setParent(menu);
    menu->setStyle(style);
    return menu;
}

QLabel *makeValueBox(QWidget *parent, const QString &name, int index, int left, int top, int width, int height,
                     bool centred)
{
    auto *box = make<QLabel>(parent, name, index, left, top, width, height);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Plain);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(palette);
    box->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    box->setIndent(3);
    return box;
}

namespace {
const char *const kAutoSize = "AutoSize";
}

void setAutoSize(QLabel *label)
{
    label->setProperty(kAutoSize, true);
    label->adjustSize();
}

void fitAutoSizedLabels(QWidget &window)
{
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->property(kAutoSize).toBool())
            label->adjustSize();
    }
}

QString caption(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    return control->windowTitle();
}

void setCaption(QWidget *control, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
        if (label->property(kAutoSize).toBool())
            label->adjustSize();
    } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        frame->setTitle(text);
    } else {
        control->setWindowTitle(text);
    }
}

QString tag(const QObject *control)
{
    return control->property("Tag").toString();
}

void setTag(QObject *control, const QString &text)
{
    control->setProperty("Tag", text);
}

} // namespace pagecontrols
