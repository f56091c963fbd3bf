// Which unit the tool talks to: read when the link is made and when it comes
// back, kept through a lost link while the same unit answers again, changed
// when another unit answers at the address, and left when the engineer
// chooses another target.
#include <QSignalSpy>
#include <QTest>

#include "requestlog.h"
#include "testnet.h"
#include "unitidentity.h"
#include "unitsimfixture.h"

namespace {

// The one address every simulated unit listens on, so a replacement unit answers exactly where the
// one before it did.
const QHostAddress kUnit(QStringLiteral("127.0.1.80"));
// One MAC address for each simulated unit; the tests tell the two units apart only by the
// identities built from these bytes.
const std::array<uint8_t, 6> kMacA{{0x02, 0x4B, 0x56, 0x0A, 0x0A, 0x0A}};
const std::array<uint8_t, 6> kMacB{{0x02, 0x4B, 0x56, 0x0B, 0x0B, 0x0B}};

// Builds the identity the handler should report for a unit set up with this MAC address, for
// comparison through isSameUnit.
UnitId idOf(const std::array<uint8_t, 6> &mac)
{
    return UnitId::fromMac(mac.data());
}

// Counts the MAC address reads the unit received, with resends filtered out so a retried request
// counts once; this shows the address is read once per identification and not on every heartbeat.
int macReads(const UnitSim &unit)
{
    int n = 0;
    for (const UnitSimRequest &r : withoutResends(unit.requestLog()))
        n += r.command == EthernetHandler::CmdReadParam && r.paramId == EthernetHandler::ParamMacAddress;
    return n;
}

} // namespace

class TestUnitIdentity : public QObject
{
    Q_OBJECT
private slots:
    void unitIdValues_data();
    void unitIdValues();
    void cleanup();
    void identifiedWhenTheLinkIsMade();
    void sameUnitBackAfterALostLinkIsTheSameUnit();
    void anotherUnitAtTheAddressIsFoundByConfirm();
    void failedReadChangesNothingKnown();
    void unitThatCannotBeIdentifiedIsSaidSoAndAskedAgain();
    void choosingAnotherTargetLeavesTheUnit();

private:
    // Starts the link without connecting it and puts unit A at the address; it returns false if
    // either step fails, which the tests catch with QVERIFY.
    bool startLink(int threads = 2);
    // Another unit takes the address: the first one stops, a second one
    // with its own MAC address answers there.
    bool replaceUnit(const std::array<uint8_t, 6> &mac);
    UnitIdentity *identity() { return m_link.handler()->identity(); }
    SimLink m_link;
};

// Each row gives raw bytes and whether fromMac should make a real unit from them.
void TestUnitIdentity::unitIdValues_data()
{
    QTest::addColumn<QByteArray>("mac");
    QTest::addColumn<bool>("isUnit");
    QTest::newRow("six bytes") << QByteArray("\x02\x4B\x56\x01\x02\x03", 6) << true;
    // Six zero bytes have the right length but are still treated as no unit.
    QTest::newRow("all zero: a default blob's") << QByteArray(6, '\0') << false;
    QTest::newRow("too short") << QByteArray("\x02\x4B\x56", 3) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestUnitIdentity::unitIdValues()
{
    QFETCH(QByteArray, mac);
    QFETCH(bool, isUnit);
    const UnitId id = UnitId::fromMac(mac);
    QCOMPARE(id.isUnit(), isUnit);
    QCOMPARE(id.isNone(), !isUnit);
    // Two ids built from the same bytes are the same unit only when they name a unit, so a none id
    // does not match even its twin.
    QCOMPARE(id.isSameUnit(UnitId::fromMac(mac)), isUnit);
    if (isUnit)
        QCOMPARE(id.text(), QStringLiteral("02:4B:56:01:02:03"));
    // Nothing unknown is any unit, not even another unknown.
    QVERIFY(!UnitId::unknown().isSameUnit(UnitId::unknown()));
    QVERIFY(!UnitId::unknown().isSameUnit(id));
}

bool TestUnitIdentity::startLink(int threads)
{
    if (!m_link.start(kUnit, threads, SimLink::fastTimings()))
        return false;
    return replaceUnit(kMacA);
}

bool TestUnitIdentity::replaceUnit(const std::array<uint8_t, 6> &mac)
{
    // The assignment releases the previous simulator; the handler is not touched, so it still
    // holds whatever identity it learned before.
    m_link.sim = std::make_unique<UnitSim>();
    m_link.sim->setAddress(kUnit);
    m_link.sim->setPushInterval(0);
    m_link.sim->setMacAddress(mac);
    QString error;
    // Setup has to come before start; on failure the reason is logged and the caller's QVERIFY
    // fails.
    if (!m_link.sim->start(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

void TestUnitIdentity::cleanup()
{
    // Runs after each test: the device is released before the simulator, so the next test starts
    // with no link and no unit.
    m_link.device.reset();
    m_link.sim.reset();
}

void TestUnitIdentity::identifiedWhenTheLinkIsMade()
{
    KORVANTIS_REQUIRE_TESTNET();
    QVERIFY(startLink());
    // The spy is made before connecting, so the one unitIdentified emitted by the first read is
    // counted.
    QSignalSpy identified(identity(), &UnitIdentity::unitIdentified);
    QVERIFY(identity()->current().isNone());
    m_link.connectToUnit();
    QTRY_VERIFY(identity()->isIdentified());
    QVERIFY(identity()->current().isSameUnit(idOf(kMacA)));
    QCOMPARE(identified.count(), 1);
    QVERIFY(identity()->belongsHere(idOf(kMacA)));
    // A default UnitId is accepted here while UnitId::unknown() is not.
    QVERIFY(identity()->belongsHere(UnitId()));
    QVERIFY(!identity()->belongsHere(idOf(kMacB)));
    QVERIFY(!identity()->belongsHere(UnitId::unknown()));
    // Later heartbeats do not ask again; ensure() answers from what it knows.
    QVERIFY(m_link.unitHasReadAll());
    // Once the unit has read every request, exactly one MAC read has happened.
    const int reads = macReads(*m_link.sim);
    QCOMPARE(reads, 1);
    QVERIFY(identity()->ensure().isSameUnit(idOf(kMacA)));
    QVERIFY(m_link.unitHasReadAll());
    QCOMPARE(macReads(*m_link.sim), reads);
}

void TestUnitIdentity::sameUnitBackAfterALostLinkIsTheSameUnit()
{
    KORVANTIS_REQUIRE_TESTNET();
    QVERIFY(startLink());
    m_link.connectToUnit();
    QTRY_VERIFY(identity()->isIdentified());
    QSignalSpy changed(identity(), &UnitIdentity::unitChanged);
    QSignalSpy identified(identity(), &UnitIdentity::unitIdentified);
    QSignalSpy lost(m_link.handler(), &EthernetHandler::connectionLost);

    // A silent unit lets the link time out; the 20000 ms limit leaves room for that.
    m_link.sim->faults().silent = true;
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 20000);
    // Losing the link clears isIdentified but keeps the last unit for belongsHere.
    QVERIFY(!identity()->isIdentified());
    // Still the unit last known: nothing says another one took its place.
    QVERIFY(identity()->belongsHere(idOf(kMacA)));

    m_link.sim->faults().silent = false;
    // Identified again after the unit answers, with no unitChanged because the MAC address is the
    // same.
    QTRY_COMPARE_WITH_TIMEOUT(identified.count(), 1, 20000);
    QVERIFY(identity()->current().isSameUnit(idOf(kMacA)));
    QCOMPARE(changed.count(), 0);
}

void TestUnitIdentity::anotherUnitAtTheAddressIsFoundByConfirm()
{
    KORVANTIS_REQUIRE_TESTNET();
    QVERIFY(startLink());
    m_link.connectToUnit();
    QTRY_VERIFY(identity()->isIdentified());
    QSignalSpy changed(identity(), &UnitIdentity::unitChanged);

    // Replaced within the watchdog's time: the link never drops.
    QVERIFY(replaceUnit(kMacB));
    QVERIFY(identity()->belongsHere(idOf(kMacA)));
    // confirm asks the unit for its MAC address again and reports a change, carrying the new id as
    // the signal's first argument.
    const UnitId now = identity()->confirm();
    QVERIFY(now.isSameUnit(idOf(kMacB)));
    QCOMPARE(changed.count(), 1);
    QVERIFY(changed.first().first().value<UnitId>().isSameUnit(idOf(kMacB)));
    QVERIFY(!identity()->belongsHere(idOf(kMacA)));
    QVERIFY(identity()->belongsHere(idOf(kMacB)));
}

void TestUnitIdentity::failedReadChangesNothingKnown()
{
    KORVANTIS_REQUIRE_TESTNET();
    QVERIFY(startLink());
    m_link.connectToUnit();
    QTRY_VERIFY(identity()->isIdentified());
    QSignalSpy changed(identity(), &UnitIdentity::unitChanged);

    m_link.sim->faults().silent = true;
    // With no answer, confirm returns unknown, while current keeps unit A and no change is
    // signalled.
    QVERIFY(identity()->confirm().isUnknown());
    QCOMPARE(changed.count(), 0);
    QVERIFY(identity()->current().isSameUnit(idOf(kMacA)));
}

void TestUnitIdentity::unitThatCannotBeIdentifiedIsSaidSoAndAskedAgain()
{
    KORVANTIS_REQUIRE_TESTNET();
    QVERIFY(startLink());
    // Every MAC read is now answered with an error status, so identification cannot succeed.
    m_link.sim->setErrorStatus(EthernetHandler::CmdReadParam, EthernetHandler::ParamMacAddress, -5);
    QSignalSpy failed(identity(), &UnitIdentity::identificationFailed);
    QSignalSpy identified(identity(), &UnitIdentity::unitIdentified);
    m_link.connectToUnit();
    // At least one failure is required, since the handler asks again on later answers and may fail
    // more than once.
    QTRY_VERIFY(failed.count() >= 1);
    QVERIFY(identity()->current().isUnknown());
    QVERIFY(!identity()->isIdentified());
    QCOMPARE(identified.count(), 0);

    // The next answers ask again; once the unit gives its address it is known.
    m_link.sim->clearErrorStatus();
    // With the error cleared, the next ask gets the MAC address and identifies unit A once.
    QTRY_COMPARE(identified.count(), 1);
    QVERIFY(identity()->current().isSameUnit(idOf(kMacA)));
    // A failed confirm of a unit identified is no failed identification.
    const int before = failed.count();
    m_link.sim->faults().silent = true;
    QVERIFY(identity()->confirm().isUnknown());
    QCOMPARE(failed.count(), before);
}

void TestUnitIdentity::choosingAnotherTargetLeavesTheUnit()
{
    KORVANTIS_REQUIRE_TESTNET();
    QVERIFY(startLink());
    m_link.connectToUnit();
    QTRY_VERIFY(identity()->isIdentified());
    QSignalSpy changed(identity(), &UnitIdentity::unitChanged);

    // Choosing to disconnect emits unitChanged before the call returns, carrying a none id, so the
    // count is checked without waiting.
    m_link.handler()->disconnectFromDevice();
    QCOMPARE(changed.count(), 1);
    QVERIFY(changed.first().first().value<UnitId>().isNone());
    QVERIFY(!identity()->belongsHere(idOf(kMacA)));

    // The same unit chosen again is identified afresh.
    m_link.connectToUnit();
    // The second change arrives only when the reconnected unit is identified again.
    QTRY_COMPARE(changed.count(), 2);
    QVERIFY(identity()->current().isSameUnit(idOf(kMacA)));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestUnitIdentity)
#include "tst_unitidentity.moc"
