#pragma once

#include <QString>

class Failure;

namespace dao {
class Database;
}

namespace schema {

// Adds what an older database lacks: the certificate tables, the low-range flags of Log_Head
// (0 where a flag is Null), the channel 5 and 6 low-range columns of the latest-history tables
// and the upper-limit columns of Log_Head, and the indexes of the stored-log queries
// (schema::indexes). It looks first and writes only where a table, a column or an index is
// missing or a Null is there to fill, so that a sound database is never written, nor waited for
// while another program holds it. Each step that fails is written to standard error and the next
// one runs. False when another program's hold on the database kept a step from running.
bool UpgradeDatabase(dao::Database &db);

// Writes a step of the database's preparation at start that failed to standard error, and
// nothing else happens: "Database upgrade: <step> failed: <reason>".
void ReportUpgradeFailure(const QString &step, const Failure &failure);

} // namespace schema
