#include "platform/ScrollingClient.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace place {

QWidget *MakeScrollingClient(QWidget *window)
{
    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    auto *scroller = new QScrollArea(window);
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
