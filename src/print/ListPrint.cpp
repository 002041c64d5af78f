/*
 * Turns a list job into a PrintJob for GoPrinter, through a replaceable function.
 */
#include "print/ListPrint.h"

#include "print/PrintJob.h"
#include "print/frmPrint.h"

#include <utility>

namespace listprint {

namespace {

void printReport(const Job &job)
{
    PrintJob report(job.DataType);
    report.PrintType = job.PrintType;
    report.frmObj.latestList = job.grid;
    GoPrinter(report, job.parent);
}

Printer &installed()
{
    // Set to the report printing at the first call, so setPrinter can return that default even
    // before anything was printed.
    static Printer printer = printReport;
    return printer;
}

} // namespace

void Print(const Job &job)
{
    if (const Printer &printer = installed())
        printer(job);
}

Printer setPrinter(Printer printer)
{
    return std::exchange(installed(), std::move(printer));
}

} // namespace listprint
