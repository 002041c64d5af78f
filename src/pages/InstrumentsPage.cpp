/*
 * Builds the widgets of the Instruments page and leaves their data to the code that reaches them
 * through the public pointers. The constructor puts the identity frame on the left, with a caption
 * over each value box, and three grids beside and below it. Labels are looked up by index in
 * lblInst, and because those indices do not follow the screen order, the table of pairs ties each
 * caption to its box.
 */
#include "pages/InstrumentsPage.h"

#include "platform/FlexGrid.h"
#include "platform/PageControls.h"

#include <QGroupBox>
#include <QLabel>

using pagecontrols::make;
using pagecontrols::makeGrid;

namespace {

// The five caption/value pairs of the identity frame: caption index, its width, value index.
struct IdentityPair
{
    int caption;
    int captionWidth;
    int value;
    const char *designCaption;
};

constexpr IdentityPair kIdentityPairs[] = {
    {InstrumentsPage::SerialNoCaption, 2370, InstrumentsPage::SerialNoBox, "Serial No.(12 Characters)"},
    {InstrumentsPage::StationIdCaption, 2370, InstrumentsPage::StationIdBox, "Serial No.(12 Characters)"},
    {InstrumentsPage::UserIdCaption, 2370, InstrumentsPage::UserIdBox, "Serial No.(12 Characters)"},
    {InstrumentsPage::RomNumberCaption, 2025, InstrumentsPage::RomNumberBox, "ROM Number"},
    {InstrumentsPage::SumCaption, 1905, InstrumentsPage::SumBox, "SUM"},
};

} // namespace

InstrumentsPage::InstrumentsPage(QWidget *parent) : MenuPage(1, QStringLiteral("Instrument Information"), parent)
{
    fraInst = make<QGroupBox>(this, QStringLiteral("fraInst"), 120, 240, 2715, 3615);
    fraInst->setTitle(QStringLiteral("KV-Dorin Status"));
    fraInstCeneter = make<QFrame>(fraInst, QStringLiteral("fraInstCeneter"), 150, 300, 2415, 3015);
    // A pair's place in the table sets its height in the frame: for k = 2 the caption lies at 60 +
    // 600 * 2 = 1260 and the box at 1500. The bound 5 must match the number of table rows, which
    // together fill all ten entries of lblInst.
    for (int k = 0; k < 5; ++k) {
        const IdentityPair &pair = kIdentityPairs[k];
        QLabel *caption = make<QLabel>(fraInstCeneter, QStringLiteral("lblInst"), pair.caption, 0, 60 + 600 * k,
                                       pair.captionWidth, 225);
        caption->setText(QString::fromLatin1(pair.designCaption));
        caption->setWordWrap(true);
        lblInst[pair.caption] = caption;
        lblInst[pair.value] = pagecontrols::makeValueBox(fraInstCeneter, QStringLiteral("lblInst"), pair.value, 0,
                                                         300 + 600 * k, 2415, 255);
    }
    vfgInst = makeGrid(this, QStringLiteral("vfgInst"), 2955, 360, 4935, 1575);
    vfgBump = makeGrid(this, QStringLiteral("vfgBump"), 2955, 2055, 4935, 855);
    vfgInstSensor = makeGrid(this, QStringLiteral("vfgInstSensor"), 120, 3975, 6972, 2292);
    // Titles and headings above, gas captions on the left.
    for (FlexGrid *grid : {vfgInst, vfgBump, vfgInstSensor}) {
        grid->setFixedRows(2);
        grid->setFixedCols(1);
    }
}
