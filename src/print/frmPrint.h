#pragma once

#include "print/PrintJob.h"

class QWidget;

// Prints one report (print/PrintJob.h says what a job holds) and returns how it ended. The job
// runs here from start to end, modally:
//  1. A graph job of a trend (PrintType not 0, DataType 1, 2 or 9) fills its graph first.
//  2. The user chooses the printer in "Printer List", where the program's current printer is
//     selected; the chosen printer is current for this job only. Without any installed printer
//     a message says that the report will be saved as a PDF file, and the user names the file.
//  3. The page, in landscape for the kinds 4, 11 and 12 and in portrait for the others, gets the
//     title and the body of the kind: the summary and the table (1, 2, 3, 10, 11, 13, 14, 16),
//     the summary alone (9), the event report (5 to 8 and any kind without a body of its own);
//     a graph job gets the summary (1, 2) and the graph.
//  4. The document is ended: printed, or written as a PDF file.
// Cancelling the printer or file choice prints nothing and shows nothing: Cancelled. A failure on
// the way (a log not stored, a record or grid missing, a database, printer or file that fails)
// gives the document up, leaves no file, and is shown in one message naming the report and the
// reason: Failed. The caller shows no message of its own.
PrintResult GoPrinter(const PrintJob &job, QWidget *parent = nullptr);
