#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <optional>

// What keeps a window's border from being fixed, as the window manager reads it: a minimise or
// maximise button asked for, or a least or largest size other than the window's size. Empty when
// nothing does. Header-only.
inline QString borderNotFixed(Qt::WindowFlags flags, const QSize &size, const QSize &least, const QSize &largest)
{
    const auto sizeText = [](const QSize &size) {
        return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    };
    if (flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        return QStringLiteral("asks for a minimise or maximise button");
    if (least != size || largest != size)
        return QStringLiteral("sized %1 between %2 and %3").arg(sizeText(size), sizeText(least), sizeText(largest));
    return QString();
}

inline QString borderNotFixed(const QWidget &window)
{
    return borderNotFixed(window.windowFlags(), window.size(), window.minimumSize(), window.maximumSize());
}

// What kept a window's border from being fixed as its native window first showed, that is as the
// window system was about to map it: a window manager may read the least and the largest size only
// there (openbox, when it frames the window, decides whether it offers a maximise). Made before the
// window first shows; the window outlives it.
class BorderAtFirstShow : public QObject
{
public:
    explicit BorderAtFirstShow(const QWidget &window) : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // As borderNotFixed tells it; a text of its own while the window has not shown.
    QString notFixed() const { return m_notFixed.value_or(QStringLiteral("not shown yet")); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QWindow *native = m_window.windowHandle();
        if (!m_notFixed && event->type() == QEvent::Show && native && watched == native)
            m_notFixed = borderNotFixed(native->flags(), native->size(), native->minimumSize(), native->maximumSize());
        return false;
    }

private:
    const QWidget &m_window;
    std::optional<QString> m_notFixed;
};
