#pragma once

// The built-in values of the program-wide settings, given before the settings file is read so
// that a line missing from it leaves these values.
namespace builtindefaults {

// The line widths a printed page draws (Globals::PrtWidth, data and scale); the defaults give 1
// for a width outside them.
inline constexpr float kLeastPrintLineWidth = 1;
inline constexpr float kMostPrintLineWidth = 100;

// Set once per run, before the main window's own defaults: FactAutoCal(0 to 3) without a value
// and the alternative gas table ChgGasList with its five default gases.
void SetGasTableDefaults();
// Set once per run: the trend-search window around an event, the link's retry count and time-out.
void SetLinkDefaults();
// The program-wide part of the main window's defaults, given at start and again at a power-off
// reset: data location, graph colours, display font size, SQL date format, calibration ranges,
// the default gases of InstrumentDefaults (only channels whose full scale is 0), the program
// password when there is none, print line widths, calibration waits and the view options.
void SetProgramDefaults();

} // namespace builtindefaults
