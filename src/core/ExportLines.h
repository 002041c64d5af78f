#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The lines of a data export and where they go: the clipboard text or a file.
namespace dataexport {

// Receives the export line by line, each line without its line end.
class LineSink
{
public:
    virtual ~LineSink() = default;
    virtual void writeLine(const QString &line) = 0;
};

// The lines as one text, each ended by CR LF.
class TextSink final : public LineSink
{
public:
    void writeLine(const QString &line) override;
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The lines written into an open file as UTF-8, each ended by CR LF, a block at a time, so that
// memory holds one block however long the export. finish() writes what is left. A write that
// fails (a full disk) throws Failure File with the device's reason; the device must be unbuffered
// for a write to fail where it happens.
class FileSink final : public LineSink
{
public:
    explicit FileSink(QIODevice &device);
    void writeLine(const QString &line) override;
    void finish();

private:
    void writeBlock();

    QIODevice &m_device;
    QByteArray m_block;
};

// Writes lines of cells into a sink: the cells joined by the separator, each cell that holds the
// separator, a double quote or a line break between double quotes (CsvField).
class ExportLines
{
public:
    ExportLines(LineSink &sink, const QString &separator) : m_sink(sink), m_separator(separator) {}

    const QString &separator() const { return m_separator; }

    void write(const QStringList &cells);
    void emptyLine();
    // "KV-Dorin Data Sample (" the kind ")": the title line of every export; the product word is
    // the program's own here, never the connected model's.
    void title(const QString &kind);
    // A property row: the label and the value.
    void property(const QString &label, const QString &value) { write({label, value}); }

private:
    LineSink &m_sink;
    QString m_separator;
};

} // namespace dataexport
