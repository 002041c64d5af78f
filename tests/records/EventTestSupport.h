#pragma once

// Shared by the tests of the event records: dates, stored rows as texts and lines of the line form.
// Header-only.

#include "RecordTestSupport.h"
#include "platform/WallClock.h"
#include "support/DumpImageBuilder.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QTest>

#include <initializer_list>
#include <utility>

namespace eventtest {

using Row = QMap<QString, QString>;

inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return wallclock::at(QDate(year, month, day), QTime(hour, minute, second));
}

// Every row of the table (those matching `where`) in SeqNo order: each column that is not Null, as
// its text, under its name in capitals.
inline QList<Row> rowsOf(const QString &table, const QString &where = {}, const QVariantList &values = {})
{
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows =
        db.openRecordset(QStringLiteral("SELECT * FROM %1 %2 ORDER BY SeqNo").arg(table, where), values);
    QList<Row> result;
    for (; !rows.atEnd(); rows.moveNext()) {
        Row row;
        for (const QString &name : rows.fieldNames()) {
            if (!rows.isNull(name))
                row.insert(name.toUpper(), rows.text(name));
        }
        result << row;
    }
    return result;
}

// A line of `length` blanks with each text placed from its position (counted from 1).
inline QString lineOf(qsizetype length, std::initializer_list<std::pair<qsizetype, QString>> fields)
{
    QString line(length, QLatin1Char(' '));
    for (const auto &[position, text] : fields)
        line.replace(position - 1, text.size(), text);
    return line;
}

// A stored date as its column holds it.
inline QString stored(const QDateTime &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Checks that the stored date lies between the two times and takes it out of the row.
inline bool takeDateBetween(Row &row, const QString &column, const QDateTime &from, const QDateTime &to)
{
    const QDateTime date = QDateTime::fromString(row.take(column), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return date.isValid() && date.toSecsSinceEpoch() >= from.toSecsSinceEpoch() - 1
           && date.toSecsSinceEpoch() <= to.toSecsSinceEpoch() + 1;
}

// Takes the one Log_Head row an import stored between `before` and `after` into `head`, and checks
// it: stored then (its Dates, taken out of the row), SeqNo 1, and the kind's Names and Types. The
// caller returns when the test failed here.
inline void takeOnlyHead(Row &head, const QString &names, const QString &types, const QDateTime &before,
                         const QDateTime &after)
{
    const QList<Row> heads = rowsOf(QStringLiteral("Log_Head"));
    QCOMPARE(heads.size(), 1);
    head = heads.first();
    QVERIFY(takeDateBetween(head, QStringLiteral("DATES"), before, after));
    QCOMPARE(head.value(QStringLiteral("SEQNO")), QStringLiteral("1"));
    QCOMPARE(head.value(QStringLiteral("NAMES")), names);
    QCOMPARE(head.value(QStringLiteral("TYPES")), types);
}

} // namespace eventtest
