#pragma once

#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The choice controls of the main window's pages, each with what its page shows: the grouping boxes
// with the grouping of the log tree, the tree and the list with their entries shown, the history
// lists' view options with the view each list shows, the serial number box with the serial number
// whose events the Time page's table shows, the Automatic Mode boxes with the mode in force.
//
// The user changes a choice control before its command runs; a command that did not run (another
// one holds the command gate) or did not go through (its read refused) leaves the control showing
// a choice its page does not show. So after every command, whatever it did, each control is made to
// show what its page shows (showShown), whichever path of the command refused the choice: the
// class that owns a page keeps what it shows, and nothing else puts a control back.
class ShownChoices
{
public:
    // A box or an option button, ticked as `shown` says.
    void add(QAbstractButton &control, std::function<bool()> shown);
    // A list box, on the entry at the place `shown` gives (-1: none).
    void add(QComboBox &control, std::function<int()> shown);
    // A tree or a list, highlighting the item `shown` gives (null: none).
    void add(QTreeWidget &control, std::function<QTreeWidgetItem *()> shown);

    // Makes each control show what its page shows. A control already showing it is left as it is;
    // one put back sends no signal, so that no command runs for it.
    void showShown() const;

private:
    std::vector<std::function<void()>> m_putBacks;
};
