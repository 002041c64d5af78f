#pragma once

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

// Each time a window of the given object name is put up on the screen ("shown") or taken down
// ("hidden"), in order, while this lives. A window manager manages a window put up again anew, so
// a window taken down and put up again amid an operation can go missing on a real screen.
class WindowAppearances : public QObject
{
public:
    explicit WindowAppearances(const QString &windowName) : m_name(windowName) { qApp->installEventFilter(this); }

    const QStringList &seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool showOrHide = event->type() == QEvent::Show || event->type() == QEvent::Hide;
        if (showOrHide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
            && watched->objectName() == m_name)
            m_seen << (event->type() == QEvent::Show ? QStringLiteral("shown") : QStringLiteral("hidden"));
        return false;
    }

private:
    QString m_name;
    QStringList m_seen;
};
