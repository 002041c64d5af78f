#pragma once

#include "platform/Printers.h"
#include "platform/TwipsSurface.h"

#include <QPrinter>
#include <QString>

#include <memory>

class DocumentFile;
class QPdfWriter;

// One printed document, on a printer of the list or into a PDF file the user named, drawn through
// its surface. A document that writes a file (a stand-in printer, a named PDF file) writes a
// temporary file in the target's folder and moves it into place only when the document has ended
// well, so that a document given up or failed leaves no file and never harms one that was there.
// The file is checked before it moves: every byte written, flushed to the disk, and the PDF's
// end marker in place.
class PrintDocument
{
public:
    enum class Orientation { Portrait = 1, Landscape = 2 };

    // Throws Failure File when the document's temporary file cannot be made (a folder that is
    // missing or not writable).
    PrintDocument(const printers::Printer &printer, Orientation orientation);
    // `replaceExisting`: the user agreed to replace a file at the path.
    PrintDocument(const QString &pdfPath, bool replaceExisting, Orientation orientation);
    // Gives up a document that was not ended.
    ~PrintDocument();
    PrintDocument(const PrintDocument &) = delete;
    PrintDocument &operator=(const PrintDocument &) = delete;

    TwipsSurface &surface() { return *m_surface; }
    QPrinter &printer() { return m_printer; }

    // Ends the document and moves its file into place. Throws Failure File when the printer or
    // the file fails (the message names the file and the system's reason); the document is then
    // given up.
    void EndDoc();
    // Gives the document up: the printer drops it, its temporary file is deleted.
    void KillDoc();

    // The file the document writes, which a failure names: the named PDF file, or for a stand-in
    // printer a new "Report-<date>-<time>.pdf" in its folder, named at the start (and named anew
    // should another file take that name before the document ends). Empty for a printer of the
    // system.
    const QString &filePath() const { return m_filePath; }

private:
    enum class Target { SystemPrinter, NewFileInFolder, NamedFile };

    void startFile(const QString &folder);
    void setOrientation(Orientation orientation);
    // The device the document is drawn on: the printer, or for a file a PDF writer with the
    // printer's page layout.
    QPagedPaintDevice &startDevice();
    void checkFile();
    void placeFile();
    void removeTemporaryFile();

    QPrinter m_printer{QPrinter::HighResolution};
    std::unique_ptr<DocumentFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<TwipsSurface> m_surface;
    Target m_target = Target::SystemPrinter;
    QString m_filePath;
    QString m_temporaryPath;
    bool m_replaceExisting = false;
    bool m_done = false;
};
