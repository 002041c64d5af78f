#include "trendsearch/LinkedTrend.h"

namespace {
LinkedTrendHook &hook()
{
    static LinkedTrendHook current;
    return current;
}
} // namespace

void setLinkedTrendHook(LinkedTrendHook newHook) { hook() = std::move(newHook); }

void ShowLinkedTrend(const QString &modelName, qint16 unitIR, const LinkedTrendPageState &page, QWidget *)
{
    if (hook())
        hook()(modelName, unitIR, page);
}
