// The main window's side of the data view: its controls connected to its commands through the
// command gate, and the commands, kept under their names, handed over to the data view's commands
// (shell/DataViewCommands.h).

#include "shell/frmMain.h"

#include "graph/uclTzkGraph.h"
#include "logviews/EventSearch.h"
#include "pages/BrowsePage.h"
#include "pages/GridMouse.h"
#include "pages/LogPage.h"
#include "platform/OptionChoice.h"
#include "shell/DataViewCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

void frmMain::connectDataView()
{
    m_dataView = std::make_unique<DataViewCommands>(*this);
    BrowsePage &page = *pages.browse;
    connect(pages.log->cmdDetail, &QPushButton::clicked, this, [this] { runCommand([&] { cmdDetail_Click(); }); });
    connect(pages.log->chkRawData, &QCheckBox::clicked, this, [this] { runCommand([&] { chkRawData_Click(); }); });
    for (int k = 0; k < int(page.cmdBrowse.size()); ++k)
        connect(page.cmdBrowse[std::size_t(k)], &QPushButton::clicked, this,
                [this, k] { runCommand([&] { cmdBrowse_Click(k); }); });
    connect(page.viewChoice, &OptionChoice::chosen, this, [this] { runCommand([&] { optBrowse_Click(); }); });
    for (int k = 0; k < int(page.chkBrowse.size()); ++k)
        connect(page.chkBrowse[std::size_t(k)], &QCheckBox::clicked, this,
                [this, k] { runCommand([&] { chkBrowse_Click(k); }); });
    connect(page.chkEvent, &QCheckBox::clicked, this, [this] { runCommand([&] { chkEvent_Click(); }); });
    connect(page.chkOutline, &QCheckBox::clicked, this, [this] { runCommand([&] { chkOutline_Click(); }); });
    connect(page.cmbBrowse, &QComboBox::activated, this, [this] { runCommand([&] { cmbBrowse_Click(); }); });
    for (int k = 0; k < int(page.optIr.size()); ++k)
        connect(page.optIr[std::size_t(k)], &QRadioButton::clicked, this,
                [this, k] { runCommand([&] { optIr_Click(k); }); });
    connect(
        page.tzkGraph, &uclTzkGraph::MouseDown, this,
        [this](qint16 &button, qint16 &shift, double &x, double &y) {
            runCommand([&] { tzkGraph_MouseDown(button, shift, x, y); });
        },
        Qt::DirectConnection);
    connect(
        page.tzkGraph, &uclTzkGraph::MouseMove, this,
        [this](qint16 &button, qint16 &shift, double &x, double &y) {
            guarded([&] { tzkGraph_MouseMove(button, shift, x, y); });
        },
        Qt::DirectConnection);
    connect(page.vfgBrowseMouse, &GridMouse::MouseDown, this,
            [this](Qt::MouseButton button, int row, int col, const QPoint &globalPosition) {
                runCommand([&] { vfgBrowse_MouseDown(button, row, col, globalPosition); });
            });
    connect(page.vfgBrowseMouse, &GridMouse::MouseMove, this,
            [this](int row, int col) { guarded([&] { vfgBrowse_MouseMove(row, col); }); });
    connect(page.btnCertificate, &QAction::triggered, this, [this] { runCommand([&] { btnCertificate_Click(); }); });
}

void frmMain::cmdDetail_Click()
{
    m_dataView->cmdDetail_Click();
}
void frmMain::OpenDataView()
{
    m_dataView->OpenDataView();
}
void frmMain::DrawTrendGraph(bool keepChoices)
{
    m_dataView->DrawTrendGraph(keepChoices);
}
void frmMain::cmdBrowse_Click(int index)
{
    m_dataView->cmdBrowse_Click(index);
}
void frmMain::optBrowse_Click()
{
    m_dataView->optBrowse_Click();
}
void frmMain::chkBrowse_Click(int index)
{
    m_dataView->chkBrowse_Click(index);
}
void frmMain::chkEvent_Click()
{
    m_dataView->chkEvent_Click();
}
void frmMain::chkOutline_Click()
{
    m_dataView->chkOutline_Click();
}
void frmMain::cmbBrowse_Click()
{
    m_dataView->cmbBrowse_Click();
}
void frmMain::optIr_Click(int index)
{
    m_dataView->optIr_Click(index);
}
void frmMain::chkRawData_Click()
{
    m_dataView->chkRawData_Click();
}
void frmMain::tzkGraph_MouseDown(qint16 &, qint16 &, double &x, double &y)
{
    m_dataView->tzkGraph_MouseDown(x, y);
}
void frmMain::tzkGraph_MouseMove(qint16 &, qint16 &, double &x, double &y)
{
    m_dataView->tzkGraph_MouseMove(x, y);
}
void frmMain::vfgBrowse_MouseDown(Qt::MouseButton button, int row, int col, const QPoint &globalPosition)
{
    m_dataView->vfgBrowse_MouseDown(button, row, col, globalPosition);
}
void frmMain::vfgBrowse_MouseMove(int row, int col)
{
    m_dataView->vfgBrowse_MouseMove(row, col);
}
void frmMain::btnCertificate_Click()
{
    m_dataView->btnCertificate_Click();
}

qint32 frmMain::FindLinkedTrend(qint32 seqNo, const QString &serialNo, const QDateTime &eventDate, const QString &model)
{
    return eventsearch::FindLinkedTrend(seqNo, serialNo, eventDate, model);
}
