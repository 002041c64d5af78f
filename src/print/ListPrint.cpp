#include "print/ListPrint.h"

#include <utility>

namespace listprint {

namespace {

Printer &installed()
{
    static Printer printer;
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
