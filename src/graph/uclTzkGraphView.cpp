// The trend graph as a control: its children, appearance, drawing surfaces and paint pass.

#include "graph/uclTzkGraph.h"

#include "graph/GraphDrawing.h"
#include "graph/GraphLayout.h"
#include "graph/GraphPicture.h"
#include "platform/TwipsSurface.h"
#include "platform/twips.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>

#include <array>

namespace {

constexpr double kScrollBarGap = 60; // twips between the scroll bar and the control's bottom

} // namespace

// Makes the child widgets and hands them to Qt parents, which delete them. The cursor line and the
// readout lie on the picture, so their positions count from its corner; the scroll bar lies on the
// control itself.
uclTzkGraph::uclTzkGraph(QWidget *parent) : QFrame(parent)
{
    m_picture = new GraphPicture(this);
    m_cursorLine = new CursorLine(m_picture);
    m_readout = new QLabel(m_picture);
    m_readout->setObjectName(QStringLiteral("lblMsg"));
    // Lets the mouse through to the picture, so that a click on the readout still reaches
    // eventFilter and moves the cursor.
    m_readout->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    m_scrollBar->setObjectName(QStringLiteral("hslWidth"));
    // Stays hidden until setZoom gets a zoom above 1.
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &uclTzkGraph::scrolled);
    m_picture->installEventFilter(this);
    // Needs the picture and the scroll bar to exist, since it ends in fitPicture, which uses both.
    updateFrame();
    fitPicture();
}

uclTzkGraph::~uclTzkGraph() = default;

// ---------------------------------------------------------------- appearance

void uclTzkGraph::setBackColor(quint32 NewValue)
{
    m_picture->surface().setBackColor(NewValue);
    // Only asks for a repaint of the picture; no paint pass is run here.
    m_picture->update();
}

quint32 uclTzkGraph::BackColor() const
{
    return m_picture->surface().BackColor();
}

void uclTzkGraph::setAppearance(qint16 vData)
{
    m_appearance = vData;
    updateFrame();
}

void uclTzkGraph::setBorderStyle(qint16 vData)
{
    m_borderStyle = vData;
    updateFrame();
}

void uclTzkGraph::updateFrame()
{
    // Border style 0 wins over the appearance. With any other style, appearance 0 gives a flat box
    // and every other value a sunken panel.
    if (m_borderStyle == 0)
        setFrameStyle(QFrame::NoFrame);
    else if (m_appearance == 0)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Another frame can change contentsRect, so the picture has to be fitted again.
    fitPicture();
}

quint32 uclTzkGraph::CursorColor() const
{
    return m_cursorLine->BorderColor();
}

void uclTzkGraph::setCursorColor(quint32 NewColor)
{
    m_cursorLine->setBorderColor(NewColor);
}

void uclTzkGraph::setCursorVisible(bool NewValue)
{
    m_cursorVisible = NewValue;
    showCursorParts();
}

void uclTzkGraph::showCursorParts()
{
    // A notice hides both parts without changing m_cursorVisible, so they come back with the first
    // paint pass after the notice is gone.
    const bool shown = m_cursorVisible && m_data.Notice.isEmpty();
    m_cursorLine->setVisible(shown);
    m_readout->setVisible(shown);
}

QFont uclTzkGraph::Font() const
{
    return m_picture->font();
}

void uclTzkGraph::setMousePointer(qint16 vals)
{
    // The index is the pointer value, from 0 to 15. Entry 0 only keeps the others in place,
    // because 0 is handled by unsetCursor below.
    static const std::array<Qt::CursorShape, 16> kStandard{
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor};
    // Kept even if it has no shape yet, so that setMouseIcon can apply it again.
    m_mousePointer = vals;
    // The value 99 asks for the icon. While there is none, 99 lies outside the table and the
    // picture goes back to its inherited cursor.
    if (vals == 99 && !m_mouseIcon.isNull())
        m_picture->setCursor(QCursor(m_mouseIcon));
    else if (vals > 0 && vals < qint16(kStandard.size()))
        m_picture->setCursor(kStandard[std::size_t(vals)]);
    else
        m_picture->unsetCursor();
}

void uclTzkGraph::setMouseIcon(const QPixmap &vals)
{
    m_mouseIcon = vals;
    // With the pointer at 99 the new icon shows at once; with another value the same shape is just
    // set again.
    setMousePointer(m_mousePointer);
}

void uclTzkGraph::PopupMenu(QMenu &Menu, std::optional<QPointF> at, QAction *DefaultMenu)
{
    if (DefaultMenu)
        Menu.setDefaultAction(DefaultMenu);
    // The given point is in twips from the picture's corner. Without one the menu opens at the
    // mouse.
    const QPoint where =
        at ? m_picture->mapToGlobal(QPoint(twips::toPixelsX(at->x()), twips::toPixelsY(at->y()))) : QCursor::pos();
    // Does not return until the menu is closed.
    Menu.exec(where);
}

// ---------------------------------------------------------------- surfaces

TwipsSurface &uclTzkGraph::ownSurface() const
{
    TwipsSurface &own = m_picture->surface();
    // Given on each call, so that text is measured and drawn in the font the picture has now.
    own.setFont(m_picture->font());
    return own;
}

TwipsSurface &uclTzkGraph::surface() const
{
    // When m_drawObj is set, measuring and drawing go to it instead of the picture.
    return m_drawObj ? *m_drawObj : ownSurface();
}

double uclTzkGraph::CurrentX() const
{
    return surface().CurrentX();
}

double uclTzkGraph::CurrentY() const
{
    return surface().CurrentY();
}

double uclTzkGraph::TextWidth(const QString &s) const
{
    return surface().TextWidth(s);
}

double uclTzkGraph::TextHeight(const QString &s) const
{
    return surface().TextHeight(s);
}

void uclTzkGraph::Cls()
{
    // Clears the picture even when m_drawObj is set; that surface is left alone.
    m_picture->clear();
}

QImage uclTzkGraph::Picture() const
{
    // Drawing is ended before the image is handed out, the same order as at the end of paintPass.
    m_picture->surface().end();
    return m_picture->image();
}

// ---------------------------------------------------------------- layout of the children

double uclTzkGraph::innerWidth() const
{
    return contentsRect().width() * twips::perPixelX();
}

double uclTzkGraph::innerHeight() const
{
    return contentsRect().height() * twips::perPixelY();
}

// The picture fills the control, less the scroll bar's strip while zoomed.
void uclTzkGraph::fitPicture()
{
    const QRect inner = contentsRect();
    int height = inner.height();
    // The strip is the bar's preferred height plus the gap. At 15 twips to the pixel the gap of 60
    // is 4 pixels.
    if (m_data.Zoom > 1)
        height -= m_scrollBar->sizeHint().height() + twips::toPixelsY(kScrollBarGap);
    // A height of at least 1 keeps the picture from getting an empty or negative size in a very
    // low control.
    m_picture->setGeometry(inner.left(), inner.top(), inner.width(), std::max(height, 1));
    m_picture->fitImage();
}

void uclTzkGraph::placeScrollBar()
{
    const QRect inner = contentsRect();
    const int height = m_scrollBar->sizeHint().height();
    // QRect::bottom() is one less than top plus height, hence the 1. With an inner height of 300,
    // a bar of 16 and a gap of 4, the bar starts at 280, just where the picture ends.
    m_scrollBar->setGeometry(inner.left(), inner.bottom() + 1 - height - twips::toPixelsY(kScrollBarGap), inner.width(),
                             height);
}

void uclTzkGraph::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitPicture();
    // isVisibleTo is also true while the control itself is not yet shown, when isVisible would say
    // false.
    if (m_scrollBar->isVisibleTo(this))
        placeScrollBar();
    paintPass();
}

// ---------------------------------------------------------------- paint pass

void uclTzkGraph::Refresh()
{
    // Lets this one pass through even when m_autoRedraw is off.
    m_refreshPending = true;
    paintPass();
    m_refreshPending = false;
}

void uclTzkGraph::paintPass()
{
    if (!m_autoRedraw && !m_refreshPending)
        return;
    // Emptied before the test for data, so that no marks or flags of an earlier drawing stay
    // behind when the pass stops there.
    m_data.DrawnMarks.clear();
    m_data.DrawnFlags.clear();
    // A size of 0 means none was given, and the picture's own is taken. Any other value is left as
    // it is.
    if (m_data.SetDrawWidth == 0)
        m_data.SetDrawWidth = m_picture->width() * twips::perPixelX();
    if (m_data.SetDrawHeight == 0)
        m_data.SetDrawHeight = m_picture->height() * twips::perPixelY();
    const bool notice = !m_data.Notice.isEmpty();
    // Leaves before clear(), so this pass does not touch the image.
    if (m_data.SampleCount <= 0 && !notice)
        return;
    // setZoom changes the zoom without fitting the picture, so the room for the scroll bar is made
    // here.
    fitPicture();
    m_picture->clear();
    TwipsSurface &target = surface();
    // On m_drawObj the graph fills the rectangle that was set; on the picture it fills the whole
    // surface.
    const graphlayout::Area area =
        m_drawObj ? graphlayout::Area{m_data.SetDrawLeft, m_data.SetDrawTop, m_data.SetDrawWidth, m_data.SetDrawHeight}
                  : graphlayout::Area{0, 0, target.ScaleWidth(), target.ScaleHeight()};
    graphlayout::CalcLayout(m_data, target, area);
    if (m_scrollBar->isVisibleTo(this))
        placeScrollBar();
    showCursorParts();
    // A notice wins over the graph. With neither a notice nor a positive XFactor the picture stays
    // blank.
    if (notice) {
        graphdrawing::DrawNotice(m_data, target);
    } else if (m_data.XFactor > 0) {
        graphdrawing::DrawGraph(m_data, target);
        // Has to follow the drawing: the readout keeps clear of DrawnFlags, which was emptied at
        // the start of this pass.
        ShowCursor();
    }
    m_picture->surface().end();
    m_picture->update();
}
