#include "platform/OptionChoice.h"

#include <QAbstractButton>

OptionChoice::OptionChoice(QObject *owner, std::initializer_list<QAbstractButton *> options) : QButtonGroup(owner)
{
    setExclusive(true);
    int id = 0;
    for (QAbstractButton *option : options)
        addButton(option, id++);
    // Every click, by mouse or keyboard, is pressed before it is clicked; the choice it found then
    // tells whether the click changed it.
    connect(this, &QButtonGroup::idPressed, this, [this] { m_chosenAtPress = checkedId(); });
    connect(this, &QButtonGroup::idClicked, this, [this](int id) {
        if (id != m_chosenAtPress && id == checkedId())
            emit chosen(id);
    });
}

void OptionChoice::clear()
{
    // An exclusive group refuses to clear its chosen option.
    setExclusive(false);
    for (QAbstractButton *option : buttons())
        option->setChecked(false);
    setExclusive(true);
}
