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
#include "pages/MainPages.h"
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
        window().LogTreeDirty = true;
        return import.ImportAll();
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
        window().FillLogDetail(QStringLiteral("%1 %2").arg(seqNo).arg(kind->itemLetter), model);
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
