/*
 * Runs the dialog that shows a linked alarm trend as a summary above either a table or a graph.
 * The constructor builds and connects the controls; Load then takes over the page's choices, reads
 * the record named in Globals, fills the views and returns false if it cannot. The handlers share
 * the record in m_browse, the IR range in m_unitIR and the state of the option and check boxes. A
 * change of view or range redraws the graph through DrawTrendGraph, while ticks and zoom only
 * adjust the graph already filled.
 */
#include "trendsearch/frmIntermittence.h"

#include "core/DataAccess.h"
#include "core/DisplayFont.h"
#include "core/Globals.h"
#include "core/PartNumber.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "core/modGasCommon.h"
#include "graph/IrRangeFrame.h"
#include "graph/TrendGraphFill.h"
#include "graph/uclTzkGraph.h"
#include "instrument/GasChannels.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/clsInstrument.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "platform/OptionChoice.h"
#include "platform/PageControls.h"
#include "platform/ScreenRule.h"
#include "platform/ScrollingClient.h"
#include "platform/WaitCursor.h"
#include "platform/dialogs.h"
#include "platform/wincolor.h"
#include "trendsearch/AlarmTrendSummary.h"
#include "trendsearch/AlarmTrendTable.h"
#include "trendsearch/LinkedTrend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <exception>
#include <utility>

using pagecontrols::make;
using pagecontrols::makeGrid;

namespace {

constexpr qint16 kGraphSamples = 5;     // fewer samples offer no graph
constexpr qint32 kCommonFlagRow = 1000; // a series index that addresses the graph's common flags

bool ticked(const QCheckBox *box)
{
    return box->isChecked();
}

void setTextColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    // Both roles are set because the kind of control and the style decide which of them the text
    // is drawn with.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

void setBackColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    // A label paints its Window colour only when it fills its own background; without this the new
    // colour would not show.
    label->setAutoFillBackground(true);
}

} // namespace

frmIntermittence::frmIntermittence(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIntermittence"));
    setModal(true);
    m_client = place::MakeScrollingClient(this);
    // The dialog watches the inner area because its size is the one the page is laid out to; see
    // eventFilter.
    m_client->installEventFilter(this);
    // The frame has to exist before the builders run, as they make their controls its children,
    // and connectHandlers comes last because it needs the controls they create.
    fraMenu = make<QGroupBox>(m_client, QStringLiteral("fraMenu"), 0, 120, 11000, 7500);
    buildTopRow();
    buildViews();
    buildGraphRow();
    buildIrFrame();
    connectHandlers();
}

void frmIntermittence::buildTopRow()
{
    optBrowse[0] = make<QRadioButton>(fraMenu, QStringLiteral("optBrowse"), 0, 120, 240, 1092, 252);
    optBrowse[1] = make<QRadioButton>(fraMenu, QStringLiteral("optBrowse"), 1, 1332, 240, 972, 252);
    m_viewChoice = new OptionChoice(this, {optBrowse[0], optBrowse[1]});
    chkEvent = make<QCheckBox>(fraMenu, QStringLiteral("chkEvent"), 2424, 240, 1575, 252);
    chkEvent->hide();
    // The buttons stand 1000 apart, from 6000 for index 0 to 10000 for index 4. Hiding index 1
    // leaves its place empty but keeps the other indices in step with the captions and the click
    // handler.
    for (int k = 0; k < int(cmdBrowse.size()); ++k)
        cmdBrowse[k] = make<QPushButton>(fraMenu, QStringLiteral("cmdBrowse"), k, 6000 + 1000 * k, 240, 975, 252);
    cmdBrowse[1]->hide();
}

void frmIntermittence::buildViews()
{
    vfgSummary = makeGrid(fraMenu, QStringLiteral("vfgSummary"), 120, 612, 10000, 2000);
    vfgBrowse = makeGrid(fraMenu, QStringLiteral("vfgBrowse"), 120, 2700, 10000, 4000);
    // The graph starts at the same corner as the table, so only one of the two may be visible at a
    // time.
    tzkGraph = make<uclTzkGraph>(fraMenu, QStringLiteral("tzkGraph"), 120, 2700, 10000, 3000);
}

void frmIntermittence::buildGraphRow()
{
    const std::array<int, 6> gasWidths{1815, 1875, 2235, 2415, 1750, 1750};
    for (int k = 0; k < 6; ++k)
        chkBrowse[k] =
            make<QCheckBox>(fraMenu, QStringLiteral("chkBrowse"), k, 120 + 1300 * k, 5800, gasWidths[k], 252);
    chkBrowse[5]->hide(); // an alarm trend has channels 0 to 4 only
    chkBrowse[graphbox::kEvent] =
        make<QCheckBox>(fraMenu, QStringLiteral("chkBrowse"), graphbox::kEvent, 3900, 6100, 1035, 252);
    chkBrowse[graphbox::kCursor] =
        make<QCheckBox>(fraMenu, QStringLiteral("chkBrowse"), graphbox::kCursor, 5200, 6100, 1035, 252);
    lblTitle1 = make<QLabel>(fraMenu, QStringLiteral("lblTitle"), 1, 120, 6100, 444, 204);
    pagecontrols::setAutoSize(lblTitle1);
    cmbBrowse = make<QComboBox>(fraMenu, QStringLiteral("cmbBrowse"), 804, 6100, 1452, 345);
}

void frmIntermittence::buildIrFrame()
{
    const IrRangeFrame ir = MakeIrRangeFrame(fraMenu, 6500, 6100);
    fraIr = ir.frame;
    optIr = ir.options;
    lblIrCh = ir.marks;
}

// The handlers answer the user's clicks only: selecting an option or ticking a box from code
// runs none of them.
void frmIntermittence::connectHandlers()
{
    connect(m_viewChoice, &OptionChoice::chosen, this, &frmIntermittence::optBrowse_Click);
    for (int k = 0; k < int(chkBrowse.size()); ++k)
        connect(chkBrowse[k], &QCheckBox::clicked, this, [this, k] { chkBrowse_Click(k); });
    // activated comes from the user's choice alone, so fillZoomList can clear and refill the list
    // without setting a zoom.
    connect(cmbBrowse, &QComboBox::activated, this, &frmIntermittence::cmbBrowse_Click);
    for (int k = 0; k < int(optIr.size()); ++k)
        connect(optIr[k], &QRadioButton::clicked, this, [this, k] { optIr_Click(k); });
    for (int k = 0; k < int(cmdBrowse.size()); ++k)
        connect(cmdBrowse[k], &QPushButton::clicked, this, [this, k] { cmdBrowse_Click(k); });
}

void frmIntermittence::setModelName(const QString &modelName)
{
    m_browse.setModelName(modelName);
}

void frmIntermittence::setUnitIR(qint16 unitIR)
{
    // This value lasts until the next DrawTrendGraph(false), which chooses the range from the data
    // again.
    m_unitIR = unitIR;
}

void frmIntermittence::setWaitShown(WaitShown waitShown)
{
    m_waitShown = std::move(waitShown);
}

// ---------------------------------------------------------------- loading

bool frmIntermittence::Load(const LinkedTrendPageState &page)
{
    modMain::ApplyDisplayFont(*this);
    m_client->setMinimumSize(place::ToPixelsX(this, kMinimumWidth), place::ToPixelsY(this, kMinimumHeight));
    QFont frameFont = fraMenu->font();
    frameFont.setBold(true);
    fraMenu->setFont(frameFont);
    setWindowTitle(programTitle());
    m_outerSize = page.outerSize;
    takeOuterSize();
    // Set before the window is shown, so that the next showEvent knows it belongs to this opening.
    m_opening = true;
    setTexts();
    // The page's choices go in before the trend is read, because LoadLinkedTrend may overrule
    // them: a trend too short for a graph moves the choice back to the table.
    copyPageState(page);
    if (!LoadLinkedTrend())
        return false;
    // Called by hand, since setting the option from code runs no handler. It brings the visible
    // view and the window icon in line with the option that is selected by now.
    optBrowse_Click();
    return true;
}

void frmIntermittence::setTexts()
{
    using modMain::LoadText;
    fraMenu->setTitle(LoadText(textid::DataView));
    optBrowse[0]->setText(LoadText(textid::TableView));
    optBrowse[1]->setText(LoadText(textid::GraphView));
    const clsInstrument &defaults = Globals::InstrumentDefaults();
    // These names come from the instrument defaults and serve until markChannels replaces them
    // with the captions of the loaded record.
    for (int k = 0; k < instrument::kGasChannels; ++k)
        chkBrowse[k]->setText(defaults.gasName(k));
    chkBrowse[graphbox::kEvent]->setText(LoadText(textid::EventBox));
    chkBrowse[graphbox::kCursor]->setText(LoadText(textid::CursorBox));
    pagecontrols::setCaption(lblTitle1, LoadText(textid::Zoom));
    // The order is that of the button indices, so a caption moved here must move together with its
    // case in the click handler.
    const std::array<int, 5> commands{textid::PrintCommand, textid::ToClipboard, textid::ExportTitle,
                                      textid::SummaryCommand, textid::ReturnCommand};
    for (int k = 0; k < int(cmdBrowse.size()); ++k)
        cmdBrowse[k]->setText(LoadText(commands[std::size_t(k)]));
    chkEvent->setText(LoadText(textid::EventOnly));
}

void frmIntermittence::copyPageState(const LinkedTrendPageState &page)
{
    vfgSummary->setVisible(page.summaryVisible);
    // Only a page with the graph option on and the table option off counts as a graph page. Both
    // on or both off gives the table, so the two views are not shown over each other.
    const bool graph = page.optBrowse[1] && !page.optBrowse[0];
    vfgBrowse->setVisible(!graph);
    tzkGraph->setVisible(graph);
    lblTitle1->setVisible(graph);
    cmbBrowse->setVisible(graph);
    for (int k = 0; k < int(chkBrowse.size()); ++k)
        chkBrowse[k]->setChecked(page.chkBrowse[std::size_t(k)]);
    selectView(!graph, graph);
    m_intervalG = page.intervalG;
    m_alarmG = page.alarmG;
    m_interval0 = page.interval0;
    m_alarm0 = page.alarm0;
}

// A page that shows neither view opens the viewer on the table.
void frmIntermittence::selectView(bool table, bool graph)
{
    optBrowse[table ? 0 : 1]->setChecked(table || graph);
}

bool frmIntermittence::LoadLinkedTrend()
{
    // The frame stays hidden while its contents change and is shown again at the end; if reading
    // fails it remains hidden and the caller gets false.
    fraMenu->hide();
    m_browse.Types = logtype::FromCode(Globals::LinkedTypes);
    clsAlarm &trend = m_browse.Alarm();
    // The old contents go before the new sequence number is set and read, so that nothing of an
    // earlier trend is left if the read fails.
    trend.ClearDatas();
    // Index 1 is hidden and index 4, the return button, is not touched.
    for (int k : {0, 2, 3})
        cmdBrowse[k]->setEnabled(true);
    trend.setSeqNo(Globals::LinkedSeqNo);
    if (!reloadTrend())
        return false;

    // The kind is asked of the record after reading, as it depends on the trend that was loaded.
    const int kind = isIntervalKind() ? textid::IntervalTrend : textid::AlarmTrend;
    fraMenu->setTitle(modMain::LoadText(textid::DataView) + QLatin1Char('(') + modMain::LoadText(kind)
                      + QLatin1Char(')'));
    // With 4 samples only the table is offered, with 5 both views. The table is selected before
    // the graph option is disabled, so a page that asked for the graph is not left on an option
    // that cannot be used.
    const bool graphOffered = trend.DataCount() >= kGraphSamples;
    if (!graphOffered)
        optBrowse[0]->setChecked(true);
    optBrowse[1]->setEnabled(graphOffered);
    ShowTrendTable();
    // The graph is filled even when the table is the view on show, so it already holds this trend
    // rather than an earlier one.
    if (graphOffered)
        DrawTrendGraph(false);
    fraMenu->show();
    return true;
}

bool frmIntermittence::reloadTrend()
{
    // Both ways of failing tell the user here, a read error through TellFailure and a missing
    // record through a message, so callers only need to stop on false.
    bool found = false;
    try {
        found = m_browse.Alarm().ReLoad();
    } catch (const std::exception &failure) {
        dataaccess::TellFailure(failure, textid::LinkedTrendNotShown, dataaccess::Access::Read, this);
        return false;
    }
    if (!found)
        dialogs::messageBox(modMain::LoadText(textid::TrendDataNotFound), dialogs::Buttons::Ok,
                            dialogs::Icon::Information, modMain::LoadText(textid::TrendSearch), this);
    return found;
}

bool frmIntermittence::isIntervalKind()
{
    return m_browse.Alarm().ShownAsIntervalTrend();
}

void frmIntermittence::ShowTrendTable()
{
    const WaitCursor wait;
    const clsAlarm &trend = m_browse.Alarm();
    FillAlarmSummary(*vfgSummary, trend);
    FillAlarmTable(*vfgBrowse, trend);
}

// ---------------------------------------------------------------- graph

// Without `keep` the IR range is chosen from the data and the gas boxes are ticked and shown for
// the channels in use; with it the user's range and ticks stay.
void frmIntermittence::DrawTrendGraph(bool keep)
{
    const clsAlarm &trend = m_browse.Alarm();
    if (!keep)
        m_unitIR = trendgraph::AlarmTrendUnitIR(trend);
    // Comes before the options are gathered, because it may change the very ticks that
    // seriesVisible is read from.
    markChannels(keep);
    if (optBrowse[1]->isChecked()) {
        chkBrowse[graphbox::kEvent]->show();
        chkBrowse[graphbox::kCursor]->show();
    }

    trendgraph::FillOptions options;
    options.lowRangeDecimals = true;
    options.unitIR = m_unitIR;
    for (int c = 0; c < instrument::kChannels; ++c)
        options.seriesVisible[std::size_t(c)] = ticked(chkBrowse[c]);
    // One box governs two things, the event marks and the alarm flag, and chkBrowse_Click treats
    // them as a pair too.
    options.eventMarksVisible = ticked(chkBrowse[graphbox::kEvent]);
    options.alarmFlagVisible = ticked(chkBrowse[graphbox::kEvent]);
    options.cursorVisible = ticked(chkBrowse[graphbox::kCursor]);
    trendgraph::FillAlarmTrend(*tzkGraph, trend, options);

    // Has to follow the filling, since the factors on offer depend on the number of points now in
    // the graph. It also puts the choice back to "1" on each redraw, with or without `keep`.
    fillZoomList();
    // Setting the option does not run optIr_Click, which listens to clicks; otherwise each redraw
    // would start another one.
    optIr[m_unitIR == trendgraph::kUnitLel ? 0 : 1]->setChecked(true);
}

// The gas boxes take the channels' captions and colours; the IR frame is offered, with a mark in
// the channel's colour, for each dual-unit channel, and a low-range channel's mark is cleared.
void frmIntermittence::markChannels(bool keep)
{
    const clsAlarm &trend = m_browse.Alarm();
    // The frame starts as not offered, and a single dual-unit channel in the loop is enough to
    // offer it. The tag records the same answer as text.
    pagecontrols::setTag(fraIr, QStringLiteral("False"));
    fraIr->hide();
    for (int c = 0; c < instrument::kChannels; ++c) {
        const trendgraph::ChannelScale scale = trendgraph::channelScale(trend, qint16(c));
        QCheckBox *box = chkBrowse[c];
        const QColor colour = wincolor::toQColor(Globals::GraphColor[std::size_t(c)]);
        box->setText(modGasCommon::GasCaption(&trend, qint16(c)));
        setTextColour(box, colour);
        if (scale.kind == trendgraph::ChannelScale::Kind::DualUnit) {
            setBackColour(lblIrCh[c], colour);
            pagecontrols::setTag(fraIr, QStringLiteral("True"));
            fraIr->show();
        } else if (scale.kind == trendgraph::ChannelScale::Kind::LowRange) {
            setBackColour(lblIrCh[c], palette().color(QPalette::Button));
        }
        if (!keep) {
            box->setChecked(scale.enabled);
            box->setVisible(scale.enabled);
        }
    }
}

// "1", then the larger zoom factors that the number of points leaves room for.
void frmIntermittence::fillZoomList()
{
    static const std::array<std::pair<qint32, const char *>, 6> kFactors{
        {{30, "3"}, {50, "5"}, {100, "10"}, {200, "20"}, {300, "30"}, {500, "50"}}};
    cmbBrowse->clear();
    cmbBrowse->addItem(QStringLiteral("1"));
    // The limits are exclusive: 30 points give "1" alone, 31 add "3", and 120 points give "1",
    // "3", "5" and "10".
    for (const auto &[above, factor] : kFactors)
        if (tzkGraph->SampleCount() > above)
            cmbBrowse->addItem(QString::fromLatin1(factor));
    cmbBrowse->setCurrentIndex(0);
}

void frmIntermittence::refreshGraph()
{
    // isHidden asks about the graph itself, not its parents, so a graph inside a frame that is
    // still hidden is refreshed all the same.
    if (tzkGraph->isHidden())
        return;
    tzkGraph->Refresh();
    tzkGraph->setFocus();
}

// ---------------------------------------------------------------- options

void frmIntermittence::optBrowse_Click()
{
    const WaitCursor wait;
    const bool table = optBrowse[0]->isChecked();
    tzkGraph->setVisible(!table);
    vfgBrowse->setVisible(table);
    // Going to the graph starts afresh: a channel the user had unticked is ticked again if it is
    // enabled, and the range is chosen from the data.
    if (!table)
        DrawTrendGraph(false);
    showIcon();
    // Comes last so that the layout works with the visibility set above.
    Form_Resize();
}

void frmIntermittence::showIcon()
{
    const bool interval = isIntervalKind();
    // The table view takes the pictures ending in G and the graph view those ending in 0; within
    // each pair the kind of trend decides.
    const QPixmap &icon =
        optBrowse[0]->isChecked() ? (interval ? m_intervalG : m_alarmG) : (interval ? m_interval0 : m_alarm0);
    setWindowIcon(QIcon(icon));
}

void frmIntermittence::chkBrowse_Click(int index)
{
    const bool on = ticked(chkBrowse[index]);
    // The event and cursor boxes are tested first because their indices do not stand for a series.
    // The last branch compares with the series count, so a box whose series is not in the graph
    // changes nothing there.
    if (index == graphbox::kEvent) {
        for (qint32 series = 0; series < tzkGraph->SampleDataCount(); ++series)
            tzkGraph->setEventVisible(series, on);
        // This row is not reached by the loop over the series, so the common flags need a call of
        // their own.
        tzkGraph->setEventVisible(kCommonFlagRow, on);
    } else if (index == graphbox::kCursor) {
        tzkGraph->setCursorVisible(on);
    } else if (index < tzkGraph->SampleDataCount()) {
        tzkGraph->setSampleVisible(index, on);
        // A channel's events need both ticks: ticking channel 2 while the event box is off brings
        // back its curve alone, and unticking it hides curve and events together.
        tzkGraph->setEventVisible(index, on && ticked(chkBrowse[graphbox::kEvent]));
    }
    refreshGraph();
}

void frmIntermittence::cmbBrowse_Click()
{
    // The entries are the plain numbers written by fillZoomList, so the conversion succeeds, and
    // the largest, 50, fits the 16-bit argument.
    tzkGraph->setZoom(qint16(cmbBrowse->currentText().toInt()));
    refreshGraph();
}

void frmIntermittence::optIr_Click(int index)
{
    // Index 0 is LEL and index 1 is vol, the same pairing that DrawTrendGraph uses to select the
    // option. The range is set before the redraw, which with `keep` takes it as it stands.
    m_unitIR = index == 0 ? trendgraph::kUnitLel : trendgraph::kUnitVol;
    DrawTrendGraph(true);
    tzkGraph->setFocus();
}

// ---------------------------------------------------------------- window events

// The page's outer size, at most the part of the screen that windows may take, centred there.
void frmIntermittence::takeOuterSize()
{
    // A page that gives no valid size leaves the dialog at the size it has now.
    place::CentreWithinScreen(this, m_outerSize.isValid() ? m_outerSize : frameGeometry().size());
}

// The show of an opening takes the size and place again for the window on the screen it shows on,
// and scrolls the table, filled while the window was hidden, to the alarm row for the rows it now
// shows. A later show (the window restored after it was minimised) leaves the size, place and
// scroll that the user gave it.
void frmIntermittence::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // exchange returns the flag and clears it in one step, so the lines below run once for each
    // Load.
    if (!std::exchange(m_opening, false))
        return;
    takeOuterSize();
    // Follows the sizing, because the number of rows that fit decides where the middle of the
    // table is.
    CentreAlarmRow(*vfgBrowse);
}

bool frmIntermittence::eventFilter(QObject *watched, QEvent *event)
{
    // The inside takes its new size from the window's: the page follows it.
    if (watched == m_client && event->type() == QEvent::Resize)
        Form_Resize();
    // The event is passed on rather than consumed, so the inner area still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void frmIntermittence::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Maximising or restoring can bring a resize of the inner area as well, so Form_Resize may run
    // more than once for one change and has to give the same layout when repeated.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}
