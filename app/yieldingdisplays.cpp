#include "yieldingdisplays.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>

#include <climits>

YieldingDisplays::YieldingDisplays(QScrollArea *area, QWidget *page, const QList<QWidget *> &displays)
    : QObject(area)
    , area(area)
    , page(page)
{
    for (QWidget *display : displays)
        this->displays << display;
    shownHeight.fill(0, displays.size());
    area->installEventFilter(this);
    if (area->widget())
        area->widget()->installEventFilter(this);
}

int YieldingDisplays::taken(int index) const
{
    const QWidget *display = displays.at(index);
    int spacing = 0;
    if (QWidget *holder = display->parentWidget()) {
        if (auto *box = qobject_cast<QBoxLayout *>(holder->layout()))
            spacing = qMax(0, box->spacing());
    }
    // In the page: what it keeps at least (the page's least height counts
    // that much of it). Beside the area: what its layout gives it, which
    // the area loses; brought back for less, it would take the room it
    // left again and go once more.
    int height = display->minimumSizeHint().height();
    if (page && !page->isAncestorOf(display))
        height = qMax(height, display->isVisible() ? display->height() : shownHeight.value(index));
    return height + spacing;
}

void YieldingDisplays::share()
{
    if (sharing)
        return;
    sharing = true;
    // Another page (not connected): every display shows.
    int slack = 0;
    if (page && page->isVisible())
        slack = area->viewport()->height() - page->minimumSizeHint().height();
    else
        slack = INT_MAX / 2;
    while (slack < 0 && gone < displays.size()) {
        if (QWidget *display = displays.at(gone)) {
            slack += taken(gone);
            shownHeight[gone] = display->height();
            display->hide();
        }
        ++gone;
    }
    while (gone > 0) {
        QWidget *display = displays.at(gone - 1);
        if (display && slack < taken(gone - 1))
            break;
        if (display) {
            slack -= taken(gone - 1);
            display->show();
        }
        --gone;
    }
    sharing = false;
}

bool YieldingDisplays::eventFilter(QObject *watched, QEvent *event)
{
    // The area's room changed (the window, a message shown or gone), or the
    // least height of its page (another section chosen, another language).
    if ((watched == area && event->type() == QEvent::Resize)
        || (watched == area->widget() && event->type() == QEvent::LayoutRequest))
        share();
    return QObject::eventFilter(watched, event);
}
