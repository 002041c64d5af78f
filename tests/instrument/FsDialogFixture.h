#pragma once

#include "InstrumentSamples.h"

#include "instrument/clsInstrument.h"
#include "instrument/frmFsDialog.h"
#include "platform/FlexGrid.h"
#include "platform/dialogs.h"
#include "support/EventLoop.h"
#include "support/SavedProgramState.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The detail-settings dialog opened on an instrument whose lists hold "S<i>" and "U<i>" in the
// first entries, with every change flag lowered; message boxes and file dialogs are answered by
// the script.
class FsDialogFixture
{
public:
    static constexpr int kNamedEntries = 4;

    FsDialogFixture()
    {
        for (int i = 0; i < kNamedEntries; ++i) {
            instrument.setStationList(i, QStringLiteral("S%1").arg(i));
            instrument.setUserList(i, QStringLiteral("U%1").arg(i));
        }
        instrument.ClearChangeFlags();
    }

    void open()
    {
        dialog.setInstrument(&instrument);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    FlexGrid *station() const { return grid("vfgStation"); }
    FlexGrid *user() const { return grid("vfgUser"); }
    FlexGrid *grid(const char *name) const { return dialog.findChild<FlexGrid *>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return dialog.findChild<QPushButton *>(QLatin1String(name)); }
    QLabel *label(const char *name) const { return dialog.findChild<QLabel *>(QLatin1String(name)); }
    QString spaceCount() const { return label("lblSpaceCount")->text(); }

    // Opens the editor of a cell with F2; the line editor, nullptr when none opened.
    static QLineEdit *editCell(FlexGrid *grid, int row, int col = 1)
    {
        grid->setFocus();
        grid->setCurrentCell(row, col);
        QTest::keyClick(grid, Qt::Key_F2);
        return grid->isEditing() ? qobject_cast<QLineEdit *>(QApplication::focusWidget()) : nullptr;
    }
    // Enter in the editor; the text reaches the cell once the event loop has run.
    static void commit(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        eventloop::letRun();
    }
    // Replaces a name the way a paste does (no key is typed) and closes the editor.
    static void pasteName(FlexGrid *grid, int row, const QString &name)
    {
        QLineEdit *editor = editCell(grid, row);
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(name);
        commit(editor);
    }
    // Types a name into an emptied cell and closes the editor.
    static void typeName(FlexGrid *grid, int row, const QString &name)
    {
        QLineEdit *editor = editCell(grid, row);
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, name);
        commit(editor);
    }

    void clickOk() { QTest::mouseClick(button("cmdOK"), Qt::LeftButton); }

    SavedProgramState saved;
    dialogs::Script script;
    clsInstrument instrument;
    frmFsDialog dialog;
};
