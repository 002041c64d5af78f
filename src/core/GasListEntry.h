#pragma once

#include <QString>
#include <QtGlobal>

// One alternative gas definition of a gas channel (the table ChgGasList). Name and unit travel
// between quote marks in the settings file, so a text holding a quote mark is refused.
class GasListEntry
{
public:
    bool Enabled = false; // the gas is in use
    bool Locked = false;  // the gas is locked
    float FullScale = 0;
    float Digit = 0;   // value of one display digit (resolution)
    qint16 Points = 0; // decimal places of the reading
    float Warning = 0; // alarm levels in the gas unit; -101 means no value
    float Alarm = 0;
    float STEL = 0;
    float TWA = 0;
    float AutoCal = 0; // auto-calibration gas value

    const QString &Name() const { return m_name; }
    const QString &Unit() const { return m_unit; }
    // False, and nothing stored, for a text holding "'".
    bool setName(const QString &name) { return storeGasText(m_name, name); }
    bool setUnit(const QString &unit) { return storeGasText(m_unit, unit); }

    // A gas name or unit can be kept in the settings file when it holds no quote mark.
    static bool IsGasText(const QString &text) { return !text.contains(QLatin1Char('\'')); }

private:
    static bool storeGasText(QString &field, const QString &text)
    {
        if (!IsGasText(text))
            return false;
        field = text;
        return true;
    }

    QString m_name;
    QString m_unit;
};
