#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>

namespace wholefile {
class ReplacingFile;
}

// The readable listing of the instrument's second memory ("DumpEF.dat"): the memory is read page
// by page as hexadecimal text, cut into lines of 16 bytes, and printed sixteen lines to a page,
// each line as its address, the bytes in hexadecimal and the bytes as characters.
//
// Lines are collected whether or not a listing file is open; a full page is printed into the file
// only while one is open, and announced through the page message in any case.
class DumpListing
{
public:
    static constexpr int LinesPerPage = 16;
    static constexpr int BytesPerLine = 16;
    static constexpr int LineDigits = 2 * BytesPerLine;
    // Bytes of memory per page read.
    static constexpr int PageBytes = 128;

    // pageMessage receives "Get Dump 000000-0000FF" for every page printed.
    explicit DumpListing(std::function<void(const QString &)> pageMessage = {});
    ~DumpListing();
    DumpListing(const DumpListing &) = delete;
    DumpListing &operator=(const DumpListing &) = delete;

    // Starts the listing file at path (an earlier file is replaced when the listing is closed)
    // with its header lines, dated `now`, and clears the pending lines. Throws Failure (File) when
    // the file cannot be created.
    void Open(const QString &path, const QDateTime &now);
    bool IsOpen() const { return m_file != nullptr; }
    // Completes a partial page with lines of FF bytes and prints it, writes the total time line
    // and puts the file in place. Throws Failure (File) when the file cannot be written.
    void Close(qint64 elapsedMs);

    // The data of one page read (hexadecimal text, two digits a byte): cut into lines of 32
    // digits, the last one padded with "F"; each full page of lines is printed.
    void AddPage(quint32 pageNumber, const QString &hexData);
    int DumpLineCount() const { return m_dumpLineCount; }

    // The hexadecimal and character columns of one line of 32 digits. A pair that is not two
    // hexadecimal digits (or is missing) shows as "**" and ".".
    static QString HexDumpLine(const QString &line);
    // The address in six hexadecimal digits, a blank and HexDumpLine: 74 characters.
    static QString DataLine(qint64 address, const QString &line);
    static QString ColumnHeader();

private:
    void AddLine(qint64 address, const QString &line);
    void PrintDumpPage();
    void WriteLine(const QString &text);

    std::function<void(const QString &)> m_pageMessage;
    std::unique_ptr<wholefile::ReplacingFile> m_file;
    bool m_writeFailed = false;
    std::array<QString, LinesPerPage> m_dumpLines;
    std::array<qint64, LinesPerPage> m_dumpLineAddress{};
    int m_dumpLineCount = 0;
};
