#pragma once

#include <QColor>
#include <QWidget>

// A round status lamp: a filled circle with a border of its own colour.
class StatusLamp : public QWidget
{
    Q_OBJECT

public:
    explicit StatusLamp(QWidget *parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &colour);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill{160, 160, 160};
    QColor m_border{128, 128, 128};
};
