// The configuration view and the log page as one frame, in the window a user
// gets at each display scale on the screens that scale is used on, in
// English and German, linked to the simulated unit with a fieldbus module
// fitted and the "no valid Reference values" notification above the pages.
// Every row of the navigation tree, clicked as the user clicks it (also the
// row already chosen, after scrolling away from it), brings its section's
// heading and the whole row of the first field the engineer can change into
// sight (a read-only display above it is no such field), while the tree's chosen row and
// "Write Config to Device" stay in sight: one scroll bar at most moves
// between the window and the section. On the log page the button row and the
// channel bar stay, the SKW history scrolls in that one area, and its time
// axis title is reached with it. Nothing scrolls sideways.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

#include "appfixture.h"
#include "channelenablebar.h"
#include "configtab.h"
#include "configurationtile.h"
#include "confighandler.h"
#include "databasecont.h"
#include "device.h"
#include "ethernethandler.h"
#include "linegraph.h"
#include "logtab.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"
#include "metatypes.h"
#include "navtreemodel.h"
#include "notificationbar.h"
#include "screenfit.h"
#include "testnet.h"
#include "textfitfilter.h"
#include "tiletab.h"
#include "translation.h"
#include "unitsim.h"
#include "unitsimblocks.h"

namespace {

// tests/app/mainwindow takes 127.0.3.20 to 127.0.3.29.
const QHostAddress kUnit(QStringLiteral("127.0.3.25"));

QString nameOf(const QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text);
}

// Empty when `w` is shown whole in the window as it lies now, else what is
// wrong with it.
QString notWhole(const QWidget *w)
{
    if (!w->isVisible())
        return nameOf(w) + QStringLiteral(" is hidden");
    const QRegion seen = w->visibleRegion();
    if (seen == QRegion(w->rect()))
        return QString();
    const QRect r = seen.boundingRect();
    return QStringLiteral("%1 (%2x%3) shows %4x%5 at %6,%7")
        .arg(nameOf(w))
        .arg(w->width())
        .arg(w->height())
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y());
}

// The scroll areas between `w` and its window that can move now, up and
// down.
QStringList verticalScrollers(const QWidget *w)
{
    QStringList found;
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(p);
        if (area && area->verticalScrollBar()->maximum() > 0)
            found << QStringLiteral("%1 by %2 px").arg(nameOf(area)).arg(area->verticalScrollBar()->maximum());
    }
    return found;
}

// A box one types in, picks from or ticks.
bool isFieldKind(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w)
           || qobject_cast<const QRadioButton *>(w);
}

// A field the engineer can change now: a read-only display (the measured
// SKW) or a greyed box is no field. A control inside another (a spin box's
// line edit) is the other.
bool isField(const QWidget *w)
{
    if (!isFieldKind(w) || !w->isEnabled() || (w->parentWidget() && isFieldKind(w->parentWidget())))
        return false;
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    return true;
}

bool isButton(const QWidget *w)
{
    auto *button = qobject_cast<const QAbstractButton *>(w);
    return button && !isFieldKind(w) && button->isEnabled();
}

// What a row's section shows first: its heading (the topmost text) and its
// first field (the topmost control the engineer can change, leftmost of a
// line, in reading order; a button where the section has none, if
// `buttonsCount`); a section with neither shows its heading only.
QPair<QWidget *, QWidget *> firstOf(QWidget *section, bool buttonsCount)
{
    QWidget *heading = nullptr;
    QWidget *field = nullptr;
    QWidget *button = nullptr;
    QPoint headingAt;
    QPoint fieldAt;
    QPoint buttonAt;
    const auto before = [](const QPoint &a, const QPoint &b) { return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()); };
    QList<QWidget *> all = section->findChildren<QWidget *>();
    all.prepend(section);
    for (QWidget *w : all) {
        if (!w->isVisibleTo(section) || w->height() == 0)
            continue;
        const QPoint at = w->mapTo(section, QPoint());
        auto *label = qobject_cast<QLabel *>(w);
        if (label && !label->text().trimmed().isEmpty() && (!heading || before(at, headingAt))) {
            heading = w;
            headingAt = at;
        }
        if (isField(w) && (!field || before(at, fieldAt))) {
            field = w;
            fieldAt = at;
        }
        if (buttonsCount && isButton(w) && (!button || before(at, buttonAt))) {
            button = w;
            buttonAt = at;
        }
    }
    return {heading, field ? field : button};
}

// The row the eye reads `field` in: the texts and controls of `section`
// beside it, whose height overlaps its own (a taller button, the caption
// before it), as well as the field.
QList<QWidget *> rowOf(QWidget *section, QWidget *field)
{
    QList<QWidget *> row{field};
    const int top = field->mapTo(section, QPoint()).y();
    const int bottom = top + field->height();
    for (QWidget *w : section->findChildren<QWidget *>()) {
        if (w == field || !w->isVisibleTo(section) || w->height() == 0 || w->isAncestorOf(field)
            || field->isAncestorOf(w))
            continue;
        auto *label = qobject_cast<QLabel *>(w);
        const bool shows = (label && !label->text().trimmed().isEmpty()) || isFieldKind(w)
                           || qobject_cast<QAbstractButton *>(w);
        if (!shows || (w->parentWidget() && isFieldKind(w->parentWidget())))
            continue;
        const int y = w->mapTo(section, QPoint()).y();
        if (y < bottom && y + w->height() > top)
            row << w;
    }
    return row;
}

} // namespace

class TestMainWindowFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void frameStaysChosenContentScrolls_data();
    void frameStaysChosenContentScrolls();

private:
    // Faults of the configuration view with `row` chosen.
    QStringList configFaults(MainWindow &window, const QModelIndex &row);
    void clickRow(MainWindow &window, const QModelIndex &row);

    std::unique_ptr<UnitSim> unit;
    std::unique_ptr<BoxAnswerer> answerer;
};

void TestMainWindowFrame::initTestCase()
{
    registerMetaTypes();
    // A loaded machine must not lose the link in the middle of a read.
    startWindowLink(300, 10000);
    Databasecont::instance().setDbDirectory(testnet::binDir() + QStringLiteral("/Korvantisdbs/"));
    Databasecont::instance().setMessageSink([](const QString &, const QString &) {});
    // The face the run was set up to draw with is the one drawn: a face
    // missing from the machine would give DejaVu Sans's verdict under
    // another name.
    const QString pinned = QString::fromLocal8Bit(qgetenv("KORVANTIS_TEST_FONT"));
    if (!pinned.isEmpty()) {
        // (A face the machine has twice is named with its foundry too.)
        const auto drawn = [](const QFont &font) { return QFontInfo(font).family().section(QLatin1String(" ["), 0, 0); };
        for (const char *asked : {"Arial", "ArialMT", "Arial-BoldMT"})
            QCOMPARE(drawn(QFont(QLatin1String(asked))), pinned);
        QCOMPARE(drawn(QApplication::font()), pinned);
    }
}

void TestMainWindowFrame::cleanup()
{
    answerer.reset();
    Device::instance()->ethernetHandler()->disconnectFromDevice();
    unit.reset();
    switchTranslator(QStringLiteral("en"));
}

void TestMainWindowFrame::frameStaysChosenContentScrolls_data()
{
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QString>("language");
    QTest::newRow("1.0 1024x768 de") << "1.0" << QByteArray("1024x768") << "de";
    QTest::newRow("2.0 1920x1080 en") << "2.0" << QByteArray("1920x1080") << "en";
    QTest::newRow("2.0 1920x1080 de") << "2.0" << QByteArray("1920x1080") << "de";
    QTest::newRow("0.5 1024x768 en") << "0.5" << QByteArray("1024x768") << "en";
}

void TestMainWindowFrame::clickRow(MainWindow &window, const QModelIndex &row)
{
    auto *tree = part<QTreeView>(&window, "treeSel");
    tree->scrollTo(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
}

QStringList TestMainWindowFrame::configFaults(MainWindow &window, const QModelIndex &row)
{
    QStringList faults;
    auto *page = row.data(Qt::UserRole).value<QWidget *>();
    // The section a row leads to: the reset page's marker has no height (the
    // network reset form stands under it); the channel page's row leads to
    // the general section's heading, above the channel name.
    QWidget *section = page;
    if (page == part<QWidget>(&window, "wdgResetJMP"))
        section = part<QWidget>(&window, "wdgResetIP");
    if (page == part<QWidget>(&window, "lblGeneralParam"))
        section = part<QWidget>(&window, "gpbChannelName");
    // The product information's button only reads again the values the
    // page read when it was chosen: the section shows its heading.
    const QPair<QWidget *, QWidget *> first = firstOf(section, page != part<QWidget>(&window, "wdgProdInfo"));
    QWidget *heading = page == part<QWidget>(&window, "lblGeneralParam")
                               || page == part<QWidget>(&window, "gpbChannelName")
                           ? part<QWidget>(&window, "lblGeneralParam")
                           : first.first;
    QWidget *field = first.second ? first.second : heading;
    QList<QWidget *> shown{heading};
    if (field)
        shown << rowOf(section, field);
    for (QWidget *w : qAsConst(shown)) {
        if (!w)
            faults << QStringLiteral("the section shows nothing");
        else if (const QString fault = notWhole(w); !fault.isEmpty())
            faults << fault;
    }
    if (field) {
        const QStringList scrolling = verticalScrollers(field);
        if (scrolling.size() > 1)
            faults << QStringLiteral("scrolls in %1").arg(scrolling.join(QStringLiteral(" and ")));
    }
    // The notification above the pages reads whole.
    auto *bar = part<NotificationBar>(&window, "notifyBar");
    if (bar->entryCount() > 0) {
        auto *message = part<QLabel>(bar, "lblErrorMessage");
        if (TextFitFilter::shownText(message) != bar->currentEntry().text)
            faults << QStringLiteral("the notification shows \"%1\" in %2 px")
                          .arg(TextFitFilter::shownText(message))
                          .arg(bar->height());
    }
    // The frame: the chosen row and the Write button in sight.
    auto *tree = part<QTreeView>(&window, "treeSel");
    const QRect shownRow = tree->visualRect(row);
    if (!tree->viewport()->visibleRegion().contains(shownRow) || shownRow.isEmpty())
        faults << QStringLiteral("the chosen row is out of sight");
    if (const QString fault = notWhole(part<QWidget>(&window, "btnWriteConfig")); !fault.isEmpty())
        faults << fault;
    auto *pages = part<QScrollArea>(&window, "scrollPages");
    if (pages->horizontalScrollBar()->maximum() > 0)
        faults << QStringLiteral("the page area scrolls sideways by %1 px").arg(pages->horizontalScrollBar()->maximum());
    return faults;
}

void TestMainWindowFrame::frameStaysChosenContentScrolls()
{
    KORVANTIS_REQUIRE_TESTNET();
    QFETCH(QString, factor);
    QFETCH(QByteArray, screen);
    QFETCH(QString, language);
    const QByteArray screenOfTheRun = qgetenv("KORVANTIS_SCREEN");
    const auto restore = qScopeGuard([screenOfTheRun] { qputenv("KORVANTIS_SCREEN", screenOfTheRun); });
    qputenv("KORVANTIS_SCREEN", screen);
    const ScaleFixture scale(factor);

    unit = std::make_unique<UnitSim>();
    QString error;
    QVERIFY2(unit->startQuiet(kUnit, &error), qPrintable(error));
    UnitSimBlocks::of(unit.get())->setLogRecords(400);
    unit->setDataControl(0x10); // idle: the log page is free
    unit->setFieldbusModule(0x93);
    // Channel 1 has had its reference run (SKW 1200), so its reference
    // current can be edited; the other channels have not.
    unit->parameters().setValue(0x50, QByteArray::fromHex("b004"));

    // As the program opens it: the language first, then the window at the
    // size it takes by itself.
    switchTranslator(language);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settleLayouts();
    QTRY_VERIFY(screenfit::availableArea(&window).contains(window.frameGeometry()));

    // Connected; "Yes" reads the configuration, whose reference values the
    // unit has not set for channels 2 to 7: the notification says so above
    // the pages.
    answerer = std::make_unique<BoxAnswerer>(&window, QList<int>{1});
    EthernetHandler *link = Device::instance()->ethernetHandler();
    Device::instance()->confighandler()->setIpAddress(kUnit);
    link->setTargetIP(kUnit);
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.asksReadConfig() && !link->isWaiting(), 20000);
    auto *bar = part<NotificationBar>(&window, "notifyBar");
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->currentEntry().text.contains(QLatin1String("Channel 2")), 10000);

    QTest::mouseClick(part<QPushButton>(&window, "btnConfTab"), Qt::LeftButton);
    auto *tab = part<ConfigTab>(&window, "pageScrollConfig");
    auto *tree = part<QTreeView>(&window, "treeSel");
    const QModelIndex fieldbus = tab->findIndexForPage(tab->navModel()->rootItem(), part<QWidget>(&window, "wdgFBConfig"));
    QTRY_VERIFY_WITH_TIMEOUT(!tree->isRowHidden(fieldbus.row(), fieldbus.parent()), 10000);

    QAbstractItemModel *model = tab->navModel();
    QList<QModelIndex> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex top = model->index(r, 0);
        rows << top;
        for (int c = 0; c < model->rowCount(top); ++c)
            rows << model->index(c, 0, top);
    }
    const auto check = [&](const QModelIndex &row, const QString &when) {
        QStringList faults;
        (void)QTest::qWaitFor([&] {
            settleLayouts();
            faults = configFaults(window, row);
            return faults.isEmpty();
        }, 5000);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 \"%2\": %3")
                                                  .arg(when, row.data().toString(), faults.join(QStringLiteral("; ")))));
    };
    // The row chosen as the page opens, as it opens.
    const QModelIndex opened = tree->selectionModel()->selectedRows().value(0);
    QVERIFY(opened.isValid());
    check(opened, QStringLiteral("as the page opens"));
    // A section chosen from its tile on the overview page, as the engineer
    // clicks it there: the view opens with it. The product information
    // first, so the tree lies scrolled down as the tiles are clicked and
    // their rows are chosen while the view, and the tree, are hidden.
    auto *tiles = part<TileTab>(&window, "pageOverview");
    clickRow(window, tab->findIndexForPage(tab->navModel()->rootItem(), part<QWidget>(&window, "wdgProdInfo")));
    for (ConfigurationTile *tile : tiles->tiles()) {
        if (tile->isHidden() || tile->tileId() == MainWindow::TileReferenceSetup)
            continue;
        QTest::mouseClick(part<QPushButton>(&window, "btnOverview"), Qt::LeftButton);
        QTRY_VERIFY(tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(tab->isVisible());
        const QModelIndex row = tree->selectionModel()->selectedRows().value(0);
        QVERIFY(row.isValid());
        check(row, QStringLiteral("from its tile"));
    }

    // The first row chosen again, then clicked again after the user
    // scrolled its section away.
    clickRow(window, opened);
    check(opened, QStringLiteral("chosen"));
    auto *area = qobject_cast<QScrollArea *>(part<QWidget>(&window, "scrollAreaCommonParam"));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    clickRow(window, opened);
    check(opened, QStringLiteral("clicked again"));
    // Every row, each chosen from another section.
    for (const QModelIndex &row : rows) {
        clickRow(window, row);
        check(row, QStringLiteral("chosen"));
    }
    // The channel section's last row again, once its area was scrolled to
    // the top.
    const QModelIndex output = tab->findIndexForPage(tab->navModel()->rootItem(),
                                                     part<QWidget>(&window, "wdgConfigOutputTab"));
    clickRow(window, output);
    check(output, QStringLiteral("chosen"));
    auto *channelArea = part<QScrollArea>(&window, "scrollAreaChannelConfig");
    channelArea->verticalScrollBar()->setValue(0);
    clickRow(window, output);
    check(output, QStringLiteral("clicked again"));
    // Where the engineer scrolled to stays after another page was shown.
    const int scrolled = channelArea->verticalScrollBar()->maximum() / 2;
    channelArea->verticalScrollBar()->setValue(scrolled);
    QTest::mouseClick(part<QPushButton>(&window, "btnOverview"), Qt::LeftButton);
    QTRY_VERIFY(!tab->isVisible());
    QTest::mouseClick(part<QPushButton>(&window, "btnConfTab"), Qt::LeftButton);
    QTRY_VERIFY(tab->isVisible());
    QTRY_COMPARE(channelArea->verticalScrollBar()->value(), scrolled);
    settleLayouts();
    QCOMPARE(channelArea->verticalScrollBar()->value(), scrolled);

    // The log page, its SKW history of channels 1 to 4.
    QTest::mouseClick(part<QPushButton>(&window, "btnLogTab"), Qt::LeftButton);
    auto *log = part<LogTab>(&window, "pageScrollLog");
    QTRY_VERIFY_WITH_TIMEOUT(!log->isBusy() && log->isEnabled(), 20000);
    QTest::mouseClick(part<QPushButton>(log, "btnSKWHist"), Qt::LeftButton);
    auto *channels = part<ChannelEnableBar>(log, "wdgChnSelBar");
    for (int ch = 0; ch < 4; ++ch)
        QTest::mouseClick(channels->nameButton(ch), Qt::LeftButton);
    QCOMPARE(channels->getChannelMask(), uint8_t(0x0F));
    auto *graph = part<LineGraph>(log, "wdgLogHistory");
    QLabel *image = graph->graphLabel();
    // The graph draws when it is painted: scrolled to where it lies, as the
    // user does, where its area shows none of it.
    for (int round = 0; round < 3; ++round) {
        settleLayouts();
        if (image->visibleRegion().isEmpty()) {
            for (QWidget *p = image->parentWidget(); p; p = p->parentWidget())
                if (auto *scroll = qobject_cast<QScrollArea *>(p))
                    scroll->ensureWidgetVisible(image, 0, 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(graph->isVisible() && graph->isUpToDate() && !graph->isRendering(), 20000);
    }
    settleLayouts();
    const QStringList scrolling = verticalScrollers(image);
    QVERIFY2(scrolling.size() <= 1, qPrintable(scrolling.join(QStringLiteral(" and "))));
    // The image's foot, with the time axis' title, brought into sight by
    // the one area (if any) the history scrolls in.
    for (QWidget *p = image->parentWidget(); p; p = p->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(p);
        if (scroll && scroll->verticalScrollBar()->maximum() > 0) {
            const QPoint foot = image->mapTo(scroll->widget(), QPoint(0, image->height() - 1));
            // (A margin of 0 stops a pixel short of the point.)
            scroll->ensureVisible(foot.x(), foot.y(), 0, 2);
        }
    }
    settleLayouts();
    const QRect footRow(0, image->height() - 1, image->width(), 1);
    QVERIFY2(image->visibleRegion().intersected(footRow) == QRegion(footRow),
             qPrintable(QStringLiteral("the foot of the history is out of sight: ") + notWhole(image)));
    // The frame stays: the button row and the channel bar whole, the page
    // as wide as the window.
    QStringList faults;
    for (const char *name : {"btnLogList", "btnSKWHist", "btnExportCSV", "btnExportLogRaw", "btnGetLog",
                             "lblSystemtimetxt", "wdgChnSelBar"}) {
        auto *w = part<QWidget>(log, name);
        if (const QString fault = notWhole(w); !fault.isEmpty())
            faults << fault;
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->width() < button->sizeHint().width())
            faults << QStringLiteral("%1 is %2 px wide for %3 px").arg(nameOf(button)).arg(button->width()).arg(button->sizeHint().width());
    }
    auto *pages = part<QScrollArea>(&window, "scrollPages");
    if (pages->horizontalScrollBar()->maximum() > 0 || pages->verticalScrollBar()->maximum() > 0)
        faults << QStringLiteral("the page area scrolls the log page by %1 x %2 px")
                      .arg(pages->horizontalScrollBar()->maximum())
                      .arg(pages->verticalScrollBar()->maximum());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestMainWindowFrame)
#include "tst_mainwindow_frame.moc"
