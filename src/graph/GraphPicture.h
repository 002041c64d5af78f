#pragma once

#include "platform/TwipsSurface.h"

#include <QImage>
#include <QWidget>

// The graph's picture box (picGraph): a persistent image that the graph draws on through a twips
// surface and that a paint only copies to the screen, so that what lies over it (the cursor line,
// the readout) moves without drawing the plot again. Mouse, key and focus events are the graph's
// (its event filter).
class GraphPicture : public QWidget
{
    Q_OBJECT

public:
    explicit GraphPicture(QWidget *parent = nullptr);

    // The surface on the image; its painter is ended before the image is shown or copied.
    TwipsSurface &surface() { return m_surface; }
    const QImage &image() const { return m_image; }
    // A new image of the widget's size when the size changed, filled with the back colour.
    void fitImage();
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    TwipsSurface m_surface;
};

// The cursor line (linCursor): a vertical line between two points given in twips of the picture,
// solid (border style 1) or dotted (3).
class CursorLine : public QWidget
{
    Q_OBJECT

public:
    enum { Solid = 1, Dotted = 3 };

    explicit CursorLine(QWidget *parent = nullptr);

    quint32 BorderColor() const { return m_color; }
    void setBorderColor(quint32 color);
    int BorderStyle() const { return m_style; }
    void setBorderStyle(int style);
    double X1() const { return m_x; }
    double Y1() const { return m_top; }
    double Y2() const { return m_bottom; }
    void place(double x, double top, double bottom);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 m_color;
    int m_style = Dotted;
    double m_x = 0;
    double m_top = 0;
    double m_bottom = 0;
};
