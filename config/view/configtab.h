#pragma once

#include "basewidget.h"
#include "configrecords.h"
#include "devicerecords.h"

#include <QHostAddress>
#include <QItemSelection>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QModelIndex>
#include <QPointer>
#include <functional>
#include <memory>

class NavTreeItem;
class NavTreeItemDelegate;
class NavTreeModel;
class QButtonGroup;
class QScrollArea;

namespace Ui {
class ConfigTab;
}

// The "Configure" page: a navigation tree of the configuration topics beside
// the stacked pages, and on the channel page the channel selector (the
// current channel) with the channel enable check boxes. It owns the current
// channel and announces it to the channel pages; it edits only the channel
// enable mask and the channel names itself.
class ConfigTab : public BaseWidget
{
    Q_OBJECT
public:
    explicit ConfigTab(QWidget *parent = nullptr);
    ~ConfigTab() override;

    // The checked channel button, 0 to 6; checks channel 1 when none is.
    int32_t currentChannel();
    void emitCurrentChannel();
    // Hands everything typed on the pages but not yet confirmed to the
    // model, through the same setters as Enter would: the common settings,
    // the device and channel names and the output values, each for the
    // channel it was typed for. False when the model refused any of it (the
    // refusal is reported and the edit shows what is stored).
    bool commitPendingEdits();
    NavTreeModel *navModel() const { return model.get(); }
    // The first item at or below `item` that leads to `page`.
    QModelIndex findIndexForPage(NavTreeItem *item, QWidget *page) const;
    static bool findWidgetIn(QWidget *widget, const std::function<bool(QWidget *)> &predicate);
    // The fieldbus status of a heartbeat names a module that can be configured.
    static bool fieldbusUsable(const FieldbusStatusRecord &status);
    // Whether a typed name or value was refused just now, as the focus left
    // its box for `target`: a click on a button takes the focus before the
    // button sees the press, so the button learns this way that its click
    // cost an edit.
    bool editRefusedFor(const QWidget *target) const
    {
        return target && refusedFor && (refusedFor == target || refusedFor->isAncestorOf(target));
    }
    // The page of the selected tree row, or null.
    QWidget *selectedPage() const;
    // The view takes the height it is given and scrolls its pages in their
    // own areas. Reporting the height its rows would like for a width (the
    // wrapping channel and button rows) made the window's page area size it
    // to the whole of the tallest page and scroll it a second time.
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }

signals:
    void saveBlobInfo();
    void saveCommonParams();
    void currentChannelchanged(int32_t Channel);
    void enterDialog(QWidget *widget);
    void exitDialog();
    void showFBTile();
    void hideFBTile();

public slots:
    void updateConfigDevice(CFG_Device_Param_struct newcfgentry);
    void updateChannelname(QString newChannelname, uint8_t channelindex);
    void HandletilePressedSlot(int32_t id);
    void lostconnection();
    void connectionsuccesfull(HearBeatMessage_t &states, QHostAddress sender);
    void slot_wdgNavTree_selectionChanged(QItemSelection selected, QItemSelection deselected);
    void on_leditChannelName_editingFinished();
    void chnButtonchecked();
    void chnButtonclicked(int32_t id);
    void chnButtonDoubleclicked(QObject *obj);
    void chnWdgPressed(QObject *obj);
    void on_stackedWidget_currentChanged(int arg1);
    void updateButtonStyle();
    void TreeselectWdg(NavTreeItem *parent, QWidget *selectWdgPtr);
    void translateUiSlot(QWidget *ptr) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildNavTree();
    bool commitChannelName();
    void fitTreeWidth();
    void selectIndex(const QModelIndex &index);
    void showFieldbusRow(bool shown);
    void selectCommonSettingsIfNeeded();
    void noteRefusal();
    // Scrolls `area` so that the top of `section` (or of `heading`, which
    // stands above the section) is the top of the part one sees; the area
    // gets room below its last sections for that.
    void scrollIntoView(QScrollArea *area, QWidget *section, QWidget *heading = nullptr);
    // Scrolls the selected row's section into view in its page's area.
    void bringSelectedIntoView();
    // Where `section`, which starts at `top` in `content`, shows its first
    // text or control, and the foot of the whole row of the first control
    // in it the engineer can change (of its first text where it has none).
    static QPair<int, int> sectionView(QWidget *content, QWidget *section, int top);
    // Only the shown stacked page asks for height.
    void showOnlyCurrentPage();

    Ui::ConfigTab *ui;
    int32_t channel = -1;
    // A section was chosen while the view was hidden: it is brought into
    // view when the view shows.
    bool sectionWaitsForShow = false;
    // Where each area stood when the view was hidden.
    QHash<QScrollArea *, int> scrolledTo;
    QPointer<QWidget> refusedFor;
    std::shared_ptr<NavTreeModel> model;
    std::shared_ptr<NavTreeItemDelegate> delegate;
    std::shared_ptr<QButtonGroup> channelButtons;
    std::shared_ptr<QButtonGroup> enableChecks;
    QList<QWidget *> channelFrames;
    QMap<QWidget *, QScrollArea *> scrollAreas;
};
