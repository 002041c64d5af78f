#pragma once

#include <QString>

class Failure;

namespace schema {

// Adds what an older database lacks: the certificate tables, the low-range flags of Log_Head
// (0 where a flag is Null), the channel 5 and 6 low-range columns of the latest-history tables
// and the upper-limit columns of Log_Head, and the indexes of the stored-log queries
// (schema::indexes). Columns and indexes that exist are left as they are. Each step
// that fails is written to standard error and the next one runs.
void UpgradeDatabase(const QString &databasePath);

// Writes a step of the database's preparation at start that failed to standard error, and
// nothing else happens: "Database upgrade: <step> failed: <reason>".
void ReportUpgradeFailure(const QString &step, const Failure &failure);

} // namespace schema
