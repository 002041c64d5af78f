#include "records/LogCollection.h"

#include <QCoreApplication>

QString DumpRecordKey(qint64 address)
{
    return QString::number(address) + QStringLiteral(" L");
}

void LetInterfaceBreathe()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
