#pragma once

// The main window with stored logs of every kind, for the tests of its data view page: a log is
// selected on the Log In/Out page through its detail view, as a click in the list does, and opened
// with View Data. The logs are written with the data view tables' helpers (logviews/BrowseFixture.h).

#include "LogWindowFixture.h"

#include "core/CommLogFile.h"
#include "graph/uclTzkGraph.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "logviews/BrowseFixture.h"
#include "pages/BrowsePage.h"
#include "pages/HistoryPage.h"
#include "pages/MainPages.h"
#include "pages/TimePage.h"
#include "records/LogImport.h"
#include "records/LogKinds.h"
#include "support/EveryLogImage.h"
#include "support/ShownMessages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class DataViewFixture : public LogWindowFixture
{
public:
    DataViewFixture()
    {
        window().resize(1200, 800);
        window().show();
        if (!QTest::qWaitForWindowActive(&window()))
            qFatal("DataViewFixture: the window did not come up");
        openPage();
    }

    // Stores a log of every kind the instrument records, as its download stores it; false when the
    // import failed.
    bool storeEveryLog()
    {
        const QString image = path(QStringLiteral("KVDorin.DAT"));
        if (!everylogimage::build().save(image))
            return false;
        clsInstrument instrument;
        instrument.setSerialNo(QStringLiteral("SN-9"));
        LogImport import(image, window().uclKV5750->ModelName(), instrument, {}, commlog::WriteSerialLog);
        const bool imported = import.ImportAll();
        window().storedLogs().send(StoredLogsNotice::Change::Stored);
        return imported;
    }

    // A second interval trend in the folder of the first stored, so that the list offers another log.
    void storeSecondIntervalTrend()
    {
        const StoredLogs::Head trend = StoredLogs::FirstOfKind(Globals::DatabasePath, LogType::IntervalTrend);
        const QVariant month =
            StoredLogs(Globals::DatabasePath)
                .db()
                .scalar(QStringLiteral("SELECT FolderID FROM Log_head WHERE SeqNo = ?"), {trend.seqNo});
        store({StoredLog(9001, LogType::IntervalTrend).withModel(trend.model).withMonth(month)});
    }
    // The key of the first folder of the kind in the tree.
    QString kindFolderKey(LogType type)
    {
        const QString letter(logkinds::Of(type)->folderLetter);
        for (QTreeWidgetItemIterator it(&tree()); *it; ++it)
            if (modMain::LastWord(logtree::NodeKey(**it)) == letter)
                return logtree::NodeKey(**it);
        return QString();
    }

    // Two instruments in each latest list, and a second serial number with one power-on event, so
    // that the Calibration History page shows both lists and the Time page offers a choice.
    static void storeForThePages()
    {
        dao::Database db(Globals::DatabasePath);
        for (const QString &table : {QStringLiteral("cLatestHist"), QStringLiteral("cLatestBumpHist")})
            for (const auto &[seqNo, serial] : {std::pair{1, "SN-9"}, std::pair{2, "SN-7"}})
                db.execute(QStringLiteral("INSERT INTO %1 (SeqNo, SerialNo, UserID, StationID, WriteDates) "
                                          "VALUES (?, ?, 'OP1', 'ST1', '2024-03-2%2 09:00:00')")
                               .arg(table)
                               .arg(seqNo),
                           {seqNo, QString::fromLatin1(serial)});
        const qint64 head = db.nextSeqNo(QStringLiteral("Log_Head"));
        db.execute(QStringLiteral("INSERT INTO Log_Head (SeqNo, SerialNo, Types, Model) VALUES (?, 'SN-8', ?, 'X')"),
                   {head, logtype::Code(LogType::PowerEvents)});
        db.execute(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) "
                                  "VALUES (?, ?, '2024-03-20 08:00:00', 1)"),
                   {db.nextSeqNo(QStringLiteral("Power_Event")), head});
    }

    // What the Calibration History and Time pages show, and the page on view, as lines to compare.
    QStringList pagesShown()
    {
        const HistoryPage &history = *window().pages.history;
        const TimePage &time = *window().pages.time;
        QStringList shown;
        for (int k = 0; k < MainPages::count; ++k)
            if (window().pages.fraMenu(k)->isVisible())
                shown << QStringLiteral("page %1").arg(k);
        for (const auto &[name, options] :
             {std::pair{"calibration", &history.optHistory}, std::pair{"bump test", &history.optBumpHistory}})
            for (std::size_t k = 0; k < options->size(); ++k)
                if ((*options)[k]->isChecked())
                    shown << QStringLiteral("%1 view %2").arg(QLatin1String(name)).arg(k);
        shown
            << QStringLiteral("print %1 %2").arg(history.cmdLastCal->isEnabled()).arg(history.cmdLastBump->isEnabled());
        shown << QStringLiteral("serial %1 of %2").arg(time.cmbSerial->currentText()).arg(time.cmbSerial->count());
        for (const FlexGrid *grid : {history.vfgHistory, history.vfgBumpHistory, time.vfgTimeSummary})
            shown << gridRows(*grid);
        return shown;
    }

    BrowsePage &browse() { return *window().pages.browse; }
    uclTzkGraph &graph() { return *browse().tzkGraph; }
    FlexGrid &table() { return *browse().vfgBrowse; }
    FlexGrid &summary() { return *browse().vfgSummary; }

    // Selects the stored log on the Log In/Out page, as a click on its list item does.
    void select(qint32 seqNo, LogType types, const QString &model = browsetest::kModel)
    {
        const logkinds::LogKind *kind = nullptr;
        for (const logkinds::LogKind &candidate : logkinds::All())
            if (candidate.type == types)
                kind = &candidate;
        if (!kind)
            qFatal("DataViewFixture: no kind %d", int(logtype::Code(types)));
        openPage();
        window().logPage().FillLogDetail(QStringLiteral("%1 %2").arg(seqNo).arg(kind->itemLetter), model);
    }
    // Selects the log and clicks View Data.
    void open(qint32 seqNo, LogType types)
    {
        select(seqNo, types);
        QTest::mouseClick(page().cmdDetail, Qt::LeftButton);
    }

    // A move of the mouse without a button over `widget`.
    static void moveMouse(QWidget *widget, const QPoint &at)
    {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }
    void chooseTable() { click(browse().optBrowse[0]); }
    void chooseGraph() { click(browse().optBrowse[1]); }

    // The messages shown since the last call, as "title: text".
    QStringList takeMessages()
    {
        const QStringList shown = shownMessages(script());
        script().clear();
        return shown;
    }
};
