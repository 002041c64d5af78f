#pragma once

#include <QButtonGroup>

#include <initializer_list>

class QAbstractButton;

// Option buttons that make one choice of their own, whatever other option buttons share their
// container (Qt's automatic exclusivity looks at every option button below the container, so a
// checked option in a frame beside them would let a click clear the chosen one). Once one option
// is chosen exactly one stays chosen: clicking the chosen one keeps it. `chosen` tells of a click
// that changed the choice; a click on the option already chosen, or choosing from code, tells
// nothing.
class OptionChoice : public QButtonGroup
{
    Q_OBJECT

public:
    // The options' ids are their places in `options`, from 0.
    OptionChoice(QObject *owner, std::initializer_list<QAbstractButton *> options);

    // Leaves no option chosen, as before the first choice.
    void clear();

signals:
    void chosen(int id);

private:
    int m_chosenAtPress = -1;
};
