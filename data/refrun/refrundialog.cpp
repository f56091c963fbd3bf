/*
 * Shows the result of a reference run one channel tab at a time, lets the engineer take or change
 * each new reference value (a threshold, or a scale in mA), and writes the taken values to the
 * unit on Exit. setRefRunResult turns the channels of the result's mask into items, one tab each
 * in the same order, so a tab index is an item index, and then runs the dialog modally. Changing
 * the tab shows that item. Editing or Apply stores the value in the item and marks it applied.
 * Exit is enabled only once every item with a value is applied. It checks that the answering unit
 * is the run's own before it writes anything.
 */
#include "refrundialog.h"

#include <QDebug>
#include <QLocale>
#include <QSignalBlocker>
#include <cmath>

#include "confighandler.h"
#include "device.h"
#include "ethernethandler.h"
#include "requestgate.h"
#include "ui_refrundialog.h"
#include "unitidentity.h"

namespace {

const char *const kNotProcessed = QT_TRANSLATE_NOOP("RefRunDialog", "The following Channels were not Processed: ");
const char *const kRepeat = QT_TRANSLATE_NOOP("RefRunDialog", "Reference Run Failed! Please Repeat the Reference Run.");
const QString kNoValue = QStringLiteral("---");

} // namespace

RefRunDialog::RefRunDialog(QWidget *parent)
    : BaseDialog(parent)
    , ui(new Ui::RefRunDialog)
{
    ui->setupUi(this);
    setVisible(true);
}

RefRunDialog::~RefRunDialog()
{
    delete ui;
}

void RefRunDialog::setLink(EthernetHandler *handler, Confighandler *config)
{
    m_handler = handler;
    m_config = config;
}

// Fills in only what setLink left null, from the Device singleton. It is called before the handler
// or config is used.
void RefRunDialog::resolveLink()
{
    if (!m_handler)
        m_handler = Device::instance()->ethernetHandler();
    if (!m_config)
        m_config = Device::instance()->confighandler();
}

// m_linkBroken records whether the unit was left or the link lost after the result came. Exit
// relies on it when the run's unit could not be identified then.
void RefRunDialog::watchLink()
{
    m_linkBroken = false;
    connect(m_handler, &EthernetHandler::connectionLost, this, [this] { m_linkBroken = true; });
    connect(m_handler->identity(), &UnitIdentity::unitChanged, this, [this](UnitId now) {
        // Left (another target chosen, or disconnected). A unit found at the
        // address by the read at Exit is the one that answered all along.
        if (now.isNone())
            m_linkBroken = true;
    });
}

// Uses the current locale with six significant digits, so 12.5 shows as "12.5" or "12,5" depending
// on the locale.
QString RefRunDialog::decimal(double value)
{
    return QLocale().toString(value, 'g', 6);
}

// Scale mode edits mA from 4.8 to 14.0 in steps of 0.1 with two decimals; threshold mode edits
// whole numbers from 20 to 2000. Signals are blocked because changing the range may clamp the
// value and emit it.
void RefRunDialog::applyModeTexts()
{
    const QSignalBlocker block(ui->spndRefVal);
    if (m_scaleMode) {
        ui->gpbnewRefVal->setTitle(tr("New Scale Value"));
        ui->gpbprevRefVal->setTitle(tr("Previous Scale Value"));
        ui->spndRefVal->setSuffix(QStringLiteral("mA"));
        ui->spndRefVal->setDecimals(2);
        ui->spndRefVal->setRange(4.8, 14.0);
        ui->spndRefVal->setSingleStep(0.1);
    } else {
        ui->gpbnewRefVal->setTitle(tr("New Threshold"));
        ui->gpbprevRefVal->setTitle(tr("Previous Threshold"));
        ui->spndRefVal->setSuffix(QString());
        ui->spndRefVal->setDecimals(0);
        ui->spndRefVal->setRange(20, 2000);
        ui->spndRefVal->setSingleStep(1);
    }
}

// Only channels in the mask get an item. A negative new reference means no value. For example,
// mask 0b101 gives two tabs, for channels 0 and 2. With no channel in the mask it returns 0
// without showing the dialog. When exec returns 1 and the parent is still shown, the configuration
// is saved on the device.
int RefRunDialog::setRefRunResult(const ReferenceRunResult_t &result)
{
    resolveLink();
    m_result = result;
    m_scaleMode = result.scaleMode();
    applyModeTexts();

    QStringList names;
    m_items.clear();
    for (uint8_t ch = 0; ch < ReferenceRunResult_t::kChannels; ++ch) {
        if (!(result.channelMask() & (1u << ch)))
            continue;
        names << m_config->channelName(ch);
        Item item;
        item.channel = ch;
        item.value = result.newReference[ch];
        item.hasValue = item.value >= 0;
        m_items.append(item);
    }
    {
        // The tabs are rebuilt with signals blocked, so removing and adding tabs does not show
        // stale items. The first item is then shown explicitly below.
        const QSignalBlocker block(ui->tabChnsel);
        while (ui->tabChnsel->count() > 0) {
            QWidget *page = ui->tabChnsel->widget(0);
            ui->tabChnsel->removeTab(0);
            delete page;
        }
        for (const QString &name : qAsConst(names))
            ui->tabChnsel->addTab(new QWidget(), name);
        m_current = 0;
        ui->tabChnsel->setCurrentIndex(0);
    }
    if (m_items.isEmpty())
        return 0;

    on_tabChnsel_currentChanged(ui->tabChnsel->currentIndex());
    if (!m_runUnit.isUnit()) {
        // Said before the engineer applies anything: the values may not
        // reach the unit.
        watchLink();
        printNotification(tr("The unit this reference run was made on could not be identified: its MAC address "
                             "could not be read. Exit Dialog asks the unit again and writes the values only to "
                             "the unit the run was made on; if it cannot be identified then, nothing is written: "
                             "please repeat the reference run."),
                          false, QMessageBox::Warning, false);
    }
    const int r = exec();
    if (r == 1 && parentWidget() && parentWidget()->isVisible())
        m_config->saveConfigOnDevice(true);
    return r;
}

// Clearing the focus first lets the spin box finish its edit while m_current still names the
// previous tab. A typed value is thus applied to the channel it was typed for.
void RefRunDialog::on_tabChnsel_currentChanged(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    ui->spndRefVal->clearFocus();
    m_current = index;
    showItem(index);
}

// The stored values are in thousandths of a mA in scale mode. A suggestion is the reference times
// the factor divided by 25. For example, threshold mode with an SKW of 1000 and a factor of 50
// gives lround(1000*50/25) = 2000. Negative readings show as "---" or "unknown".
void RefRunDialog::showItem(int index)
{
    const Item &item = m_items.at(index);
    const size_t ch = item.channel;
    const int a = m_result.previousReference[ch];
    const int b = m_result.newReference[ch];
    const int c = m_result.previousSkw[ch];
    const int d = m_result.newSkw[ch];
    const int e = m_result.previousFactor[ch];
    const int f = m_result.newFactor[ch];

    ui->lblnewSKW->setText(d < 0 ? kNoValue : QString::number(d));
    ui->lblprevSKW->setText(c < 0 ? kNoValue : QString::number(c));

    const QSignalBlocker block(ui->spndRefVal);
    if (m_scaleMode) {
        ui->lblnewSugg->setText(d < 0 || b < 0 ? kNoValue : decimal(b / 1000.0 * f / 25.0));
        ui->lblprevSugg->setText(c < 0 || a < 0 ? kNoValue : decimal(a / 1000.0 * e / 25.0));
        ui->lblprevRefVal->setText(a < 0 ? kNoValue : decimal(a / 1000.0) + tr(" mA"));
    } else {
        ui->lblprevRefVal->setText(a < 0 ? kNoValue : QString::number(a));
        ui->lblnewSugg->setText(d < 0 ? tr("unknown") : QString::number(std::lround(d * f / 25.0)));
        ui->lblprevSugg->setText(c < 0 ? tr("unknown") : QString::number(std::lround(c * e / 25.0)));
    }
    // A channel without a new value has nothing to apply: the spin box
    // shows "---" instead of a made-up minimum.
    ui->spndRefVal->setSpecialValueText(item.hasValue ? QString() : kNoValue);
    ui->spndRefVal->setEnabled(item.hasValue);
    ui->btnApply->setEnabled(item.hasValue);
    // At its minimum the spin box shows the special value text, here "---".
    if (!item.hasValue)
        ui->spndRefVal->setValue(ui->spndRefVal->minimum());
    else
        ui->spndRefVal->setValue(m_scaleMode ? item.value / 1000.0 : double(item.value));
    refreshNotProcessed();
}

void RefRunDialog::on_spndRefVal_editingFinished()
{
    applyValue();
}

void RefRunDialog::on_btnApply_clicked()
{
    applyValue();
}

// In scale mode the mA value is stored rounded to thousandths, so 12.35 becomes 12350. It is shown
// again as stored, and the new suggestion is computed from the new factor. Any stored value marks
// the item applied.
void RefRunDialog::applyValue()
{
    if (m_current < 0 || m_current >= m_items.size())
        return;
    Item &item = m_items[m_current];
    if (!item.hasValue)
        return;
    const double v = ui->spndRefVal->value();
    qDebug() << "Spinboxvalue: " << v << " Index: " << m_current;
    if (m_scaleMode) {
        item.value = int16_t(std::lround(v * 1000.0));
        const QSignalBlocker block(ui->spndRefVal);
        ui->spndRefVal->setValue(item.value / 1000.0);
        const int f = m_result.newFactor[item.channel];
        ui->lblnewSugg->setText(decimal(f * ui->spndRefVal->value() / 25.0));
    } else {
        item.value = int16_t(std::lround(v));
    }
    item.applied = true;
    refreshNotProcessed();
}

QString RefRunDialog::itemName(int index) const
{
    return ui->tabChnsel->tabText(index);
}

// Lists the tab names of items that have a value but have not been applied. Exit stays disabled
// and names them until the list is empty.
QStringList RefRunDialog::notProcessed() const
{
    QStringList names;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).hasValue && !m_items.at(i).applied)
            names << itemName(i);
    return names;
}

void RefRunDialog::refreshNotProcessed()
{
    const QStringList names = notProcessed();
    ui->btnExit->setEnabled(names.isEmpty());
    ui->btnExit->setToolTip(names.isEmpty() ? QString() : tr(kNotProcessed) + names.join(QStringLiteral(", ")));
}

// Writes threshold or scale depending on the run's mode. An item not applied is not sent and
// counts as failed.
bool RefRunDialog::sendChannelValue(const Item &item)
{
    if (!item.applied)
        return false;
    const errorCode_e r = m_scaleMode ? m_handler->writeChannelScale(item.value, item.channel, true)
                                      : m_handler->writeChannelThreshold(item.value, item.channel, true);
    return r == ERR_OK;
}

// The hold keeps other requests from the unit during the identity check and every write. Items
// without a value are skipped. Each failed channel is reported on its own, followed by one request
// to repeat the run. The result is 1 only when every write succeeded.
void RefRunDialog::on_btnExit_clicked()
{
    const QStringList open = notProcessed();
    if (!open.isEmpty()) {
        printNotification(tr(kNotProcessed) + open.join(QStringLiteral(", ")), false, QMessageBox::Warning, false);
        return;
    }
    resolveLink();
    // The values of every channel go out as one sequence.
    const RequestHold hold;
    // The values are the run's unit's. Another unit at its address (one
    // that replaced it meanwhile) must not take them as its own.
    if (!answeringUnitIsTheRunsOwn()) {
        dialogResult = 0;
        emit DialogFinished();
        return;
    }
    bool failed = false;
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        if (!item.hasValue)
            continue;  // nothing measured, nothing to write
        if (!sendChannelValue(item)) {
            failed = true;
            printNotification(tr("The following Channel couldn't be processed: ") + itemName(i), false,
                              QMessageBox::Warning, false);
        }
    }
    if (failed)
        printNotification(tr(kRepeat), false, QMessageBox::Warning, false);
    dialogResult = failed ? 0 : 1;
    emit DialogFinished();
}

// The identity is read once more if the first read fails. If the run's unit was unknown and the
// link stayed unbroken since the result came, the unit answering now is adopted as the run's. A
// unit that differs from the run's, or gives no MAC address, gets nothing written.
bool RefRunDialog::answeringUnitIsTheRunsOwn()
{
    UnitIdentity *identity = m_handler->identity();
    UnitId answering = identity->confirm();
    // A lossy link loses a read now and then: one more try before the run
    // is given up.
    if (!answering.isUnit())
        answering = identity->confirm();
    QString problem;
    if (!answering.isUnit()) {
        problem = tr("Nothing was written: the unit did not give its MAC address, so it is not known whether "
                     "the reference run was made on it.");
    } else if (!m_runUnit.isUnit()) {
        // Not read when the result came. The unit that answers now is the
        // run's when it has answered all along since.
        if (m_linkBroken)
            problem = tr("Nothing was written: it is not known which unit the reference run was made on (its MAC "
                         "address could not be read when the result came).");
        else
            m_runUnit = answering;
    } else if (!answering.isSameUnit(m_runUnit)) {
        problem = tr("Nothing was written: the unit that answers now (MAC address %1) is not the one the "
                     "reference run was made on (MAC address %2).")
                      .arg(answering.text(), m_runUnit.text());
    }
    if (problem.isEmpty())
        return true;
    printNotification(problem, false, QMessageBox::Warning, false);
    printNotification(tr(kRepeat), false, QMessageBox::Warning, false);
    return false;
}

// retranslateUi resets the titles from the form, so the mode texts are applied again. The shown
// item is redrawn so its translated texts follow too.
void RefRunDialog::translateUiSlot(QWidget *)
{
    ui->retranslateUi(this);
    applyModeTexts();
    if (m_current >= 0 && m_current < m_items.size())
        showItem(m_current);
}
