#pragma once

#include <QString>

class Failure;

namespace dao {
class Database;
}

namespace schema {

// Adds what an older database lacks: the certificate tables, the low-range flags of Log_Head and
// the channel 5 and 6 low-range columns of the latest-history tables (each filled with its empty
// value, 0 or "", in the rows the table holds, in the transaction that adds it), the upper-limit
// columns of Log_Head (left Null), and the indexes of the stored-log queries (schema::indexes).
// What exists is left as it is, the Nulls of a column the table already holds too. It looks first
// and writes only where a table, a column or an index is missing, so that a database this program
// wrote is never written, nor waited for while another program holds it. Each step that fails is
// written to standard error. A step that another program's hold kept from running is left and the
// next one runs; a step that failed for any other cause (a full disk, a file-size limit, a refusal
// of the engine) ends the upgrade: a database that cannot take its upgrade is written no further.
// A table's columns are added with their fill or not at all.
struct UpgradeOutcome
{
    bool held = false; // another program's hold on the database kept a step from running
    QString failure;   // why the step that ended the upgrade failed; empty when none did
};
UpgradeOutcome UpgradeDatabase(dao::Database &db);

// Writes a step of the database's preparation at start that failed to standard error, and
// nothing else happens: "Database upgrade: <step> failed: <reason>".
void ReportUpgradeFailure(const QString &step, const Failure &failure);

} // namespace schema
