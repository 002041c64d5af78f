#pragma once

// The linked-trend viewer on the records fixture's database: a test stores alarm trends through
// clsAlarm (the Log_Head row by Update, the trend file where the import writes it), names one in
// the hand-over and opens the viewer through ShowLinkedTrend over a window of its own; while the
// viewer is shown modally the test looks at it and works its controls, and the fixture closes it.
// Message boxes and file dialogs are answered from a script. Header-only.

#include "records/RecordsFixture.h"

#include "core/Globals.h"
#include "core/modTrendFile.h"
#include "graph/TrendRecords.h"
#include "platform/dialogs.h"
#include "records/clsAlarm.h"
#include "support/ShownMessages.h"
#include "trendsearch/LinkedTrend.h"
#include "trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <functional>

namespace viewertest {

inline const QString kModel = QStringLiteral("KV-Dorin");

// An alarm trend as the test stores it: channels, header and samples 10 s apart.
struct AlarmTrend
{
    QList<trendrecords::Channel> channels = trendrecords::plainChannels();
    QDateTime dates = trendrecords::kStart; // the alarm moment
    qint16 sampling = 0;
    QString names = QStringLiteral("al14090507_A1234");
    QList<QList<float>> samples = QList<QList<float>>(720, QList<float>(5, 3.0f));
    QDateTime firstSample = trendrecords::kStart.addSecs(-3600);
    // The samples' dates in place of 10 s steps from firstSample, when given (a damaged file's).
    QList<QDateTime> sampleDates;
    // Changes to the channels' other fields (thresholds, LoFlag, UpperLimit), by channel.
    std::function<void(clsAlarm &)> more;
};

// Sample i of `trend` is dated 10 s after the one before it, unless the trend gives its dates.
inline QDateTime sampleDate(const AlarmTrend &trend, int i)
{
    if (!trend.sampleDates.isEmpty())
        return trend.sampleDates.value(i);
    return trend.firstSample.addSecs(10 * qint64(i));
}

// Stores the trend: its trend file, then its Log_Head row. Answers the row's SeqNo.
inline qint32 storeAlarmTrend(const AlarmTrend &trend)
{
    clsAlarm record;
    record.setModelName(kModel);
    trendrecords::setChannels(record, trend.channels);
    for (qint16 c = 0; c < qint16(trend.channels.size()); ++c) {
        // The reload rescales a stored Factor from the channel's decimals to its low-range ones.
        const trendrecords::Channel &channel = trend.channels[c];
        if (channel.factor != trendrecords::kNoData)
            record.setGasListInfo(c, GasChannelInfo::Factor,
                                  float(channel.factor * std::pow(10.0, channel.pointLow - channel.point)));
    }
    record.setGasBaseInfo(LogBaseInfo::Names, trend.names);
    record.setGasBaseInfo(LogBaseInfo::FolderID, QStringLiteral("03/24"));
    record.setGasBaseInfo(LogBaseInfo::Dates, trend.dates);
    record.setGasBaseInfo(LogBaseInfo::Sampling, trend.sampling);
    record.setGasBaseInfo(LogBaseInfo::SerialNo, QStringLiteral("A1234"));
    record.setGasBaseInfo(LogBaseInfo::Interval, 10);
    if (trend.more)
        trend.more(record);

    const QString path = record.TrendFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    modTrendFile::TrendFileWriter file;
    for (qint32 i = 0; i < qint32(trend.samples.size()); ++i)
        for (qint16 c = 0; c < 5; ++c)
            file.WriteTrendValue(i + 1, qint16(c + 1),
                                 c < trend.samples[i].size() ? trend.samples[i][c] : trendrecords::kNoData,
                                 sampleDate(trend, i));
    if (!file.commit(path))
        qFatal("cannot write the trend file %s", qPrintable(path));
    record.Update();
    if (record.Error())
        qFatal("the alarm trend was not stored");
    return qint32(RecordsFixture::count(QStringLiteral("SELECT MAX(SeqNo) FROM Log_Head")));
}

// The data view page as the opener hands it over: table view, summary shown, every box ticked.
inline LinkedTrendPageState tablePage()
{
    LinkedTrendPageState page;
    page.outerSize = QSize(1000, 700);
    page.summaryVisible = true;
    page.optBrowse = {true, false};
    page.chkBrowse.fill(true);
    return page;
}

inline LinkedTrendPageState graphPage()
{
    LinkedTrendPageState page = tablePage();
    page.optBrowse = {false, true};
    return page;
}

} // namespace viewertest

class ViewerFixture : public RecordsFixture
{
public:
    ViewerFixture()
    {
        Globals::GraphColor = {0x0000FF, 0x00FF00, 0xFF0000, 0x808000, 0x008080};
        m_openTimer.setSingleShot(true);
        m_openTimer.setInterval(0);
    }

    // Opens the viewer on stored trend `seqNo` through ShowLinkedTrend and runs `whileOpen` on it
    // once it is shown; the fixture then closes it. False when the viewer did not open.
    bool open(qint32 seqNo, const LinkedTrendPageState &page, const std::function<void(frmIntermittence &)> &whileOpen,
              qint16 unitIR = -173, const QString &model = viewertest::kModel)
    {
        bool shown = false;
        const QMetaObject::Connection connection = QObject::connect(&m_openTimer, &QTimer::timeout, [&] {
            auto *viewer = qobject_cast<frmIntermittence *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            shown = true;
            lastViewer = viewer;
            whileOpen(*viewer);
            viewer->close();
        });
        m_openTimer.start();
        Globals::LinkedSeqNo = seqNo;
        Globals::LinkedTypes = logtype::Code(LogType::AlarmTrend);
        ShowLinkedTrend(model, unitIR, page, &window, waitShown);
        m_openTimer.stop();
        QObject::disconnect(connection);
        return shown;
    }

    // The messages shown, as "title: text".
    QStringList messages() const { return shownMessages(script); }

    QWidget window;
    dialogs::Script script;
    // What the opener hands the viewer to show its commands' waits for the disk; none unless a test
    // gives it.
    WaitShown waitShown;
    frmIntermittence *lastViewer = nullptr;

private:
    QTimer m_openTimer;
};
