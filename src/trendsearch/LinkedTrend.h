#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <functional>

class QWidget;

// The boxes below a trend graph (chkBrowse, on the data view and in the viewer): gas channels 0 to
// 5, then the box of the event marks and the box of the cursor.
namespace graphbox {
inline constexpr int kEvent = 6;
inline constexpr int kCursor = 7;
inline constexpr std::size_t kCount = 8;
} // namespace graphbox

// What the linked-trend viewer copies from the data view page when it opens.
struct LinkedTrendPageState
{
    QSize outerSize;                                // the main window's outer size: the viewer opens as large
    bool summaryVisible = true;                     // vfgSummary shown
    std::array<bool, 2> optBrowse{};                // table, graph
    std::array<bool, graphbox::kCount> chkBrowse{}; // the boxes below the graph
    // The window icons: table view (interval, alarm trend), graph view (interval, alarm trend).
    QPixmap intervalG, alarmG, interval0, alarm0;
};

// Shows the linked-trend viewer modally on the alarm trend named by Globals::LinkedSeqNo,
// LinkedTypes and LinkedBaseDate, for the browsed log's model and the page's IR range code;
// returns when the viewer has closed.
void ShowLinkedTrend(const QString &modelName, qint16 unitIR, const LinkedTrendPageState &page, QWidget *parent);

// Tests replace the viewer: while a hook is set, ShowLinkedTrend calls it instead. An empty
// function removes it.
using LinkedTrendHook = std::function<void(const QString &modelName, qint16 unitIR, const LinkedTrendPageState &page)>;
void setLinkedTrendHook(LinkedTrendHook hook);
