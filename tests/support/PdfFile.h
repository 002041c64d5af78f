#pragma once

// What a person reads of a printed PDF file, through the poppler tools: its text by page, its
// page count and page size. Header-only.

#include <QList>
#include <QProcess>
#include <QRectF>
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

// A word as pdftotext -bbox finds it on a page: its text and its box in points, from the page's
// top-left corner.
struct Word
{
    QString text;
    QRectF box;
};

struct WordPage
{
    QSizeF size; // in points
    QList<Word> words;
};

// The pages of the file with their words.
inline QList<WordPage> wordPages(const QString &path)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" "
                       "xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    QList<WordPage> pages;
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (!found.captured(1).isEmpty()) {
            pages.append({QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble()), {}});
        } else if (!pages.isEmpty()) {
            const QPointF topLeft(found.captured(3).toDouble(), found.captured(4).toDouble());
            const QPointF bottomRight(found.captured(5).toDouble(), found.captured(6).toDouble());
            QString text = found.captured(7);
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            pages.last().words.append({text, QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// The words of a text, blanks of any length between them made one.
inline QString words(const QString &text)
{
    return text.simplified();
}

} // namespace pdffile
