#pragma once

class InstrumentsPage;
class clsInstrument;

// The Instruments page as a report of one instrument: its identity, the last calibration and bump
// test of each gas with the days until the next is due, and the warning and alarm points. Every
// fill rebuilds the page from scratch and only reads the instrument.
namespace instrumentreport {

// Fills the page from the instrument, or, without one, shows the page of no connected instrument:
// the default gases' captions, dashes and empty identity boxes.
void FillInstrumentsPage(InstrumentsPage &page, const clsInstrument *instrument);

} // namespace instrumentreport
