#pragma once

#include <QDateTime>
#include <QString>

namespace modMain {

// The power-on span of an instrument around `recordTime`, from the power events stored for its
// model and serial number: `start` is the latest power-on strictly before the time, `end` the
// earliest power-off strictly after it. Without a power-on before it both are `recordTime`;
// without a power-off after it `end` is `recordTime`. Opens the database at
// Globals::DatabasePath; a database failure is thrown to the caller.
void PowerPeriod(const QString &model, const QString &serialNo, const QDateTime &recordTime,
                 QDateTime &start, QDateTime &end);

} // namespace modMain
