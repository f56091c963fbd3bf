// Channel and device names of two simulated units, the main window switching
// from one to the other while the second refuses its name reads, as a
// service engineer meets it: the window never names B's channels with A's
// names, an export never carries A's names as B's, and a backup of B
// exported, imported and written leaves B's stored names exactly as they
// were.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "confighandler.h"
#include "databasecont.h"
#include "device.h"
#include "devicenamerecord.h"
#include "ethernethandler.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"
#include "metatypes.h"
#include "notificationbar.h"
#include "requestgate.h"
#include "requestlog.h"
#include "testnet.h"
#include "unitsim.h"

namespace {

// tests/config/actions takes 127.0.6.20 to 127.0.6.23; this program .22 and .23.
const QHostAddress kUnitA(QStringLiteral("127.0.6.22"));
const QHostAddress kUnitB(QStringLiteral("127.0.6.23"));

const QStringList kNamesA{"A-one", "A-two", "A-three", "A-four", "A-five", "A-six", "A-seven"};
const QStringList kNamesB{"B-one", "B-two", "B-three", "B-four", "B-five", "B-six", "B-seven"};

// Where a configuration file keeps its names: the device name, then the
// seven channel names, 256 bytes each.
constexpr int kFileNamesAt = 32;
constexpr int kNameSize = 256;

Confighandler *config()
{
    return Device::instance()->confighandler();
}

EthernetHandler *link()
{
    return Device::instance()->ethernetHandler();
}

// The unit's stored name records, device name first, as a file holds them.
QByteArray storedNames(UnitSim &unit)
{
    QByteArray bytes = unit.parameters().value(EthernetHandler::ParamDeviceName);
    for (int ch = 0; ch < 7; ++ch)
        bytes += unit.parameters().value(EthernetHandler::ParamChannelName, ch);
    return bytes;
}

int nameWrites(const UnitSim &unit)
{
    int n = 0;
    for (const UnitSimRequest &r : withoutResends(unit.requestLog()))
        n += r.command == EthernetHandler::CmdWriteParam
             && (r.paramId == EthernetHandler::ParamChannelName || r.paramId == EthernetHandler::ParamDeviceName);
    return n;
}

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestNamesTwoUnitsWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void backupOfTheSecondUnitKeepsItsNames_data();
    void backupOfTheSecondUnitKeepsItsNames();

private:
    // Connects to `unit` as the connect dialog does and answers "Read
    // Config" with Yes; returns the texts the bar showed meanwhile.
    QStringList connectTo(UnitSim &unit);
    QStringList takeBarTexts() { return ::takeBarTexts(part<NotificationBar>(window, "notifyBar")); }
    // The channel names the status row and the data page's channel bar show.
    QStringList shownNames(const char *pattern);

    std::unique_ptr<UnitSim> unitA;
    std::unique_ptr<UnitSim> unitB;
    MainWindow *window = nullptr;
};

void TestNamesTwoUnitsWindow::initTestCase()
{
    KORVANTIS_REQUIRE_TESTNET();
    registerMetaTypes();
    startWindowLink();
    config()->setSaveFeedbackTimeout(8000);
    Databasecont::instance().setDbDirectory(testnet::binDir() + QStringLiteral("/Korvantisdbs/"));
    window = new MainWindow;
    window->resize(1024, 768);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestNamesTwoUnitsWindow::cleanupTestCase()
{
    config()->setFileNameProvider(nullptr);
    if (window) {
        link()->disconnectFromDevice();
        QTRY_VERIFY(!config()->waitingForFeedback());
    }
    delete window;
    window = nullptr;
    unitA.reset();
    unitB.reset();
}

QStringList TestNamesTwoUnitsWindow::connectTo(UnitSim &unit)
{
    link()->disconnectFromDevice();
    [&] { QTRY_VERIFY(!link()->isConnected()); }();
    BoxAnswerer answerer(window, {1});
    config()->setIpAddress(unit.address());
    link()->setTargetIP(unit.address());
    [&] {
        QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 20000);
        QCOMPARE(answerer.boxes.first().title, QStringLiteral("Read Config"));
        QTRY_VERIFY(!window->asksReadConfig());
        QTRY_VERIFY_WITH_TIMEOUT(!RequestGate::instance().isHeld() && !link()->isWaiting(), 20000);
    }();
    return takeBarTexts();
}

QStringList TestNamesTwoUnitsWindow::shownNames(const char *pattern)
{
    QStringList names;
    for (int ch = 1; ch <= 7; ++ch) {
        const QByteArray name = QByteArray(pattern).replace('#', QByteArray::number(ch));
        if (auto *label = window->findChild<QLabel *>(QString::fromLatin1(name)))
            names << label->text();
        else
            names << part<QPushButton>(window, name.constData())->text();
    }
    return names;
}

void TestNamesTwoUnitsWindow::backupOfTheSecondUnitKeepsItsNames_data()
{
    QTest::addColumn<bool>("answersAtExport");
    QTest::newRow("B answers its name reads again") << true;
    QTest::newRow("B still refuses them") << false;
}

// A connected ("Read Config" Yes: A's names); B refuses its name reads and
// is connected (Yes: the reads fail, the rest of B's configuration is
// read). The export reads B's names again when B answers, and is refused
// with the names said when it does not; the backup made, imported and
// written to B, B keeps its names byte for byte.
void TestNamesTwoUnitsWindow::backupOfTheSecondUnitKeepsItsNames()
{
    QFETCH(bool, answersAtExport);
    QString error;
    unitA = std::make_unique<UnitSim>();
    unitB = std::make_unique<UnitSim>();
    QVERIFY2(unitA->startQuiet(kUnitA, &error), qPrintable(error));
    QVERIFY2(unitB->startQuiet(kUnitB, &error), qPrintable(error));
    giveNames(*unitA, kNamesA);
    giveNames(*unitB, kNamesB);
    const QByteArray namesOfB = storedNames(*unitB);
    const QByteArray namesOfA = storedNames(*unitA);

    connectTo(*unitA);
    QCOMPARE(config()->channelName(0), kNamesA.first());
    QCOMPARE(shownNames("lblStatusChn#"), kNamesA);

    unitB->setErrorStatus(EthernetHandler::CmdReadParam, EthernetHandler::ParamChannelName, -5);
    unitB->setErrorStatus(EthernetHandler::CmdReadParam, EthernetHandler::ParamDeviceName, -5);
    int readFailures = 0;
    for (const QString &text : connectTo(*unitB))
        readFailures += text.startsWith(QStringLiteral("Read Channel name failed."))
                        || text.startsWith(QStringLiteral("Read device name failed."));
    QCOMPARE(readFailures, 8);
    // The tool holds A's names, but does not show them as B's channels'.
    QCOMPARE(config()->channelName(0), kNamesA.first());
    const QStringList defaults{"Channel 1", "Channel 2", "Channel 3", "Channel 4",
                               "Channel 5", "Channel 6", "Channel 7"};
    QCOMPARE(shownNames("lblStatusChn#"), defaults);
    QCOMPARE(shownNames("btnChannel#Data"), defaults);

    if (answersAtExport)
        unitB->clearErrorStatus();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("backup-b.cfg"));
    config()->setFileNameProvider([file](bool, const QString &, const QString &) { return file; });
    const auto restore = qScopeGuard([] { config()->setFileNameProvider(nullptr); });
    {
        BoxAnswerer answerer(window);
        QTest::mouseClick(part<QToolButton>(window, "btnSaveConfig"), Qt::LeftButton);
        QVERIFY(answerer.boxes.isEmpty());
    }
    if (!answersAtExport) {
        QVERIFY(!QFile::exists(file));
        QStringList texts = takeBarTexts();
        texts.sort();
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("Export configuration to file failed. Error: invalid configuration "
                                             "Errorcode: -18"),
                              QStringLiteral("The configuration was not exported: the device name and the names of "
                                             "channels 1, 2, 3, 4, 5, 6, 7 could not be read from the unit whose "
                                             "configuration the file holds, and the names held are not its own. "
                                             "Click \"Read Config from Device\" when the unit answers, or type the "
                                             "names, and export again.")}));
        QCOMPARE(shownNames("lblStatusChn#"), defaults);
        unitB->clearErrorStatus();
        return;
    }
    QCOMPARE(takeBarTexts(), QStringList());
    // B's own names, read for the export; nothing of A's.
    const QByteArray bytes = fileBytes(file);
    QCOMPARE(bytes.mid(kFileNamesAt, 8 * kNameSize).toHex(' '), namesOfB.toHex(' '));
    QVERIFY(!bytes.contains("A-"));
    QCOMPARE(shownNames("lblStatusChn#"), kNamesB);
    QCOMPARE(shownNames("btnChannel#Data"), kNamesB);

    // The backup restored onto B: the same connection block (no question),
    // B's blob (no MAC conflict); B keeps its names byte for byte.
    config()->setFileNameProvider([file](bool, const QString &, const QString &) { return file; });
    {
        BoxAnswerer answerer(window);
        QTest::mouseClick(part<QToolButton>(window, "btnOpenConfig"), Qt::LeftButton);
        QVERIFY(answerer.boxes.isEmpty());
    }
    takeBarTexts();
    unitB->clearRequestLog();
    window->setcurrentIndexes(MainWindow::PageConfig);
    auto *write = part<QPushButton>(window, "btnWriteConfig");
    QTRY_VERIFY(write->isEnabled());
    {
        BoxAnswerer answerer(window);
        QTest::mouseClick(write, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!config()->waitingForFeedback() && write->isEnabled(), 20000);
        QVERIFY(answerer.boxes.isEmpty());
    }
    QCOMPARE(nameWrites(*unitB), 8);
    QCOMPARE(storedNames(*unitB).toHex(' '), namesOfB.toHex(' '));
    QCOMPARE(storedNames(*unitA).toHex(' '), namesOfA.toHex(' '));
}

QTEST_MAIN(TestNamesTwoUnitsWindow)
#include "tst_names_two_units_window.moc"
