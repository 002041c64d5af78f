#pragma once

class clsInstrument;

namespace Globals {

// The program-wide default instrument settings and gas definitions: filled from the settings file
// and the built-in gas defaults, read by the main window's pages and captions, written back by
// the settings-file writer. Created on first use.
clsInstrument &InstrumentDefaults();

} // namespace Globals
