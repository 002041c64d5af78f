#pragma once

// A printer page that records what a report asked it to draw: every text with its top-left
// corner, font and page, every line with its pen, and the pages begun. It draws on a real PDF page
// (in memory), so the fonts measure as on a printer. Header-only.

#include "platform/TwipsSurface.h"

#include <QBuffer>
#include <QList>
#include <QMap>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>
#include <memory>

class RecordingSurface : public TwipsSurface
{
public:
    struct Text
    {
        QString text;
        double x = 0;
        double y = 0;
        int page = 0;
        double points = 0;
        bool bold = false;
    };
    struct Rule
    {
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        int pen = 0;
        int page = 0;
    };

    explicit RecordingSurface(QPageLayout::Orientation orientation = QPageLayout::Portrait,
                              QPageSize::PageSizeId size = QPageSize::A4)
        : RecordingSurface(std::make_unique<Device>(orientation, size))
    {}

    // The page must end while its device lives.
    ~RecordingSurface() override { end(); }

    QList<Text> texts;
    QList<Rule> rules;
    int pages = 1;

    void Print(const QString &text, TextEnd end = TextEnd::NextLine) override
    {
        texts.append({text, CurrentX(), CurrentY(), pages - 1, FontSize(), FontBold()});
        TwipsSurface::Print(text, end);
    }
    void Line(double x1, double y1, double x2, double y2, quint32 color) override
    {
        rules.append({x1, y1, x2, y2, DrawWidth(), pages - 1});
        TwipsSurface::Line(x1, y1, x2, y2, color);
    }
    void NewPage() override
    {
        TwipsSurface::NewPage();
        ++pages;
    }

    // The texts of each printed line, in order: the texts that share a page and a top, left to
    // right, the empty ones left out, joined by "|".
    QStringList lines() const
    {
        QMap<std::pair<int, double>, QList<Text>> byLine;
        for (const Text &text : texts)
            if (!text.text.isEmpty())
                byLine[{text.page, text.y}].append(text);
        QStringList result;
        for (auto it = byLine.cbegin(); it != byLine.cend(); ++it) {
            QList<Text> line = it.value();
            std::stable_sort(line.begin(), line.end(), [](const Text &a, const Text &b) { return a.x < b.x; });
            QStringList cells;
            for (const Text &text : line)
                cells << text.text;
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }

    // The first text printed as `text`; a default Text when none was.
    Text find(const QString &text, int occurrence = 0) const
    {
        for (const Text &each : texts)
            if (each.text == text && occurrence-- == 0)
                return each;
        return {};
    }
    qsizetype count(const QString &text) const
    {
        return std::count_if(texts.cbegin(), texts.cend(), [&](const Text &each) { return each.text == text; });
    }

private:
    struct Device
    {
        Device(QPageLayout::Orientation orientation, QPageSize::PageSizeId size) : writer(&buffer)
        {
            buffer.open(QIODevice::WriteOnly);
            writer.setPageSize(QPageSize(size));
            writer.setPageOrientation(orientation);
            writer.setResolution(600);
        }
        QBuffer buffer;
        QPdfWriter writer;
    };

    explicit RecordingSurface(std::unique_ptr<Device> device)
        : TwipsSurface(device->writer, Kind::Printer), m_device(std::move(device))
    {}

    std::unique_ptr<Device> m_device;
};
