#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

// What keeps a window's border from being fixed, as the window manager reads it: a minimise or
// maximise button asked for, or a least or largest size other than the window's size. Empty when
// nothing does. Header-only.
inline QString borderNotFixed(const QWidget &window)
{
    const auto sizeText = [](const QSize &size) {
        return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    };
    if (window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        return QStringLiteral("asks for a minimise or maximise button");
    if (window.minimumSize() != window.size() || window.maximumSize() != window.size())
        return QStringLiteral("sized %1 between %2 and %3")
            .arg(sizeText(window.size()), sizeText(window.minimumSize()), sizeText(window.maximumSize()));
    return QString();
}
