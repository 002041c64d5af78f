#pragma once

#include <QList>
#include <QString>

// The printers the program offers: the installed printers in the system's order, and the
// program's current printer, which is the system's default printer when the program starts.
//
// A stand-in printer writes each job as a new PDF file into its folder. The environment variable
// KVDORIN_PDF_PRINTER=<folder> adds one named "PDF" after the installed printers; it is the
// current printer at start when the system has no default printer. Tests replace the whole list
// with stand-ins (StandIns).
namespace printers {

struct Printer
{
    QString name;
    QString pdfFolder; // a stand-in's folder; empty for a printer of the system

    bool isStandIn() const { return !pdfFolder.isEmpty(); }
};

QList<Printer> Installed();
// The device names of Installed(), in its order.
QStringList Names();

// The name of the program's current printer; empty when there is none.
QString CurrentName();
void setCurrentName(const QString &name);

// Index in the list of the last printer named `name`; -1 when none is.
int LastIndexOf(const QList<Printer> &list, const QString &name);

// ---------------------------------------------------------------- test support

// While one exists, its printers are the installed printers and `current` the current printer;
// the list and current printer from before come back when it goes.
class StandIns
{
public:
    StandIns(const QList<Printer> &printers, const QString &current);
    ~StandIns();
    StandIns(const StandIns &) = delete;
    StandIns &operator=(const StandIns &) = delete;

private:
    StandIns *m_previous;
    QString m_previousCurrent;
    QList<Printer> m_printers;
    friend QList<Printer> Installed();
};

} // namespace printers
