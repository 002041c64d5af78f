#pragma once

#include <QWidget>

// Stands where the trend graph of the data view page goes: a white plotting surface.
class GraphPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit GraphPlaceholder(QWidget *parent = nullptr);

    // The drawing colour of a series (a Windows colour value); a series number the graph does not
    // hold is ignored, and the placeholder holds none.
    void setValueColor(int, quint32) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
