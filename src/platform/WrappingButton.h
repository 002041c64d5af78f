#pragma once

#include <QPushButton>

// A push button that breaks its caption into lines at word boundaries when the caption is wider
// than the button, as the program's command buttons always have. text() keeps the caption whole.
class WrappingButton : public QPushButton
{
    Q_OBJECT

public:
    explicit WrappingButton(const QString &text, QWidget *parent = nullptr) : QPushButton(text, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
