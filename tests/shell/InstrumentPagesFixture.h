#pragma once

// The main window started in a fresh start folder with no instrument on the link, and the settings
// of an instrument built in code as the pages get them after a read: four gases (0 "HC", 1 oxygen,
// 2 "H2S", 3 "CO") with their levels and limits, dated results, and every change flag lowered.

#include "StartFolderFixture.h"
#include "platform/WallClock.h"

#include "core/Globals.h"
#include "core/TextResources.h"
#include "instrument/InstrumentDefaults.h"
#include "instrument/InstrumentSamples.h"
#include "instrument/clsInstrument.h"
#include "link/uclKvif.h"
#include "logviews/DueState.h"
#include "platform/FlexGrid.h"
#include "platform/dialogs.h"
#include "shell/frmMain.h"
#include "support/GridTexts.h"

#include <QtTest>

#include <memory>

namespace instrumentpages {

struct SampleGas
{
    const char *name;
    const char *unit;
    float fullScale;
    qint16 decimals;
    float digit;
    float warning, alarm, alarmHigh, stel, twa, autoCal;
    float limitLow, limitHigh;
};

inline constexpr SampleGas kGases[4] = {
    {"HC", "%LEL", 100, 0, 1, 10, 50, 100, -101, -101, 50, 0, 100},
    {"OXY", "vol%", 25, 1, 0.1f, 19.5f, 18.0f, 23.5f, -101, -101, 20.9f, 0, 25},
    {"H2S", "ppm", 30, 1, 0.1f, 1.0f, 5.0f, 30.0f, 5.0f, 1.0f, 25.0f, 0, 30},
    {"CO", "ppm", 500, 0, 1, 25, 50, 200, 200, 25, 50, 0, 500},
};

inline QDateTime at(int year, int month, int day, int hour = 0)
{
    return wallclock::at(QDate(year, month, day), QTime(hour, 0));
}

inline clsInstrument readInstrument()
{
    clsInstrument instrument;
    instrument.setSerialNo(QStringLiteral("SN0001"));
    instrument.setStationID(QStringLiteral("ST-A"));
    instrument.setUserID(QStringLiteral("OP1"));
    for (int k = 0; k < 3; ++k) {
        instrument.setStationList(k, QStringLiteral("ST-%1").arg(QChar('A' + k)));
        instrument.setUserList(k, QStringLiteral("OP%1").arg(k + 1));
    }
    instrument.setIntervals(60);
    instrument.setCalLimit(180);
    instrument.setBumpLimit(30);
    instrument.setCalInitialGo(0);
    for (int n = 0; n < 4; ++n) {
        const SampleGas &gas = kGases[n];
        instrument.setgasName(n, QString::fromLatin1(gas.name));
        instrument.setGasUnit(n, QString::fromLatin1(gas.unit));
        instrument.setGasFullScale(n, gas.fullScale);
        instrument.setGasPoint(n, gas.decimals);
        instrument.setGasDesit(n, gas.digit);
        instrument.setGasEnabled(n, -1);
        instrument.setWarning(n, gas.warning);
        instrument.setAlarm(n, gas.alarm);
        instrument.setAlarmH(n, gas.alarmHigh);
        instrument.setStel(n, gas.stel);
        instrument.setTwa(n, gas.twa);
        instrument.setAutoCalib(n, gas.autoCal);
        for (const auto &[low, high] : {std::pair{&clsInstrument::setAlarmLoLimit, &clsInstrument::setAlarmHiLimit},
                                        {&clsInstrument::setStelLoLimit, &clsInstrument::setStelHiLimit},
                                        {&clsInstrument::setTWALoLimit, &clsInstrument::setTWAHiLimit},
                                        {&clsInstrument::setCalLoLimit, &clsInstrument::setCalHiLimit}}) {
            (instrument.*low)(n, gas.limitLow);
            (instrument.*high)(n, gas.limitHigh);
        }
        instrument.setCalibDate(n, at(2024, 3, 1));
        instrument.setCalibBefore(n, gas.autoCal - 1);
        instrument.setCalibAfter(n, gas.autoCal);
        instrument.setBumpDates(n, at(2024, 3, 10));
        instrument.setBumpResult(n, -102);
        instrument.setBumpConcentration(n, gas.autoCal);
    }
    instrument.setCommFlags(-1);
    instrument.ClearChangeFlags();
    return instrument;
}

class PagesFixture
{
public:
    PagesFixture()
    {
        modMain::setTextLanguage(modMain::TextLanguage::English);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Globals::StartFolder = start.path();
        window = std::make_unique<frmMain>();
        if (!window->Load())
            qFatal("PagesFixture: the window did not start");
        // The default gases, as the settings file gives them.
        clsInstrument &defaults = Globals::InstrumentDefaults();
        for (int n = 0; n < 4; ++n) {
            defaults.setgasName(n, QStringLiteral("D%1").arg(n));
            defaults.setGasUnit(n, QStringLiteral("ppm"));
            defaults.setGasFullScale(n, 10.0f * float(n + 1));
            defaults.setGasPoint(n, 1);
        }
    }
    ~PagesFixture()
    {
        window.reset();
        duestate::setClock({});
    }
    PagesFixture(const PagesFixture &) = delete;
    PagesFixture &operator=(const PagesFixture &) = delete;

    // The instrument's settings as the window holds them after a read, on a link that is not idle
    // (or is, with linkIdle): read, and not edited since. The edited settings are returned.
    clsInstrument &hold(const clsInstrument &instrument, bool linkIdle = false)
    {
        window->downloadPage().EnsureInstrument();
        *window->downloadPage().connectedInstrument() = instrument;
        *window->downloadPage().heldInstrument() = instrument;
        window->uclKV5750->setStatus(linkIdle ? uclKvif::StatusIdle : uclKvif::StatusReady);
        return *window->downloadPage().connectedInstrument();
    }

    // Shows the window, active, on the page of the page button.
    void showPage(int button)
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->cmdInst_Click(button);
    }

    StartFolderFixture start;
    dialogs::Script script;
    std::unique_ptr<frmMain> window;
};

} // namespace instrumentpages
