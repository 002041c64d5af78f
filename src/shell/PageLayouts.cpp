// The layouts of the seven pages of the main window. Every value is in twips, relative to the
// control's container; a control is placed from the values that the controls it names have at
// that moment, so the order of the statements is the order of placement.

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "pages/BrowsePage.h"
#include "pages/CaptionLabel.h"
#include "pages/DownloadPage.h"
#include "pages/HistoryPage.h"
#include "pages/InstrumentsPage.h"
#include "pages/LogPage.h"
#include "pages/OptionPage.h"
#include "pages/StatusLamp.h"
#include "pages/TimePage.h"
#include "platform/ControlPlace.h"
#include "platform/FlexGrid.h"
#include "platform/GridColumns.h"
#include "platform/PageControls.h"
#include "shell/frmMainLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <array>

namespace frmMainLayout {

using gridcolumns::setColumnFractions;
using gridcolumns::setColumnsKeepLast;
using gridcolumns::setColumnWidth;
using place::Height;
using place::Left;
using place::Move;
using place::MoveAfter;
using place::Top;
using place::Width;

namespace {

// The interface language key of the text table in use: "EN" or "JP".
QString languageKey()
{
    return modMain::LoadText(textid::LanguageCode);
}

// Column 0 gets `first` of the width, columns 1 to the last `rest` / (n - 1) each, and then the
// last column is cut to a narrow 100 twips.
void setColumnsNarrowLast(FlexGrid &grid, double first, double rest)
{
    const int cols = grid.Cols();
    if (cols == 0)
        return;
    const double width = Width(&grid);
    setColumnWidth(grid, 0, width * first);
    for (int col = 1; col < cols; ++col)
        setColumnWidth(grid, col, width * rest / (cols - 1));
    setColumnWidth(grid, cols - 1, 100);
}

// Centres `control` in its container, `raise` twips above the middle.
void centreIn(QWidget *control, const QWidget *container, double raise = 0)
{
    Move(control, Width(container) / 2.0 - Width(control) / 2.0,
         Height(container) / 2.0 - Height(control) / 2.0 - raise, Width(control), Height(control));
}

// Rows of captions with their entries to the right (the identity on the download page, the
// instrument's settings on the Option page): the entries stand a gap right of the widest caption,
// never left of where the design put them, and keep their places to one another; each caption shows
// whole up to them, and the frame holding the rows widens with the entries.
void placeEntriesAfterCaptions(QWidget &rows, double designLeft)
{
    const QList<CaptionLabel *> captions = rows.findChildren<CaptionLabel *>(Qt::FindDirectChildrenOnly);
    double captionsRight = 0;
    for (CaptionLabel *caption : captions) {
        if (caption->isHidden() || caption->wordWrap())
            continue;
        place::GrowToText(caption);
        captionsRight = std::max(captionsRight, double(Left(caption) + Width(caption)));
    }
    QList<QWidget *> entries;
    for (QWidget *child : rows.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<CaptionLabel *>(child))
            entries << child;
    }
    if (entries.isEmpty())
        return;
    const auto leftmost = std::min_element(entries.begin(), entries.end(),
                                           [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    const double entriesLeft = std::max(designLeft, captionsRight + 60);
    const double shift = entriesLeft - Left(*leftmost);
    for (QWidget *entry : entries)
        Move(entry, Left(entry) + shift, Top(entry));
    for (CaptionLabel *caption : captions)
        caption->setRoom(place::ToPixelsX(caption, entriesLeft - 60 - Left(caption)));
    Move(&rows, Left(&rows), Top(&rows), Width(&rows) + shift, Height(&rows));
}

// The room the Instruments page's identity frame leaves at each side of its rows (twips).
constexpr double kIdentityRowsMargin = 150;

// The widest serial number an instrument can hold: 20 of the widest letters.
const QString kWidestSerialNo = QStringLiteral("WWWWWWWWWWMMMMMMMMM8");

// Widens the identity value boxes to show the widest serial number whole in their font, and the
// frame holding them by as much. A box is never made narrower, so a pass that finds them wide
// enough changes nothing.
void widenForWidestSerialNo(QWidget &rows, std::initializer_list<QLabel *> boxes)
{
    int grown = 0;
    for (QLabel *box : boxes) {
        // The text with the box's frame and margins, and its indent at both ends.
        const int chrome =
            box->width() - box->contentsRect().width() + 2 * (box->margin() + std::max(0, box->indent()));
        const QRect text = box->fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                           int(box->alignment()), kWidestSerialNo);
        const int needs = text.width() + chrome;
        if (needs > box->width()) {
            grown = std::max(grown, needs - box->width());
            box->resize(needs, box->height());
        }
    }
    rows.resize(rows.width() + grown, rows.height());
}

} // namespace

void LayoutDownloadPage(DownloadPage &page)
{
    const double pw = Width(&page);
    const double ph = Height(&page);
    QGroupBox *status = page.fraDown[DownloadPage::StatusFrame];
    Move(status, 120, 240, pw * 0.6, Height(status));
    const double lampLefts[] = {120, Width(status) / 4.0, Width(status) / 2.0, Width(status) * 3 / 4.0};
    const int captionIndex[] = {0, 1, 8, 9};
    for (int k = 0; k < 4; ++k) {
        Move(page.shpStatus[k], lampLefts[k], 240);
        MoveAfter(page.lblStatus[captionIndex[k]], Left(page.shpStatus[k]) + Width(page.shpStatus[k]) + 60, 240,
                  nullptr);
    }
    Move(page.lblTitle0, 120, Top(status) + Height(status) + 60);

    QTextEdit *log = page.rtbLog;
    Move(log, 120, Top(page.lblTitle0) + Height(page.lblTitle0) + 120, pw * 0.6, ph * 0.55);
    QGroupBox *identity = page.fraDown[DownloadPage::IdentityFrame];
    Move(identity, 120, Top(log) + Height(log) + 120, pw * 0.6, ph - Top(log) - Height(log) - 240);

    QGroupBox *automatic = page.fraDown[DownloadPage::AutoModeFrame];
    Move(automatic, Left(log) + Width(log) + 60, 240, pw - Width(log) - 240, Height(automatic));
    Move(page.chkAutoLoad[DownloadPage::AutoLoadBox], 120, 240, Width(automatic) - 240, Height(automatic) / 5.0);
    // The third box, shown in maker mode, stands under the second as the second stands under the first.
    for (int k = 1; k < 3; ++k) {
        QCheckBox *previous = page.chkAutoLoad[k - 1];
        Move(page.chkAutoLoad[k], 120, Top(previous) + Height(previous) + 60, Width(automatic) - 240,
             Height(automatic) / 5.0);
    }

    QGroupBox *commands = page.fraDown[DownloadPage::CommandFrame];
    Move(commands, Left(log) + Width(log) + 60, Top(automatic) + Height(automatic), pw - Width(log) - 240,
         ph - Top(automatic) - Height(automatic) - 120);
    QPushButton *first = page.cmdDown[DownloadPage::CompleteDownloadCommand];
    Move(first, 120, 240, Width(commands) - 240, (Height(commands) - 900) / 9.0);
    for (int k = 1; k < 5; ++k) {
        QPushButton *previous = page.cmdDown[k - 1];
        Move(page.cmdDown[k], 120, Top(previous) + Height(previous) + 120, Width(first), Height(first));
    }
    widenForWidestSerialNo(*page.fraDown3Ceneter,
                           {page.lblStatus[DownloadPage::SerialNoBox], page.lblStatus[DownloadPage::StationIdBox],
                            page.lblStatus[DownloadPage::UserIdBox]});
    placeEntriesAfterCaptions(*page.fraDown3Ceneter, DownloadPage::kIdentityValueLeft);
    centreIn(page.fraDown3Ceneter, identity, 240);
    page.picOptionToTavon->hide();
    QPushButton *last = page.cmdDown[DownloadPage::PowerOffCommand];
    Move(page.cmdInportDat, 120, Top(last) + (Height(last) + 120) * 2, Width(first), Height(first));
}

void LayoutInstrumentsPage(InstrumentsPage &page)
{
    const double pw = Width(&page);
    const double ph = Height(&page);
    QGroupBox *identity = page.fraInst;
    QFrame *rows = page.fraInstCeneter;
    widenForWidestSerialNo(*rows,
                           {page.lblInst[InstrumentsPage::SerialNoBox], page.lblInst[InstrumentsPage::StationIdBox],
                            page.lblInst[InstrumentsPage::UserIdBox]});
    // A quarter of the page, and never narrower than its rows with the design's margin at each side.
    Move(identity, 120, 240, std::max(pw * 0.25, Width(rows) + 2.0 * kIdentityRowsMargin), ph * 0.55);
    centreIn(rows, identity);
    const double gridLeft = Left(identity) + Width(identity) + 120;
    const double gridWidth = pw - Left(identity) - Width(identity) - 240;
    Move(page.vfgInst, gridLeft, 360, gridWidth, Height(identity) / 2.0 - 120);
    Move(page.vfgBump, gridLeft, 360 + Height(page.vfgInst) + 120, gridWidth, Height(identity) / 2.0 - 120);
    page.vfgBump->show();

    const QString key = languageKey();
    if (key == QLatin1String("EN") || key == QLatin1String("JP")) {
        if (page.vfgInst->Cols() == 5) {
            setColumnFractions(*page.vfgInst, {0.19, 0.25, 0.12, 0.12});
            setColumnFractions(*page.vfgBump, {0.19, 0.25, 0.12});
        } else if (page.vfgInst->Cols() == 6) {
            setColumnFractions(*page.vfgInst, {0.19, 0.25, 0.12, 0.12, 0.12});
            setColumnFractions(*page.vfgBump, {0.19, 0.25, 0.18, 0.18});
        }
    }

    Move(page.vfgInstSensor, 120, Top(identity) + Height(identity) + 120, pw - 240,
         ph - Top(identity) - Height(identity) - 360);
    setColumnsNarrowLast(*page.vfgInstSensor, 0.25, 0.75);
}

void LayoutLogPage(LogPage &page)
{
    const double pw = Width(&page);
    const double ph = Height(&page);
    QTreeWidget *tree = page.tvwLog;
    Move(tree, 120, 240, pw * 0.35, ph * 0.75);
    Move(page.fraLog, 120, Top(tree) + Height(tree), Width(tree), ph - Top(tree) - Height(tree) - 120);
    centreIn(page.fraLogCenter, page.fraLog);
    const double rightLeft = Left(tree) + Width(tree) + 120;
    Move(page.lvwLog, rightLeft, 240, pw - Left(tree) - Width(tree) - 240, ph * 0.42);
    FlexGrid &grid = *page.vfgLog;
    Move(&grid, rightLeft, Top(page.lvwLog) + Height(page.lvwLog) + 120, Width(page.lvwLog), ph * 0.42);
    Move(page.cmdDetail, Left(tree) + Width(tree) + 180 + Width(&grid) * 0.48 / 2, Top(&grid) + Height(&grid) + 240,
         Width(&grid) * 0.48, ph - Top(&grid) - Height(&grid) - 480);
    MoveAfter(page.chkRawData, 0, Top(page.cmdDetail), page.cmdDetail, 100);

    const bool english = languageKey() == QLatin1String("EN");
    switch (grid.Cols()) {
    case 2: setColumnFractions(grid, {0.3}); break;
    case 3: setColumnFractions(grid, {0.3, 0.7 / 2}); break;
    case 4: setColumnFractions(grid, {0.3, 0.7 / 3, 0.7 / 3}); break;
    case 5:
        if (english)
            setColumnFractions(grid, {0.25, 0.7 / 4, 0.7 / 4, 0.7 / 4});
        else
            setColumnFractions(grid, {0.2, 0.8 / 4, 0.8 / 4, 0.8 / 4});
        break;
    case 6:
    case 7: setColumnFractions(grid, {0.2, 0.8 / 4, 0.8 / 4, 0.8 / 4, 0.8 / 4, 0.8 / 4}); break;
    default: break;
    }
}

namespace {

void setBrowseViews(BrowsePage &page)
{
    const bool table = page.optBrowse[BrowsePage::TableOption]->isChecked();
    const bool graph = page.optBrowse[BrowsePage::GraphOption]->isChecked();
    page.vfgBrowse->setVisible(table);
    page.tzkGraph->setVisible(graph);
    if (!graph) {
        page.fraIr->hide();
    } else {
        const QString tag = pagecontrols::tag(page.fraIr).toUpper();
        if (tag == QLatin1String("TRUE") || tag == QLatin1String("FALSE"))
            page.fraIr->setVisible(tag == QLatin1String("TRUE"));
    }
    if (!graph)
        for (QCheckBox *box : page.chkBrowse)
            box->hide();
    page.lblTitle1->setVisible(graph);
    page.cmbBrowse->setVisible(graph);
    page.chkEvent->setVisible(table);
    page.chkOutline->setVisible(table);
}

void setBrowseTableColumns(FlexGrid &grid)
{
    switch (grid.Cols()) {
    case 2: setColumnFractions(grid, {0.29}); break;
    case 3: setColumnFractions(grid, {0.29, 0.71 / 2}); break;
    case 4: setColumnFractions(grid, {0.07, 0.22, 0.71 / 2}); break;
    case 5: setColumnFractions(grid, {0.10, 0.30, 0.20, 0.20}); break;
    case 6: setColumnFractions(grid, {0.07, 0.19, 0.74 / 4, 0.74 / 4, 0.74 / 4}); break;
    case 7: setColumnFractions(grid, {0.07, 0.19, 0.74 / 5, 0.74 / 5, 0.74 / 5, 0.74 / 5}); break;
    case 8: setColumnFractions(grid, {0.07, 0.19, 0.74 / 6, 0.74 / 6, 0.74 / 6, 0.74 / 6, 0.74 / 6, 0.74 / 6}); break;
    case 9:
        setColumnFractions(grid, {0.04, 0.81 / 7, 0.81 / 7, 0.15, 0.86 / 7, 0.81 / 7, 0.81 / 7, 0.81 / 7, 0.76 / 7});
        break;
    case 10:
        setColumnFractions(grid, {0.05, 0.19, 0.75 / 5, 0.75 / 5, 0.75 / 5, 0.75 / 5, 0.75 / 5, 0.75 / 5, 0.75 / 5});
        break;
    default: break;
    }
}

} // namespace

void LayoutBrowsePage(BrowsePage &page)
{
    const double pw = Width(&page);
    const double ph = Height(&page);
    setBrowseViews(page);

    MoveAfter(page.optBrowse[BrowsePage::TableOption], 120, 240, nullptr);
    MoveAfter(page.optBrowse[BrowsePage::GraphOption], 0, 240, page.optBrowse[BrowsePage::TableOption]);
    MoveAfter(page.chkEvent, 0, 240, page.optBrowse[BrowsePage::GraphOption]);
    MoveAfter(page.chkOutline, 0, 240, page.chkEvent);

    FlexGrid *summary = page.vfgSummary;
    FlexGrid *table = page.vfgBrowse;
    QWidget *graph = page.tzkGraph;
    const double optionBottom =
        Top(page.optBrowse[BrowsePage::TableOption]) + Height(page.optBrowse[BrowsePage::TableOption]);
    if (!summary->isHidden()) {
        const bool viewChosen = page.optBrowse[BrowsePage::TableOption]->isChecked()
                                || page.optBrowse[BrowsePage::GraphOption]->isChecked();
        Move(summary, 120, optionBottom + 120, pw - 240, ph * (viewChosen ? 0.3 : 0.8));
        const double summaryBottom = Top(summary) + Height(summary);
        Move(table, 120, summaryBottom + 120, pw - 240, ph - summaryBottom - 240);
        if (!graph->isHidden())
            Move(graph, 120, Top(table), Width(table), ph - summaryBottom - 1200);
    } else {
        Move(table, 120, optionBottom + 120, pw - 240, ph - optionBottom - 240);
        Move(graph, 120, Top(table), Width(table), ph - optionBottom - 1200);
    }

    const double graphBottom = Top(graph) + Height(graph);
    for (int k = 0; k < 6; ++k)
        MoveAfter(page.chkBrowse[k], pw / 7 * (k + 1), graphBottom + 120, k > 0 ? page.chkBrowse[k - 1] : nullptr);
    const double rowTop = Top(page.chkBrowse[0]) + Height(page.chkBrowse[0]);
    Move(page.lblTitle1, 120, rowTop);
    Move(page.cmbBrowse, Left(page.lblTitle1) + Width(page.lblTitle1) + 240, rowTop);
    MoveAfter(page.chkBrowse[graphbox::kEvent], pw / 7 * 3, rowTop, page.cmbBrowse);
    MoveAfter(page.chkBrowse[graphbox::kCursor], pw / 7 * 4, rowTop, page.chkBrowse[graphbox::kEvent]);
    MoveAfter(page.fraIr, pw / 7 * 5, Top(page.cmbBrowse), page.chkBrowse[graphbox::kCursor]);

    const double tableWidth = Width(table);
    QPushButton *ok = page.cmdBrowse[BrowsePage::ReturnButton];
    Move(ok, Left(table) + tableWidth - 0.12 * tableWidth, 240, 0.12 * tableWidth, Height(page.chkEvent));
    QPushButton *summaryButton = page.cmdBrowse[BrowsePage::SummaryButton];
    Move(summaryButton, Left(ok) - Width(ok) - 240, 240, Width(ok), Height(ok));
    QPushButton *save = page.cmdBrowse[BrowsePage::ExportButton];
    Move(save, Left(summaryButton) - Width(summaryButton), 240, Width(summaryButton), Height(summaryButton));
    QPushButton *print = page.cmdBrowse[BrowsePage::PrintButton];
    Move(print, Left(save) - Width(save), 240, Width(save), Height(save));

    setBrowseTableColumns(*table);
    if (!summary->isHidden())
        setColumnsKeepLast(*summary, 0.26, 0.74);
}

namespace {

// One list of the Calibration History page inside its frame.
void layoutHistoryList(const QWidget &page, QGroupBox &frame, const std::array<QRadioButton *, 3> &options,
                       FlexGrid &grid, QPushButton &print)
{
    const double optionWidth = Width(&page) / 4.0;
    Move(options[0], 60, 240, optionWidth, Height(options[0]));
    for (int k = 1; k < 3; ++k)
        Move(options[k], Left(options[k - 1]) + Width(options[k - 1]) + 120, 240, optionWidth, Height(options[k]));
    QRadioButton *first = options[0];
    Move(&grid, 60, Top(first) + Height(first) + 60, Width(&page) - 120,
         Height(&frame) - Top(first) - Height(first) - 120);
    setColumnsKeepLast(grid, 0.06, 0.94);
    Move(&print, Left(&grid) + Width(&grid) - 0.142 * Width(&grid), 240, 0.142 * Width(&grid), Height(first));
}

} // namespace

void LayoutHistoryPage(HistoryPage &page, const LayoutState &state)
{
    // The lists share the page from the page frame's own top (its place in the window) down to the
    // page's bottom edge, the bump-test list under the calibration list, each as high as the other.
    const double pageHeight = Height(&page);
    const double listsHeight = pageHeight - Top(&page);
    Move(page.fraMenu41, Left(&page), Top(&page), Width(&page), state.NoBumpHistory ? listsHeight : listsHeight / 2);
    layoutHistoryList(page, *page.fraMenu41, page.optHistory, *page.vfgHistory, *page.cmdLastCal);
    if (state.NoBumpHistory) {
        page.fraMenu42->hide();
        return;
    }
    const double bumpTop = Top(page.fraMenu41) + Height(page.fraMenu41);
    Move(page.fraMenu42, Left(&page), bumpTop, Width(&page), pageHeight - bumpTop);
    layoutHistoryList(page, *page.fraMenu42, page.optBumpHistory, *page.vfgBumpHistory, *page.cmdLastBump);
    page.fraMenu42->show();
}

namespace {

// The room, in pixels, a push button needs for its caption in its own font: the text with the
// button's frame around it.
QSize captionRoom(const QPushButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    return text + button.size() - contents.size();
}

// The display buttons one under the other at their design places. The Font button shows its caption
// in the font chosen for the next start: it is made as large as that caption needs, the buttons
// under it moving down by as much, and their frame grows with it.
void layoutDisplayButtons(OptionPage &page)
{
    QPushButton *fontButton = page.cmdOptionDisp[OptionPage::FontButton];
    const QSize needs = captionRoom(*fontButton);
    const double width =
        std::max<double>(OptionPage::kDisplayButtonWidth, place::FromPixelsX(fontButton, needs.width()));
    const int designHeight = place::ToPixelsY(fontButton, OptionPage::kDisplayButtonHeight);
    const double extra = place::FromPixelsY(fontButton, std::max(0, needs.height() - designHeight));
    Move(fontButton, 0, 0, width, OptionPage::kDisplayButtonHeight + extra);
    for (std::size_t k = 1; k < page.cmdOptionDisp.size(); ++k)
        Move(page.cmdOptionDisp[k], 0, OptionPage::kDisplayButtonPitch * double(k) + extra,
             OptionPage::kDisplayButtonWidth, OptionPage::kDisplayButtonHeight);
    QFrame *frame = page.fraOptionCenter0;
    Move(frame, Left(frame), Top(frame), std::max<double>(OptionPage::kDisplayFrameWidth, width),
         OptionPage::kDisplayFrameHeight + extra);
}

} // namespace

void LayoutOptionPage(OptionPage &page)
{
    const double pw = Width(&page);
    const double ph = Height(&page);
    QGroupBox *display = page.fraOption[OptionPage::DisplayFrame];
    Move(display, 120, 240, pw * 0.3, ph * 0.7);
    layoutDisplayButtons(page);
    centreIn(page.fraOptionCenter0, display);

    const double rightLeft = Left(display) + Width(display) + 120;
    const double rightWidth = pw - Left(display) - Width(display) - 360;
    if (!page.fraOption[OptionPage::SettingsFrame]->isHidden()) {
        QGroupBox *settings = page.fraOption[OptionPage::SettingsFrame];
        Move(settings, rightLeft, 240, rightWidth,
             Height(display) - Height(page.cmdOption[OptionPage::UpdateCommand]) - 120);
        const double buttonTop = Top(settings) + Height(settings) + 120;
        Move(page.cmdOption[OptionPage::UpdateCommand], Left(settings), buttonTop, Width(settings) / 4.2,
             Height(page.cmdOption[OptionPage::UpdateCommand]));
        for (int k = 1; k < 4; ++k) {
            QPushButton *previous = page.cmdOption[k - 1];
            Move(page.cmdOption[k], Left(previous) + Width(previous) + 120, buttonTop, Width(settings) / 4.2,
                 Height(page.cmdOption[k]));
        }
        placeEntriesAfterCaptions(*page.fraOptionCenter1, OptionPage::kEntryLeft);
        centreIn(page.fraOptionCenter1, settings);
    } else {
        QGroupBox *calibration = page.fraOption[OptionPage::CalibrationFrame];
        Move(calibration, rightLeft, 240, rightWidth, Height(display));
        FlexGrid *grid = page.vfgCal;
        Move(grid, 120, 240, Width(calibration) - 240, Height(calibration) * 0.7);
        const double gridWidth = Width(grid);
        const double buttonTop = Top(grid) + Height(grid) + 120;
        const double buttonHeight = Height(calibration) - Top(grid) - Height(grid) - 240;
        const double buttonLefts[] = {120, gridWidth - gridWidth * 0.666, gridWidth - gridWidth * 0.333 - 120};
        for (int k = 0; k < 3; ++k)
            Move(page.cmdCal[k], buttonLefts[k], buttonTop, gridWidth * 0.31, buttonHeight);
    }

    FlexGrid &alarms = *page.vfgOption;
    Move(&alarms, 120, Top(display) + Height(display) + 120, pw - 240, ph - Top(display) - Height(display) - 360);
    const QString key = languageKey();
    if (key == QLatin1String("EN"))
        setColumnsNarrowLast(alarms, 0.15, 0.85);
    else if (key == QLatin1String("JP"))
        setColumnsNarrowLast(alarms, 0.13, 0.87);
    setColumnFractions(*page.vfgCal, {0.3, 0.1, 0.3});
    alarms.viewport()->update();
}

void LayoutTimePage(TimePage &page)
{
    Move(page.cmbSerial, 120, 360);
    Move(page.vfgTimeSummary, 120, 1200, Width(&page) - 240, Height(&page) - 1200 - 120);
    // The column boxes keep their places; each grows to its caption in the display font.
    for (QCheckBox *box : page.chkItem)
        place::GrowToText(box);
}

} // namespace frmMainLayout
