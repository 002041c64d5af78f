#include "print/LastListReport.h"

#include "platform/FlexGrid.h"
#include "platform/GridRows.h"
#include "platform/TwipsSurface.h"
#include "print/ReportPage.h"

#include <QGuiApplication>

#include <algorithm>

namespace {

constexpr int kListColumns = 9;
constexpr int kLastAlignment = ReportPage::kColumns - 1;
constexpr int kRightEdge = 10; // the edge at the page's right end
constexpr double kPortraitScale = 0.65;

bool isPortrait(const TwipsSurface &surface)
{
    return surface.ScaleWidth() < surface.ScaleHeight();
}

void alignData(ReportPage &page)
{
    page.setAlignment(0, kLastAlignment, 0);
    page.setAlignment(0, 0, 1);
}

} // namespace

void PrintLastListTable(ReportPage &page, const FlexGrid &list)
{
    TwipsSurface &surface = page.surface();
    page.setColumnEdges(0, {0.02, 0.04, 0.17, 0.27, 0.37, 0.47, 0.57, 0.67, 0.77, 0.87, 1.0});
    // Row numbers of three digits and identities of 16 or 20 characters are wider than their
    // strips: such a column takes room from those after it instead of running into the next, and
    // when the page is too narrow for them all the font gets smaller. Measured in the title's
    // font, which the pages after the first print in.
    QList<int> columns;
    for (int col = 0; col < kListColumns; ++col)
        columns << col;
    page.fitColumns(page.widestTexts(list, columns), kRightEdge);
    if (isPortrait(surface))
        surface.setFontSize(std::min(surface.FontSize(), kPortraitScale * QGuiApplication::font().pointSizeF()));
    alignData(page);
    surface.setForeColor(0);
    surface.setCurrentY(surface.ScaleHeight() / 20);
    page.ThinRule();
    page.BlankRow();
    page.StartTable([&page, &list](bool repeated) {
        page.PrintCentredRow(GridRowTexts(list, 0, kListColumns));
        if (repeated)
            page.ThinRule();
        alignData(page);
    });
    for (int row = 1; row < list.Rows(); ++row) {
        page.BeforeDataRow();
        page.PrintRow(GridRowTexts(list, row, kListColumns));
    }
    page.ClosingRule();
}
