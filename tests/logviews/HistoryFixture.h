#pragma once

// The Calibration History and Time pages under test: the main window over an empty database
// (LogDetailFixture), already activated once, with the due routines' clock at 24 March 2024 10:00
// and LimitDays 7, the program password "Secret", and a print of the lists that records its jobs.

#include "LogDetailFixture.h"
#include "platform/WallClock.h"

#include "core/Globals.h"
#include "core/ProgramPassword.h"
#include "logviews/DueState.h"
#include "pages/HistoryPage.h"
#include "pages/TimePage.h"
#include "print/ListPrint.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

class HistoryFixture : public LogDetailFixture
{
public:
    HistoryFixture()
    {
        duestate::setClock([] { return wallclock::at(QDate(2024, 3, 24), QTime(10, 0)); });
        Globals::LimitDays = 7;
        modMain::SetProgramPassword(QStringLiteral("Secret"));
        window.FirstActivation = false;
        m_previousPrinter = listprint::setPrinter([this](const listprint::Job &job) { printed << job; });
    }
    ~HistoryFixture()
    {
        listprint::setPrinter(m_previousPrinter);
        duestate::setClock({});
    }

    HistoryPage &history() { return *window.pages.history; }
    TimePage &time() { return *window.pages.time; }

    // A row of cLatestHist or cLatestBumpHist; SeqNo counts on from the table's rows.
    static void insertLatest(const QString &table, QVariantMap columns)
    {
        dao::Database db(Globals::DatabasePath);
        columns.insert(QStringLiteral("SeqNo"), db.nextSeqNo(table));
        db.execute(logstore::InsertStatement(table, columns.keys()), columns.values());
    }
    static qint64 rowCount(const QString &table)
    {
        dao::Database db(Globals::DatabasePath);
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    // The texts of the messages shown since the last clear.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const dialogs::Request &request : script.messages())
            texts << request.text;
        return texts;
    }

    // Right-clicks the grid on cell (row, col) as the user would, asking for its pop-up menu.
    static void rightClick(FlexGrid &grid, int row, int col)
    {
        const QPoint point = grid.visualRect(grid.model()->index(row, col)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, grid.viewport()->mapToGlobal(point));
        QApplication::sendEvent(grid.viewport(), &event);
    }

    // Answers the next password dialog: each text typed in turn and Continue pressed after it.
    static void answerPassword(const QStringList &typed)
    {
        QTimer::singleShot(0, [typed] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (const QString &text : typed) {
                if (!dialog->isVisible())
                    break;
                dialog->findChild<QLineEdit *>(QStringLiteral("txtPass"))->setText(text);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdPass_0")), Qt::LeftButton);
            }
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // Deletes the instrument of the calibration list's row from its menu, the password given and the
    // question answered Yes; what was asked is in the script, cleared first.
    void deleteCalibrationRow(int row)
    {
        rightClick(*history().vfgHistory, row, 1);
        history().mnuHistDels->hide();
        script.clear();
        answerPassword({QStringLiteral("Secret")});
        script.answer(dialogs::Yes);
        history().mnuHistDel->trigger();
    }

    QList<listprint::Job> printed;

private:
    listprint::Printer m_previousPrinter;
};

// The texts of one row of a grid, joined by "|".
inline QString rowLine(const FlexGrid &grid, int row)
{
    QStringList texts;
    for (int col = 0; col < grid.Cols(); ++col)
        texts << grid.TextMatrix(row, col);
    return texts.join(QLatin1Char('|'));
}

// The grid as text: its size, then one line per row, the cells joined by " | ", a cell with a
// colour of its own as "{colour text}" (red, orange, pink, green, grey or the colour's name).
inline QString colourDump(const FlexGrid &grid)
{
    static const QList<std::pair<QColor, QString>> names{
        {QColor(255, 0, 0), QStringLiteral("red")},      {QColor(255, 128, 0), QStringLiteral("orange")},
        {QColor(255, 64, 224), QStringLiteral("pink")},  {QColor(0, 255, 0), QStringLiteral("green")},
        {QColor(128, 128, 128), QStringLiteral("grey")},
    };
    QStringList lines{QStringLiteral("%1x%2").arg(grid.Rows()).arg(grid.Cols())};
    for (int row = 0; row < grid.Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.Cols(); ++col) {
            const QString text = grid.TextMatrix(row, col);
            const QColor back = grid.CellBackColor(row, col);
            if (!back.isValid()) {
                cells << text;
                continue;
            }
            QString name = back.name();
            for (const auto &[colour, colourName] : names)
                if (colour == back)
                    name = colourName;
            cells << QStringLiteral("{%1 %2}").arg(name, text);
        }
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines.join(QLatin1Char('\n'));
}
