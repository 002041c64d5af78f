/*
 * Opens the linked-trend viewer, or calls the hook that stands in for it; both live in function
 * statics, so they last from one call to the next.
 */
#include "trendsearch/LinkedTrend.h"

#include "trendsearch/frmIntermittence.h"

#include <QPointer>

namespace {

LinkedTrendHook &hook()
{
    static LinkedTrendHook current;
    return current;
}

// The one viewer of the run; it goes with the window it was first opened over.
frmIntermittence &viewer(QWidget *parent)
{
    // The QPointer turns null when the parent deletes the viewer, and the next call then makes a
    // new one. While a viewer exists, the parent passed in is not used.
    static QPointer<frmIntermittence> current;
    if (!current)
        current = new frmIntermittence(parent);
    return *current;
}

} // namespace

void setLinkedTrendHook(LinkedTrendHook newHook)
{
    hook() = std::move(newHook);
}

void ShowLinkedTrend(const QString &modelName, qint16 unitIR, const LinkedTrendPageState &page, QWidget *parent,
                     const WaitShown &waitShown)
{
    if (hook()) {
        hook()(modelName, unitIR, page);
        return;
    }
    frmIntermittence &window = viewer(parent);
    window.setModelName(modelName);
    window.setUnitIR(unitIR);
    window.setWaitShown(waitShown);
    // When Load returns false no window opens and the call returns at once.
    if (window.Load(page))
        window.exec();
}
