#include "print/frmSetPrinter.h"

#include "core/DisplayFont.h"
#include "platform/ControlPlace.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The window's client area in twips.
constexpr int kClientWidth = 4200;
constexpr int kClientHeight = 870;

int lastIndexOf(const QStringList &names, const QString &name)
{
    return int(names.lastIndexOf(name));
}

} // namespace

int frmSetPrinter::Choose(const QStringList &names, const QString &currentPrinter, QWidget *parent)
{
    dialogs::Request request;
    request.kind = dialogs::Request::Kind::Printer;
    request.title = QStringLiteral("Printer List");
    request.choices = names;
    request.selected = lastIndexOf(names, currentPrinter);
    const QVariant answer = dialogs::ownDialog(request, [&] {
        frmSetPrinter dialog(names, request.selected, parent);
        dialog.exec();
        return QVariant(dialog.SelNo());
    });
    bool ok = false;
    const int index = answer.toInt(&ok);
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
    setFixedSize(twips::toPixelsX(kClientWidth), twips::toPixelsY(kClientHeight));
    place::Move(lblTitle, 0, 120, 972, 252);
    place::Move(cmbList, 1080, 120, 3012, place::Height(cmbList));
    place::Move(cmdOk, 360, 480, 1452, 372);
    place::Move(cmdCan, 1920, 480, 1452, 372);
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmSetPrinter::cmdOk_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmSetPrinter::cmdCan_Click);

    modMain::ApplyDisplayFont(*this);
    cmbList->addItems(names);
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
