/*
 * Owns the single clsInstrument that every caller of InstrumentDefaults shares and changes through
 * the returned reference.
 */
#include "instrument/InstrumentDefaults.h"

#include "instrument/clsInstrument.h"

namespace Globals {

clsInstrument &InstrumentDefaults()
{
    // A function-local static is ready even when another static initialiser calls this first. C++
    // guards the construction against concurrent first calls, but not the later use of the object.
    static clsInstrument defaults;
    return defaults;
}

} // namespace Globals
