#pragma once

// A database as an older version of the program left it, which the start's upgrade must change.
// Header-only.

#include "core/DatabaseSchema.h"
#include "platform/dao.h"

#include <QString>
#include <QStringList>

namespace olderdatabase {

// Makes `table` of the database at `path` again without the named columns, as an older file has it.
inline void RecreateWithout(const QString &path, const QString &table, const QStringList &dropped)
{
    schema::TableDefinition older = schema::table(table);
    older.columns.removeIf([&dropped](const schema::ColumnDefinition &column) {
        return dropped.contains(column.name, Qt::CaseInsensitive);
    });
    dao::Database db(path);
    db.execute(QStringLiteral("DROP TABLE [%1]").arg(table));
    db.execute(schema::createTableStatement(older));
}

// The low-range flags of Log_head, which an older file lacks: the upgrade adds them and fills them
// in every row.
inline QStringList LowRangeFlags()
{
    QStringList flags;
    for (int channel = 1; channel <= 6; ++channel)
        flags << QStringLiteral("Gas%1LoFlag").arg(channel);
    return flags;
}

// A database made at `path` whose Log_head lacks the low-range flags and holds `rows` rows (SeqNo 1
// to `rows`), packed as rows stored one after the other are: the fill of the flags lengthens every
// row, so the upgrade must grow the file.
inline void Make(const QString &path, int rows)
{
    modMain::CreateEmptyDatabase(path);
    RecreateWithout(path, QStringLiteral("Log_head"), LowRangeFlags());
    dao::Database db(path);
    db.execute(QStringLiteral("INSERT INTO Log_head (SeqNo) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 "
                              "FROM n WHERE k < ?) SELECT k FROM n"),
               {rows});
}

} // namespace olderdatabase
