#pragma once

#include <QLabel>

// A caption that, when its text does not fit its room, shows the text cut short with an ellipsis
// (the whole text in its tool tip). text() always holds the whole caption.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget *parent = nullptr);

    // The width in pixels that the text may take, when the controls beside the label leave less
    // than its own width; -1 for the label's own width.
    void setRoom(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_room = -1;
};
