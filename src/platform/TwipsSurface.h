#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QStaticText>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;

// A drawing surface addressed in twips (1440 to the inch of the device), with the drawing state
// the program's forms, picture boxes and printer pages have always had: a current text position,
// fore, back and fill colours (Windows colour values), a fill style, a pen width in device pixels
// and a pen style, and a font. Coordinates are converted to whole device pixels, so what is drawn
// lands on the same pixels whatever the call that drew it; lines and polygons reaching far beyond
// the device are cut at a wide margin around it first, and positions there are kept at it.
//
// The surface paints on a device it does not own: the persistent image of a picture box (a
// QImage at the screen's dpi), a printer or PDF page, or a test's image standing for either. Its
// painter opens with the first drawing call and stays open until end(). On a printer it also
// starts new pages, ends the document or gives it up.
//
// Texts, lines and new pages go through virtual members, so that a test can record what a
// report asked the surface to draw.
class TwipsSurface
{
public:
    // What the surface stands for: a picture on the screen, or a printed page.
    enum class Kind { Screen, Printer };
    // Where the text position goes after a printed text: to the start of the next line, or to the
    // end of the text on the same line.
    enum class TextEnd { NextLine, SameLine };
    enum FillStyle { FillSolid = 0, FillTransparent = 1 };
    // Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
    enum DrawStyle { DrawSolid = 0, DrawDash = 1, DrawDot = 2, DrawDashDot = 3, DrawDashDotDot = 4, DrawNone = 5 };

    TwipsSurface(QPaintDevice &device, Kind kind);
    virtual ~TwipsSurface();
    TwipsSurface(const TwipsSurface &) = delete;
    TwipsSurface &operator=(const TwipsSurface &) = delete;

    Kind kind() const { return m_kind; }
    QPaintDevice &device() const { return m_device; }
    // Finishes the drawing so far: the painter closes (an image can then be read or copied). The
    // next drawing call opens it again.
    void end();

    // ---------------------------------------------------------------- scale
    // The drawable area in twips (on a printer its printable area), origin at its top-left.
    double ScaleWidth() const;
    double ScaleHeight() const;
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;

    // ---------------------------------------------------------------- state
    double CurrentX() const { return m_currentX; }
    void setCurrentX(double x) { m_currentX = x; }
    double CurrentY() const { return m_currentY; }
    void setCurrentY(double y) { m_currentY = y; }
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 color) { m_foreColor = color; }
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 color) { m_backColor = color; }
    quint32 FillColor() const { return m_fillColor; }
    void setFillColor(quint32 color) { m_fillColor = color; }
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }
    // Pen width in device pixels; below 1 draws 1.
    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width) { m_drawWidth = width; }
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int style) { m_drawStyle = style; }

    const QFont &Font() const { return m_font; }
    void setFont(const QFont &font);
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool bold);
    // In points.
    double FontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points);

    // ---------------------------------------------------------------- text
    // Measures one line of text in twips with the current font on this device; an empty text is
    // one line high.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // Prints the text with its top-left corner at the current position, in the fore colour.
    virtual void Print(const QString &text, TextEnd end = TextEnd::NextLine);

    // ---------------------------------------------------------------- drawing
    // A line in the fore colour or in the given colour; equal ends draw one point.
    void Line(double x1, double y1, double x2, double y2);
    virtual void Line(double x1, double y1, double x2, double y2, quint32 color);
    // Connected lines through the points, in the given colour: the same pixels as one Line per
    // pair, drawn faster (runs of points within one pixel column are drawn as one stroke).
    void Polyline(std::span<const QPointF> points, quint32 color);
    // A rectangle outline in the fore colour between two corners, filled with the fill colour
    // when the fill style is solid.
    void Box(double x1, double y1, double x2, double y2);
    // A closed polygon: outline in the fore colour, filled like a box.
    void Polygon(std::span<const QPointF> points);
    // Fills the whole surface with the back colour; the text position returns to the top-left.
    void Cls();

    // ---------------------------------------------------------------- printed document
    // These need a paged device (a printer or PDF page); any other throws Failure Invalid.
    // Ends the page and starts the next one; the text position returns to the top-left. Throws
    // Failure File when the device refuses the page.
    virtual void NewPage();
    // Ends the document, which the device then completes (a PDF file is written out). False when
    // the device reports a failure.
    bool EndDoc();
    // Gives the document up (the abort of a print job): nothing more is drawn, and a printer drops
    // the job. What a PDF device has written stays for its owner to delete.
    void KillDoc();

private:
    // Opens the painter on the device when it is not open. Throws Failure File when the device
    // cannot be painted on (a printer that cannot open its output).
    QPainter &painter();
    const QFontMetricsF &metrics() const;
    void fontChanged();
    // The text laid out for drawing in the current font, kept for the next time it is printed.
    const QStaticText &laidOut(const QString &text);
    QPagedPaintDevice &pagedDevice() const;
    // Connected lines through device points, drawn with the current pen.
    void drawConnected(const std::vector<QPoint> &device, quint32 color);
    void usePen(quint32 color);
    void useBrush();

    QPaintDevice &m_device;
    Kind m_kind;
    QPainter m_painter;
    double m_currentX = 0;
    double m_currentY = 0;
    quint32 m_foreColor = 0;
    quint32 m_backColor = 0xFFFFFF;
    quint32 m_fillColor = 0;
    int m_fillStyle = FillTransparent;
    int m_drawWidth = 1;
    int m_drawStyle = DrawSolid;
    QFont m_font;
    // Measures and laid-out texts of the current font, kept until it changes: a graph prints the
    // same flags and labels many times.
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable QHash<QString, qreal> m_widths;
    QHash<QString, QStaticText> m_texts;
    bool m_painterFont = false; // the painter has the current font
};

// An image for a screen surface: `width` x `height` pixels at the screen's dots per inch, filled
// with `background` (a Windows colour value).
QImage ScreenImage(int width, int height, quint32 background);
