#include "platform/PrintDocument.h"

#include "platform/Failure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

[[noreturn]] void fileFailure(const QString &message)
{
    throw Failure(Failure::Kind::File, message);
}

// "Report-20240314-093000.pdf" in the folder, or with " (2)", " (3)" ... before the extension
// when that name is taken.
QString freeReportName(const QString &folder, int attempt)
{
    const QString stem = QStringLiteral("Report-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = attempt == 1 ? QString() : QStringLiteral(" (%1)").arg(attempt);
    return QDir(folder).filePath(stem + suffix + QStringLiteral(".pdf"));
}

} // namespace

PrintDocument::PrintDocument(const printers::Printer &printer, Orientation orientation)
{
    if (printer.isStandIn()) {
        m_target = Target::NewFileInFolder;
        m_filePath = printer.pdfFolder;
        startFile(printer.pdfFolder);
    } else {
        m_printer.setPrinterName(printer.name);
    }
    setOrientation(orientation);
    m_surface = std::make_unique<TwipsSurface>(m_printer, TwipsSurface::Kind::Printer);
}

PrintDocument::PrintDocument(const QString &pdfPath, bool replaceExisting, Orientation orientation)
    : m_target(Target::NamedFile), m_filePath(pdfPath), m_replaceExisting(replaceExisting)
{
    startFile(QFileInfo(pdfPath).absolutePath());
    setOrientation(orientation);
    m_surface = std::make_unique<TwipsSurface>(m_printer, TwipsSurface::Kind::Printer);
}

PrintDocument::~PrintDocument()
{
    if (!m_done)
        KillDoc();
}

void PrintDocument::startFile(const QString &folder)
{
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".kvdorin-print-XXXXXX.part")));
    file.setAutoRemove(false);
    if (!file.open())
        fileFailure(QStringLiteral("No file can be written in the folder %1").arg(QDir::toNativeSeparators(folder)));
    m_temporaryPath = file.fileName();
    file.close();
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(m_temporaryPath);
}

void PrintDocument::setOrientation(Orientation orientation)
{
    // A printer that refuses the orientation prints in its own.
    m_printer.setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
}

void PrintDocument::EndDoc()
{
    m_done = true;
    if (!m_surface->EndDoc()) {
        removeTemporaryFile();
        fileFailure(QStringLiteral("The printer did not complete the document"));
    }
    if (m_target != Target::SystemPrinter)
        placeFile();
}

void PrintDocument::KillDoc()
{
    m_done = true;
    m_surface->KillDoc();
    removeTemporaryFile();
}

void PrintDocument::placeFile()
{
    if (m_target == Target::NewFileInFolder) {
        const QString folder = m_filePath;
        for (int attempt = 1; attempt < 1000; ++attempt) {
            const QString candidate = freeReportName(folder, attempt);
            if (!QFileInfo::exists(candidate) && QFile::rename(m_temporaryPath, candidate)) {
                m_filePath = candidate;
                return;
            }
        }
    } else if (m_replaceExisting) {
        // Replaces the old file in one step: it stays whole until the new one takes its place.
        if (std::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_filePath).constData()) == 0)
            return;
    } else if (QFile::rename(m_temporaryPath, m_filePath)) {
        return;
    }
    removeTemporaryFile();
    fileFailure(QStringLiteral("The file %1 cannot be written").arg(QDir::toNativeSeparators(m_filePath)));
}

void PrintDocument::removeTemporaryFile()
{
    if (!m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
}
