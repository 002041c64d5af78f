#pragma once

#include "records/LogHeadQuery.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace dao {
class Database;
}

// The power-on spans by which the snapshot kinds (snap log, benzene select, leak check) are listed:
// what one list item stands for and what its deletion removes, decided once, here.
namespace logspans {

// One listed span: the logs of one instrument, following each other in date order, whose readings
// fall in one power-on span of it.
struct ListedSpan
{
    QList<qint32> seqNos; // in date order; the first log stands for the span
    QString names;        // Names of the first log, as stored
    QString serialNo;     // SerialNo of the last log, as stored
    QDateTime start;      // the power-on before the first log (its own time without one)
    QDateTime end;        // the power-off after the last log (its own time without one)
};

// The spans of the logs of `model` that `filter` selects, in date order. A log starts a new span
// when its instrument (its serial number as the tree groups it) differs from the previous log's or
// its power-on span starts elsewhere; so a span that another instrument's log interrupts is listed
// as two. Throws the Failure of a query.
QList<ListedSpan> ListSpans(dao::Database &db, const QString &model, const loghead::Filter &filter);

} // namespace logspans
