#include "platform/ScrollingClient.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace place {

namespace {

// The scroll area of a window's inside. It brings into view the control that the keyboard's focus
// moves to (Tab, Backtab) as any scroll area does, but leaves the view where it is when the focus
// moves on because the control that held it was hidden or disabled: the program does that in
// answer to a click (a page button greyed while its page is filled, a page hidden for another), and
// scrolling to the control the focus fell on then would move the window's contents under the
// pointer that clicked.
class ClientScroller : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override
    {
        const QWidget *leaving = focusWidget();
        const bool movedByKeyboard = leaving && leaving->isVisible() && leaving->isEnabled();
        return movedByKeyboard ? QScrollArea::focusNextPrevChild(next) : QWidget::focusNextPrevChild(next);
    }
};

} // namespace

QWidget *MakeScrollingClient(QWidget *window)
{
    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    auto *scroller = new ClientScroller(window);
    scroller->setObjectName(QStringLiteral("clientScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(client);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);
    return client;
}

} // namespace place
