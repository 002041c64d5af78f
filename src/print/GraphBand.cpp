/*
 * Fills a graph control from a print job and later draws it into a fixed band of the page. The
 * constructor needs only the job, while Draw needs the surface, whose size determines the band.
 */
#include "print/GraphBand.h"

#include "core/Globals.h"
#include "core/modMain.h"
#include "graph/uclTzkGraph.h"
#include "platform/ControlPlace.h"
#include "platform/TwipsSurface.h"
#include "print/PrintJob.h"
#include "print/SetGraphData.h"

#include <QScopeGuard>

namespace {

// The band of the page the graph fills, as parts of the printable width and height.
constexpr double kLeft = 0.02;
// The band ends at 0.4 + 0.45 = 0.85 of the height.
constexpr double kTop = 0.4;
constexpr double kWidth = 0.95;
constexpr double kHeight = 0.45;

} // namespace

GraphBand::GraphBand(const PrintJob &job) : tzkPrint(std::make_unique<uclTzkGraph>())
{
    QFont font = tzkPrint->font();
    modMain::CopyFont(font, Globals::DisplayFont);
    tzkPrint->setFont(font);
    GraphPrintData data{job.DataType, job.UnitIR, job.IntervalData, job.AlarmData};
    SetGraphData(*tzkPrint, data, true);
}

// Defined here because the unique_ptr needs the complete uclTzkGraph to delete it.
GraphBand::~GraphBand() = default;

void GraphBand::Draw(TwipsSurface &page)
{
    const double width = page.ScaleWidth();
    const double height = page.ScaleHeight();
    place::Move(tzkPrint.get(), kLeft * width, kTop * height, kWidth * width, kHeight * height);
    tzkPrint->setSetDrawLeft(kLeft * width);
    tzkPrint->setSetDrawTop(kTop * height);
    tzkPrint->setSetDrawWidth(kWidth * width);
    tzkPrint->setSetDrawHeight(kHeight * height);
    tzkPrint->setDrawObj(&page);
    // Detaches the graph from the page on every way out, even when Refresh throws, so it keeps no
    // pointer to a surface that may go first.
    const auto ownPicture = qScopeGuard([this] { tzkPrint->setDrawObj(nullptr); });
    tzkPrint->Refresh();
}
