#pragma once

#include "instrument/InstrumentProperties.h"

// One entry of an instrument's gas library: a gas that the instrument offers for a channel, as
// the instrument reports it. Ten asterisks in LI_Name mark an empty entry.
struct GasLibraryEntry
{
#define KV_LIBRARY_FIELD(name, type, reset) type name = instrument::zeroValue<type>();
    KV_GAS_LIBRARY_FIELDS(KV_LIBRARY_FIELD)
#undef KV_LIBRARY_FIELD
};
