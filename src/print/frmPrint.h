#pragma once

#include "print/PrintJob.h"

class QWidget;

// Prints one report (print/PrintJob.h says what a job holds) and returns how it ended. The job
// runs here from start to end, modally, as the row of its kind says (print/PrintKinds.h):
//  1. A graph job (PrintType not 0) of a kind with a graph fills its graph first.
//  2. The user chooses the printer in "Printer List", where the program's current printer is
//     selected; the chosen printer is current for this job only. Without any installed printer
//     a message says that the report will be saved as a PDF file, and the user names the file.
//  3. The pages, in the orientation of the kind, get the title and the body of the kind: its
//     summary and table, its summary alone, or a body of its own (the event report, a latest
//     list, the calibration report); a graph job gets the summary where the kind prints one over
//     its graph, and the graph.
//  4. The document is ended: printed, or written as a PDF file.
// Cancelling the printer or file choice prints nothing and shows nothing: Cancelled. A failure on
// the way (a log not stored, a record or grid missing, a database, printer or file that fails)
// gives the document up, leaves no file, and is shown in one message naming the report and the
// reason: Failed. The caller shows no message of its own.
PrintResult GoPrinter(const PrintJob &job, QWidget *parent = nullptr);
