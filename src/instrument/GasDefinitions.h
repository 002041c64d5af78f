#pragma once

#include <QStringList>

class SettingsLine;

// The gas definition lines of the settings file. A "Gas Inst" line holds the default definition
// of one gas channel: InstrumentDefaults, GasLocked, FactAutoCal and GraphColor. A "ChgGas" line
// holds one entry of ChgGasList, the alternative gases of a channel. The tables themselves are
// program-wide variables (core/Globals.h).
namespace modMain {

// Each reader ignores a line whose gas (and entry) number is not a number, and throws Failure,
// with nothing stored, for a line whose numbers fall outside their tables or types.
void ReadGasInstLine(const SettingsLine &line);
void ReadChgGasLine(const SettingsLine &line);

// The gas block (channels 0 to 3) and the changed-gas block (entries 0 to 7 of channels 0 to 3)
// as the settings file writes them, with their comment lines.
QStringList GasDefinitionLines();

} // namespace modMain
