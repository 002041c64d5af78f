#pragma once

#include <QPushButton>

// A push button whose caption breaks into lines where it holds a run of blanks ("Export      csv
// file" shows as "Export" over "csv file"), drawn smaller where the lines would not fit the button.
// text() stays the caption as given.
class CaptionButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // The caption as it is drawn, lines separated by "\n".
    static QString shownCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;
};
