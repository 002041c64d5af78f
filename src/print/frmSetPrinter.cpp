/*
 * Lets the user pick one printer and gives back its position in the caller's list. Choose
 * describes the question in a request and passes it to the dialog seam with a lambda that builds
 * and runs this window; whatever answer returns is range-checked. Inside the window each button's
 * slot sets m_selNo before closing, so SelNo holds the result once exec returns.
 */
#include "print/frmSetPrinter.h"

#include "core/DisplayFont.h"
#include "platform/ControlPlace.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The window's client area in twips, and the top of its buttons: lower when the list box, in
// the display font, needs more height than that leaves it.
constexpr int kClientWidth = 4200;
constexpr int kClientHeight = 870;
constexpr int kButtonTop = 480;
constexpr int kButtonHeight = 372;
constexpr int kListTop = 120;
constexpr int kGap = 60;

} // namespace

int frmSetPrinter::Choose(const QStringList &names, const QString &currentPrinter, QWidget *parent)
{
    dialogs::Request request;
    request.kind = dialogs::Request::Kind::Printer;
    request.title = QStringLiteral("Printer List");
    request.choices = names;
    request.selected = int(names.lastIndexOf(currentPrinter)); // the last of equal names
    const QVariant answer = dialogs::ownDialog(request, [&] {
        frmSetPrinter dialog(names, request.selected, parent);
        dialog.exec();
        return QVariant(dialog.SelNo());
    });
    bool ok = false;
    const int index = answer.toInt(&ok);
    // An answer that is no integer, or lies outside the list, counts as no choice: with three
    // names only 0 to 2 pass.
    return ok && index >= 0 && index < names.size() ? index : -1;
}

frmSetPrinter::frmSetPrinter(const QStringList &names, int selected, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblTitle(new QLabel(QStringLiteral("Printer"), this)), cmbList(new QComboBox(this)),
      cmdOk(new QPushButton(QStringLiteral("OK"), this)), cmdCan(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmSetPrinter"));
    setWindowTitle(QStringLiteral("Printer List"));
    setModal(true);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    cmbList->setObjectName(QStringLiteral("cmbList"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmSetPrinter::cmdOk_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmSetPrinter::cmdCan_Click);
    // Must precede the sizeHint call below, which measures the list box in this font.
    modMain::ApplyDisplayFont(*this);

    const int listHeight = place::FromPixelsY(this, cmbList->sizeHint().height());
    // A list height of 300 keeps the buttons at 480 (120 + 300 + 60); 360 moves them to 540, and
    // the client height grows by the same 60, from 870 to 930.
    const int buttonTop = std::max(kButtonTop, kListTop + listHeight + kGap);
    setFixedSize(place::ToPixelsX(this, kClientWidth), place::ToPixelsY(this, kClientHeight - kButtonTop + buttonTop));
    place::Move(lblTitle, 0, kListTop, 972, listHeight);
    place::Move(cmbList, 1080, kListTop, 3012, listHeight);
    place::Move(cmdOk, 360, buttonTop, 1452, kButtonHeight);
    place::Move(cmdCan, 1920, buttonTop, 1452, kButtonHeight);
    cmbList->addItems(names);
    // Set even for -1, because filling an empty combo box makes Qt select its first entry.
    cmbList->setCurrentIndex(selected >= 0 && selected < names.size() ? selected : -1);
}

void frmSetPrinter::cmdOk_Click()
{
    m_selNo = cmbList->currentIndex();
    accept();
}

void frmSetPrinter::cmdCan_Click()
{
    m_selNo = -1;
    reject();
}
