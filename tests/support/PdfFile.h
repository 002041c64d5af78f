#pragma once

// What a person reads of a printed PDF file, through the poppler tools: its text by page, its
// page count and page size. Header-only.

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace pdffile {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the file, pages separated by form feeds; `page` 0 for all pages, else that one
// (from 1).
inline QString text(const QString &path, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

inline QString info(const QString &path, const QString &field)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(run(QStringLiteral("pdfinfo"), {path})).captured(1).trimmed();
}

inline int pages(const QString &path)
{
    return info(path, QStringLiteral("Pages")).toInt();
}

// In points, "612 x 792 pts (letter)" read as 612 x 792.
inline QSizeF pageSize(const QString &path)
{
    const QStringList parts = info(path, QStringLiteral("Page size")).split(QLatin1Char(' '));
    return parts.size() >= 3 ? QSizeF(parts.at(0).toDouble(), parts.at(2).toDouble()) : QSizeF();
}

// The words of a text, blanks of any length between them made one.
inline QString words(const QString &text)
{
    return text.simplified();
}

} // namespace pdffile
