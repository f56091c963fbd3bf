// The status bar: what each heartbeat shows, the notifications of new device
// errors, channel names and the fieldbus block.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "statusbar.h"

namespace {

// A widget of the bar's form by its object name.
template <typename T>
T *part(QWidget &bar, const char *name)
{
    // findChild searches all descendants by object name and type, so a widget with the right name
    // but another type also comes back as null.
    T *widget = bar.findChild<T *>(QString::fromLatin1(name));
    // qFatal ends the whole test process rather than failing one test, so a renamed or retyped
    // widget in the bar's form stops the run with the missing name printed.
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// The address passed with every heartbeat; deviceState expects it back in the text "Connected to
// …".
const QHostAddress kUnit(QStringLiteral("198.18.0.2"));
// Two distinct unit ids built from MAC bytes let the error tests check that each notification
// names the unit that reported it.
const UnitId kUnitId = UnitId::fromMac(QByteArray::fromHex("024b56000002"));
const UnitId kOtherUnitId = UnitId::fromMac(QByteArray::fromHex("024b56000003"));

// The default enabled mask 0x7F sets bits 0 to 6, one per channel, so all seven channels are
// enabled, with no open or short circuits.
HearBeatMessage_t heartbeat(uint8_t state, uint8_t enabled = 0x7F, uint8_t open = 0,
                            uint8_t shorted = 0)
{
    HearBeatMessage_t hb;
    hb.setDeviceState(state);
    hb.channelEnabled = enabled;
    hb.openCircuit = open;
    hb.shortCircuit = shorted;
    // Each channel gets its own current, 30 to 36, so channel 2 carries 32 unless a test
    // overwrites it.
    for (int ch = 0; ch < 7; ++ch)
        hb.currentSkw[size_t(ch)] = int16_t(30 + ch);
    // The tests that check the fieldbus block replace the whole record, so this value only matters
    // to the other tests.
    hb.fieldbus.networkType = 0xFFFF;
    return hb;
}

// In the rows below, flags 1 goes with "Link present" and flags 0 with "no Link present".
FieldbusStatusRecord fieldbus(uint16_t network, uint16_t module, uint32_t moduleState,
                              uint32_t commState, uint8_t flags = 1)
{
    FieldbusStatusRecord r;
    r.networkType = network;
    r.moduleType = module;
    r.moduleState = moduleState;
    r.commState = commState;
    r.flags = flags;
    return r;
}

} // namespace

// Both types must be declared as metatypes to be used as QTest::addColumn columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(StatusBar::Led)
Q_DECLARE_METATYPE(FieldbusStatusRecord)

class TestStatusBar : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the
    // slot of the same name, which runs once per row.
    void notConnectedAtStart();
    void deviceState_data();
    void deviceState();
    void channels_data();
    void channels();
    void skwTooltip_data();
    void skwTooltip();
    void newErrorNotifiedOnce();
    void errorsWaitForTheirUnit();
    void criticalError();
    void unknownErrorBits();
    void lostConnection();
    void channelName_data();
    void channelName();
    void fieldbusBlock_data();
    void fieldbusBlock();
    void barresizedOnlyOnChange();
};

// A bar that has had no heartbeat shows placeholders on every channel and hides the fieldbus block
// and the reset button.
void TestStatusBar::notConnectedAtStart()
{
    StatusBar bar;
    QCOMPARE(part<QLabel>(bar, "lblstatustxt")->text(), QStringLiteral("Not connected"));
    QCOMPARE(part<QLabel>(bar, "lblStatusError")->text(), QStringLiteral("No Errors"));
    QVERIFY(part<QPushButton>(bar, "btnErrorReset")->isHidden());
    QVERIFY(!part<QPushButton>(bar, "btnErrorReset")->isEnabled());
    QVERIFY(part<QWidget>(bar, "wdgFieldbus")->isHidden());
    for (int ch = 0; ch < 7; ++ch) {
        QCOMPARE(bar.channelStateLabel(ch)->text(), QStringLiteral("---"));
        QCOMPARE(bar.ledOf(bar.channelLed(ch)), StatusBar::Led::Disabled);
        QCOMPARE(bar.channelNameLabel(ch)->text(), QStringLiteral("Channel %1").arg(ch + 1));
    }
    // Channel indexes run from 0 to 6; the accessors return nullptr outside that range instead of
    // failing.
    QCOMPARE(bar.channelStateLabel(7), nullptr);
    QCOMPARE(bar.channelLed(-1), nullptr);
}

// Among these rows, only state 1 turns the LED to error and shows the reset button; state 5 shows
// "Error" text but keeps the OK LED and no button.
void TestStatusBar::deviceState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("resetButton");
    QTest::addColumn<StatusBar::Led>("led");

    QTest::newRow("0") << 0 << "No Error" << false << StatusBar::Led::DeviceOk;
    QTest::newRow("1 error") << 1 << "Error" << true << StatusBar::Led::DeviceError;
    QTest::newRow("2") << 2 << "No Error" << false << StatusBar::Led::DeviceOk;
    QTest::newRow("5 unknown") << 5 << "Error" << false << StatusBar::Led::DeviceOk;
}

void TestStatusBar::deviceState()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(bool, resetButton);
    QFETCH(StatusBar::Led, led);

    StatusBar bar;
    HearBeatMessage_t hb = heartbeat(uint8_t(state));
    // Every row must still give its expected result with these extra bits set.
    hb.stateByte |= 0x30; // the run lock nibble is not the device state
    bar.connectionsuccesfull(hb, kUnit);
    QCOMPARE(part<QLabel>(bar, "lblStatusError")->text(), text);
    QCOMPARE(part<QLabel>(bar, "lblstatustxt")->text(), QStringLiteral("Connected to 198.18.0.2"));
    // isHidden, not isVisible, because the bar itself is never shown and isVisible would be false
    // for every child.
    QCOMPARE(!part<QPushButton>(bar, "btnErrorReset")->isHidden(), resetButton);
    QCOMPARE(part<QPushButton>(bar, "btnErrorReset")->isEnabled(), resetButton);
    QCOMPARE(bar.ledOf(part<QToolButton>(bar, "btnstatusimg")), led);
    // A heartbeat enables the channel area; lostConnection checks that losing the link disables it
    // again.
    QVERIFY(part<QWidget>(bar, "wdgbiasstatuschannels")->isEnabled());
}

// The rows set out the order of precedence on one channel: disabled before open, open before
// short, and connected only when none is set.
void TestStatusBar::channels_data()
{
    QTest::addColumn<uint8_t>("enabled");
    QTest::addColumn<uint8_t>("open");
    QTest::addColumn<uint8_t>("shorted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tooltipStart");
    QTest::addColumn<StatusBar::Led>("led");

    QTest::newRow("disabled beats open and short")
        << uint8_t(0) << uint8_t(1) << uint8_t(1) << "disabled" << "The Channel is disabled"
        << StatusBar::Led::Disabled;
    QTest::newRow("open beats short") << uint8_t(1) << uint8_t(1) << uint8_t(1) << "open"
                                      << "Sensor open circuit or high impedance" << StatusBar::Led::Fault;
    QTest::newRow("short") << uint8_t(1) << uint8_t(0) << uint8_t(1) << "short"
                           << "Sensor short circuit or low impedance" << StatusBar::Led::Fault;
    QTest::newRow("connected") << uint8_t(1) << uint8_t(0) << uint8_t(0) << "connected"
                               << "Sensor connected\n" << StatusBar::Led::Connected;
}

void TestStatusBar::channels()
{
    QFETCH(uint8_t, enabled);
    QFETCH(uint8_t, open);
    QFETCH(uint8_t, shorted);
    QFETCH(QString, text);
    QFETCH(QString, tooltipStart);
    QFETCH(StatusBar::Led, led);

    // The case on channel 3 (bit 3); every other channel is connected.
    StatusBar bar;
    // Worked example: 0x77 sets bits 0, 1, 2, 4, 5 and 6; with enabled 1 the mask becomes 0x7F,
    // with enabled 0 it stays 0x77, and open 1 gives 0x08.
    HearBeatMessage_t hb = heartbeat(0, uint8_t(0x77 | (enabled << 3)), uint8_t(open << 3),
                                     uint8_t(shorted << 3));
    bar.connectionsuccesfull(hb, kUnit);
    QCOMPARE(bar.channelStateLabel(3)->text(), text);
    // Only the start is compared because a connected channel's tooltip goes on with its current
    // line; QVERIFY2 prints the whole tooltip on failure.
    QVERIFY2(bar.channelStateLabel(3)->toolTip().startsWith(tooltipStart),
             qPrintable(bar.channelStateLabel(3)->toolTip()));
    QCOMPARE(bar.ledOf(bar.channelLed(3)), led);
    // Checking the neighbours catches a bit read from the wrong position, which would move the
    // case off channel 3.
    for (int ch : {0, 1, 2, 4, 5, 6}) {
        QCOMPARE(bar.channelStateLabel(ch)->text(), QStringLiteral("connected"));
        QCOMPARE(bar.ledOf(bar.channelLed(ch)), StatusBar::Led::Connected);
    }
}

// A current of 0 still counts as a value, a negative one shows "---" after two spaces, and device
// state 1 hides the value even when it is positive.
void TestStatusBar::skwTooltip_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("skw");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("value") << 0 << 37 << "Sensor connected\nCurrent SKW: 37";
    QTest::newRow("zero is a value") << 0 << 0 << "Sensor connected\nCurrent SKW: 0";
    QTest::newRow("negative: none") << 0 << -1 << "Sensor connected\nCurrent SKW:  ---";
    QTest::newRow("device error") << 1 << 37 << "Sensor connected\nCurrent SKW:  ---";
}

void TestStatusBar::skwTooltip()
{
    QFETCH(int, state);
    QFETCH(int, skw);
    QFETCH(QString, tooltip);

    StatusBar bar;
    HearBeatMessage_t hb = heartbeat(uint8_t(state));
    // This replaces channel 2's default of 32 with the row's value.
    hb.currentSkw[2] = int16_t(skw);
    bar.connectionsuccesfull(hb, kUnit);
    QCOMPARE(bar.channelStateLabel(2)->toolTip(), tooltip);
}

void TestStatusBar::newErrorNotifiedOnce()
{
    StatusBar bar;
    // The unit is identified before the spy exists, so every raised error can carry kUnitId at
    // once.
    bar.unitIdentified(kUnitId);
    QSignalSpy errors(&bar, &StatusBar::unitErrorRaised);
    HearBeatMessage_t hb = heartbeat(1);
    // Bits 0 and 16 map to "I2C Timeout" and "No Reference Values" in the expected texts.
    hb.errorBits = (1u << 0) | (1u << 16);

    for (int n = 0; n < 5; ++n)
        bar.connectionsuccesfull(hb, kUnit);
    // Five identical heartbeats give two signals, one for each bit when it first appears, emitted
    // from the lower bit up.
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("I2C Timeout"));
    QCOMPARE(errors.at(1).at(0).toString(), QStringLiteral("No Reference Values"));
    // Both of the unit that reported them.
    QCOMPARE(errors.at(0).at(1).value<UnitId>(), kUnitId);
    QCOMPARE(errors.at(1).at(1).value<UnitId>(), kUnitId);
    // The tooltip lists each active error's name followed by a newline, the last one included.
    QCOMPARE(part<QWidget>(bar, "wdgStatusdisp")->toolTip(), QStringLiteral("I2C Timeout\nNo Reference Values\n"));

    // Bit 0 clears and comes back: notified again; bit 16 stayed: not.
    hb.errorBits = 1u << 16;
    // A heartbeat without bit 0 forgets that it was notified, so its return counts as new; bit 16
    // stays notified.
    bar.connectionsuccesfull(hb, kUnit);
    hb.errorBits = (1u << 0) | (1u << 16);
    bar.connectionsuccesfull(hb, kUnit);
    QCOMPARE(errors.count(), 3);
    QCOMPARE(errors.at(2).at(0).toString(), QStringLiteral("I2C Timeout"));

    // After a lost link every active error is notified again, once the unit
    // that answers is identified (here the same one).
    bar.lostconnection();
    // lostconnection clears the notified set, so every bit still active afterwards counts as new.
    QCOMPARE(bar.notifiedBits(), 0u);
    bar.connectionsuccesfull(hb, kUnit);
    // After the loss the answering unit is not yet identified, so the heartbeat raises nothing.
    QCOMPARE(errors.count(), 3);
    bar.unitIdentified(kUnitId);
    // Identification releases both waiting bits at once: 3 signals before, plus 2, gives 5.
    QCOMPARE(errors.count(), 5);
    QCOMPARE(errors.at(4).at(1).value<UnitId>(), kUnitId);
}

// An error is raised as the error of the unit that reported it: not before
// that unit is known, and a unit that took another's place has its own
// errors notified, never the other unit's.
void TestStatusBar::errorsWaitForTheirUnit()
{
    StatusBar bar;
    QSignalSpy errors(&bar, &StatusBar::unitErrorRaised);
    HearBeatMessage_t hb = heartbeat(1);
    hb.errorBits = 1u << 16;
    bar.connectionsuccesfull(hb, kUnit);
    bar.connectionsuccesfull(hb, kUnit);
    // With no unit identified, two heartbeats raise nothing, though the tooltip already lists the
    // error.
    QCOMPARE(errors.count(), 0);
    QCOMPARE(part<QWidget>(bar, "wdgStatusdisp")->toolTip(), QStringLiteral("No Reference Values\n"));
    bar.unitIdentified(kUnitId);
    // Identification raises the bit that waited, once, as the identified unit's.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(1).value<UnitId>(), kUnitId);

    // Another unit found at the address: what it reports before it is
    // identified waits; the first unit's bits are not raised as its own.
    bar.unitChanged(kOtherUnitId);
    // unitChanged clears the shown unit to a default UnitId until the new unit is identified.
    QCOMPARE(bar.shownUnit(), UnitId());
    bar.unitIdentified(kOtherUnitId);
    // Identifying the new unit does not raise the first unit's bit 16 as its own, so the count
    // stays at 1.
    QCOMPARE(errors.count(), 1);
    hb.errorBits = 1u << 14;
    bar.connectionsuccesfull(hb, kUnit);
    // Bit 14 arrives from the identified new unit, so it is raised with kOtherUnitId.
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(1).at(0).toString(), QStringLiteral("SPI"));
    QCOMPARE(errors.at(1).at(1).value<UnitId>(), kOtherUnitId);

    // Left: nothing is raised for the unit left, nor for none.
    bar.unitChanged(UnitId());
    bar.connectionsuccesfull(hb, kUnit);
    QCOMPARE(errors.count(), 2);

    // A unit whose MAC address cannot be read: its errors are not kept
    // back, they are raised as a unit's not known (whose reset is refused
    // with a word), and again as its own once it is identified.
    bar.identificationFailed();
    // A failed identification raises the active bit 14 at once, as an unknown unit's.
    QCOMPARE(errors.count(), 3);
    QCOMPARE(errors.at(2).at(0).toString(), QStringLiteral("SPI"));
    QVERIFY(errors.at(2).at(1).value<UnitId>().isUnknown());
    bar.identificationFailed();
    bar.connectionsuccesfull(hb, kUnit);
    // A second failure and another heartbeat do not raise the same bit again.
    QCOMPARE(errors.count(), 3);
    bar.unitIdentified(kUnitId);
    // Identification afterwards raises bit 14 again, this time with the real unit id.
    QCOMPARE(errors.count(), 4);
    QCOMPARE(errors.at(3).at(1).value<UnitId>(), kUnitId);
    // Identified, a failed confirm later changes nothing.
    bar.identificationFailed();
    bar.connectionsuccesfull(hb, kUnit);
    // Once the unit is identified, a later failure does not reset anything, and the heartbeat
    // raises nothing new.
    QCOMPARE(errors.count(), 4);
}

// A critical flag adds "critical Error!" as its own tooltip line and as a prefix, joined by a
// space, to each raised text.
void TestStatusBar::criticalError()
{
    StatusBar bar;
    bar.unitIdentified(kUnitId);
    QSignalSpy errors(&bar, &StatusBar::unitErrorRaised);
    HearBeatMessage_t hb = heartbeat(1);
    hb.errorCritical = 1;
    hb.errorBits = 1u << 14;
    bar.connectionsuccesfull(hb, kUnit);
    QCOMPARE(part<QWidget>(bar, "wdgStatusdisp")->toolTip(), QStringLiteral("critical Error!\nSPI\n"));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("critical Error! SPI"));
}

void TestStatusBar::unknownErrorBits()
{
    StatusBar bar;
    bar.unitIdentified(kUnitId);
    QSignalSpy errors(&bar, &StatusBar::unitErrorRaised);
    // Bits 25 and 31 have no name; each still yields its own "unknown Error?" line and, with the
    // unit identified, its own signal.
    QCOMPARE(bar.errorBitsText(false, 0x80000000u | (1u << 25)),
             QStringLiteral("unknown Error?\nunknown Error?\n"));
    QCOMPARE(errors.count(), 2);
    // Zero bits give an empty QString, not a lone newline.
    QCOMPARE(bar.errorBitsText(false, 0), QString());
    QCOMPARE(StatusBar::errorBitName(24), QStringLiteral("Output Overload Channel 7"));
    // Bit 24 is named and bit 25 is not, so errorBitName returns an empty string for bit 25.
    QCOMPARE(StatusBar::errorBitName(25), QString());
}

void TestStatusBar::lostConnection()
{
    StatusBar bar;
    HearBeatMessage_t hb = heartbeat(1);
    hb.errorBits = 1;
    bar.connectionsuccesfull(hb, kUnit);
    bar.lostconnection();
    // This text ends in a space, unlike the "Not connected" shown at start.
    QCOMPARE(part<QLabel>(bar, "lblstatustxt")->text(), QStringLiteral("Not connected "));
    // The error text is kept after the link is lost while its tooltip is cleared.
    QCOMPARE(part<QLabel>(bar, "lblStatusError")->text(), QStringLiteral("Error")); // kept
    QVERIFY(part<QWidget>(bar, "wdgStatusdisp")->toolTip().isEmpty());
    QVERIFY(part<QPushButton>(bar, "btnErrorReset")->isHidden());
    QVERIFY(!part<QWidget>(bar, "wdgbiasstatuschannels")->isEnabled());
    QCOMPARE(bar.ledOf(part<QToolButton>(bar, "btnstatusimg")), StatusBar::Led::NotConnected);
    for (int ch = 0; ch < 7; ++ch) {
        QCOMPARE(bar.channelStateLabel(ch)->text(), QStringLiteral("---"));
        QVERIFY(bar.channelStateLabel(ch)->toolTip().isEmpty());
        QCOMPARE(bar.ledOf(bar.channelLed(ch)), StatusBar::Led::Disabled);
    }
}

void TestStatusBar::channelName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tooltip");

    // Worked example: "Main bearing" has 12 characters and is shown whole with no tooltip; "Main
    // bearings" has 13, so it is shown as its first 12 plus " ..." with the full name in the
    // tooltip.
    QTest::newRow("12 characters") << "Main bearing" << "Main bearing" << "";
    QTest::newRow("13 characters") << "Main bearings" << "Main bearing ..." << "Main bearings";
    QTest::newRow("empty") << "" << "" << "";
}

void TestStatusBar::channelName()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QString, tooltip);

    StatusBar bar;
    // Channel 6 is the last valid index.
    bar.updateChannelname(name, 6);
    QCOMPARE(bar.channelNameLabel(6)->text(), shown);
    QCOMPARE(bar.channelNameLabel(6)->toolTip(), tooltip);
    // A name survives a lost link; an index beyond the channels changes nothing.
    bar.lostconnection();
    // Index 7 is past the last channel and changes nothing.
    bar.updateChannelname(QStringLiteral("other"), 7);
    QCOMPARE(bar.channelNameLabel(6)->text(), shown);
    for (int ch = 0; ch < 6; ++ch)
        QCOMPARE(bar.channelNameLabel(ch)->text(), QStringLiteral("Channel %1").arg(ch + 1));
}

// The labels are filled even when the block stays hidden; a module or communication state with no
// text in these rows leaves its label empty.
void TestStatusBar::fieldbusBlock_data()
{
    QTest::addColumn<FieldbusStatusRecord>("record");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("texts"); // network, link, module state, communication

    QTest::newRow("PROFINET RT 2-port")
        << fieldbus(0x96, 0x0402, 0, 1) << true
        << QStringList{"PROFINET RT 2-port", "Link present", "no Error", "ready for communication"};
    // Same texts as the row above, but this module type keeps the block hidden.
    QTest::newRow("module type 0x0404")
        << fieldbus(0x96, 0x0404, 0, 1) << false
        << QStringList{"PROFINET RT 2-port", "Link present", "no Error", "ready for communication"};
    QTest::newRow("no network name") << fieldbus(0x00, 0x0401, 0, 0, 0) << false
                                     << QStringList{"", "no Link present", "no Error",
                                                    "not ready for communication"};
    QTest::newRow("module state 7") << fieldbus(0x87, 0x0403, 7, 2) << false
                                    << QStringList{"EtherCAT", "Link present", "", "communication error"};
    QTest::newRow("communication state 3") << fieldbus(0x01, 0x0401, 6, 3) << false
                                           << QStringList{"PROFIBUS DP-V0", "Link present",
                                                          "unexpected Error", ""};
}

void TestStatusBar::fieldbusBlock()
{
    QFETCH(FieldbusStatusRecord, record);
    QFETCH(bool, shown);
    QFETCH(QStringList, texts);

    StatusBar bar;
    HearBeatMessage_t hb = heartbeat(0);
    hb.fieldbus = record;
    bar.connectionsuccesfull(hb, kUnit);
    // isHidden is compared for the same reason as in deviceState: the bar is never shown.
    QCOMPARE(!part<QWidget>(bar, "wdgFieldbus")->isHidden(), shown);
    QCOMPARE(QStringList({part<QLabel>(bar, "lblNetworkType")->text(), part<QLabel>(bar, "lblLink")->text(), part<QLabel>(bar, "lblStatus")->text(),
                          part<QLabel>(bar, "lblCommunicationStatus")->text()}),
             texts);
}

// Barresized fires when the block's visibility changes: the first invalid record keeps it hidden
// (0), two valid ones show it once (1), invalid hides it (2), a loss while hidden does nothing,
// then show and loss add two (4).
void TestStatusBar::barresizedOnlyOnChange()
{
    StatusBar bar;
    QSignalSpy resized(&bar, &StatusBar::Barresized);
    HearBeatMessage_t valid = heartbeat(0);
    valid.fieldbus = fieldbus(0x96, 0x0402, 0, 1);
    HearBeatMessage_t invalid = valid;
    invalid.fieldbus.moduleType = 0x0404;

    bar.connectionsuccesfull(invalid, kUnit);
    QCOMPARE(resized.count(), 0);
    bar.connectionsuccesfull(valid, kUnit);
    bar.connectionsuccesfull(valid, kUnit);
    QCOMPARE(resized.count(), 1);
    bar.connectionsuccesfull(invalid, kUnit);
    QCOMPARE(resized.count(), 2);
    bar.lostconnection(); // the block was hidden already
    QCOMPARE(resized.count(), 2);
    bar.connectionsuccesfull(valid, kUnit);
    bar.lostconnection();
    QCOMPARE(resized.count(), 4);
}

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
