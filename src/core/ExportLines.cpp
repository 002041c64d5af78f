/*
 * Joins cells into lines and passes each to a sink that collects text or writes to a device.
 * FileSink gathers lines in m_block and writes once it reaches kBlockBytes, so finish() must
 * follow the last line: no destructor writes the rest.
 */
#include "core/ExportLines.h"

#include "core/CsvField.h"
#include "platform/Failure.h"

#include <QIODevice>

namespace dataexport {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr qsizetype kBlockBytes = 64 * 1024;

} // namespace

void TextSink::writeLine(const QString &line)
{
    m_text += line;
    m_text += kLineEnd;
}

FileSink::FileSink(QIODevice &device) : m_device(device)
{
    // The size is checked only after a line is appended, so the extra 1024 bytes take the line
    // that passes the limit.
    m_block.reserve(kBlockBytes + 1024);
}

void FileSink::writeLine(const QString &line)
{
    m_block += line.toUtf8();
    m_block += "\r\n";
    if (m_block.size() >= kBlockBytes)
        writeBlock();
}

void FileSink::finish()
{
    writeBlock();
}

void FileSink::writeBlock()
{
    // A write may take part of the block; the write of the rest then tells why it stopped.
    for (qsizetype written = 0; written < m_block.size();) {
        const qint64 count = m_device.write(m_block.constData() + written, m_block.size() - written);
        // Zero counts as a failure too; otherwise a device that takes nothing would keep this loop
        // running forever.
        if (count <= 0)
            throw Failure(Failure::Kind::File, m_device.errorString());
        written += count;
    }
    m_block.resize(0); // keeps its capacity for the next block
}

void ExportLines::write(const QStringList &cells)
{
    QString line;
    for (qsizetype k = 0; k < cells.size(); ++k) {
        if (k > 0)
            line += m_separator;
        line += CsvField(cells[k], m_separator);
    }
    m_sink.writeLine(line);
}

void ExportLines::emptyLine()
{
    m_sink.writeLine(QString());
}

void ExportLines::title(const QString &kind)
{
    write({QStringLiteral("KV-Dorin Data Sample (") + kind + QLatin1Char(')')});
}

} // namespace dataexport
