#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

#include "basedialog.h"
#include "devicerecords.h"
#include "unitid.h"

class Confighandler;
class EthernetHandler;

namespace Ui {
class RefRunDialog;
}

// Shows the result of a reference run per channel: previous and new SKW,
// previous and new reference value (scale in mA or threshold) and the
// relubrication suggestions from them. The engineer applies a new value per
// channel; leaving writes every applied value to the unit as the channel's
// scale or threshold and, when all writes succeeded, saves the configuration
// on the unit. A channel without a new reference value shows "---" and is
// not written.
class RefRunDialog : public BaseDialog
{
    Q_OBJECT

public:
    struct Item
    {
        uint8_t channel = 0;
        int16_t value = 0;
        bool applied = false;
        bool hasValue = true;  // the run produced a new reference value
    };

    explicit RefRunDialog(QWidget *parent = nullptr);
    ~RefRunDialog() override;

    // The link to write through; without one the program's device is used.
    void setLink(EthernetHandler *handler, Confighandler *config);
    // The unit the run was made on, as the link's identity knew it when the
    // result came. Leaving asks the unit that answers for its MAC address
    // (twice when one read fails) and writes only to the run's unit. When
    // the run's unit could not be read when the result came, the dialog
    // says so as it opens, and the unit that answers at Exit is taken as the
    // run's only when the link held since the result came.
    void setRunUnit(const UnitId &unit) { m_runUnit = unit; }
    UnitId runUnit() const { return m_runUnit; }

    // Fills the dialog from the record and runs it; returns its result (1
    // after every write succeeded), 0 when the record names no channel.
    int setRefRunResult(const ReferenceRunResult_t &result);

    bool scaleMode() const { return m_scaleMode; }
    const QVector<Item> &items() const { return m_items; }
    int currentItem() const { return m_current; }

public slots:
    void on_btnApply_clicked();
    void on_btnExit_clicked();
    void on_tabChnsel_currentChanged(int index);
    void on_spndRefVal_editingFinished();
    void translateUiSlot(QWidget *ptr) override;

private:
    void resolveLink();
    void applyModeTexts();
    void showItem(int index);
    void applyValue();
    void refreshNotProcessed();
    QStringList notProcessed() const;
    bool sendChannelValue(const Item &item);
    // Whether the unit that answers now is the one the run was made on;
    // if not, says so.
    bool answeringUnitIsTheRunsOwn();
    // Watches, while the run's unit is not known, whether the link holds.
    void watchLink();
    QString itemName(int index) const;
    static QString decimal(double value);

    Ui::RefRunDialog *ui;
    EthernetHandler *m_handler = nullptr;
    Confighandler *m_config = nullptr;
    bool m_scaleMode = false;
    ReferenceRunResult_t m_result;
    int m_current = 0;
    QVector<Item> m_items;
    UnitId m_runUnit;
    // The link was lost, or the unit left, since the result came: the unit
    // that answers later is not known to be the run's.
    bool m_linkBroken = false;
};
