#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

class QWidget;

// What the linked-trend viewer copies from the data view page when it opens.
struct LinkedTrendPageState
{
    QSize outerSize;                // the main window's outer size: the viewer opens as large
    bool summaryVisible = true;     // vfgSummary shown
    std::array<bool, 2> optBrowse{}; // table, graph
    std::array<bool, 8> chkBrowse{}; // gas channels 0 to 5, Event, Cursor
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
