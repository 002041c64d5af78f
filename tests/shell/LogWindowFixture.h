#pragma once

// The main window started in a fresh start folder, for the tests of its Log In/Out page: stored
// logs are written straight into its database (support/StoredLogs.h), the page is opened through
// its page button, and the tree, list and grid are read back as texts.

#include "StartFolderFixture.h"

#include "core/Globals.h"
#include "core/ProgramPassword.h"
#include "core/TextResources.h"
#include "core/modMain.h"
#include "logviews/LogList.h"
#include "logviews/LogTree.h"
#include "pages/LogPage.h"
#include "platform/FlexGrid.h"
#include "platform/PageControls.h"
#include "platform/dialogs.h"
#include "shell/frmMain.h"
#include "support/EventLoop.h"
#include "support/StoredLogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

class LogWindowFixture
{
public:
    static constexpr const char *kPassword = "Secret";

    LogWindowFixture()
    {
        modMain::setTextLanguage(modMain::TextLanguage::English);
        Globals::StartFolder = m_start.path();
        m_window = std::make_unique<frmMain>();
        if (!m_window->Load())
            qFatal("LogWindowFixture: the window did not start");
        modMain::SetProgramPassword(QString::fromLatin1(kPassword));
    }
    ~LogWindowFixture()
    {
        m_window->cmdInst[5]->click();
        m_window.reset();
    }
    LogWindowFixture(const LogWindowFixture &) = delete;
    LogWindowFixture &operator=(const LogWindowFixture &) = delete;

    // The window goes (its closing question answered Yes) and the program starts again in the same
    // start folder; the script keeps what is asked from then on, the start's notice told once the
    // new window is first activated.
    void restart()
    {
        m_window->cmdInst[5]->click();
        m_window.reset();
        m_script.clear();
        m_window = std::make_unique<frmMain>();
        if (!m_window->Load())
            qFatal("LogWindowFixture: the window did not start again");
        m_window->Form_Activate();
        eventloop::letRun();
    }

    frmMain &window() { return *m_window; }
    LogPage &page() { return *m_window->pages.log; }
    QTreeWidget &tree() { return *page().tvwLog; }
    QTreeWidget &list() { return *page().lvwLog; }
    dialogs::Script &script() { return m_script; }
    QString path(const QString &name) const { return m_start.filePath(name); }

    // Stores the logs and sends the window's notice, as a store does: the tree is rebuilt the next
    // time the page opens.
    void store(const QList<StoredLog> &logs, int detailRows = 2)
    {
        StoredLogs(Globals::DatabasePath).add(logs, detailRows);
        m_window->storedLogs().send(StoredLogsNotice::Change::Stored);
    }

    // Groups the tree as the settings file does, the boxes ticked for it without their click.
    void group(bool bySerialNo, bool byStationID, bool byUserID)
    {
        m_window->logPage().setGrouping({bySerialNo, byStationID, byUserID});
        m_window->showShownChoices();
        m_window->logPage().markTreeDirty();
    }

    void openPage() { m_window->cmdInst_Click(2); }

    // The tree as lines of captions, two blanks deeper per level; of any tree, the same.
    QStringList treeLines() { return treeLines(tree()); }
    static QStringList treeLines(QTreeWidget &tree)
    {
        QStringList lines;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            int depth = 0;
            for (const QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
                ++depth;
            lines << QString(2 * depth, QLatin1Char(' ')) + (*it)->text(0);
        }
        return lines;
    }

    // The node at the end of a path of captions separated by "|" ("KV-Dorin|SN1|01/24").
    QTreeWidgetItem *node(const QString &path)
    {
        const QStringList captions = path.split(QLatin1Char('|'));
        QTreeWidgetItem *found = nullptr;
        for (const QString &caption : captions) {
            const int count = found ? found->childCount() : tree().topLevelItemCount();
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem *candidate = found ? found->child(i) : tree().topLevelItem(i);
                if (candidate->text(0) == caption)
                    next = candidate;
            }
            if (!next)
                qFatal("LogWindowFixture: no node %s", qPrintable(path));
            found = next;
        }
        return found;
    }
    QString key(const QString &path) { return logtree::NodeKey(*node(path)); }

    // One column of the list, row by row.
    QStringList listColumn(int column)
    {
        QStringList texts;
        for (int i = 0; i < list().topLevelItemCount(); ++i)
            texts << list().topLevelItem(i)->text(column);
        return texts;
    }
    QStringList listKeys()
    {
        QStringList keys;
        for (int i = 0; i < list().topLevelItemCount(); ++i)
            keys << loglist::ItemKey(*list().topLevelItem(i));
        return keys;
    }
    QStringList listHeader()
    {
        QStringList captions;
        for (int k = 0; k < list().columnCount(); ++k)
            captions << list().headerItem()->text(k);
        return captions;
    }
    // The detail grid's rows, each its cells joined by "|"; of any grid, the same.
    QStringList gridRows() { return gridRows(*page().vfgLog); }
    static QStringList gridRows(const FlexGrid &grid)
    {
        QStringList rows;
        for (int r = 0; r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // What the Log In/Out page and the window show: the tree, the list and their highlights, the
    // detail grid, the grouping boxes, View Data, the browsed log, the page on view, the Delete menu.
    QStringList screen()
    {
        const auto keyOf = [](const QTreeWidgetItem *item, bool inTree) {
            return !item ? QStringLiteral("-") : inTree ? logtree::NodeKey(*item) : loglist::ItemKey(*item);
        };
        QStringList shown = treeLines();
        shown << QStringLiteral("tree at ") + keyOf(tree().currentItem(), true);
        shown << listHeader().join(QLatin1Char('|')) << listKeys();
        shown << QStringLiteral("list at ") + keyOf(list().currentItem(), false);
        shown << gridRows();
        for (const QCheckBox *box : page().chkLog)
            shown << QStringLiteral("box %1").arg(box->isChecked());
        shown << QStringLiteral("View Data %1").arg(page().cmdDetail->isEnabled());
        const BrowseDatasType &browsed = m_window->BrowseDatas;
        shown << QStringLiteral("browsed %1 %2 %3")
                     .arg(browsed.Types ? logtype::Code(*browsed.Types) : 0)
                     .arg(browsed.SeqNo)
                     .arg(browsed.ModelName());
        for (int k = 0; k < MainPages::count; ++k)
            shown << QStringLiteral("page %1 %2").arg(k).arg(m_window->pages.fraMenu(k)->isVisible());
        shown << QStringLiteral("menu %1").arg(page().mnuDeletes->isVisible());
        return shown;
    }

    // The next password window is answered with `typed` and Continue, then closed if it stays open;
    // over any window, the same.
    void answerPassword(const QString &typed) { answerPassword(*m_window, typed); }
    static void answerPassword(QWidget &window, const QString &typed)
    {
        // Goes with the window: an answer that no password window took does not reach a later test.
        QTimer::singleShot(0, &window, [typed] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                qFatal("LogWindowFixture: no password window");
            dialog->findChild<QLineEdit *>(QStringLiteral("txtPass"))->setText(typed);
            dialog->findChild<QPushButton *>(QStringLiteral("cmdPass_0"))->click();
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // Runs the Delete menu for the key, with the password typed and the answers queued.
    void deleteKey(const QString &key, const QString &typed = QString::fromLatin1(kPassword))
    {
        pagecontrols::setTag(page().mnuDelete, key);
        answerPassword(typed);
        page().mnuDelete->trigger();
    }

private:
    StartFolderFixture m_start;
    dialogs::Script m_script;
    std::unique_ptr<frmMain> m_window;
};
