#include "platform/PrintDocument.h"

#include "platform/DiskWait.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QRandomGenerator>

#include <cstdio>

// The temporary file of a document. The PDF writer does not look at the results of its writes,
// so this device keeps the first failure, with the system's reason, and writes nothing after it.
// Its own buffer gathers the writer's many small pieces.
class DocumentFile final : public QIODevice
{
public:
    explicit DocumentFile(const QString &path) : m_file(path) {}

    bool openForWriting()
    {
        return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
               && QIODevice::open(WriteOnly);
    }

    // Whether every byte written is on the disk: written out and synced, and the file as long as
    // what was written. The reason when not.
    bool finish(QString *reason)
    {
        writeBuffer();
        if (m_failure.isEmpty()) {
            if (const int error = diskwait::Sync(m_file.handle()))
                m_failure = qt_error_string(error);
        }
        m_file.close();
        close();
        if (m_failure.isEmpty() && QFileInfo(m_file.fileName()).size() != m_written)
            m_failure = QStringLiteral("The file is shorter than what was written");
        *reason = m_failure;
        return m_failure.isEmpty();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_failure.isEmpty())
            return -1;
        m_buffer.append(data, size);
        m_written += size;
        if (m_buffer.size() >= kBufferBytes)
            writeBuffer();
        return size;
    }

private:
    static constexpr qsizetype kBufferBytes = 1 << 16;

    void writeBuffer()
    {
        if (m_failure.isEmpty() && !wholefile::writeAll(m_file, m_buffer))
            m_failure = m_file.errorString();
        m_buffer.clear();
    }

    QFile m_file;
    QByteArray m_buffer;
    QString m_failure;
    qint64 m_written = 0;
};

namespace {

[[noreturn]] void fileFailure(const QString &message)
{
    throw Failure(Failure::Kind::File, message);
}

// Whether the file ends with the PDF's end marker, which the writer puts last.
bool endsWithPdfMarker(const QString &path)
{
    QFile file(path);
    constexpr qint64 kTail = 32;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - kTail)))
        return false;
    return file.read(kTail).trimmed().endsWith("%%EOF");
}

// "Report-20240314-093000.pdf" in the folder, or with " (2)", " (3)" ... before the extension
// when that name is taken: the first name no file has (the last tried when all are taken).
QString freeReportPath(const QString &folder)
{
    constexpr int kAttempts = 999;
    const QString stem =
        QStringLiteral("Report-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QStringLiteral(" (%1)").arg(attempt);
        path = QDir(folder).filePath(stem + suffix + QStringLiteral(".pdf"));
        if (!QFileInfo::exists(path))
            break;
    }
    return path;
}

} // namespace

PrintDocument::PrintDocument(const printers::Printer &printer, Orientation orientation)
{
    if (printer.isStandIn()) {
        m_target = Target::NewFileInFolder;
        // Named now, so that a failure on the way names the file the report was to be.
        m_filePath = freeReportPath(printer.pdfFolder);
        startFile(printer.pdfFolder);
    } else {
        m_printer.setPrinterName(printer.name);
    }
    setOrientation(orientation);
    m_surface = std::make_unique<TwipsSurface>(startDevice(), TwipsSurface::Kind::Printer);
}

PrintDocument::PrintDocument(const QString &pdfPath, bool replaceExisting, Orientation orientation)
    : m_target(Target::NamedFile), m_filePath(pdfPath), m_replaceExisting(replaceExisting)
{
    startFile(QFileInfo(pdfPath).absolutePath());
    setOrientation(orientation);
    m_surface = std::make_unique<TwipsSurface>(startDevice(), TwipsSurface::Kind::Printer);
}

PrintDocument::~PrintDocument()
{
    if (!m_done)
        KillDoc();
}

void PrintDocument::startFile(const QString &folder)
{
    // Made as any new file is, so that the report that takes its place has the mode the user's
    // umask gives every file (a temporary file would be readable by its owner alone).
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts && m_temporaryPath.isEmpty(); ++attempt) {
        const QString name = QStringLiteral(".kvdorin-print-%1.part")
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            m_temporaryPath = file.fileName();
        else if (!file.exists())
            break;
    }
    if (m_temporaryPath.isEmpty())
        fileFailure(QStringLiteral("No file can be written in the folder %1").arg(QDir::toNativeSeparators(folder)));
    m_printer.setOutputFormat(QPrinter::PdfFormat);
}

void PrintDocument::setOrientation(Orientation orientation)
{
    // A printer that refuses the orientation prints in its own.
    m_printer.setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
}

QPagedPaintDevice &PrintDocument::startDevice()
{
    if (m_target == Target::SystemPrinter)
        return m_printer;
    m_file = std::make_unique<DocumentFile>(m_temporaryPath);
    if (!m_file->openForWriting()) {
        removeTemporaryFile();
        fileFailure(QStringLiteral("No file can be written in the folder %1")
                        .arg(QDir::toNativeSeparators(QFileInfo(m_temporaryPath).absolutePath())));
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(m_printer.resolution());
    m_writer->setPageLayout(m_printer.pageLayout());
    return *m_writer;
}

void PrintDocument::EndDoc()
{
    m_done = true;
    if (!m_surface->EndDoc()) {
        removeTemporaryFile();
        fileFailure(QStringLiteral("The printer did not complete the document"));
    }
    if (m_target != Target::SystemPrinter) {
        checkFile();
        placeFile();
    }
}

void PrintDocument::checkFile()
{
    QString reason;
    if (m_file->finish(&reason) && !endsWithPdfMarker(m_temporaryPath))
        reason = QStringLiteral("The document's end is missing");
    if (reason.isEmpty())
        return;
    removeTemporaryFile();
    fileFailure(
        QStringLiteral("The document cannot be written to %1: %2").arg(QDir::toNativeSeparators(m_filePath), reason));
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
        // Under the name it was given at its start, or the next free one should another report
        // have taken that meanwhile.
        if (QFileInfo::exists(m_filePath))
            m_filePath = freeReportPath(QFileInfo(m_filePath).absolutePath());
        if (QFile::rename(m_temporaryPath, m_filePath))
            return;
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
