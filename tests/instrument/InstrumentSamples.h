#pragma once

#include "instrument/clsInstrument.h"
#include "platform/Failure.h"
#include "platform/WallClock.h"
#include "support/FailureOf.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <functional>

// Helpers shared by the tests of clsInstrument.
namespace samples {

using instrument::FlagKind;
using instrument::PropertyInfo;
using instrument::ValueType;

// What the instrument reports of each gas channel: the serial numbers of its last calibration and
// bump test, the bump test's date, result and concentration, and the logged maximum, minimum and
// average with their dates. No setter of them raises a flag, and the reset leaves them.
inline const QSet<QString> kReportedChannelResults{
    QStringLiteral("JWBCalSno"),  QStringLiteral("BumpDates"),
    QStringLiteral("BumpResult"), QStringLiteral("BumpConcentration"),
    QStringLiteral("JWBBumpSno"), QStringLiteral("LogMax"),
    QStringLiteral("LogMin"),     QStringLiteral("LogAvr"),
    QStringLiteral("LogMaxDate"), QStringLiteral("LogMinDate"),
};

// A value of the type that neither a new object nor a reset holds.
inline QVariant sampleValue(ValueType type)
{
    switch (type) {
    case ValueType::Int16: return QVariant::fromValue(qint16(7));
    case ValueType::Int32: return QVariant::fromValue(qint32(70000));
    case ValueType::Single: return QVariant::fromValue(2.5f);
    case ValueType::Text: return QVariant::fromValue(QStringLiteral("X'1"));
    case ValueType::Date: return QVariant::fromValue(wallclock::at(QDate(2024, 2, 29), QTime(23, 59, 59)));
    }
    return {};
}

// What a guarded property gives outside its range: 0, empty text, date serial 0.
inline QVariant zeroOf(ValueType type)
{
    switch (type) {
    case ValueType::Int16: return QVariant::fromValue(qint16(0));
    case ValueType::Int32: return QVariant::fromValue(qint32(0));
    case ValueType::Single: return QVariant::fromValue(0.0f);
    case ValueType::Text: return QVariant::fromValue(QString());
    case ValueType::Date: return QVariant::fromValue(instrument::zeroValue<QDateTime>());
    }
    return {};
}

// An index the property serves, away from 0 so that a mix-up of indices shows.
inline int servedIndex(const PropertyInfo &info)
{
    return info.shape == instrument::Shape::Scalar ? 0 : std::min(2, info.usable - 1);
}
inline constexpr int kServedEntry = 5; // of the gas library

inline QString nameOf(const PropertyInfo &info)
{
    return instrument::tableText(info.name);
}
inline QString nameOf(const instrument::FlagInfo &info)
{
    return instrument::tableText(info.name);
}

// Every raised flag, as "Change_Warn(2)" (object flags with index 0).
inline QStringList raisedFlags(const clsInstrument &inst)
{
    QStringList raised;
    for (const instrument::FlagInfo &flag : instrument::flags()) {
        for (int i = 0; i < instrument::servedFlagIndices(flag.kind); ++i) {
            if (inst.changeFlag(flag.id, i) != 0)
                raised << QStringLiteral("%1(%2)").arg(nameOf(flag)).arg(i);
        }
    }
    return raised;
}

inline bool isOutOfRange(const std::function<void()> &call)
{
    return failureOf(call) == Failure::Kind::OutOfRange;
}

} // namespace samples
