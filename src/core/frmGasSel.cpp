/*
 * Shows the enabled gases of one channel as option buttons and keeps the user's choice for the
 * caller to read after the dialog closes. The constructor builds the controls, then Load fills
 * them from the global gas table, and only then is the window size fixed. Filling decides the
 * visible options and the grid's rows and columns; resize events apply that grid to the geometry.
 * Clicks record the option index, while OK and Cancel only set the confirmation flag and close.
 */
#include "core/frmGasSel.h"

#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/modGasCommon.h"
#include "core/modMain.h"
#include "platform/ControlPlace.h"
#include "platform/Failure.h"
#include "platform/ScreenRule.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

constexpr qint16 kTrue = -1;
constexpr qint16 kFalse = 0;
constexpr int kDesignWidth = 6690; // twips
constexpr int kDesignHeight = 2100;
// The minimum height is above the design height, so the constructor asks for 6690 by 2500 twips
// rather than 6690 by 2100.
constexpr int kMinWidth = 3000;
constexpr int kMinHeight = 2500;

// Design places of the option buttons, in twips.
struct DesignPlace
{
    int left, top, width;
};
constexpr std::array<DesignPlace, frmGasSel::kOptionCount> kOptionPlaces{{
    {274, 240, 1500},
    {1841, 240, 1455},
    {3401, 240, 1455},
    {4961, 240, 1455},
    {120, 720, 1455},
    {1560, 720, 1455},
    {2760, 720, 1455},
    {4080, 720, 1455},
}};
constexpr int kOptionHeight = 375;
constexpr int kButtonWidth = 1575;
constexpr int kButtonHeight = 375;

} // namespace

frmGasSel::frmGasSel(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fraGasSel(new QGroupBox(QStringLiteral("Select List"), this))
{
    setObjectName(QStringLiteral("frmGasSel"));
    setWindowTitle(QStringLiteral("Gas Select"));
    fraGasSel->setObjectName(QStringLiteral("fraGasSel"));
    place::Move(fraGasSel, 0, 0, 6495, 1335);
    for (int i = 0; i < kOptionCount; ++i) {
        QRadioButton *option = new QRadioButton(QStringLiteral("H2S(ppm)"), fraGasSel);
        option->setObjectName(QStringLiteral("optGasList_%1").arg(i));
        const DesignPlace &design = kOptionPlaces[i];
        place::Move(option, design.left, design.top, design.width, kOptionHeight);
        // Uses clicked rather than toggled, so only the user's action changes the selection, not a
        // check state set from code.
        connect(option, &QRadioButton::clicked, this, [this, i] { m_selNum = qint16(i); });
        optGasList[i] = option;
    }
    const std::array<QString, 2> captions{QStringLiteral("OK"), QStringLiteral("Cancel")};
    for (int i = 0; i < 2; ++i) {
        QPushButton *button = new QPushButton(captions[i], this);
        button->setObjectName(QStringLiteral("cmdGasSel_%1").arg(i));
        // Keeps Enter from pressing a button merely because it is in a dialog.
        button->setAutoDefault(false);
        place::Move(button, 1920 * i, 1560, kButtonWidth, kButtonHeight);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdGasSel_Click(i); });
        cmdGasSel[i] = button;
    }
    // Must follow both loops, since Load fills option buttons that have to exist by then.
    Load();
    // Its border is fixed at its design's size, made at least as large as its layout takes, at the
    // design scale of the display font Load gave the window.
    const QSize least(place::ToPixelsX(this, kMinWidth), place::ToPixelsY(this, kMinHeight));
    place::SetFixedInsideWithinScreen(
        this, QSize(place::ToPixelsX(this, kDesignWidth), place::ToPixelsY(this, kDesignHeight)).expandedTo(least));
}

void frmGasSel::Load()
{
    modMain::ApplyDisplayFont(*this);
    // Load runs only from the constructor. A dialog shown again keeps its flag and selection
    // unless the caller resets them through the setters.
    m_flags = kFalse;
    m_selNum = -1;
    FillGasList();
}

void frmGasSel::setGasNo(qint16 gasNo)
{
    // The check precedes the assignment because FillGasList indexes the table with m_gasNo
    // unchecked.
    if (gasNo < 0 || gasNo >= qint16(Globals::ChgGasList.size()))
        throw Failure(Failure::Kind::OutOfRange, QStringLiteral("Subscript out of range"));
    m_gasNo = gasNo;
    FillGasList();
}

void frmGasSel::FillGasList()
{
    // Each channel must hold at least kOptionCount entries, as the loop reads them all. Option j
    // stands for entry j, so SelNum can be used as an index into the same list.
    const auto &entries = Globals::ChgGasList[std::size_t(m_gasNo)];
    int shown = 0;
    for (int j = 0; j < kOptionCount; ++j) {
        const GasListEntry &entry = entries[std::size_t(j)];
        const bool enabled = entry.Enabled;
        if (enabled) {
            optGasList[j]->setText(
                modGasCommon::MakeGasCaption(entry.Name(), entry.Unit(), entry.FullScale, entry.Points));
            ++shown;
        }
        optGasList[j]->setVisible(enabled);
    }
    // Up to four options share one row; more are split over two rows, the first taking the odd
    // one. Five options give three columns, seven give four.
    if (shown < 5) {
        m_rows = 1;
        m_columns = shown;
    } else {
        m_rows = 2;
        m_columns = (shown + 1) / 2;
    }
}

void frmGasSel::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

void frmGasSel::ArrangeControls()
{
    // The resize below can deliver a resize event at once and enter this method again. The flag
    // makes that inner call return, and the outer one goes on with the new size.
    if (m_arranging || isMinimized())
        return;
    m_arranging = true;
    const QSize least(place::ToPixelsX(this, kMinWidth), place::ToPixelsY(this, kMinHeight));
    if (width() < least.width() || height() < least.height())
        resize(size().expandedTo(least));

    qint32 w = 0;
    qint32 h = 0;
    modMain::ClientSizeTwips(*this, w, h);
    const double buttonHeight = place::Height(cmdGasSel[0]);
    const double frameWidth = w;
    // The 180 twips are gaps of 90 above and below the buttons.
    const double frameHeight = h - buttonHeight - 180;
    place::Move(fraGasSel, 0, 0, frameWidth, frameHeight);

    const int buttons = int(cmdGasSel.size());
    // Leaves 90 twips before, between and after the buttons: a width of 6690 gives two of 3210,
    // starting at 90 and 3390 and ending at 6600.
    const double buttonWidth = std::lround((w - 90.0) / buttons - 90.0);
    for (int i = 0; i < buttons; ++i)
        place::Move(cmdGasSel[i], (buttonWidth + 90) * i + 90, frameHeight + 90, buttonWidth, buttonHeight);

    // The extra 0.1 leaves room at the right for the 60 twip indent and keeps the divisor above
    // zero when no option is shown. With three columns, a width of 6200 gives cells of 2000, the
    // last ending at 6060.
    const double cellWidth = frameWidth / (m_columns + 0.1);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const int index = c + r * m_columns;
            if (index >= kOptionCount)
                continue;
            QRadioButton *option = optGasList[index];
            place::Move(option, cellWidth * c + 60, frameHeight / 3 * r + 240, cellWidth, place::Height(option));
        }
    }
    m_arranging = false;
}

void frmGasSel::cmdGasSel_Click(int index)
{
    // Both buttons end in close, so the dialog's result code does not tell them apart; callers
    // read Flags. Cancel leaves SelNum at the last option clicked.
    m_flags = index == 0 ? kTrue : kFalse;
    close();
}
