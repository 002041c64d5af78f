/*
 * Turns a byte offset into the text that keys its record.
 */
#include "records/LogCollection.h"

QString DumpRecordKey(qint64 address)
{
    return QString::number(address) + QStringLiteral(" L");
}
