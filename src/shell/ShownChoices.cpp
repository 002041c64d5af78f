/*
 * Holds one closure for each control added; it asks a callback for the value shown and changes the
 * control, its signals blocked, only where the two differ. Controls are held by reference, so they
 * must outlive the calls of showShown.
 */
#include "shell/ShownChoices.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

void ShownChoices::add(QAbstractButton &control, std::function<bool()> shown)
{
    m_putBacks.push_back([&control, shown = std::move(shown)] {
        const bool ticked = shown();
        if (control.isChecked() == ticked)
            return;
        const QSignalBlocker quiet(control);
        // An option button is cleared by ticking the option shown, which its group unticks it for.
        control.setChecked(ticked);
    });
}

void ShownChoices::add(QComboBox &control, std::function<int()> shown)
{
    m_putBacks.push_back([&control, shown = std::move(shown)] {
        const int entry = shown();
        if (control.currentIndex() == entry)
            return;
        const QSignalBlocker quiet(control);
        control.setCurrentIndex(entry);
    });
}

void ShownChoices::add(QTreeWidget &control, std::function<QTreeWidgetItem *()> shown)
{
    m_putBacks.push_back([&control, shown = std::move(shown)] {
        QTreeWidgetItem *item = shown();
        // Current item and selection are separate in a tree: the right item may be current yet
        // unselected, or none current while some are still selected. Both must agree before the
        // tree is left alone.
        if (control.currentItem() == item && (item ? item->isSelected() : control.selectedItems().isEmpty()))
            return;
        const QSignalBlocker quiet(control);
        control.setCurrentItem(item);
        if (!item)
            control.clearSelection();
    });
}

void ShownChoices::showShown() const
{
    for (const std::function<void()> &putBack : m_putBacks)
        putBack();
}
