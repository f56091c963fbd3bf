// Reading and writing the configuration on the simulated unit.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "requestlog.h"
#include "configblob.h"
#include "configfixture.h"
#include "byteorder.h"
#include "testnet.h"
#include "unitsimfixture.h"

namespace {

// Loopback address the simulated unit listens on in every test of this file; init starts the link
// on it.
const QHostAddress kUnit(QStringLiteral("127.0.1.151"));

// Packs a value as two little-endian bytes, the form the simulated unit stores 16-bit parameters
// in, so expected values compare byte for byte with its store; e.g. 8003 (0x1F43) gives the bytes
// 43 1F.
QByteArray u16(uint16_t v)
{
    QByteArray b(2, '\0');
    le::put16(reinterpret_cast<uint8_t *>(b.data()), v);
    return b;
}

// The requests of the log other than heartbeats, as "cmd param index", each
// once however often it was sent.
QStringList requestLines(const UnitSim &sim)
{
    // withoutResends collapses repeated sends of one request, so retries do not change the list,
    // and heartbeats (command 0x71) are dropped because they come on a timer. Each line is two hex
    // digits of command and four of parameter, e.g. command 0xEF, parameter 0x2001, index 3 gives
    // "ef 2001 3". A save (0xED) is written as "ed" plus the hex of its first two payload bytes,
    // as in "ed 1200".
    QStringList out;
    for (const auto &r : withoutResends(sim.requestLog())) {
        if (r.command == 0x71)
            continue;
        QString line = QStringLiteral("%1 %2").arg(r.command, 2, 16, QLatin1Char('0')).arg(r.paramId, 4, 16, QLatin1Char('0'));
        if (r.command == 0xED)
            line = QStringLiteral("ed %1").arg(QString::fromLatin1(r.payload.left(2).toHex()));
        else if (r.index >= 0)
            line += QStringLiteral(" %1").arg(r.index);
        out << line;
    }
    return out;
}

// Builds an expected line in exactly the format requestLines produces; an index below zero leaves
// the index off. Both must change together or every list comparison fails.
QString line(uint8_t command, int param, int index = -1)
{
    QString l = QStringLiteral("%1 %2").arg(command, 2, 16, QLatin1Char('0')).arg(param, 4, 16, QLatin1Char('0'));
    if (index >= 0)
        l += QStringLiteral(" %1").arg(index);
    return l;
}

// The order a full read must follow: device name, the seven channel names, the blob (0x10), output
// select (0x20), inversion (0x21), enable mask (0x23) before debounce (0x22), then per channel
// scale (0x40+ch), threshold (0x30+ch) and reference (0x50+ch). That is 1 + 7 + 5 + 7 * 3 = 34
// lines.
QStringList wholeReadLines()
{
    QStringList l{line(0xE1, 0x2000)};
    for (int ch = 0; ch < 7; ++ch)
        l << line(0xE1, 0x2001, ch);
    l << line(0xE1, 0x0010) << line(0xE1, 0x0020) << line(0xE1, 0x0021) << line(0xE1, 0x0023) << line(0xE1, 0x0022);
    for (int ch = 0; ch < 7; ++ch)
        l << line(0xE1, 0x40 + ch) << line(0xE1, 0x30 + ch) << line(0xE1, 0x50 + ch);
    return l;
}

// Turns the scrambled bytes the unit stores as parameter 0x10 into the model's blob struct, so
// tests can compare the unit's blob with the configurator's.
CFG_Blob_struct_sorted unscrambled(const QByteArray &scrambled)
{
    CFG_Blob_struct_sorted b;
    b.assignRaw(Confighandler::unscrambleBlob(reinterpret_cast<const uint8_t *>(scrambled.constData()))->data());
    return b;
}

// Copies 512 bytes of the scrambled blob into a QByteArray so a test can put a modified blob into
// the unit's store as parameter 0x10.
QByteArray scrambled(const CFG_Blob_struct_sorted &blob)
{
    return QByteArray(reinterpret_cast<const char *>(Confighandler::scrambleBlob(blob)), 512);
}

// Formats the first six bytes as upper-case hex pairs joined by colons, e.g. bytes 0A 1B give
// "0A:1B", matching how the MAC conflict question shows the unit's address.
QString macText(const QByteArray &mac)
{
    return QString::fromLatin1(mac.left(6).toHex(':').toUpper());
}

} // namespace

// Each test gets a fresh simulated unit, connected and primed with valid scales, thresholds and
// references; m_log collects the configurator's errors and questions and feeds it the answers a
// test queues.
class TestConfigTransfer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // The log goes first because it refers to the configurator, which the device owns; the device
    // goes before the simulated unit it talks to.
    void cleanup();

    void wholeReadInOrder();
    void changeWriteReadBack();
    void readBackWithStaleAnswers();
    void errorAnswerStopsWrite_data();
    void errorAnswerStopsWrite();
    void defaultChannelsSendNothing();
    void macConflict_data();
    void macConflict();
    void referenceConflict_data();
    void referenceConflict();
    void invalidEntryInUnitBlob();
    void failedNameReadKeepsName();
    void unreadNamesStayOnTheUnit();
    void unreadDeviceNameStaysOnTheUnit();
    void fieldbusBlock();
    void networkSettings();
    void networkSettingsFailures_data();
    void networkSettingsFailures();
    void fileOverwritesNetworkOnUnit();

private:
    UnitSim *sim() { return m_link.sim.get(); }
    // Owned by m_link.device, so it is only valid between init and cleanup.
    Confighandler *config() { return m_link.device->confighandler(); }
    // Gives the unit valid scales and reference values on every channel
    // but `noReference`.
    void primeUnit(int noReference = -1);
    // Reads the unit's configuration into the model and configures it.
    void readAndConfigure();
    // Takes the names of another unit, as its configuration file brings
    // them (its blob names another MAC address); the blob stays the one
    // read from this unit, as after reading it with the name reads failing.
    void takeNamesOfAnotherUnit();

    // Owns the simulated unit and the device; cleanup resets both after each test.
    SimLink m_link;
    // Must not outlive the configurator it records; cleanup resets it first.
    std::unique_ptr<MessageLog> m_log;
};

void TestConfigTransfer::init()
{
    KORVANTIS_REQUIRE_TESTNET();
    // Fast timings keep retries short, which the tests that make the unit answer with errors rely
    // on.
    QVERIFY(m_link.start(kUnit, 2, SimLink::fastTimings()));
    m_link.connectToUnit();
    // Created after the connect, so messages from setting up the link are not recorded.
    m_log = std::make_unique<MessageLog>(*config());
    // Priming writes straight into the unit's store, so it sends no requests; clearing the log
    // afterwards leaves each test with an empty request log.
    primeUnit();
    sim()->clearRequestLog();
}

void TestConfigTransfer::cleanup()
{
    m_log.reset();
    m_link.device.reset();
    m_link.sim.reset();
}

void TestConfigTransfer::primeUnit(int noReference)
{
    auto &p = sim()->parameters();
    for (uint16_t ch = 0; ch < 7; ++ch) {
        p.setValue(uint16_t(0x40 + ch), u16(uint16_t(8000 + ch)));
        p.setValue(uint16_t(0x30 + ch), u16(uint16_t(250 + ch)));
        // 0xFFFF marks "no reference"; read back as int16 it becomes -1 (see wholeReadInOrder),
        // e.g. primeUnit(5) stores 0xFFFF at 0x55.
        p.setValue(uint16_t(0x50 + ch), u16(ch == noReference ? 0xFFFF : uint16_t(400 + ch)));
    }
}

void TestConfigTransfer::readAndConfigure()
{
    // The read comes before configuring, so the configured channels start from the unit's values;
    // both logs are then cleared so the test sees only what follows.
    config()->rereadConfigFromDevice();
    configureAllChannels(*config());
    m_log->clear();
    sim()->clearRequestLog();
}

void TestConfigTransfer::takeNamesOfAnotherUnit()
{
    // The file only needs to exist until loadConfigFile has read it back within this call.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("other.cfg"));
    const CFG_Blob_struct_sorted own = config()->getConfigBlob();
    // A fresh configurator, so the file it saves carries none of this unit's read state.
    Confighandler other;  // a tool that never talked to this unit
    CFG_Blob_struct_sorted blob = own;
    // Flipping every bit of the MAC address's last byte (offset + 5) makes the blob name another
    // unit while keeping all other content.
    blob.data()[CFG_Blob_struct_sorted::kMacOffset + 5] ^= 0xFF;
    QCOMPARE(other.sealBlob(blob), ERR_OK);
    QCOMPARE(other.setDeviceConfig(config()->getDeviceConfig()), ERR_OK);
    QCOMPARE(other.setNetworkSettings(config()->getIpAddress(), config()->getSubnetMask()), ERR_OK);
    QCOMPARE(other.setDevicename(QStringLiteral("Other unit")), ERR_OK);
    for (uint8_t ch = 0; ch < 7; ++ch)
        QCOMPARE(other.setChannelname(QStringLiteral("Other unit %1").arg(ch + 1), ch), ERR_OK);
    QCOMPARE(other.saveConfigFile(file), ERR_OK);
    // Loading the other unit's file brings its names into the model; the check on channel 0
    // confirms that.
    QCOMPARE(config()->loadConfigFile(file), ERR_OK);
    QCOMPARE(config()->channelName(0), QStringLiteral("Other unit 1"));
    // Puts this unit's own blob back, so after this call only the names differ from what was read
    // from the unit.
    QCOMPARE(config()->sealBlob(own), ERR_OK);
    m_log->clear();
}

void TestConfigTransfer::wholeReadInOrder()
{
    // Channel index 5 gets no reference, so the read must report it; the message counts channels
    // from 1 and names "Channel 6".
    primeUnit(5);
    config()->rereadConfigFromDevice();
    QCOMPARE(requestLines(*sim()), wholeReadLines());
    // 1 device name + 7 channel names + 5 device parameters + 7 * 3 channel values = 34.
    QCOMPARE(wholeReadLines().size(), 34);

    auto &p = sim()->parameters();
    QCOMPARE(config()->deviceNameRecord().toBytes(), p.value(0x2000));
    for (uint8_t ch = 0; ch < 7; ++ch) {
        DeviceNameRecord r;
        config()->channelNameRecord(ch, r);
        QCOMPARE(r.toBytes(), p.value(0x2001, ch));
    }
    const auto d = config()->getDeviceConfig();
    QCOMPARE(d.outputSelect(), uint8_t(p.value(0x20).at(0)));
    QCOMPARE(d.outputInversion(), uint8_t(p.value(0x21).at(0)));
    QCOMPARE(d.channelEnableMask(), uint8_t(p.value(0x23).at(0)));
    // The first two bytes of the device record must match the unit's debounce parameter (0x22) as
    // stored.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(d.data()), 2), p.value(0x22));
    for (int ch = 0; ch < 7; ++ch) {
        QCOMPARE(d.scale(ch), uint16_t(8000 + ch));
        QCOMPARE(d.threshold(ch), uint16_t(250 + ch));
        // The primed 0xFFFF at channel 5 arrives as -1; the others carry 400 + ch.
        QCOMPARE(d.referenceSkw(ch), int16_t(ch == 5 ? -1 : 400 + ch));
    }
    // The unit's blob, its own MAC address included, is now the model's
    // (sealed anew).
    const auto unitBlob = unscrambled(p.value(0x10));
    // checkBlob must give a zero result for the blob the unit holds before the contents are
    // compared.
    QVERIFY(!ConfigBlob::checkBlob(unitBlob));
    QCOMPARE(blobContent(config()->getConfigBlob()), blobContent(unitBlob));
    // Bytes 488 to 495 of the model's blob must equal the unit's MAC parameter (0x1002), so the
    // blob now belongs to this unit.
    QCOMPARE(config()->getConfigBlob().toBytes().mid(488, 8), p.value(0x1002));
    // Channel 5 is enabled without a reference: said once, during the read.
    QCOMPARE(m_log->errors, QStringList{QStringLiteral(
                                "There were no valid Reference values found for the following channels: Channel 6")});
}

void TestConfigTransfer::changeWriteReadBack()
{
    // Channel index 3 has no reference on the unit, which changes what the write sends for that
    // channel.
    primeUnit(3);
    readAndConfigure();
    const ConfigSnapshot written = ConfigSnapshot::of(*config());

    QCOMPARE(config()->writeConfigToDevice(), ERR_OK);
    QVERIFY(m_log->errors.isEmpty());
    QVERIFY(m_log->questions.isEmpty());  // the blob carries this unit's MAC address
    // The write starts with a MAC read, then the blob and the four device parameters, each in this
    // order.
    QStringList expected{line(0xE1, 0x1002), line(0xEF, 0x0010), line(0xEF, 0x0020), line(0xEF, 0x0021),
                         line(0xEF, 0x0023), line(0xEF, 0x0022)};
    for (int ch = 0; ch < 7; ++ch) {
        // Each channel's reference is read from the unit before its scale and threshold are
        // written.
        expected << line(0xE1, 0x50 + ch);
        if (ch != 3)  // the unit holds no reference there
            expected << line(0xEF, 0x40 + ch) << line(0xEF, 0x30 + ch);
    }
    // Names go after all parameters, and the save ("ed 1200") comes last.
    expected << line(0xEF, 0x2000);
    for (int ch = 0; ch < 7; ++ch)
        expected << line(0xEF, 0x2001, ch);
    expected << QStringLiteral("ed 1200");
    QCOMPARE(requestLines(*sim()), expected);
    // After the save request the configurator waits for the unit's feedback.
    QVERIFY(config()->waitingForFeedback());

    // The unit's store holds what the model holds.
    auto &p = sim()->parameters();
    QCOMPARE(p.value(0x2000), written.deviceName.toBytes());
    for (int ch = 0; ch < 7; ++ch)
        QCOMPARE(p.value(0x2001, ch), written.channelNames[size_t(ch)].toBytes());
    QVERIFY(unscrambled(p.value(0x10)) == written.blob);
    QCOMPARE(p.value(0x20), QByteArray(1, char(written.device.outputSelect())));
    QCOMPARE(p.value(0x21), QByteArray(1, char(written.device.outputInversion())));
    QCOMPARE(p.value(0x22), u16(written.device.debounceTime()));
    QCOMPARE(p.value(0x23), QByteArray(1, char(written.device.channelEnableMask())));
    for (int ch = 0; ch < 7; ++ch) {
        // Channel 3 was skipped, so the unit still holds the primed 8003 and 253.
        QCOMPARE(p.value(uint16_t(0x40 + ch)), u16(ch == 3 ? 8003 : written.device.scale(ch)));
        QCOMPARE(p.value(uint16_t(0x30 + ch)), u16(ch == 3 ? 253 : written.device.threshold(ch)));
    }

    // Read back into a model that starts from the defaults.
    config()->setDefaultConfig();
    // Reading into a default model proves the values come from the unit and not from what was left
    // in memory.
    config()->rereadConfigFromDevice();
    const ConfigSnapshot back = ConfigSnapshot::of(*config());
    QCOMPARE(back.deviceName, written.deviceName);
    QVERIFY(back.channelNames == written.channelNames);
    QCOMPARE(blobContent(back.blob), blobContent(written.blob));
    auto expectedDevice = written.device;
    // The expected record takes channel 3's scale and threshold and every reference from the unit,
    // since the write left those as the unit had them.
    expectedDevice.setScale(3, 8003);
    expectedDevice.setThreshold(3, 253);
    for (int ch = 0; ch < 7; ++ch)
        expectedDevice.setReferenceSkw(ch, int16_t(ch == 3 ? -1 : 400 + ch));
    QCOMPARE(back.device.toBytes().toHex(), expectedDevice.toBytes().toHex());
}

// A configuration read right after a write, with every answer followed by
// the unit's earlier answer of the same kind (which still holds the values
// from before the write): the model equals what the unit holds.
void TestConfigTransfer::readBackWithStaleAnswers()
{
    // The first read is followed by a second one so that every kind of answer has a copy holding
    // the values from before the write.
    readAndConfigure();
    // One read first, so every kind of answer has an earlier copy to repeat.
    config()->rereadConfigFromDevice();
    configureAllChannels(*config());
    CFG_Device_Param_struct device = config()->getDeviceConfig();
    // 0x6F differs from an all-enabled mask, so a stale answer for the enable mask would show.
    device.setChannelEnableMask(0x6F);
    device.setDebounceTime(uint16_t(device.debounceTime() + 7));
    for (int ch = 0; ch < 7; ++ch) {
        device.setScale(ch, uint16_t(9000 + ch));
        device.setThreshold(ch, uint16_t(300 + ch));
    }
    QCOMPARE(config()->setDeviceConfig(device), ERR_OK);
    QCOMPARE(config()->setDevicename(QStringLiteral("After the write")), ERR_OK);
    QCOMPARE(config()->setChannelname(QStringLiteral("Renamed"), 4), ERR_OK);
    QCOMPARE(config()->writeConfigToDevice(), ERR_OK);
    auto &p = sim()->parameters();
    // Confirms the write reached the unit before the stale read starts.
    QCOMPARE(p.value(0x23), QByteArray::fromHex("6f"));

    // With a ratio of 1.0 every answer is followed by its stale copy; setting it back to 0.0 keeps
    // the comparisons below, which read the store directly, unaffected.
    sim()->faults().staleRatio = 1.0;
    config()->setDefaultConfig();
    config()->rereadConfigFromDevice();
    sim()->faults().staleRatio = 0.0;
    const ConfigSnapshot back = ConfigSnapshot::of(*config());
    QCOMPARE(back.deviceName.toBytes(), p.value(0x2000));
    for (int ch = 0; ch < 7; ++ch)
        QCOMPARE(back.channelNames[size_t(ch)].toBytes(), p.value(0x2001, ch));
    QCOMPARE(blobContent(back.blob), blobContent(unscrambled(p.value(0x10))));
    QCOMPARE(QByteArray(1, char(back.device.channelEnableMask())), p.value(0x23));
    QCOMPARE(u16(back.device.debounceTime()), p.value(0x22));
    QCOMPARE(QByteArray(1, char(back.device.outputSelect())), p.value(0x20));
    QCOMPARE(QByteArray(1, char(back.device.outputInversion())), p.value(0x21));
    for (int ch = 0; ch < 7; ++ch) {
        QCOMPARE(u16(back.device.scale(ch)), p.value(uint16_t(0x40 + ch)));
        QCOMPARE(u16(back.device.threshold(ch)), p.value(uint16_t(0x30 + ch)));
        // The reference is compared as uint16, so -1 matches a stored 0xFFFF.
        QCOMPARE(u16(uint16_t(back.device.referenceSkw(ch))), p.value(uint16_t(0x50 + ch)));
    }
}

// Each row makes one request of the write sequence answer with an error and names the message the
// configurator must report for it.
void TestConfigTransfer::errorAnswerStopsWrite_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("param");
    QTest::addColumn<QString>("message");

    QTest::newRow("MAC read") << 0xE1 << 0x1002 << "Failed to read MAC Address of connected Device!";
    QTest::newRow("blob") << 0xEF << 0x0010 << "Failed to write the config to the Device!";
    QTest::newRow("output") << 0xEF << 0x0020 << "Failed to write the output config to the Device!";
    QTest::newRow("inversion") << 0xEF << 0x0021 << "Failed to write the output inversion config to the Device!";
    QTest::newRow("enable mask") << 0xEF << 0x0023 << "Failed to write the channelenable config to the Device!";
    QTest::newRow("debounce") << 0xEF << 0x0022 << "Failed to write the debounce time to the Device!";
    // Scale of channel 2 lives at 0x40 + 2.
    QTest::newRow("scale 2") << 0xEF << 0x0042 << "Failed to write the scale config to the Device!";
    // Threshold of channel 5 lives at 0x30 + 5.
    QTest::newRow("threshold 5") << 0xEF << 0x0035 << "Failed to write the threshold config to the Device!";
    QTest::newRow("device name") << 0xEF << 0x2000 << "Failed to write the device name to the Device!";
    // The error status is set without an index, so the first channel name write already fails.
    QTest::newRow("channel name") << 0xEF << 0x2001 << "Failed to write the channel name to the Device!";
}

void TestConfigTransfer::errorAnswerStopsWrite()
{
    QFETCH(int, command);
    QFETCH(int, param);
    QFETCH(QString, message);

    readAndConfigure();
    sim()->setErrorStatus(uint8_t(command), param, -20);
    // The unit's status, -20, comes back unchanged as the write's result.
    QCOMPARE(int(config()->writeConfigToDevice()), -20);
    QCOMPARE(m_log->errors, QStringList{message});
    // Only the first seven characters, "cc pppp", are compared, so an indexed channel name line
    // matches its parameter.
    const QStringList lines = requestLines(*sim());
    QVERIFY(!lines.isEmpty());
    // The failing request is the last one: nothing after it, no save.
    QCOMPARE(lines.last().left(7), line(uint8_t(command), param));
    // A failed write never goes on to the save request, and the configurator does not wait for
    // feedback.
    QCOMPARE(sim()->countRequests(0xED), 0);
    QVERIFY(!config()->waitingForFeedback());
}

void TestConfigTransfer::defaultChannelsSendNothing()
{
    // Channel 4 enabled with the default mapping entry.
    readAndConfigure();
    // Gives channel 4 the default mapping entry, which writeConfigToDevice must refuse.
    QCOMPARE(config()->setChannelConfig(ConfigBlob::defaultMappingEntry(), 4, false), ERR_OK);
    // The check runs before anything is sent, so the unit receives no request at all, not even the
    // MAC read.
    QCOMPARE(config()->writeConfigToDevice(), ERR_INVALID_CONFIG);
    QCOMPARE(m_log->errors, QStringList{QStringLiteral("Found active Channel with default config! Deactivate the "
                                                       "Channels or configure them. Lager 4 µ")});
    QVERIFY(requestLines(*sim()).isEmpty());
}

// Answer 1 means Proceed (result 0), 0 Cancel, and -1 a closed question box; closing is treated
// like Cancel (-17).
void TestConfigTransfer::macConflict_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("Proceed") << 1 << 0;
    QTest::newRow("Cancel") << 0 << -17;
    QTest::newRow("closed") << -1 << -17;
}

void TestConfigTransfer::macConflict()
{
    QFETCH(int, answer);
    QFETCH(int, result);

    // A model that never saw this unit: its blob has MAC address 0.
    configureAllChannels(*config());
    auto d = config()->getDeviceConfig();
    for (int ch = 0; ch < 7; ++ch)
        d.setReferenceSkw(ch, -1);
    QCOMPARE(config()->setDeviceConfig(d), ERR_OK);
    m_log->clear();
    m_log->answers << answer;

    // writeCFGDevice writes the parameters but no names and no save, which is why 5 + 7 * 2 writes
    // are expected.
    QCOMPARE(int(config()->writeCFGDevice()), result);
    QCOMPARE(m_log->questions.size(), 1);
    const auto &q = m_log->questions.first();
    QCOMPARE(q.title, QStringLiteral("MAC Conflict"));
    QCOMPARE(q.buttons, QStringList({QStringLiteral("Cancel"), QStringLiteral("Proceed")}));
    QCOMPARE(q.kind, 2);
    // The question shows the unit's MAC address in the same form as macText and the model's zero
    // address.
    QCOMPARE(q.text, QStringLiteral("MAC address PPU: %1\nMAC address SST configuration: 00:00:00:00:00:00( default "
                                    "MAC Address )\nDifferent MAC Address of the Device and the SST Config found. \n "
                                    "The Reference Values will be set to an invalid Value!")
                         .arg(macText(sim()->parameters().value(0x1002))));
    const int writes = distinctRequests(sim()->requestLog(), 0xEF);
    // 19 distinct writes on Proceed: blob, output, inversion, enable mask, debounce and a scale
    // and threshold per channel; none on Cancel or close.
    QCOMPARE(writes, result == 0 ? 5 + 7 * 2 : 0);
}

// Answer 1 (Yes) lets the write finish with 0; 0 (No) gives -18.
void TestConfigTransfer::referenceConflict_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << 1 << 0;
    QTest::newRow("No") << 0 << -18;
}

void TestConfigTransfer::referenceConflict()
{
    QFETCH(int, answer);
    QFETCH(int, result);

    readAndConfigure();  // the model has references on every channel but 3
    // 0xFFFF removes the unit's reference for channel 2, so model and unit no longer agree there.
    sim()->parameters().setValue(0x52, u16(0xFFFF));  // the unit lost channel 2's
    // A failed reference read for channel 4 counts like a mismatch: that channel is not written
    // either.
    sim()->setErrorStatus(0xE1, 0x54, -16);           // and channel 4's cannot be read
    m_log->answers << answer;

    QCOMPARE(int(config()->writeCFGDevice()), result);
    // The failed reference read is reported once, and the write still goes on.
    QCOMPARE(m_log->errors, QStringList{QStringLiteral("Failed to read Reference SKW Value from the Device!")});
    QCOMPARE(m_log->questions.size(), 1);
    const auto &q = m_log->questions.first();
    QCOMPARE(q.title, QStringLiteral("Reference State conflict"));
    QCOMPARE(q.buttons, QStringList({QStringLiteral("No"), QStringLiteral("Yes")}));
    QCOMPARE(q.kind, 2);
    QCOMPARE(q.text, QStringLiteral("Reference SKW State in SST and PPU does not match! Overwrite the PPU Config "
                                    "without the reference values? "));
    // The question comes after every write; channels 2 and 4 got none.
    const QStringList lines = requestLines(*sim());
    // The last request is channel 6's threshold (0x36): the question is asked only after the other
    // channels were written, so answering No leaves those writes in place.
    QCOMPARE(lines.last(), line(0xEF, 0x36));
    // Neither scale nor threshold goes out for channels 2 and 4.
    for (int id : {0x42, 0x32, 0x44, 0x34})
        QVERIFY2(!lines.contains(line(0xEF, id)), qPrintable(QString::number(id, 16)));
    QVERIFY(lines.contains(line(0xEF, 0x43)));  // channel 3: the tool has no reference, the unit has
}

void TestConfigTransfer::invalidEntryInUnitBlob()
{
    auto &p = sim()->parameters();
    auto blob = unscrambled(p.value(0x10));
    // A tau of zero makes the entry invalid for the configurator while the blob stays well formed.
    auto m = blob.mapping(1);
    m.setTau(0);
    blob.setMapping(1, m);
    // Resealing after the change lets the blob pass the seal check, so it is the entry itself that
    // is refused.
    ConfigBlob::seal(blob, 1);
    p.setValue(0x10, scrambled(blob));
    // A changed debounce time shows that the rest of the read still happens after the blob is
    // ignored.
    p.setValue(0x22, u16(77));

    const auto before = config()->getConfigBlob();
    // The read as a whole succeeds: the bad blob is reported and dropped, not fatal.
    QCOMPARE(config()->readCFGDevice(), ERR_OK);
    QVERIFY(m_log->errors.contains(QStringLiteral("Detected invalid Channel Config! Config ignored.")));
    QVERIFY(config()->getConfigBlob() == before);
    QCOMPARE(config()->getDeviceConfig().debounceTime(), uint16_t(77));
}

void TestConfigTransfer::failedNameReadKeepsName()
{
    QCOMPARE(config()->setChannelname(QStringLiteral("Keep me"), 2), ERR_OK);
    sim()->setErrorStatus(0xE1, 0x2001, -16);
    QSignalSpy spy(config(), &Confighandler::Channelnamechanged);
    // A failed read keeps the previous name and emits no change signal.
    QCOMPARE(config()->readChannelname(2), ERR_INVALID_PARAM);
    QCOMPARE(config()->channelName(2), QStringLiteral("Keep me"));
    QCOMPARE(spy.count(), 0);

    // The re-read reports each failure and goes on.
    sim()->setErrorStatus(0xE1, 0x2000, -5);
    config()->rereadConfigFromDevice();
    // 1 + 34: the full re-read does not stop at failing name reads and sends every request.
    QCOMPARE(requestLines(*sim()).size(), 1 + 34);  // the single read above, then all 34
    // Each of the seven failed channel name reads is reported, with ErrorDecode's text for the
    // code.
    QCOMPARE(m_log->errors.count(QStringLiteral("Read Channel name failed. Error: %1 Errorcode: -16")
                                     .arg(ErrorDecode::decode(-16))),
             7);
    // The device name is read first, so its failure is the first message.
    QCOMPARE(m_log->errors.first(),
             QStringLiteral("Read device name failed. Error: %1 Errorcode: -5").arg(ErrorDecode::decode(-5)));
}

// A name kept after its read failed is another unit's (or the default), not
// this unit's: a write leaves the unit's own in place and says so. A name
// typed or read again goes out; an export reads the others again, so that
// the file holds the unit's own names and gives them back to it.
void TestConfigTransfer::unreadNamesStayOnTheUnit()
{
    readAndConfigure();
    auto &p = sim()->parameters();
    // Kept so the test can prove the unit's own names survive the write.
    QVector<QByteArray> unitNames;
    for (uint8_t ch = 0; ch < 7; ++ch)
        unitNames << p.value(0x2001, ch);
    takeNamesOfAnotherUnit();
    sim()->setErrorStatus(0xE1, 0x2001, -5);
    // Each failed read leaves the other unit's name in the model and marks it not writable.
    for (uint8_t ch = 0; ch < 7; ++ch) {
        QCOMPARE(int(config()->readChannelname(ch)), -5);
        QVERIFY(!config()->channelNameWritable(ch));
    }
    sim()->clearErrorStatus();
    // A typed name makes channel index 3 writable again.
    QCOMPARE(config()->setChannelname(QStringLiteral("Typed"), 3), ERR_OK);
    sim()->clearRequestLog();

    // Picks out the channel name writes among all requests.
    const auto nameWrites = [this] {
        QStringList out;
        for (const QString &l : requestLines(*sim()))
            if (l.startsWith(line(0xEF, 0x2001)))
                out << l;
        return out;
    };
    QCOMPARE(config()->writeConfigToDevice(), ERR_OK);
    // Only the typed channel's name goes out; the six unread ones are held back.
    QCOMPARE(nameWrites(), QStringList{line(0xEF, 0x2001, 3)});
    for (uint8_t ch = 0; ch < 7; ++ch) {
        DeviceNameRecord typed;
        typed.setText(QStringLiteral("Typed"));
        QCOMPARE(p.value(0x2001, ch), ch == 3 ? typed.toBytes() : unitNames.at(ch));
    }
    // One combined message names the device name and channels 1, 2, 3, 5, 6, 7, counted from 1;
    // channel 4 (index 3) was typed and is left out.
    QCOMPARE(m_log->errors,
             QStringList{QStringLiteral("The device name was not written: it could not be read from this unit, so "
                                        "the name shown is not the unit's own, and the unit keeps its name. A name "
                                        "typed for the device is written. The names of channels 1, 2, 3, 5, 6, 7 "
                                        "were not written: they could not be read from this unit, so the names "
                                        "shown are not the unit's own, and the unit keeps its names. A name typed "
                                        "for a channel is written.")});

    // A name read again is the unit's; so it stays when a later read of it
    // fails (it goes back as it came).
    QCOMPARE(config()->readChannelname(0), ERR_OK);
    // A successful read makes the name this unit's, so it is writable again.
    QVERIFY(config()->channelNameWritable(0));
    m_log->clear();
    sim()->setErrorStatus(0xE1, 0x2001, -5);
    QCOMPARE(int(config()->readChannelname(0)), -5);
    // Once read, a name stays writable even when a later read of it fails.
    QVERIFY(config()->channelNameWritable(0));
    sim()->clearErrorStatus();
    QCOMPARE(config()->readChannelname(1), ERR_OK);
    sim()->clearRequestLog();
    QCOMPARE(config()->writeConfigToDevice(), ERR_OK);
    // Channels 0 and 1 were read, channel 3 typed; only those three names are written.
    QCOMPARE(nameWrites(), (QStringList{line(0xEF, 0x2001, 0), line(0xEF, 0x2001, 1), line(0xEF, 0x2001, 3)}));
    // The held-back list shrinks to channels 3, 5, 6, 7 counted from 1 (indices 2, 4, 5, 6).
    QVERIFY(m_log->errors.last().endsWith(
        QStringLiteral("The names of channels 3, 5, 6, 7 were not written: they could not be read from this unit, so "
                       "the names shown are not the unit's own, and the unit keeps its names. A name typed for a "
                       "channel is written.")));

    // The export reads the other names again: the file holds the unit's
    // own, and writing it back changes none of them.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("unit.cfg"));
    sim()->clearRequestLog();
    // Saving the file first reads again every name not yet writable, so the file holds the unit's
    // names.
    QCOMPARE(config()->saveConfigFile(file), ERR_OK);
    QStringList reads;
    for (const QString &l : requestLines(*sim()))
        reads << l;
    // The device name and channel indices 2, 4, 5 and 6: exactly the names not read from this unit
    // before.
    QCOMPARE(reads, (QStringList{line(0xE1, 0x2000), line(0xE1, 0x2001, 2), line(0xE1, 0x2001, 4),
                                 line(0xE1, 0x2001, 5), line(0xE1, 0x2001, 6)}));
    // Loading the file gives back the names that now match the unit's store.
    QCOMPARE(config()->loadConfigFile(file), ERR_OK);
    for (uint8_t ch = 0; ch < 7; ++ch) {
        DeviceNameRecord held;
        QCOMPARE(config()->channelNameRecord(ch, held), ERR_OK);
        QCOMPARE(held.toBytes(), p.value(0x2001, ch));
    }
    const QVector<QByteArray> before = [&p] {
        QVector<QByteArray> names;
        for (uint8_t ch = 0; ch < 7; ++ch)
            names << p.value(0x2001, ch);
        return names;
    }();
    m_log->clear();
    sim()->clearRequestLog();
    QCOMPARE(config()->writeConfigToDevice(), ERR_OK);
    // Names loaded from a file made of this unit's reads are all writable: seven writes and no
    // message.
    QCOMPARE(nameWrites().size(), 7);
    QVERIFY(m_log->errors.isEmpty());
    for (uint8_t ch = 0; ch < 7; ++ch)
        QCOMPARE(p.value(0x2001, ch), before.at(ch));
}

// The device name follows the channel names' rule.
void TestConfigTransfer::unreadDeviceNameStaysOnTheUnit()
{
    readAndConfigure();
    auto &p = sim()->parameters();
    const QByteArray unitName = p.value(0x2000);
    takeNamesOfAnotherUnit();
    sim()->setErrorStatus(0xE1, 0x2000, -5);
    // The device name read fails and the model keeps the other unit's name, not writable.
    QCOMPARE(int(config()->readDevicename()), -5);
    QVERIFY(!config()->deviceNameWritable());
    QCOMPARE(config()->deviceName(), QStringLiteral("Other unit"));
    sim()->clearErrorStatus();
    // The channel names are read successfully, so only the device name is held back below.
    for (uint8_t ch = 0; ch < 7; ++ch)
        QCOMPARE(config()->readChannelname(ch), ERR_OK);

    // Counts device-name writes; the bool from startsWith adds 0 or 1 per line.
    const auto deviceNameWrites = [this] {
        int n = 0;
        for (const QString &l : requestLines(*sim()))
            n += l.startsWith(line(0xEF, 0x2000));
        return n;
    };
    m_log->clear();
    sim()->clearRequestLog();
    QCOMPARE(config()->writeConfigToDevice(), ERR_OK);
    // The unread device name is not written, and the unit keeps its own.
    QCOMPARE(deviceNameWrites(), 0);
    QCOMPARE(p.value(0x2000), unitName);
    QCOMPARE(m_log->errors,
             QStringList{QStringLiteral("The device name was not written: it could not be read from this unit, so "
                                        "the name shown is not the unit's own, and the unit keeps its name. A name "
                                        "typed for the device is written.")});

    // A typed name is the engineer's for this unit.
    QCOMPARE(config()->setDevicename(QStringLiteral("Typed")), ERR_OK);
    // Typing a device name makes it writable, as with channel names.
    QVERIFY(config()->deviceNameWritable());
    m_log->clear();
    sim()->clearRequestLog();
    QCOMPARE(config()->writeConfigToDevice(), ERR_OK);
    QCOMPARE(deviceNameWrites(), 1);
    DeviceNameRecord typed;
    typed.setText(QStringLiteral("Typed"));
    QCOMPARE(p.value(0x2000), typed.toBytes());
    QVERIFY(m_log->errors.isEmpty());
}

void TestConfigTransfer::fieldbusBlock()
{
    // 567 bytes of a descending pattern; char(255 - i) wraps modulo 256 (i = 300 gives 0xD3), so
    // any shifted or dropped byte shows in the comparison.
    QByteArray a(567, '\0');
    for (int i = 0; i < a.size(); ++i)
        a[i] = char(255 - i);
    sim()->parameters().setValue(0x3000, a);
    QSignalSpy spy(config(), &Confighandler::AnybusCFGchanged);
    QCOMPARE(config()->readCFGFieldbus(), ERR_OK);
    QCOMPARE(config()->getAnybusCFG().toBytes(), a);
    // A successful read emits the change signal once.
    QCOMPARE(spy.count(), 1);

    sim()->setErrorStatus(0xE1, 0x3000, -7);
    // A failed fieldbus read returns the unit's code, keeps the previous block and writes no
    // message to the log.
    QCOMPARE(int(config()->readCFGFieldbus()), -7);
    QCOMPARE(config()->getAnybusCFG().toBytes(), a);
    QVERIFY(m_log->errors.isEmpty());
}

void TestConfigTransfer::networkSettings()
{
    QSignalSpy spy(config(), &Confighandler::ConfigConnectivitychanged);
    const QHostAddress ip(QStringLiteral("10.20.30.40"));
    const QHostAddress mask(QStringLiteral("255.255.240.0"));

    // Store only: nothing goes to the unit.
    QCOMPARE(config()->setNetworkSettings(ip, mask, false), ERR_OK);
    // Storing alone still emits the change signal, but nothing is sent.
    QCOMPARE(spy.count(), 1);
    QVERIFY(requestLines(*sim()).isEmpty());

    QCOMPARE(config()->setNetworkSettings(QHostAddress(QStringLiteral("10.20.30.41")), mask, true), ERR_OK);
    // With sending on, the address (0x1000) goes before the mask (0x1001).
    QCOMPARE(requestLines(*sim()), QStringList({line(0xEF, 0x1000), line(0xEF, 0x1001)}));
    QCOMPARE(sim()->parameters().ipAddress(), QHostAddress(QStringLiteral("10.20.30.41")));
    QCOMPARE(sim()->parameters().netmask(), mask);
    QCOMPARE(spy.count(), 2);
    const auto stored = spy.last().at(0).value<CFG_ConnectionParameters_struct>();
    QCOMPARE(stored.toBytes().left(8).toHex(), QByteArray("0a141e29fffff000"));

    QCOMPARE(config()->setIpAddress(ip, true), ERR_OK);
    QCOMPARE(sim()->parameters().ipAddress(), ip);
    QCOMPARE(config()->setSubnetMask(QHostAddress(QStringLiteral("255.0.0.0")), true), ERR_OK);
    QCOMPARE(sim()->parameters().netmask(), QHostAddress(QStringLiteral("255.0.0.0")));
    // Each of the four successful calls above emitted the signal once.
    QCOMPARE(spy.count(), 4);

    // Not an IPv4 address: refused, nothing changes.
    QCOMPARE(config()->setIpAddress(QHostAddress(QStringLiteral("::1")), false), ERR_INVALID_PARAM);
    // An IPv6 address is refused with ERR_INVALID_PARAM and the stored address stays.
    QCOMPARE(config()->getIpAddress(), ip);
    QVERIFY(m_log->errors.isEmpty());
}

void TestConfigTransfer::networkSettingsFailures_data()
{
    // Picks which setter a row calls; failing names the parameter the unit answers with -3.
    QTest::addColumn<int>("call");  // 0 setNetworkSettings, 1 setIpAddress, 2 setSubnetMask
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("sent");

    // setNetworkSettings stops at a failing address write, so the mask is never sent; when the
    // mask fails, both are sent.
    QTest::newRow("both, address fails") << 0 << 0x1000 << "Failed to set ip Address! Errorcode: -3"
                                         << QStringList{line(0xEF, 0x1000)};
    QTest::newRow("both, mask fails") << 0 << 0x1001 << "Failed to set sub net mask! Errorcode: -3"
                                      << QStringList{line(0xEF, 0x1000), line(0xEF, 0x1001)};
    QTest::newRow("address") << 1 << 0x1000 << "Failed to set ip address! Errorcode: -3"
                             << QStringList{line(0xEF, 0x1000)};
    QTest::newRow("mask") << 2 << 0x1001 << "Failed to set sub net mask! Errorcode: -3"
                          << QStringList{line(0xEF, 0x1001)};
}

void TestConfigTransfer::networkSettingsFailures()
{
    QFETCH(int, call);
    QFETCH(int, failing);
    QFETCH(QString, message);
    QFETCH(QStringList, sent);

    const QHostAddress ip(QStringLiteral("10.0.0.9"));
    const QHostAddress mask(QStringLiteral("255.255.0.0"));
    sim()->setErrorStatus(0xEF, failing, -3);
    QSignalSpy spy(config(), &Confighandler::ConfigConnectivitychanged);
    errorCode_e r = ERR_OK;
    switch (call) {
    case 0: r = config()->setNetworkSettings(ip, mask, true); break;
    case 1: r = config()->setIpAddress(ip, true); break;
    case 2: r = config()->setSubnetMask(mask, true); break;
    }
    QCOMPARE(int(r), -3);
    QCOMPARE(m_log->errors, QStringList{message});
    QCOMPARE(requestLines(*sim()), sent);
    // A failed send emits no change signal.
    QCOMPARE(spy.count(), 0);
    // The values are stored all the same.
    if (call != 2)
        QCOMPARE(config()->getIpAddress(), ip);
    if (call != 1)
        QCOMPARE(config()->getSubnetMask(), mask);
}

void TestConfigTransfer::fileOverwritesNetworkOnUnit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Confighandler other;
    // The other configurator's file needs configured channels to be saved and loaded.
    configureAllChannels(other);
    other.setNetworkSettings(QHostAddress(QStringLiteral("172.16.5.6")), QHostAddress(QStringLiteral("255.255.0.0")));
    const QString path = dir.filePath(QStringLiteral("net.cfg"));
    QCOMPARE(other.saveConfigFile(path), ERR_OK);

    // The queued answer accepts the question the load asks before it overwrites the unit's network
    // settings.
    m_log->answers << 1;  // "Overwrite Parameters"
    QCOMPARE(config()->loadConfigFile(path), ERR_OK);
    // Loading sends the address and mask, then a save; the file's other content produces no
    // further requests.
    QCOMPARE(requestLines(*sim()), QStringList({line(0xEF, 0x1000), line(0xEF, 0x1001), QStringLiteral("ed 1200")}));
    QCOMPARE(sim()->parameters().ipAddress(), QHostAddress(QStringLiteral("172.16.5.6")));
    QCOMPARE(sim()->parameters().netmask(), QHostAddress(QStringLiteral("255.255.0.0")));
    QCOMPARE(config()->getIpAddress(), QHostAddress(QStringLiteral("172.16.5.6")));
    QVERIFY(config()->waitingForFeedback());
    // The model also takes the device name the file carries.
    QCOMPARE(config()->deviceName(), QStringLiteral("Presse Süd; Linie 2"));
}

// No widgets are shown in these tests, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestConfigTransfer)
#include "tst_configtransfer.moc"
