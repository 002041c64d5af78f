// The commands of the linked-trend viewer: Print, Export, Summary and Return.

#include "trendsearch/frmIntermittence.h"

#include "core/ExportLines.h"
#include "core/Globals.h"
#include "core/OverwriteQuestion.h"
#include "core/TextIds.h"
#include "core/TextResources.h"
#include "graph/uclTzkGraph.h"
#include "platform/DiskWait.h"
#include "platform/FlexGrid.h"
#include "platform/WholeFile.h"
#include "platform/dialogs.h"
#include "platform/locale.h"
#include "print/frmPrint.h"
#include "trendsearch/ExportFileName.h"
#include "trendsearch/TrendExport.h"

#include <QBuffer>
#include <QImage>
#include <QRadioButton>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kPrint = 0;
constexpr int kExport = 2;
constexpr int kSummary = 3;
constexpr int kReturn = 4;

// The entries of the table export's file types (text 5704), from 1.
constexpr int kTabFilter = 2;
constexpr int kUnitColumnsFilterAbove = 3; // the fourth entry gives the units a field of their own

// A failed export: text 5337 with the file and the reason.
class ExportFailure : public std::runtime_error
{
public:
    ExportFailure(const QString &path, const QString &reason)
        : std::runtime_error(
            (modMain::LoadText(textid::ExportFailed) + QLatin1Char('\n') + path + QLatin1Char('\n') + reason)
                .toStdString())
    {}
};

QByteArray bitmapBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP"))
        return {};
    return bytes;
}

// A command of the viewer as its waits for the disk show: once it has run a second since its click
// and waits for the disk, however short each wait, what shows it stands over the viewer until the
// command ends, as the main window's progress window does for a command of its own.
class ShownWaits
{
public:
    ShownWaits(QWidget *viewer, const WaitShown &waitShown)
        : m_longWaits([this, viewer, &waitShown] {
              if (!m_shown && waitShown)
                  m_shown = waitShown(viewer);
          })
    {}

private:
    std::unique_ptr<QObject> m_shown;
    // Goes before what it showed.
    diskwait::LongWaitListener m_longWaits;
};

} // namespace

// A command that fails shows why and ends; cancelling a dialog ends it silently. What shows its
// waits goes before its failure is shown.
void frmIntermittence::cmdBrowse_Click(int index)
{
    try {
        const ShownWaits shownWaits(this, m_waitShown);
        switch (index) {
        case kPrint: printTrend(); break;
        case kExport: exportTrend(); break;
        case kSummary:
            vfgSummary->setVisible(vfgSummary->isHidden());
            Form_Resize();
            break;
        case kReturn: close(); return;
        default: return;
        }
    } catch (const std::exception &failure) {
        dialogs::messageBox(QString::fromStdString(failure.what()), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                            modMain::LoadText(textid::ProgramTitle), this);
    }
    refreshGraph();
}

void frmIntermittence::exportTrend()
{
    const bool table = optBrowse[0]->isChecked();
    const QString suffix = table ? QStringLiteral("csv") : QStringLiteral("bmp");
    const dialogs::FileChoice choice = dialogs::saveFileChoice(
        this, modMain::LoadText(textid::ExportTitle), OfferedExportPath(m_lastSavePath, Globals::StartFolder, suffix),
        modMain::LoadText(table ? textid::TrendTextFileTypes : textid::PictureFileTypes));
    if (choice.path.isEmpty())
        return;
    if (!MayOverwrite(choice.path, this))
        return;
    if (table)
        exportTable(choice.path, choice.filterIndex);
    else
        exportGraph(choice.path);
    m_lastSavePath = choice.path;
}

// The trend as text, built whole, then written whole with one empty line after it.
void frmIntermittence::exportTable(const QString &path, int filterIndex)
{
    const QString separator = filterIndex == kTabFilter ? QStringLiteral("\t") : userlocale::listSeparator();
    dataexport::TextSink text;
    try {
        dataexport::ExportLines lines(text, separator);
        dataexport::WriteAlarmExport(lines, m_browse.Alarm(), filterIndex > kUnitColumnsFilterAbove);
    } catch (const std::exception &failure) {
        throw ExportFailure(path, QString::fromStdString(failure.what()));
    }
    writeExport(path, (text.text() + QStringLiteral("\r\n")).toUtf8());
}

void frmIntermittence::exportGraph(const QString &path)
{
    const QByteArray bytes = bitmapBytes(tzkGraph->Picture());
    if (bytes.isEmpty())
        throw ExportFailure(path, QStringLiteral("The graph could not be turned into a bitmap"));
    writeExport(path, bytes);
}

void frmIntermittence::writeExport(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!wholefile::replace(path, bytes, &error))
        throw ExportFailure(path, error);
}

// The table or the graph report of the trend on show; the table report reads this window's table.
// The print run shows its own failures.
void frmIntermittence::printTrend()
{
    if (!m_browse.Types)
        return;
    PrintJob job(*m_browse.Types);
    job.PrintType = optBrowse[0]->isChecked() ? 0 : -1;
    job.UnitIR = m_unitIR;
    job.SeqNo = m_browse.SeqNo;
    job.ModelName = m_browse.ModelName();
    job.AlarmData = &m_browse.Alarm();
    job.frmObj.vfgBrowse = vfgBrowse;
    GoPrinter(job, this);
}
