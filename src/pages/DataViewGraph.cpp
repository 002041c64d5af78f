/*
 * Fills the page's trend graph from the browsed log and brings the surrounding controls into line
 * with it. The log's kind supplies the trend record and the fill routine; a kind without them
 * takes the empty fill. The controls feed the fill as well as follow it: the gas boxes are set
 * first, their ticks become fill options, and the zoom list is built last from what the graph then
 * holds.
 */
#include "pages/DataViewGraph.h"

#include "core/Globals.h"
#include "core/modGasCommon.h"
#include "graph/TrendGraphFill.h"
#include "graph/uclTzkGraph.h"
#include "logviews/DataViewKinds.h"
#include "pages/BrowsePage.h"
#include "platform/PageControls.h"
#include "platform/wincolor.h"
#include "records/BrowseDatasType.h"
#include "records/LogFields.h"
#include "trendsearch/LinkedTrend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

namespace {

using trendgraph::kSeries;

// The zoom factors offered: "1", then each one whose threshold the points filled lie above.
struct ZoomEntry
{
    int factor;
    // The comparison is strict: 100 points offer 1, 3 and 5, while 101 add 10.
    qint32 above;
};
constexpr ZoomEntry kZoomEntries[] = {{3, 30}, {5, 50}, {10, 100}, {20, 200}, {30, 300}, {50, 500}};

// The gas boxes as a trend gives them: captioned and coloured by channel; without `keepChoices`
// ticked and shown exactly when the channel was recorded.
void prepareGasBoxes(BrowsePage &page, const GasChannelRecord &record, bool keepChoices)
{
    for (int c = 0; c < kSeries; ++c) {
        QCheckBox *box = page.chkBrowse[std::size_t(c)];
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, wincolor::toQColor(Globals::GraphColor[std::size_t(c)]));
        box->setPalette(palette);
        box->setText(modGasCommon::GasCaption(&record, qint16(c)));
        if (!keepChoices) {
            const bool recorded = record.GasListInfo(qint16(c), GasChannelInfo::Enable).toBool();
            box->setChecked(recorded);
            box->setVisible(recorded);
        }
    }
    // These two boxes are only ever shown here, not hidden, and their ticks are left alone.
    if (page.optBrowse[BrowsePage::GraphOption]->isChecked()) {
        page.chkBrowse[graphbox::kEvent]->show();
        page.chkBrowse[graphbox::kCursor]->show();
    }
}

trendgraph::FillOptions pageOptions(const BrowsePage &page, qint16 unitIR)
{
    trendgraph::FillOptions options;
    options.unitIR = unitIR;
    options.lowRangeDecimals = false;
    options.compareSpareValue = false;
    for (int c = 0; c < kSeries; ++c)
        options.seriesVisible[std::size_t(c)] = page.chkBrowse[std::size_t(c)]->isChecked();
    options.eventMarksVisible = page.chkBrowse[graphbox::kEvent]->isChecked();
    // One box governs both, so the flag cannot appear without the marks.
    options.alarmFlagVisible = options.eventMarksVisible;
    options.cursorVisible = page.chkBrowse[graphbox::kCursor]->isChecked();
    return options;
}

void fillZoomList(BrowsePage &page)
{
    QComboBox &list = *page.cmbBrowse;
    list.clear();
    list.addItem(QStringLiteral("1"));
    const qint32 points = page.tzkGraph->SampleCount();
    for (const ZoomEntry &entry : kZoomEntries) {
        if (points > entry.above)
            list.addItem(QString::number(entry.factor));
    }
    list.setCurrentIndex(0);
}

void showIrRange(BrowsePage &page, qint16 unitIR)
{
    page.optIr[unitIR == trendgraph::kUnitLel ? 0 : 1]->setChecked(true);
}

} // namespace

void DrawTrendGraph(BrowsePage &page, BrowseDatasType &browse, qint16 &unitIR, bool keepChoices)
{
    // The caller's variable is reset before the options are built, so the fill and the range
    // buttons both use %LEL.
    if (!keepChoices)
        unitIR = trendgraph::kUnitLel;
    page.fraIr->hide();
    pagecontrols::setTag(page.fraIr, QStringLiteral("False"));
    if (const dataview::TrendGraphView *graph = dataview::RowOf(browse.Types).graph) {
        // Has to precede pageOptions, which reads the ticks set here to decide which series are
        // visible.
        prepareGasBoxes(page, graph->trend(browse), keepChoices);
        graph->fill(*page.tzkGraph, browse, pageOptions(page, unitIR));
    } else {
        trendgraph::FillNoTrend(*page.tzkGraph, pageOptions(page, unitIR));
    }
    // Needs the finished fill, because the thresholds are compared with the graph's sample count.
    fillZoomList(page);
    showIrRange(page, unitIR);
}
