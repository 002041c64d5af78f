#include "records/LogCollection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

QString DumpRecordKey(qint64 address)
{
    return QString::number(address) + QStringLiteral(" L");
}

void LetInterfaceBreathe()
{
    // A walk calls this for every sample it reads; handling the events once a frame keeps the
    // window as responsive for a fraction of the cost.
    constexpr qint64 kFrameMs = 16;
    static QElapsedTimer sinceHandled;
    if (!QCoreApplication::instance() || (sinceHandled.isValid() && sinceHandled.elapsed() < kFrameMs))
        return;
    QCoreApplication::processEvents();
    sinceHandled.start();
}
