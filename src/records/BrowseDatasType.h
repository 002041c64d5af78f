#pragma once

#include "records/LogHeadQuery.h"
#include "records/LogType.h"
#include "records/clsAlarm.h"
#include "records/clsAlarmEvent.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"
#include "records/clsTroubleEvent.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// A record object that is created, empty, the first time it is read; every later read gives the
// same object.
template <typename Record>
class RecordOnFirstUse
{
public:
    Record &get()
    {
        if (!m_record)
            m_record = std::make_unique<Record>();
        return *m_record;
    }

private:
    std::unique_ptr<Record> m_record;
};

// The stored log selected for viewing, handed from the log tree to whatever shows it: the key
// fields of the selected log, and one record object per log kind, into which the viewer reloads
// the log by its SeqNo and model. A record object is created on its first read and reused for
// every later selection of its kind.
class BrowseDatasType
{
public:
    // The Log_Head SeqNo of the selected log; 0 when nothing is selected.
    qint32 SeqNo = 0;

    const QString &ModelName() const { return m_modelName; }
    // Stores the model key and gives it to the Alarm record too (creating that record when it does
    // not exist yet); the other records keep theirs.
    void setModelName(const QString &modelName);

    // The kind of the selected log; none when no viewable log is selected.
    std::optional<LogType> Types;
    // The list-item key of a selected leak-check item.
    QString Keys;
    // The filter of the folder listed when a leak-check item was selected. Kept, never run.
    loghead::Filter Sql;

    // The record of each kind of log: interval trend or bar-hole log, alarm trend, calibration
    // history or bump test, alarm events, trouble events, power events, snap log, leak-check snap
    // log, setting changes, benzene select.
    clsInterval &Interval() { return m_interval.get(); }
    clsAlarm &Alarm() { return m_alarm.get(); }
    clsHistory &History() { return m_history.get(); }
    clsAlarmEvent &AlarmEvent() { return m_alarmEvent.get(); }
    clsTroubleEvent &Trouble() { return m_trouble.get(); }
    clsPowerEvent &Power() { return m_power.get(); }
    clsSnapShot &Snap() { return m_snap.get(); }
    clsLeak &Leak() { return m_leak.get(); }
    clsSettingEvent &Setting() { return m_setting.get(); }
    clsSnapShot &Benzene() { return m_benzene.get(); }

private:
    QString m_modelName;
    RecordOnFirstUse<clsInterval> m_interval;
    RecordOnFirstUse<clsAlarm> m_alarm;
    RecordOnFirstUse<clsHistory> m_history;
    RecordOnFirstUse<clsAlarmEvent> m_alarmEvent;
    RecordOnFirstUse<clsTroubleEvent> m_trouble;
    RecordOnFirstUse<clsPowerEvent> m_power;
    RecordOnFirstUse<clsSnapShot> m_snap;
    RecordOnFirstUse<clsLeak> m_leak;
    RecordOnFirstUse<clsSettingEvent> m_setting;
    RecordOnFirstUse<clsSnapShot> m_benzene;
};
