#pragma once

#include <QWidget>

// Stands where the trend graph of the data view page goes: a white plotting surface.
class GraphPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit GraphPlaceholder(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
