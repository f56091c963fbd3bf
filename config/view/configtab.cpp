#include "configtab.h"
#include "ui_configtab.h"

#include "columnreflow.h"
#include "confighandler.h"
#include "configactionbar.h"
#include "device.h"
#include "eventdetect.h"
#include "flowlayout.h"
#include "navtreeitemdelegate.h"
#include "navtreemodel.h"
#include "productinformation.h"
#include "scalinghandlercont.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QResizeEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <cmath>

namespace {

Confighandler *configModel()
{
    return Device::instance()->confighandler();
}

const QItemSelectionModel::SelectionFlags kSelectRow =
    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;

QSize scaledSize(const QSize &size, double factor)
{
    return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
}

// The names' column: a name wider than the column wraps at its spaces, and
// its row is as high as its lines (the tree asks its delegate for a row's
// height without the column's width, and so would keep one line cut off).
class WrappedNameDelegate : public QStyledItemDelegate
{
public:
    explicit WrappedNameDelegate(QTreeView *tree)
        : QStyledItemDelegate(tree)
        , tree(tree)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem wrapped(option);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        // The item's padding from the style sheet narrows the text's room
        // when it is drawn, not when it is measured: measured a little
        // narrower, a name is never drawn on more lines than its row holds.
        int room = tree->columnWidth(index.column()) - 2 * option.fontMetrics.averageCharWidth();
        // A child row's name starts an indentation further in.
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            room -= tree->indentation();
        wrapped.rect = QRect(0, 0, qMax(1, room), 1 << 16);
        const QSize one = QStyledItemDelegate::sizeHint(option, index);
        const QSize lines = QStyledItemDelegate::sizeHint(wrapped, index);
        return QSize(one.width(), qMax(one.height(), lines.height()));
    }

private:
    QTreeView *tree;
};

} // namespace

ConfigTab::ConfigTab(QWidget *parent)
    : BaseWidget(parent)
    , ui(new Ui::ConfigTab)
{
    ui->setupUi(this);
    // The tree, the action bar and the channel selector stay where they
    // are; the chosen page scrolls in its own area (the window does not
    // scroll this view).
    setProperty("scrollsOwnContent", true);
    ui->wdgCfgActionBar->setConfigTab(this);
    ui->treeSel->setDropIndicatorShown(false);
    // Long names wrap where the tree may not grow (fitTreeWidth).
    ui->treeSel->setWordWrap(true);
    ui->treeSel->setTextElideMode(Qt::ElideNone);
    ui->treeSel->setUniformRowHeights(false);
    ui->treeSel->setItemDelegateForColumn(0, new WrappedNameDelegate(ui->treeSel));
    // The header has no titles to show. The names are its last section,
    // which must keep the width of its contents: stretched to the tree's
    // width, it would make the tree wider at each fitting (each language
    // change).
    ui->treeSel->header()->hide();
    ui->treeSel->header()->setStretchLastSection(false);

    const QList<QAbstractButton *> buttons = {ui->btnChn1, ui->btnChn2, ui->btnChn3, ui->btnChn4,
                                              ui->btnChn5, ui->btnChn6, ui->btnChn7};
    channelButtons = std::make_shared<QButtonGroup>(this);
    channelButtons->setExclusive(true);
    for (int n = 0; n < buttons.size(); ++n) {
        channelButtons->addButton(buttons.at(n), n);
        auto *detect = new EventDetect(QEvent::MouseButtonDblClick, 0, buttons.at(n));
        buttons.at(n)->installEventFilter(detect);
        connect(detect, &EventDetect::eventDetected, this, &ConfigTab::chnButtonDoubleclicked);
    }
    const QList<QAbstractButton *> checks = {ui->chkChn1, ui->chkChn2, ui->chkChn3, ui->chkChn4,
                                             ui->chkChn5, ui->chkChn6, ui->chkChn7};
    enableChecks = std::make_shared<QButtonGroup>(this);
    enableChecks->setExclusive(false);
    for (int n = 0; n < checks.size(); ++n)
        enableChecks->addButton(checks.at(n), n);

    channelFrames = {ui->wdgChn1, ui->wdgChn2, ui->wdgChn3, ui->wdgChn4,
                     ui->wdgChn5, ui->wdgChn6, ui->wdgChn7};
    // Seven channel tabs do not fit beside the navigation tree in a
    // 1024 px window (less so in German): they wrap onto a second row
    // instead of being cut at the page's edge.
    delete ui->widget_4->layout();
    auto *channelRow = new FlowLayout(ui->widget_4);
    channelRow->setContentsMargins(0, 0, 0, 0);
    channelRow->setSpacing(0);
    channelRow->setUniformColumns(true);
    for (QWidget *frame : channelFrames)
        channelRow->addWidget(frame);
    for (QWidget *frame : channelFrames) {
        auto *detect = new EventDetect(QEvent::MouseButtonPress, 0, frame);
        frame->installEventFilter(detect);
        connect(detect, &EventDetect::eventDetected, this, &ConfigTab::chnWdgPressed);
    }
    for (QAbstractButton *check : checks)
        connect(check, &QAbstractButton::toggled, this, &ConfigTab::chnButtonchecked);
    connect(channelButtons.get(), QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            [this](int id) { chnButtonclicked(id); });

    const double factor = ScalingHandlerCont::instance()->getScaleFactor();
    for (QWidget *frame : channelFrames) {
        frame->setMinimumSize(scaledSize(frame->minimumSize(), factor));
        ScalingHandlerCont::scaleLayout(frame, factor);
    }
    ui->widget_4->setMinimumSize(scaledSize(ui->widget_4->minimumSize(), factor));
    ScalingHandlerCont::scaleLayout(ui->widget_4, factor);
    for (QAbstractButton *check : checks)
        check->setMinimumSize(scaledSize(check->minimumSize(), factor));
    for (QAbstractButton *button : buttons)
        button->setMinimumSize(scaledSize(button->minimumSize(), factor));

    // The fieldbus form pairs its fields in two columns, too wide beside
    // the tree of a 1024 px window (in German the more): one column there.
    QList<QGridLayout *> pairedFields;
    for (QGridLayout *grid : ui->wdgFBConfig->findChildren<QGridLayout *>()) {
        if (grid->columnCount() == 2)
            pairedFields << grid;
    }
    new ColumnReflow(ui->wdgFBConfig, pairedFields);

    connectWrapperSignals(ui->wdgCfgActionBar, this);
    connectWrapperSignals(ui->wdgConfigOutputTab, this);
    connectWrapperSignals(ui->wdgFBConfig, this);
    ui->lineProParam->hide();

    buildNavTree();
    // A click on the row already chosen changes no selection: the engineer
    // who scrolled away from its section is brought back to it all the same.
    connect(ui->treeSel, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (ui->treeSel->selectionModel()->isRowSelected(index.row(), index.parent()))
            bringSelectedIntoView();
    });

    connect(this, &ConfigTab::saveCommonParams, ui->wdgCommonParam, &ConfigCommonParams::saveCommonParams);
    connect(ui->wdgCommonParam, &ConfigCommonParams::editRefused, this, &ConfigTab::noteRefusal);
    connect(ui->wdgConfigOutputTab, &ConfigOutputTab::editRefused, this, &ConfigTab::noteRefusal);
    connect(this, &ConfigTab::currentChannelchanged, ui->wdgSensor,
            [this](int32_t c) { ui->wdgSensor->currentChannelchanged(uint8_t(c)); });
    connect(this, &ConfigTab::currentChannelchanged, ui->wdgMapping,
            [this](int32_t c) { ui->wdgMapping->currentChannelchanged(uint8_t(c)); });
    connect(this, &ConfigTab::currentChannelchanged, ui->wdgConfigOutputTab,
            &ConfigOutputTab::channelIdxchanged);
    Device *device = Device::instance();
    connect(configModel(), &Confighandler::ConfigDevicechanged, this, &ConfigTab::updateConfigDevice);
    connect(configModel(), &Confighandler::Channelnamechanged, this, &ConfigTab::updateChannelname);
    connect(device->ethernetHandler(), &EthernetHandler::connectionLost, this, &ConfigTab::lostconnection);
    connect(device->ethernetHandler(), &EthernetHandler::connectionPing, this,
            &ConfigTab::connectionsuccesfull);
    connectWrapperSignals(ui->wdgCommonParam, this);
    connectWrapperSignals(ui->wdgConnParam, this);
    connectWrapperSignals(ui->wdgUpdateFW, this);
    connectWrapperSignals(ui->wdgProdInfo, this);
    connectWrapperSignals(ui->wdgResetDefConf, this);
    connectWrapperSignals(ui->wdgResetIP, this);
    connectWrapperSignals(ui->wdgSensor, this);
    connectWrapperSignals(ui->wdgMapping, this);

    emitCurrentChannel();
    selectIndex(model->index(0, 0));
    fitTreeWidth();
    lostconnection();
}

void ConfigTab::fitTreeWidth()
{
    QTreeView *tree = ui->treeSel;
    tree->resizeColumnToContents(0);
    // As wide as its names, so the pages get the rest of the view; but no
    // wider than a quarter of the view (long German names at a large
    // scale), where the names wrap at their spaces, so that the action bar
    // and the channel tabs beside it keep the room for their rows. Never
    // narrower than the longest word of a name.
    const int around = tree->columnWidth(1) + 2 * tree->frameWidth() + tree->indentation();
    int longestWord = 0;
    const QFontMetrics metrics(tree->font());
    QList<QModelIndex> todo{QModelIndex()};
    while (!todo.isEmpty()) {
        const QModelIndex parent = todo.takeFirst();
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex row = model->index(r, 0, parent);
            const int depth = parent.isValid() ? tree->indentation() : 0;
            for (const QString &word : row.data().toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                longestWord = qMax(longestWord, depth + metrics.horizontalAdvance(word));
            todo << row;
        }
    }
    // The item's own margins and padding around its text, and the room the
    // names' delegate keeps when it measures them.
    const int textMargins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1)
                            + 4 * metrics.averageCharWidth();
    const int most = qMax(width() / 4 - around, longestWord + textMargins);
    if (tree->columnWidth(0) > most)
        tree->setColumnWidth(0, most);
    const int width = tree->columnWidth(0) + around;
    if (tree->width() != width || tree->minimumWidth() != width)
        tree->setFixedWidth(width);
    // Rows whose names wrap now (or no longer) take their new heights.
    tree->doItemsLayout();
}

void ConfigTab::resizeEvent(QResizeEvent *event)
{
    BaseWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitTreeWidth();
}

void ConfigTab::showEvent(QShowEvent *event)
{
    BaseWidget::showEvent(event);
    // A section chosen while the view was hidden (the first one as the
    // program starts, one chosen from an overview tile) is measured and
    // brought into view now that it has sizes; a section the engineer
    // scrolled in before another page was shown stays where it was.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        if (sectionWaitsForShow) {
            bringSelectedIntoView();
            return;
        }
        // The window shares its room out anew as the view comes back, and
        // an area made low on the way would have clamped where it stood.
        for (auto kept = scrolledTo.cbegin(); kept != scrolledTo.cend(); ++kept)
            kept.key()->verticalScrollBar()->setValue(kept.value());
    });
}

void ConfigTab::hideEvent(QHideEvent *event)
{
    BaseWidget::hideEvent(event);
    scrolledTo.clear();
    for (QScrollArea *area : qAsConst(scrollAreas))
        scrolledTo.insert(area, area->verticalScrollBar()->value());
}

ConfigTab::~ConfigTab()
{
    delete ui;
}

int32_t ConfigTab::currentChannel()
{
    const int id = channelButtons->checkedId();
    if (id >= 0 && id <= 6)
        return id;
    ui->btnChn1->setChecked(true);
    return 0;
}

void ConfigTab::emitCurrentChannel()
{
    channel = currentChannel();
    emit currentChannelchanged(channel);
}

void ConfigTab::buildNavTree()
{
    model = std::make_shared<NavTreeModel>(this);
    delegate = std::make_shared<NavTreeItemDelegate>(this);
    ui->treeSel->setModel(model.get());

    struct Row
    {
        const char *text;
        bool child;
        QWidget *page;
        QScrollArea *area;
    };
    const Row rows[] = {
        {QT_TR_NOOP("Common Settings"), false, ui->wdgCommonParam, ui->scrollAreaCommonParam},
        {QT_TR_NOOP("PPU Network Settings"), false, ui->wdgConnParam, ui->scrollAreaConnParam},
        {QT_TR_NOOP("Channel Configuration"), false, ui->lblGeneralParam, ui->scrollAreaChannelConfig},
        {QT_TR_NOOP("General Parameter"), true, ui->gpbChannelName, ui->scrollAreaChannelConfig},
        {QT_TR_NOOP("Sensor Parameter"), true, ui->wdgSensor, ui->scrollAreaChannelConfig},
        {QT_TR_NOOP("Channel Parameter"), true, ui->wdgMapping, ui->scrollAreaChannelConfig},
        {QT_TR_NOOP("Output Configuration"), true, ui->wdgConfigOutputTab, ui->scrollAreaChannelConfig},
        {QT_TR_NOOP("Fieldbus Configuration"), false, ui->wdgFBConfig, ui->scrollAreaFBConfig},
        {QT_TR_NOOP("Product Information"), false, ui->wdgProdInfo, ui->scrollAreaProdInfo},
        {QT_TR_NOOP("Update Firmware"), false, ui->wdgUpdateFW, ui->scrollAreaUpdate},
        {QT_TR_NOOP("Reset"), false, ui->wdgResetJMP, ui->scrollAreaReset},
        {QT_TR_NOOP("Reset Network Settings"), true, ui->wdgResetJMP, ui->scrollAreaReset},
        {QT_TR_NOOP("Reset Default Config"), true, ui->wdgResetDefConf, ui->scrollAreaReset},
    };
    NavTreeItem *root = model->rootItem();
    for (const Row &row : rows) {
        NavTreeItem *parentItem = root;
        QModelIndex parentIndex;
        if (row.child) {
            parentItem = root->child(root->childCount() - 1);
            parentIndex = model->indexForItem(parentItem);
        }
        model->addChild(std::make_shared<NavTreeItem>(tr(row.text), parentItem, row.page), parentIndex);
        scrollAreas.insert(row.page, row.area);
    }
    model->refresh();

    const double factor = ScalingHandlerCont::instance()->getScaleFactor();
    // The marker is a narrow stripe; the header's own minimum is wider.
    ui->treeSel->header()->setMinimumSectionSize(1);
    ui->treeSel->setColumnWidth(1, int(factor * 5.0));
    ui->treeSel->setItemDelegateForColumn(1, delegate.get());
    // The header keeps its section order when the model is replaced (on
    // every language change): move the marker only when it is not first.
    QHeaderView *header = ui->treeSel->header();
    if (header->visualIndex(1) != 0)
        header->moveSection(header->visualIndex(1), 0);
    ui->treeSel->expandAll();
    connect(ui->treeSel->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ConfigTab::slot_wdgNavTree_selectionChanged);
}

QModelIndex ConfigTab::findIndexForPage(NavTreeItem *item, QWidget *page) const
{
    if (!item || !page)
        return QModelIndex();
    if (item->page() == page)
        return model->indexForItem(item);
    for (int row = 0; row < item->childCount(); ++row) {
        const QModelIndex found = findIndexForPage(item->child(row), page);
        if (found.isValid())
            return found;
    }
    return QModelIndex();
}

bool ConfigTab::findWidgetIn(QWidget *widget, const std::function<bool(QWidget *)> &predicate)
{
    if (!widget || !predicate)
        return false;
    if (predicate(widget))
        return true;
    for (QObject *child : widget->children()) {
        if (auto *w = qobject_cast<QWidget *>(child)) {
            if (findWidgetIn(w, predicate))
                return true;
        }
    }
    return false;
}

void ConfigTab::TreeselectWdg(NavTreeItem *parent, QWidget *selectWdgPtr)
{
    if (!parent || !selectWdgPtr)
        return;
    for (int row = 0; row < parent->childCount(); ++row) {
        NavTreeItem *child = parent->child(row);
        if (child->page() == selectWdgPtr) {
            selectIndex(model->indexForItem(child));
            return;
        }
        const QModelIndex below = findIndexForPage(child, selectWdgPtr);
        if (below.isValid()) {
            selectIndex(below);
            return;
        }
    }
}

void ConfigTab::selectIndex(const QModelIndex &index)
{
    if (index.isValid())
        ui->treeSel->selectionModel()->select(index, kSelectRow);
}

QWidget *ConfigTab::selectedPage() const
{
    const QModelIndexList rows = ui->treeSel->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return nullptr;
    return rows.first().data(Qt::UserRole).value<QWidget *>();
}

void ConfigTab::slot_wdgNavTree_selectionChanged(QItemSelection selected, QItemSelection)
{
    qDebug() << "Seleceted Item" << selected;
    if (selected.isEmpty() || selected.indexes().isEmpty())
        return;
    const QVariant data = selected.indexes().first().data(Qt::UserRole);
    qDebug() << " User Role data " << data;
    QWidget *page = data.value<QWidget *>();
    if (!page)
        return;
    // The chosen row stays in sight in the tree, also when a tile chose it.
    ui->treeSel->scrollTo(selected.indexes().first());
    for (int n = 0; n < ui->stackedWidget->count(); ++n) {
        if (findWidgetIn(ui->stackedWidget->widget(n), [page](QWidget *w) { return w == page; })) {
            ui->stackedWidget->setCurrentIndex(n);
            break;
        }
    }
    on_stackedWidget_currentChanged(ui->stackedWidget->currentIndex());
}

void ConfigTab::on_stackedWidget_currentChanged(int)
{
    QWidget *page = selectedPage();
    if (!page)
        return;
    bringSelectedIntoView();
    if (page == ui->wdgProdInfo)
        ui->wdgProdInfo->triggerReadout();
}

void ConfigTab::bringSelectedIntoView()
{
    // A choice decides where the areas stand, not where they stood when
    // the view was last hidden. Hidden, the view has no sizes to measure
    // the section with.
    scrolledTo.clear();
    sectionWaitsForShow = !isVisible();
    if (sectionWaitsForShow)
        return;
    QWidget *page = selectedPage();
    QScrollArea *area = scrollAreas.value(page, nullptr);
    if (!page || !area)
        return;
    if (findWidgetIn(area, [page](QWidget *w) {
            if (w != page)
                return false;
            qDebug() << "found wdg";
            return true;
        })) {
        qDebug() << "found child of " << area;
        // The channel page's row and its general row show the channel name
        // box under the general section's heading; the reset row's marker
        // has no height, the network reset form stands under it.
        QWidget *section = page;
        QWidget *heading = nullptr;
        if (page == ui->lblGeneralParam || page == ui->gpbChannelName) {
            section = ui->gpbChannelName;
            heading = ui->lblGeneralParam;
        } else if (page == ui->wdgResetJMP) {
            section = ui->wdgResetIP;
        }
        scrollIntoView(area, section, heading);
    }
    // The tree has its height for this choice only now: its chosen row is
    // scrolled into sight again (a tile chose it while the view was hidden).
    const QModelIndexList rows = ui->treeSel->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        ui->treeSel->scrollTo(rows.first());
}

void ConfigTab::showOnlyCurrentPage()
{
    // Pages that are not shown take no height: the least height of the
    // channel page (its tabs above its sections) would otherwise be the
    // least height of every page.
    for (int n = 0; n < ui->stackedWidget->count(); ++n) {
        QWidget *stacked = ui->stackedWidget->widget(n);
        const QSizePolicy::Policy policy =
            stacked == ui->stackedWidget->currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        QSizePolicy sizing = stacked->sizePolicy();
        if (sizing.verticalPolicy() != policy) {
            sizing.setVerticalPolicy(policy);
            stacked->setSizePolicy(sizing);
        }
    }
}

void ConfigTab::scrollIntoView(QScrollArea *area, QWidget *section, QWidget *heading)
{
    showOnlyCurrentPage();
    // A page just shown in the stack (or re-texted) gets its place only
    // through the layout requests posted meanwhile: measured before, the
    // section would be scrolled to where it is no longer.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *content = area->widget();
    content->setMinimumHeight(0);
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Pages scroll up and down only: a widget as wide as the area is never
    // a reason to scroll sideways.
    area->horizontalScrollBar()->setValue(0);
    QWidget *top = heading && heading->mapTo(content, QPoint()).y() < section->mapTo(content, QPoint()).y()
                       ? heading
                       : section;
    // The section from its heading (not from the margin above it) to the
    // foot of the row of its first control the engineer can change: the
    // area is at least that high, and the window gives the view that room
    // (the status rows above it yield), so a choice never shows a strip
    // without what there is to change.
    const QPair<int, int> view = sectionView(content, section, top->mapTo(content, QPoint()).y());
    const int y = view.first;
    for (QScrollArea *other : qAsConst(scrollAreas)) {
        if (other != area && other->minimumHeight() > 0)
            other->setMinimumHeight(0);
    }
    const int least = qMin(view.second - y, content->minimumSizeHint().height() - y) + 2 * area->frameWidth();
    if (area->minimumHeight() != least)
        area->setMinimumHeight(least);
    // A new least height climbs the layouts up to the window one posted
    // request per level, and the window's answer comes back down the same
    // way: measured before, the view would be the old one.
    for (int pass = 0; pass < 12; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The chosen section's heading stands at the top of the area, where the
    // first section's does, and the section above it, with its buttons, is
    // out of sight. The last sections are lower than the area: they get the
    // room below them to be scrolled up so far, and give it back when an
    // earlier section is chosen.
    const int needed = y + area->viewport()->height();
    content->setMinimumHeight(needed > content->minimumSizeHint().height() ? needed : 0);
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    area->verticalScrollBar()->setValue(y);
}

QPair<int, int> ConfigTab::sectionView(QWidget *content, QWidget *section, int top)
{
    const auto isFieldKind = [](const QWidget *w) {
        return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
               || qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w)
               || qobject_cast<const QRadioButton *>(w);
    };
    // A spin box's own line edit is the spin box.
    const auto isPart = [&](const QWidget *w) { return w->parentWidget() && isFieldKind(w->parentWidget()); };
    // The product information's button reads again what the page read when
    // it was chosen: it changes nothing, and the values it shows above it
    // are no room to keep.
    const bool buttonsCount = !qobject_cast<const ProductInformation *>(section);
    // A display the engineer only reads (the measured SKW) is no field.
    const auto isReadOnly = [](const QWidget *w) {
        if (auto *edit = qobject_cast<const QLineEdit *>(w))
            return edit->isReadOnly();
        if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
            return spin->isReadOnly();
        return false;
    };
    // The section's first text (its heading) at or below its top, and the
    // first control of the section the engineer can change, in the order
    // one reads: a box to type in, pick from or tick; a button where the
    // section has none; a greyed box where it has neither (it is what a
    // reference run makes changeable). A section with none of them (the
    // product information before a read) shows its first text.
    enum Rank { None, GreyedField, Button, Field };
    QWidget *control = nullptr;
    Rank rank = None;
    QPoint controlAt;
    int textY = -1;
    int textBottom = -1;
    const auto before = [](const QPoint &a, const QPoint &b) { return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()); };
    for (QWidget *w : content->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(content) || w->height() == 0)
            continue;
        const QPoint at = w->mapTo(content, QPoint());
        if (at.y() < top)
            continue;
        auto *label = qobject_cast<QLabel *>(w);
        if (label && !label->text().trimmed().isEmpty() && (textY < 0 || at.y() < textY)) {
            textY = at.y();
            textBottom = at.y() + w->height();
        }
        if (w != section && !section->isAncestorOf(w))
            continue;
        Rank kind = None;
        if (isFieldKind(w) && !isPart(w) && !isReadOnly(w))
            kind = w->isEnabled() ? Field : GreyedField;
        else if (qobject_cast<QAbstractButton *>(w) && !isFieldKind(w) && w->isEnabled() && buttonsCount)
            kind = Button;
        if (kind != None && (kind > rank || (kind == rank && before(at, controlAt)))) {
            control = w;
            rank = kind;
            controlAt = at;
        }
    }
    if (!control)
        return textY < 0 ? qMakePair(top, top) : qMakePair(textY, textBottom);
    // The whole row the control stands in: a caption before it, a taller
    // button after it, each text and control of the section whose height
    // overlaps the control's (the boxes they stand in are not the row).
    int rowTop = controlAt.y();
    int rowBottom = controlAt.y() + control->height();
    for (QWidget *w : section->findChildren<QWidget *>()) {
        if (w == control || !w->isVisibleTo(content) || w->height() == 0 || w->layout() || isPart(w)
            || w->isAncestorOf(control) || control->isAncestorOf(w))
            continue;
        const int y = w->mapTo(content, QPoint()).y();
        if (y < controlAt.y() + control->height() && y + w->height() > controlAt.y()) {
            rowTop = qMin(rowTop, y);
            rowBottom = qMax(rowBottom, y + w->height());
        }
    }
    const int first = textY < 0 ? rowTop : qMin(textY, rowTop);
    return {first, rowBottom};
}

void ConfigTab::HandletilePressedSlot(int32_t id)
{
    QWidget *page = nullptr;
    switch (id) {
    case 0: page = ui->wdgCommonParam; break;
    case 1: page = ui->wdgSensor; break;
    case 2: page = ui->wdgMapping; break;
    case 4: page = ui->wdgFBConfig; break;
    case 5: page = ui->wdgConnParam; break;
    case 6: page = ui->wdgUpdateFW; break;
    default: return;
    }
    selectIndex(findIndexForPage(model->rootItem(), page));
}

bool ConfigTab::fieldbusUsable(const FieldbusStatusRecord &status)
{
    static const uint16_t kNetworks[] = {0x0001, 0x0005, 0x0020, 0x0025, 0x0045, 0x0065, 0x0080,
                                         0x0084, 0x0085, 0x0087, 0x0089, 0x0090, 0x0093, 0x0095,
                                         0x0096, 0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D,
                                         0x009E, 0x009F, 0x00A3, 0x00AB, 0x00AD, 0x00AE};
    bool known = false;
    for (uint16_t code : kNetworks)
        known = known || code == status.networkType;
    return known && status.moduleType >= 0x0401 && status.moduleType <= 0x0403 && status.moduleState <= 6
           && status.commState <= 2;
}

void ConfigTab::showFieldbusRow(bool shown)
{
    const QModelIndex row = findIndexForPage(model->rootItem(), ui->wdgFBConfig);
    if (row.isValid())
        ui->treeSel->setRowHidden(row.row(), row.parent(), !shown);
}

void ConfigTab::selectCommonSettingsIfNeeded()
{
    const QModelIndexList rows = ui->treeSel->selectionModel()->selectedIndexes();
    const QModelIndex fieldbus = findIndexForPage(model->rootItem(), ui->wdgFBConfig);
    if (rows.isEmpty() || (fieldbus.isValid() && rows.first().row() == fieldbus.row()
                           && rows.first().parent() == fieldbus.parent()))
        selectIndex(model->index(0, 0));
}

void ConfigTab::connectionsuccesfull(HearBeatMessage_t &states, QHostAddress)
{
    const bool usable = fieldbusUsable(states.fieldbus);
    showFieldbusRow(usable);
    if (usable) {
        ui->wdgFBConfig->show();
        emit showFBTile();
    } else {
        emit hideFBTile();
        ui->wdgFBConfig->hide();
        selectCommonSettingsIfNeeded();
    }
}

void ConfigTab::lostconnection()
{
    ui->wdgFBConfig->hide();
    showFieldbusRow(false);
    selectCommonSettingsIfNeeded();
    emit hideFBTile();
}

void ConfigTab::on_leditChannelName_editingFinished()
{
    commitChannelName();
}

bool ConfigTab::commitChannelName()
{
    QLineEdit *edit = ui->leditChannelName;
    if (!edit->isModified())
        return true;
    const QString name = edit->text();
    // Taken before the refusal is shown, which may move the focus.
    const bool focusLeft = QApplication::focusWidget() != edit;
    // The channel the name was typed for: a click on a channel button
    // checks that button before the switch runs.
    const uint8_t channelIndex = uint8_t(channel >= 0 && channel <= 6 ? channel : currentChannel());
    const errorCode_e r = configModel()->setChannelname(name, channelIndex);
    if (r == ERR_OK)
        return true;
    QString reason = Confighandler::channelNameProblem(name);
    if (reason.isEmpty())
        reason = ErrorDecode::decode(r);
    printNotification(reason, false, QMessageBox::Critical, false);
    // The name that is really kept; setting it also ends the modification.
    edit->setText(configModel()->channelName(channelIndex));
    if (focusLeft)
        noteRefusal();
    return false;
}

void ConfigTab::noteRefusal()
{
    // Only a refusal as the focus left the box (not one by Enter), for the
    // widget that took the focus (the button or the scroll area around it),
    // and only until the press that moved the focus is released.
    refusedFor = QApplication::focusWidget();
    qApp->installEventFilter(this);
}

bool ConfigTab::eventFilter(QObject *watched, QEvent *event)
{
    // The press (or key) that moved the focus is over once it is released
    // or another key comes: the refusal belonged to it alone.
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        refusedFor = nullptr;
        qApp->removeEventFilter(this);
        break;
    default:
        break;
    }
    return BaseWidget::eventFilter(watched, event);
}

bool ConfigTab::commitPendingEdits()
{
    emit saveBlobInfo();
    // The common settings first: the refresh that storing them starts
    // replaces only values that changed, so what is still typed on the
    // other pages survives it and is taken after.
    emit saveCommonParams();
    bool taken = ui->wdgCommonParam->commitDeviceName();
    taken = commitChannelName() && taken;
    taken = ui->wdgConfigOutputTab->commitPendingEdits() && taken;
    return taken;
}

void ConfigTab::chnButtonchecked()
{
    CFG_Device_Param_struct block = configModel()->getDeviceConfig();
    uint8_t mask = block.channelEnableMask() & 0x80;
    for (int n = 0; n < 7; ++n) {
        if (enableChecks->button(n)->isChecked())
            mask |= uint8_t(1u << n);
    }
    block.setChannelEnableMask(mask);
    configModel()->setDeviceConfig(block);
}

void ConfigTab::chnButtonclicked(int32_t id)
{
    qDebug() << "chnButtonclicked id" << id;
    // The channel buttons take no focus, so nothing typed has been finished
    // by a focus change: what is pending belongs to the channel shown now.
    commitPendingEdits();
    if (QAbstractButton *button = channelButtons->button(id))
        button->setChecked(true);
    emitCurrentChannel();
    configModel()->emitConfigChanged();
}

void ConfigTab::chnButtonDoubleclicked(QObject *obj)
{
    auto *button = qobject_cast<QAbstractButton *>(obj);
    if (!button)
        return;
    if (QAbstractButton *check = enableChecks->button(channelButtons->id(button)))
        check->toggle();
}

void ConfigTab::chnWdgPressed(QObject *obj)
{
    auto *frame = qobject_cast<QWidget *>(obj);
    const int n = channelFrames.indexOf(frame);
    if (n >= 0 && n <= 6)
        enableChecks->button(n)->toggle();
}

void ConfigTab::updateConfigDevice(CFG_Device_Param_struct newcfgentry)
{
    for (int n = 0; n < 7; ++n) {
        QAbstractButton *check = enableChecks->button(n);
        const bool wasBlocked = check->blockSignals(true);
        check->setChecked(newcfgentry.channelEnableMask() & (1u << n));
        check->blockSignals(wasBlocked);
    }
    updateButtonStyle();
}

void ConfigTab::updateButtonStyle()
{
    const int selected = channelButtons->checkedId();
    for (int n = 0; n < 7; ++n) {
        const bool on = n == selected;
        QAbstractButton *check = enableChecks->button(n);
        QAbstractButton *button = channelButtons->button(n);
        check->setProperty("isBackground2", on);
        button->setProperty("isBackground2", on);
        QWidget *frame = check->parentWidget();
        if (frame)
            frame->setProperty("isBackground2", on);
        polishWidget(frame);
        polishWidget(check);
        polishWidget(button);
    }
}

void ConfigTab::updateChannelname(QString newChannelname, uint8_t channelindex)
{
    if (channelindex > 6)
        return;
    const QString shown = Confighandler::elideText(newChannelname, 16);
    QAbstractButton *button = channelButtons->button(channelindex);
    button->setToolTip(shown != newChannelname ? newChannelname : QString());
    button->setText(shown);
    if (channelindex == currentChannel())
        ui->leditChannelName->setText(newChannelname);
}

void ConfigTab::translateUiSlot(QWidget *)
{
    ui->retranslateUi(this);
    QWidget *remembered = selectedPage();
    buildNavTree();
    TreeselectWdg(model->rootItem(), remembered);
    fitTreeWidth();
    lostconnection();
    // The pages get their new texts (and so their new heights) after this
    // one: the section shown is brought into view again once they have.
    QTimer::singleShot(0, this, [this] { on_stackedWidget_currentChanged(ui->stackedWidget->currentIndex()); });
}
