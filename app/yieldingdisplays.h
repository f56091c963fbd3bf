#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

class QScrollArea;
class QWidget;

// Displays of a window that only show (the unit's status rows, the tool's
// title) and give way, one after the other in the order given, where the
// window cannot hold them beside the least height of its page (its frame
// and the row of the chosen section the engineer edits: a large scale on a
// small screen). They come back, last gone first, as soon as the page
// leaves room for them again. A display gives way whole: a strip of it
// would show half a line.
class YieldingDisplays : public QObject
{
    Q_OBJECT
public:
    // `area` scrolls `page` where the window is too small for it; the
    // displays lie in the window, in the page or beside the area. A child
    // of `area`.
    YieldingDisplays(QScrollArea *area, QWidget *page, const QList<QWidget *> &displays);

    // How many of the displays have given way now.
    int givenWay() const { return gone; }
    // Decides from the area's present room and the page's least height.
    void share();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The height the display `index` takes from the page's room while it
    // shows, with the spacing before it.
    int taken(int index) const;

    QScrollArea *area;
    QPointer<QWidget> page;
    QList<QPointer<QWidget>> displays;
    // The height each display had when it gave way.
    QVector<int> shownHeight;
    int gone = 0;
    bool sharing = false;
};
