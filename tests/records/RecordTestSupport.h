#pragma once

// Shared by the tests of the log records: record keys, statements and queries on the fixture's
// database, files written by a test, and the power events that give a snapshot its power-on span.
// Header-only.

#include "RecordsFixture.h"
#include "platform/WallClock.h"
#include "support/DumpImageBuilder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QVariantMap>

class clsInstrument;

namespace recordtest {

// The model key the tests store their logs under.
inline const QString kModel = QStringLiteral("KV-Dorin");

// The key of the record read from `address` of the dump image.
inline QString keyOf(qint32 address)
{
    return QString::number(address) + QStringLiteral(" L");
}

inline void execute(const QString &sql, const QVariantList &values = {})
{
    dao::Database db(Globals::DatabasePath);
    db.execute(sql, values);
}

// The columns of the first row a statement selects; empty when there is none.
inline QVariantMap firstRow(const QString &sql, const QVariantList &values = {})
{
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = db.openRecordset(sql, values);
    QVariantMap row;
    if (!rows.atEnd()) {
        for (const QString &name : rows.fieldNames())
            row.insert(name, rows.field(name));
    }
    return row;
}

// The first column of every row a statement selects, as whole numbers.
inline QList<qint64> column(const QString &sql, const QVariantList &values = {})
{
    dao::Database db(Globals::DatabasePath);
    dao::Recordset rows = db.openRecordset(sql, values);
    QList<qint64> result;
    for (; !rows.atEnd(); rows.moveNext())
        result << rows.integer(rows.fieldNames().first());
    return result;
}

// Column `column` of the Log_Head row of `seqNo`.
inline QVariant headValue(const QString &column, qint64 seqNo = 1)
{
    dao::Database db(Globals::DatabasePath);
    return db.scalar(QStringLiteral("SELECT %1 FROM Log_Head WHERE SeqNo = ?").arg(column), {seqNo});
}

// The cases of a reloaded factor column, "factor" stored and "expected" read back: a stored factor
// rescaled by its two point columns, and the no-data value and Null, which read as no data.
inline void addFactorRows(const QVariant &stored, float rescaled)
{
    QTest::addColumn<QVariant>("factor");
    QTest::addColumn<float>("expected");
    QTest::newRow("rescaled") << stored << rescaled;
    QTest::newRow("no data") << QVariant(-101) << -101.0f;
    QTest::newRow("Null") << QVariant() << -101.0f;
}

// Writes `bytes` to `path`, making its folder.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Reads the image at `path` into the collection and stores every record as the import does, with
// `instrument` connected. Answers what the walk answered.
template <typename Collection>
bool importAndStore(const QString &path, const QString &model, clsInstrument &instrument)
{
    Collection logs;
    logs.setModelName(model);
    const bool read = logs.ReadBinaryLog(path);
    for (qint32 i = 1; i <= logs.Count(); ++i) {
        logs.Item(i)->setInstrument(&instrument);
        logs.Item(i)->Update();
    }
    return read;
}

// Reads the image at `path` into a collection to learn the trend file of its first log, and puts a
// folder in the place of that file, so that it cannot be written again. Answers the file's path.
template <typename Collection>
QString blockFirstTrendFile(const QString &path)
{
    Collection logs;
    logs.ReadBinaryLog(path);
    const QString blocked = RecordsFixture::writtenTrendFile(logs.Item(1)->TrendFilePath());
    if (!QFile::remove(blocked) || !QDir().mkpath(blocked))
        qFatal("cannot put a folder in the place of %s", qPrintable(blocked));
    return blocked;
}

// Whether a record's TrendFileFailure names the trend file at `path` and a reason.
inline bool namesUnwrittenFile(const QString &failure, const QString &path)
{
    const QString head = QStringLiteral("Cannot write the trend file %1: ").arg(path);
    return failure.startsWith(head) && failure.size() > head.size();
}

} // namespace recordtest

// The start of the trend logs of the tests and the statistics blocks of their trailers.
namespace trendtest {

inline const QDateTime kStart = wallclock::at(QDate(2024, 3, 14), QTime(9, 5, 7));

inline QDateTime later(qint64 seconds)
{
    return kStart.addSecs(seconds);
}

// A header of kStart with channel 0 "CH4" 0-100 %LEL and channel 1 "O2" 0-25.0 vol%.
inline TrendLogHeader twoGasHeader()
{
    return ::twoGasHeader(kStart);
}

} // namespace trendtest

// The instrument and moment of the snapshot and leak-check tests.
namespace snapshottest {

inline const QDateTime kTestDate = wallclock::at(QDate(2023, 5, 7), QTime(14, 3, 9));
inline const QString kSerial = QStringLiteral("ABC123");

inline QDateTime at(qint64 seconds)
{
    return kTestDate.addSecs(seconds);
}

// A snapshot header of the instrument, `mode` in its LunchBreak byte: CH4 0-100 %LEL, O2 0-25.0
// vol%, CO 0-500 ppm, H2S 0-100.0 ppm.
inline TrendLogHeader snapshotHeader(quint8 mode, const QDateTime &date)
{
    TrendLogHeader header;
    header.serialNo = kSerial.toLatin1();
    header.dates = date;
    header.lunchBreak = mode;
    header.channels = {gasChannel(0x02, "CH4", 100, 0, 1), gasChannel(0x03, "O2", 250, 1, 0),
                       gasChannel(0x04, "CO", 500, 0, 2), gasChannel(0x05, "H2S", 1000, 1, 2)};
    return header;
}

// A power event of the instrument: on (true) or off, under a power-event log of its own whose SeqNo
// lies far above those of the logs a test stores.
inline void powerEvent(const QDateTime &date, bool on, const QString &model = recordtest::kModel,
                       const QString &serial = kSerial)
{
    static int seqNo = 1000;
    ++seqNo;
    recordtest::execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, Types, SerialNo, Model) VALUES (?, 7, ?, ?)"),
                        {seqNo, serial, model});
    recordtest::execute(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, ?, ?, ?)"),
                        {seqNo, seqNo, date, on});
}

} // namespace snapshottest
