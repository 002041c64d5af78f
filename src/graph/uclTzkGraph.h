#pragma once

#include "graph/GraphData.h"

#include <QCursor>
#include <QDateTime>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPointF>

#include <memory>
#include <optional>

class CursorLine;
class GraphPicture;
class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class TwipsSurface;

// The trend graph: series of values over one shared time axis of up to 16,361 points, with event
// marks and flags per series and one common flag row, drawn with scales, titles, a cursor line
// with a value readout, zoom with a scroll bar and event markers, on its own picture or on a
// surface the host gives it (a printer page).
//
// Hosts fill it in this order: Clear; AddSample once per series; setvalueX and setvalueY per time
// point; setEventX and setEventFlag per event and setEventCount per series; setSampleCount; the
// view settings; Refresh. The plot is drawn by Refresh, and by a resize while AutoRedraw is on;
// between them the picture keeps its image, and the cursor line and readout move over it.
//
// An index outside the arrays throws Failure OutOfRange and changes nothing. Times are whole
// seconds since time point 0; coordinates are twips of the drawing surface; colours are Windows
// colour values. The events to the host carry references that a handler may change, so they must
// be connected directly.
class uclTzkGraph : public QFrame
{
    Q_OBJECT

public:
    explicit uclTzkGraph(QWidget *parent = nullptr);
    ~uclTzkGraph() override;

    // ---------------------------------------------------------------- series store
    // Adds a series and returns its index: 0 for the first after Clear, then the next. A later
    // series named exactly "Temperature" is stored as "Temp.". Empty formats are not stored.
    qint32 AddSample(const QString &names, quint32 Colors = 0, const QString &unit = QString(),
                     const QString &Formats = QString(), float FullScale = 10, const QString &Formats_l = QString(),
                     float FullScale_l = 0);
    // Empties series, values, events, flags, counts and the notice; time axis, zoom, window,
    // titles and view settings stay.
    void Clear();
    // The series count n (1 also while there is none); record n is a spare.
    qint32 SampleDataCount() const { return m_data.seriesBound(); }
    qint32 MaxSamples() const { return graphdata::kTimePoints - 1; }
    qint32 MaxEvents() const { return graphdata::kWritableEvents; }

    QString ValueName(qint32 Index) const;
    void setValueName(qint32 Index, const QString &NewValue);
    quint32 ValueColor(qint32 Index) const;
    void setValueColor(qint32 Index, quint32 NewValue);
    bool SampleVisible(qint32 SampleNum) const;
    void setSampleVisible(qint32 SampleNum, bool NewValue);
    QString FormatY(qint32 SampleNum = 0) const;
    void setFormatY(const QString &NewValue) { setFormatY(0, NewValue); }
    void setFormatY(qint32 SampleNum, const QString &NewValue);
    double MinY(qint32 SampleNum = 0) const;
    void setMinY(double NewValue) { setMinY(0, NewValue); }
    void setMinY(qint32 SampleNum, double NewValue);
    double MaxY(qint32 SampleNum = 0) const;
    void setMaxY(double NewValue) { setMaxY(0, NewValue); }
    void setMaxY(qint32 SampleNum, double NewValue);
    double PosYStp(qint32 SampleNum = 0) const;

    // Time point `Index` (0 to 16360); its seconds are counted from time point 0, so that one is
    // written first.
    QDateTime valueX(qint32 Index) const;
    void setvalueX(qint32 Index, const QDateTime &NewValue);
    // As valueX; the let ignores 16360 and above and raises SampleCount to Number.
    QDateTime DataX(qint32 Number) const { return valueX(Number); }
    void setDataX(qint32 Number, const QDateTime &NewValue);
    float valueY(qint32 Index, qint32 Number) const;
    void setvalueY(qint32 Index, qint32 Number, float NewValue);
    qint32 SampleCount() const { return m_data.SampleCount; }
    void setSampleCount(qint32 NewValue) { m_data.SampleCount = NewValue; }

    // Events of series GasNo (0 to n); writes from index 2048 on are ignored.
    QDateTime EventX(qint32 GasNo, qint32 Number) const;
    void setEventX(qint32 GasNo, qint32 Number, const QDateTime &NewValue);
    qint32 EventCount(qint32 GasNo) const;
    void setEventCount(qint32 GasNo, qint32 NewValue);
    // A series index at or above n addresses the common flag row, whose entry i belongs to time
    // point i.
    QString EventFlag(qint32 SampleNum, qint32 Index) const;
    void setEventFlag(qint32 SampleNum, qint32 Index, const QString &NewValue);
    bool EventVisible(qint32 SampleNum) const;
    void setEventVisible(qint32 SampleNum, bool NewValue);

    // ---------------------------------------------------------------- view settings
    double MinX() const { return m_data.MinX; }
    void setMinX(double NewValue) { m_data.MinX = NewValue; }
    double MaxX() const { return m_data.MaxX; }
    void setMaxX(double NewValue) { m_data.MaxX = NewValue; }
    // Every paint sets the time format back to "mm/dd hh:nn:ss".
    const QString &FormatX() const { return m_data.FormatX; }
    void setFormatX(const QString &NewValue) { m_data.FormatX = NewValue; }
    const QString &ScaleXFormat() const { return FormatX(); }
    void setScaleXFormat(const QString &NewValue) { setFormatX(NewValue); }
    const QString &TitleTop() const { return m_data.TitleTop; }
    void setTitleTop(const QString &NewValue) { m_data.TitleTop = NewValue; }
    const QString &TitleBottom() const { return m_data.TitleBottom; }
    void setTitleBottom(const QString &NewValue) { m_data.TitleBottom = NewValue; }
    // While it is not empty, a text said in the plot's place: centred in the frame, under the
    // titles, broken into lines that fit. A host sets it for data it cannot give the graph (a trend
    // whose dates go backwards); no scale, line, mark or cursor is drawn then, whatever the time
    // points.
    const QString &Notice() const { return m_data.Notice; }
    void setNotice(const QString &NewValue) { m_data.Notice = NewValue; }
    quint32 ScaleColor() const { return m_data.ScaleColor; }
    void setScaleColor(quint32 NewValue) { m_data.ScaleColor = NewValue; }
    float DrawLineWidth() const { return m_data.DrawLineWidth; }
    void setDrawLineWidth(float vData) { m_data.DrawLineWidth = vData; }
    float ScaleLineWidth() const { return m_data.ScaleLineWidth; }
    void setScaleLineWidth(float vData) { m_data.ScaleLineWidth = vData; }
    double PosXStp() const { return m_data.PosXStp; }
    // The zoom factor; setting it (with two time points or more) shows the first part of the time
    // axis and the scroll bar over the rest. The factor used is read back.
    qint16 Zoom() const { return m_data.Zoom; }
    void setZoom(qint16 NewValue);

    // The surface the graph draws on: its own picture (nullptr, the default) or one the host
    // keeps alive while it is set, such as a printer page. On a foreign surface the plot goes into
    // the area SetDrawLeft, SetDrawTop, SetDrawWidth, SetDrawHeight (twips of that surface; a size
    // of 0 takes the control's).
    TwipsSurface *DrawObj() const { return m_drawObj; }
    void setDrawObj(TwipsSurface *vData) { m_drawObj = vData; }
    double SetDrawLeft() const { return m_data.SetDrawLeft; }
    void setSetDrawLeft(double vData) { m_data.SetDrawLeft = vData; }
    double SetDrawTop() const { return m_data.SetDrawTop; }
    void setSetDrawTop(double vData) { m_data.SetDrawTop = vData; }
    double SetDrawWidth() const { return m_data.SetDrawWidth; }
    void setSetDrawWidth(double vData) { m_data.SetDrawWidth = vData; }
    double SetDrawHeight() const { return m_data.SetDrawHeight; }
    void setSetDrawHeight(double vData) { m_data.SetDrawHeight = vData; }

    // ---------------------------------------------------------------- appearance
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool NewValue) { m_autoRedraw = NewValue; }
    quint32 BackColor() const;
    void setBackColor(quint32 NewValue);
    // 0 flat, 1 3-D; BorderStyle 0 none, 1 single. Both start as 1.
    qint16 Appearance() const { return m_appearance; }
    void setAppearance(qint16 vData);
    qint16 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 vData);
    bool Enabled() const { return isEnabled(); }
    quint32 CursorColor() const;
    void setCursorColor(quint32 NewColor);
    // The cursor line and the readout are shown or hidden together; a notice hides both.
    bool CursorVisible() const { return m_cursorVisible; }
    void setCursorVisible(bool NewValue);
    // The font of the picture, which the graph measures and draws with on its own picture. The
    // picture takes the control's font (QWidget::setFont).
    QFont Font() const;
    // 0 the default pointer, 99 the custom one (MouseIcon), 1 to 15 the standard pointers.
    qint16 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 vals);
    const QPixmap &MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &vals);
    void PopupMenu(QMenu &Menu, std::optional<QPointF> at = std::nullopt, QAction *DefaultMenu = nullptr);

    // ---------------------------------------------------------------- drawing
    // Draws the whole graph on its surface now, whatever AutoRedraw.
    void Refresh();
    // Clears the own picture.
    void Cls();
    // The own picture's image, without the cursor line and readout.
    QImage Picture() const;
    double CurrentX() const;
    double CurrentY() const;
    double TextWidth(const QString &s) const;
    double TextHeight(const QString &s) const;

    // Conversions with the layout of the last paint.
    double xPos(double vals) const;
    double yPos(double vals, qint32 SampleNum = 0) const;
    double xData(double vals) const;
    double yData(double vals, qint32 SampleNum = 0) const;

    // ---------------------------------------------------------------- cursor
    qint32 CursorIndex() const { return m_data.CursorIndex; }
    // The event mark the last paint drew nearest to (valueX seconds, valueY twips); EvtName is
    // empty and EvtDate the zero date when none is near.
    void SearchEvent(double valueX, qint32 valueY, QDateTime &EvtDate, QString &EvtName) const;

signals:
    void Click();
    void DblClick();
    // Key codes as the program's handlers know them (37 to 40 the arrow keys); Shift holds 1 for
    // Shift, 2 for Ctrl, 4 for Alt. A handler that sets KeyCode to 0 stops the graph's own use.
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    // Button 1 left, 2 right, 4 middle; X and Y in twips of the picture. After MouseDown the
    // cursor moves to the time point after X as the handler left it.
    void MouseDown(qint16 &Button, qint16 &Shift, double &X, double &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, double &X, double &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, double &X, double &Y);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint32 checkedSeries(qint32 index) const;     // 0 to n
    static qint32 checkedAnySeries(qint32 index); // 0 and above: n and above address the common row
    static qint32 checkedPoint(qint32 index);     // 0 to 16360
    static qint32 checkedEvent(qint32 index);     // 0 to 2048
    // Series 0 to n (the spare record n included).
    const GraphSeries &record(qint32 series) const;
    GraphSeries &record(qint32 series);
    // Series 0 to n - 1; nothing for n and above, where the lets are ignored.
    const GraphSeries *seriesBelowBound(qint32 series) const;
    GraphSeries *seriesBelowBound(qint32 series);

    // The paint pass: layout, scales, lines, event marks and cursor on the drawing surface.
    void paintPass();
    TwipsSurface &surface() const;
    TwipsSurface &ownSurface() const;
    void fitPicture();
    void placeScrollBar();
    void ShowCursor();
    // The cursor line and readout as CursorVisible asks, unless a notice stands in the plot's place.
    void showCursorParts();
    void scrolled(int position);
    void keyDown(qint16 keyCode, qint16 shift);
    void mouseEvent(QEvent *event);
    void updateFrame();
    double innerWidth() const;
    double innerHeight() const;

    GraphData m_data;
    GraphPicture *m_picture = nullptr;
    CursorLine *m_cursorLine = nullptr;
    QLabel *m_readout = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    TwipsSurface *m_drawObj = nullptr;
    bool m_cursorVisible = true;
    bool m_autoRedraw = true;
    bool m_refreshPending = false;
    qint16 m_appearance = 1;
    qint16 m_borderStyle = 1;
    qint16 m_mousePointer = 0;
    QPixmap m_mouseIcon;
};
