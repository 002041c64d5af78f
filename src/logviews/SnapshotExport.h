#pragma once

class clsLeak;
class clsSnapShot;

namespace dataexport {

class ExportLines;

// The exports of the snapshot logs as the data view loaded them, every reading of the power-on
// span around the log in date order: the title, "Property"/"Value", the span, the serial number,
// an empty line, the heading and the readings, numbered from 1.
//
// Snap log: per row a line of readings (channels 0 to 4) and a line of their status
// texts below four empty cells. Benzene select: the first enabled of channels 0 to 3 (else
// channel 4) with "Concentration" or "STEL" by the row's mode. Leak-check snap log: the mode
// of each reading and the columns of LeakColumns. Throws the Failure of a record that cannot be
// read.
void WriteSnapExport(ExportLines &out, const clsSnapShot &record);
void WriteBenzeneExport(ExportLines &out, const clsSnapShot &record);
void WriteLeakExport(ExportLines &out, const clsLeak &record);

} // namespace dataexport
