#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

class QObject;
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

// What shows that a command of the viewer (Print, Export) waits for the disk: the opener's progress
// window, made over the viewer once the command has run a second since its click and waits for the
// disk, however short each wait (diskwait::LongWaitListener). The viewer drops what it answers as
// the command ends, which takes the window down.
using WaitShown = std::function<std::unique_ptr<QObject>(QWidget *viewer)>;

// Shows the linked-trend viewer modally on the alarm trend named by Globals::LinkedSeqNo,
// LinkedTypes and LinkedBaseDate, for the browsed log's model and the page's IR range code, its
// commands' waits for the disk shown by `waitShown`; returns when the viewer has closed.
void ShowLinkedTrend(const QString &modelName, qint16 unitIR, const LinkedTrendPageState &page, QWidget *parent,
                     const WaitShown &waitShown);

// Tests replace the viewer: while a hook is set, ShowLinkedTrend calls it instead. An empty
// function removes it.
using LinkedTrendHook = std::function<void(const QString &modelName, qint16 unitIR, const LinkedTrendPageState &page)>;
void setLinkedTrendHook(LinkedTrendHook hook);
