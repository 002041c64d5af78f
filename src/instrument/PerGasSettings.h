#pragma once

#include "instrument/InstrumentProperties.h"

// One gas channel of an instrument's settings: the gas definition, alarm levels and limits,
// calibration, bump-test and maintenance values, the values of a stored log, and the channel's
// change flags. A new record is zero-filled (numbers 0, texts empty, dates serial 0).
struct PerGasSettings
{
#define KV_CHANNEL_FIELD(name, type, ...) type name = instrument::zeroValue<type>();
    KV_GAS_CHANNEL_PROPERTIES(KV_CHANNEL_FIELD)
#undef KV_CHANNEL_FIELD
#define KV_CHANNEL_FLAG_FIELD(name, ...) qint16 name = 0;
    KV_CHANNEL_FLAGS(KV_CHANNEL_FLAG_FIELD)
#undef KV_CHANNEL_FLAG_FIELD
};
