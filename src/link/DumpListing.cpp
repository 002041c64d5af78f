/*
 * Turns memory pages, given as hexadecimal text, into a paged text listing. AddPage cuts the text
 * into lines and AddLine collects them in a fixed buffer; the line that fills the buffer makes
 * PrintDumpPage write and announce it. Open empties that buffer, and Close fills up the last page
 * before it commits the file. A failed write is only noted while lines go out and surfaces as an
 * exception from Close.
 */
#include "link/DumpListing.h"

#include "core/TextHelpers.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/locale.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");
// The width of a DataLine: 6 for the address, 1 blank, 16 times 3 for the byte pairs, 1 for the
// middle gap, 2 blanks and 16 characters make 74.
constexpr int PageLineLength = 74;

// The value of a hexadecimal digit, -1 for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Upper-case hexadecimal digits, padded with zeros to at least `width`.
QString hexText(qint64 value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

// Six digits is a minimum: an address above FFFFFF is not cut but widens its line.
QString hexAddress(qint64 address)
{
    return hexText(address, 6);
}

} // namespace

DumpListing::DumpListing(std::function<void(const QString &)> pageMessage) : m_pageMessage(std::move(pageMessage))
{}

// Defined here because the header only forward-declares ReplacingFile, and unique_ptr needs the
// complete type to delete it.
DumpListing::~DumpListing() = default;

void DumpListing::Open(const QString &path, const QDateTime &now)
{
    // Unbuffered (ReplacingFile), so that a short write (a full disk) shows in write()'s count: a
    // buffered file loses it when it flushes and commits a cut file.
    auto file = std::make_unique<wholefile::ReplacingFile>(path);
    if (!file->open())
        throw Failure(Failure::Kind::File, file->errorString());
    // Taken over only after a successful open, so a failed Open leaves m_file and the pending
    // lines as they were.
    m_file = std::move(file);
    m_writeFailed = false;
    WriteLine(QStringLiteral(";\tKV-Dorin Data Logger Program"));
    WriteLine(QStringLiteral(";\tFlush ROM Dump (EF) List ") + userlocale::generalDateText(now));
    WriteLine(QStringLiteral(";\tkvdorin"));
    WriteLine(QString());
    m_dumpLineCount = 0;
    m_dumpLines.fill(QString());
    m_dumpLineAddress.fill(0);
}

// With 8 lines pending, the loop adds 8 more, each 16 bytes after the one before; the sixteenth
// resets the count to 0, which ends the loop. With none pending, no page is added.
void DumpListing::Close(qint64 elapsedMs)
{
    if (!m_file)
        return;
    // A partial page is completed with erased lines; the last of them prints it.
    while (m_dumpLineCount > 0)
        AddLine(m_dumpLineAddress[m_dumpLineCount - 1] + BytesPerLine, QString(LineDigits, QLatin1Char('F')));
    WriteLine(QString());
    WriteLine(QStringLiteral(";\tTotal Download Time = ") + texthelpers::elapsedText(elapsedMs));
    // Moving the file out makes IsOpen() false however this ends, and a second Close returns at
    // once.
    const std::unique_ptr<wholefile::ReplacingFile> file = std::move(m_file);
    if (m_writeFailed) {
        const QString reason = file->errorString();
        file->cancel();
        throw Failure(Failure::Kind::File, reason);
    }
    if (!file->commit())
        throw Failure(Failure::Kind::File, file->errorString());
}

void DumpListing::AddPage(quint32 pageNumber, const QString &hexData)
{
    // Widened before the multiplication, so a large page number cannot overflow 32 bits. Page 2
    // starts at 256, and its 256 digits give eight lines from 000100 to 000170: two memory pages
    // fill one printed page.
    const qint64 pageAddress = qint64(pageNumber) * PageBytes;
    for (qsizetype start = 0, j = 0; start < hexData.size(); start += LineDigits, ++j) {
        const QString line = hexData.mid(start, LineDigits).leftJustified(LineDigits, QLatin1Char('F'));
        AddLine(pageAddress + j * BytesPerLine, line);
    }
}

void DumpListing::AddLine(qint64 address, const QString &line)
{
    m_dumpLines[m_dumpLineCount] = line;
    m_dumpLineAddress[m_dumpLineCount] = address;
    // The reset after printing brings the index back to the first slot; without it the next line
    // would be stored past the end of the arrays.
    if (++m_dumpLineCount == LinesPerPage) {
        PrintDumpPage();
        m_dumpLineCount = 0;
    }
}

void DumpListing::PrintDumpPage()
{
    if (m_file) {
        WriteLine(ColumnHeader());
        WriteLine(QString(PageLineLength, QLatin1Char('-')));
        for (int i = 0; i < LinesPerPage; ++i)
            WriteLine(DataLine(m_dumpLineAddress[i], m_dumpLines[i]));
        WriteLine(QString());
    }
    // The range comes from the first and last line alone: 0000F0 + 16 - 1 gives 0000FF. Lines
    // between them are not checked for gaps.
    if (m_pageMessage) {
        m_pageMessage(QStringLiteral("Get Dump ") + hexAddress(m_dumpLineAddress[0]) + QLatin1Char('-')
                      + hexAddress(m_dumpLineAddress[LinesPerPage - 1] + BytesPerLine - 1));
    }
}

// Needs an open file, which the callers ensure. After the first short write nothing more is
// written. The count is compared with the UTF-8 bytes, not the characters.
void DumpListing::WriteLine(const QString &text)
{
    const QByteArray line = (text + LineEnd).toUtf8();
    if (!m_writeFailed && m_file->file().write(line) != line.size())
        m_writeFailed = true;
}

QString DumpListing::HexDumpLine(const QString &line)
{
    QString hexColumn;
    QString charColumn;
    for (int i = 0; i < BytesPerLine; ++i) {
        const int high = 2 * i < line.size() ? hexDigit(line.at(2 * i)) : -1;
        const int low = 2 * i + 1 < line.size() ? hexDigit(line.at(2 * i + 1)) : -1;
        if (high < 0 || low < 0) {
            hexColumn += QStringLiteral("** ");
            charColumn += QLatin1Char('.');
        } else {
            // "4B" gives 4 * 16 + 11 = 75, shown as "4B" and "K"; values outside printable ASCII
            // (32 to 126) show as a dot.
            const int value = high * 16 + low;
            hexColumn += hexText(value, 2) + QLatin1Char(' ');
            charColumn += value >= 32 && value <= 126 ? QChar(value) : QLatin1Char('.');
        }
        // The extra blank after the eighth byte matches the wider gap between +7 and +8 in
        // ColumnHeader.
        if (i == 7)
            hexColumn += QLatin1Char(' ');
    }
    return hexColumn + QStringLiteral("  ") + charColumn;
}

QString DumpListing::DataLine(qint64 address, const QString &line)
{
    return hexAddress(address) + QLatin1Char(' ') + HexDumpLine(line);
}

QString DumpListing::ColumnHeader()
{
    return QStringLiteral("Adrs   +0 +1 +2 +3 +4 +5 +6 +7  +8 +9 +A +B +C +D +E +F   List Of ASCII   ");
}
