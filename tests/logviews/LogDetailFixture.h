#pragma once

// The log detail grid under test: a data folder with an empty database (RecordsFixture), the main
// window without its start-up, and the dialog seam answering every message. Rows are stored with
// the columns a test names, every value bound; sampleTrendHead() is a complete interval-trend
// Log_Head row of four gases and the temperature for tests to change.

#include "records/RecordsFixture.h"

#include "core/TextResources.h"
#include "pages/LogPage.h"
#include "platform/FlexGrid.h"
#include "platform/dao.h"
#include "platform/dialogs.h"
#include "records/LogStore.h"
#include "records/LogType.h"
#include "shell/frmMain.h"

#include <QColor>
#include <QDirIterator>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>
#include <QVariantMap>

#include <tuple>

class LogDetailFixture
{
public:
    static constexpr qint32 kSeqNo = 12;
    inline static const QString kModel = QStringLiteral("M1");

    LogDetailFixture() { modMain::setTextLanguage(modMain::TextLanguage::English); }

    FlexGrid &grid() { return *window.pages.log->vfgLog; }
    QPushButton &detailButton() { return *window.pages.log->cmdDetail; }
    QPushButton &instrumentButton() { return *window.pages.log->cmdLogInst; }

    // Fills the grid for the key as the log tree does; the messages it showed.
    QList<dialogs::Request> fill(const QString &key, const QString &model = kModel)
    {
        script.clear();
        window.logPage().FillLogDetail(key, model);
        return script.messages();
    }

    static void insert(const QString &table, const QVariantMap &columns)
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(logstore::InsertStatement(table, columns.keys()), columns.values());
    }
    // Stores a Log_Head row of SeqNo kSeqNo and model kModel unless `columns` name others.
    static void insertHead(QVariantMap columns)
    {
        columns.insert(QStringLiteral("SeqNo"), columns.value(QStringLiteral("SeqNo"), kSeqNo));
        columns.insert(QStringLiteral("Model"), columns.value(QStringLiteral("Model"), kModel));
        insert(QStringLiteral("Log_Head"), columns);
    }
    static void execute(const QString &sql)
    {
        dao::Database db(Globals::DatabasePath);
        db.execute(sql);
    }

    // An interval trend of four gases and the temperature, every column a trend log stores.
    static QVariantMap sampleTrendHead()
    {
        QVariantMap head{
            {"Names", "iv14090000_A1234"},
            {"SerialNo", "A1234"},
            {"StationID", "ST-01"},
            {"UserID", "USER1"},
            {"Types", logtype::Code(LogType::IntervalTrend)},
            {"LogNo", 3},
            {"Dcount", 360},
            {"FolderID", "03/24"},
            {"Dates", "2024-03-14 09:00:00"},
            {"Last", "2024-03-14 10:00:00"},
            {"Interval", 10},
            {"LunchBreak", 0},
            {"AH1", 0},
        };
        struct Gas
        {
            const char *name;
            double full;
            int point;
            const char *unit;
            double avr, max, min, warning, alarm, third, stel, twa;
            double fullLow;
            int pointLow;
            const char *unitLow;
        };
        const Gas gases[] = {
            {"CH4", 100, 0, "%LEL", 5, 12, 0, 10, 50, 60, -101, -101, 10, 1, "%LEL"},
            {"O2", 25, 1, "vol%", 20.9, 21, 18.2, 19.5, 18, 23.5, -101, -101, 25, 1, "vol%"},
            {"CO", 500, 0, "ppm", 3, 40, 0, 25, 50, 1200, 200, 25, 50, 1, "ppm"},
            {"H2S", 30, 1, "ppm", 0.4, 6.2, 0, 5, 10, 30, 5, 1, 3, 2, "ppm"},
            {"Temperature", 70, 1, "C", -121, -121, -121, -101, -101, -101, -101, -101, -101, 1, "C"},
        };
        for (int n = 1; n <= 5; ++n) {
            const Gas &gas = gases[n - 1];
            const auto column = [n](const char *suffix) { return QStringLiteral("Gas%1%2").arg(n).arg(suffix); };
            head.insert(column("Name"), gas.name);
            head.insert(column("Enable"), 1);
            head.insert(column("Full"), gas.full);
            head.insert(column("Point"), gas.point);
            head.insert(column("Unit"), gas.unit);
            head.insert(column("Avr"), gas.avr);
            head.insert(column("Max"), gas.max);
            head.insert(column("Min"), gas.min);
            head.insert(column("MaxDate"), QStringLiteral("2024-03-14 09:%1:00").arg(30 + n));
            head.insert(column("MinDate"), QStringLiteral("2024-03-14 09:%1:00").arg(10 + n));
            head.insert(column("Warning"), gas.warning);
            head.insert(column("Alarm"), gas.alarm);
            head.insert(column("Third"), gas.third);
            head.insert(column("STEL"), gas.stel);
            head.insert(column("TWA"), gas.twa);
            head.insert(column("Full_l"), gas.fullLow);
            head.insert(column("Point_l"), gas.pointLow);
            head.insert(column("Unit_l"), gas.unitLow);
            head.insert(column("LoFlag"), 0);
            head.insert(column("UpperLimit"), n == 3 ? QVariant(500) : QVariant());
        }
        return head;
    }

    // Every file and folder under the data folder.
    static QStringList dataFolderEntries()
    {
        QStringList entries;
        QDirIterator it(QFileInfo(Globals::DatabasePath).path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
        entries.sort();
        return entries;
    }

    RecordsFixture records;
    dialogs::Script script;
    frmMain window;
};

// The grid as text: its size and hidden columns, then one line per row: "H" for a hidden row, "M"
// for a merged one, and the cells, "^" before a centred one, "~" before one of the general
// alignment (a grid that no builder formatted), "[...]" around a light grey one.
inline QString dumpGrid(const FlexGrid &grid)
{
    QStringList lines;
    QStringList hidden;
    for (int col = 0; col < grid.Cols(); ++col)
        if (grid.ColHidden(col))
            hidden << QString::number(col);
    lines << QStringLiteral("%1x%2").arg(grid.Rows()).arg(grid.Cols())
                 + (hidden.isEmpty() ? QString() : QStringLiteral(" hidden ") + hidden.join(QLatin1Char(',')));
    for (int row = 0; row < grid.Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.Cols(); ++col) {
            QString cell = grid.TextMatrix(row, col);
            const FlexGrid::Alignment alignment = grid.CellAlignment(row, col);
            if (alignment == FlexGrid::flexAlignCenterCenter)
                cell.prepend(QLatin1Char('^'));
            else if (alignment == FlexGrid::flexAlignGeneral)
                cell.prepend(QLatin1Char('~'));
            else if (alignment != FlexGrid::flexAlignLeftCenter)
                cell.prepend(QStringLiteral("?%1").arg(alignment));
            const QColor back = grid.CellBackColor(row, col);
            if (back == QColor(224, 224, 224))
                cell = QLatin1Char('[') + cell + QLatin1Char(']');
            else if (back.isValid())
                cell = QStringLiteral("{%1 %2}").arg(back.name(), cell);
            cells << cell;
        }
        const QString flags = QString(grid.RowHidden(row) ? QLatin1Char('H') : QLatin1Char('-'))
                              + (grid.MergeRow(row) ? QLatin1Char('M') : QLatin1Char('-'));
        lines << QStringLiteral("%1 %2 %3").arg(row, 2).arg(flags, cells.join(QStringLiteral(" | ")));
    }
    return lines.join(QLatin1Char('\n'));
}

// Cells of the grid and the texts they should hold: row, column, text.
using Cells = QList<std::tuple<int, int, QString>>;

inline void checkCells(const FlexGrid &grid, const Cells &cells)
{
    for (const auto &[row, col, text] : cells)
        QVERIFY2(grid.TextMatrix(row, col) == text, qPrintable(QStringLiteral("(%1, %2): \"%3\", expected \"%4\"")
                                                                   .arg(row)
                                                                   .arg(col)
                                                                   .arg(grid.TextMatrix(row, col), text)));
}

// Column values for a case table: with({{"Gas1Enable", 0}}).
inline QVariantMap with(std::initializer_list<std::pair<const QString, QVariant>> columns)
{
    return QVariantMap(columns);
}

// The lines of a dump written as a raw string that starts and ends on a line of its own.
inline QStringList goldenLines(QString golden)
{
    if (golden.startsWith(QLatin1Char('\n')))
        golden.remove(0, 1);
    if (golden.endsWith(QLatin1Char('\n')))
        golden.chop(1);
    return golden.split(QLatin1Char('\n'));
}

// Compares a dump line by line, so that a failure names the first row that differs.
#define COMPARE_DUMP(actual, expected)                                                          \
    do {                                                                                        \
        const QStringList actualLines = (actual).split(QLatin1Char('\n'));                      \
        const QStringList expectedLines = goldenLines(expected);                                \
        for (qsizetype line = 0; line < qMin(actualLines.size(), expectedLines.size()); ++line) \
            QCOMPARE(actualLines[line], expectedLines[line]);                                   \
        QCOMPARE(actualLines.size(), expectedLines.size());                                     \
    } while (false)
