/*
 * Builds the printer list afresh on each request, from the newest StandIns or else from the
 * system, and keeps one current name for the whole program. That name is not checked against the
 * list. StandIns objects chain through their saved pointers, so they must go in reverse order of
 * their making.
 */
#include "platform/Printers.h"

#include <QPrinterInfo>

#include <optional>

namespace printers {

namespace {

const char *const kPdfPrinterVariable = "KVDORIN_PDF_PRINTER";

StandIns *s_standIns = nullptr;
std::optional<QString> s_current; // set on first use

QList<Printer> systemPrinters()
{
    QList<Printer> list;
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        list.append({name, {}});
    const QString pdfFolder = qEnvironmentVariable(kPdfPrinterVariable);
    if (!pdfFolder.isEmpty())
        list.append({QStringLiteral("PDF"), pdfFolder});
    return list;
}

QString startingPrinter()
{
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    if (!systemDefault.isEmpty())
        return systemDefault;
    const QList<Printer> list = Installed();
    for (const Printer &printer : list)
        if (printer.isStandIn())
            return printer.name;
    return {};
}

} // namespace

QList<Printer> Installed()
{
    return s_standIns ? s_standIns->m_printers : systemPrinters();
}

QStringList Names()
{
    QStringList names;
    for (const Printer &printer : Installed())
        names << printer.name;
    return names;
}

QString CurrentName()
{
    // An empty name counts as set too, so the starting printer is looked for only once.
    if (!s_current)
        s_current = startingPrinter();
    return *s_current;
}

void setCurrentName(const QString &name)
{
    s_current = name;
}

int LastIndexOf(const QList<Printer> &list, const QString &name)
{
    int found = -1;
    // Runs on past a match: in A, B, A the name A gives 2.
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).name == name)
            found = i;
    return found;
}

StandIns::StandIns(const QList<Printer> &printers, const QString &current)
    : m_previous(s_standIns), m_previousCurrent(CurrentName()), m_printers(printers)
{
    // Set only after the initialisers, where CurrentName() may still have to find the starting
    // printer in the earlier list.
    s_standIns = this;
    s_current = current;
}

StandIns::~StandIns()
{
    s_standIns = m_previous;
    s_current = m_previousCurrent;
}

} // namespace printers
