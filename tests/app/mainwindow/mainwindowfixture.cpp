/*
 * Helpers for the main-window tests: BoxAnswerer polls a window on a 10 ms timer for a visible
 * message box, records its title, message and button captions, and clicks a queued answer. The
 * free functions drain the notification bar, flush pending language and layout events, start the
 * device link with test timings, select a configuration page in the navigation tree, and name a
 * simulated unit's device and channels.
 */
#include "mainwindowfixture.h"

#include "configtab.h"
#include "devicenamerecord.h"
#include "custommessagebox.h"
#include "device.h"
#include "ethernethandler.h"
#include "navtreemodel.h"
#include "notificationbar.h"
#include "unitsim.h"

#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

BoxAnswerer::BoxAnswerer(QWidget *window, QList<int> answers)
    : answers(std::move(answers))
    , window(window)
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &BoxAnswerer::poll);
    timer.start();
}

void BoxAnswerer::poll()
{
    for (CustomMessageBox *box : window->findChildren<CustomMessageBox *>()) {
        if (!box->isVisible())
            continue;
        QStringList captions;
        for (QPushButton *button : box->questionButtons())
            captions << button->text();
        boxes.append({box->titleText(), box->messageText(), captions});
        mainPageEnabledMeanwhile = window->findChild<QWidget *>(QStringLiteral("pageMain"))->isEnabled();
        // An empty queue yields -1, and any index outside the box's buttons (for example -1, or 5
        // for a two-button box) clicks the close button instead.
        const int answer = answers.isEmpty() ? -1 : answers.takeFirst();
        if (answer >= 0 && answer < box->questionButtons().size())
            box->questionButtons().at(answer)->click();
        else
            box->closeButton()->click();
        // Only one box is handled per tick; a second visible box waits for the next poll.
        return;
    }
}

QStringList takeBarTexts(NotificationBar *bar)
{
    QStringList texts;
    while (bar->entryCount() > 0) {
        texts << bar->currentEntry().text;
        bar->on_btnConfirm_clicked();
    }
    return texts;
}

void settleLayouts()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    for (int n = 0; n < 3; ++n) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void startWindowLink(int baseTimeoutMs, int watchdogMs)
{
    LinkTimings t;
    t.baseTimeoutMs = baseTimeoutMs;
    t.heartbeatMs = 100;
    t.watchdogMs = watchdogMs;
    // The single-core watchdog is twice the ordinary one: 10000 ms for the default 5000.
    t.watchdogSingleCoreMs = 2 * watchdogMs;
    Device::instance()->ethernetHandler()->setTimings(t);
    Device::instance()->startTransport();
}

bool selectConfigPage(QWidget *window, const char *page)
{
    auto *tab = part<ConfigTab>(window, "pageScrollConfig");
    const QModelIndex row = tab->findIndexForPage(tab->navModel()->rootItem(), part<QWidget>(window, page));
    if (!row.isValid())
        return false;
    part<QTreeView>(window, "treeSel")->selectionModel()->select(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

void giveNames(UnitSim &unit, const QStringList &names)
{
    DeviceNameRecord device;
    // The device name takes the first character of the first channel name; `names` needs at least
    // seven entries, since channels 0 to 6 are read.
    device.setText(QStringLiteral("Unit ") + names.first().left(1));
    unit.parameters().setValue(EthernetHandler::ParamDeviceName, device.toBytes());
    for (int ch = 0; ch < 7; ++ch) {
        DeviceNameRecord record;
        record.setText(names.at(ch));
        unit.parameters().setValue(EthernetHandler::ParamChannelName, record.toBytes(), ch);
    }
}
