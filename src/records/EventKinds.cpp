/*
 * Reads an event kind's row at run time, turning its C strings into Qt text and opening its
 * table's rows.
 */
#include "records/EventKinds.h"

#include "platform/dao.h"
#include "records/LogStore.h"

namespace eventkinds {

QString TableName(const EventKind &kind)
{
    return QLatin1String(kind.table);
}

QStringList Headings(const EventKind &kind)
{
    QStringList headings;
    // Unused heading slots are null and skipped, so Power gives one heading.
    for (const char *heading : kind.headings)
        if (heading)
            headings << QLatin1String(heading);
    return headings;
}

bool OlderFilesOnly(const EventKind &kind)
{
    // The lookup is dereferenced unchecked: RowsWhole proves at build time that every table in
    // kEventKinds exists in the schema.
    return schema::FindDetailTable(kind.table)->olderFilesOnly;
}

std::optional<dao::Recordset> OpenNewestRows(dao::Database &db, const EventKind &kind, qint64 relNo)
{
    const QString table = TableName(kind);
    if (OlderFilesOnly(kind) && !db.tableExists(table))
        return std::nullopt;
    return logstore::OpenNewestDetailRows(db, table, relNo);
}

} // namespace eventkinds
