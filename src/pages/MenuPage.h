#pragma once

#include <QGroupBox>

// One page of the main window: the frame fraMenu(k) (objectName "fraMenu_<k>") that holds the
// page's controls at places in twips. The window lays every page over the same page area and
// shows one at a time.
class MenuPage : public QGroupBox
{
    Q_OBJECT

public:
    MenuPage(int index, const QString &designCaption, QWidget *parent);

    // k of fraMenu(k).
    int index() const { return m_index; }

    // A borderless page draws neither frame nor caption; it still holds its caption text.
    bool isBorderless() const { return m_borderless; }
    void setBorderless(bool borderless);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    bool m_borderless = false;
};
