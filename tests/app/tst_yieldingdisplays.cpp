// The displays that only show give way to a page that needs the room, in
// their order, each whole, and come back, last gone first, once the page
// leaves room for them; the window never grows for them.
#include "yieldingdisplays.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

class TestYieldingDisplays : public QObject
{
    Q_OBJECT
private slots:
    void giveWayInOrderAndComeBack();
};

void TestYieldingDisplays::giveWayInOrderAndComeBack()
{
    // As in the main window: a title above an area that scrolls the page;
    // the page holds the status rows above the content.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *title = new QLabel(QStringLiteral("title"), &window);
    title->setFixedHeight(50);
    auto *area = new QScrollArea(&window);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    column->addWidget(title);
    column->addWidget(area);
    auto *page = new QWidget;
    auto *rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    auto *status = new QLabel(QStringLiteral("status"), page);
    status->setFixedHeight(40);
    auto *content = new QWidget(page);
    rows->addWidget(status);
    rows->addWidget(content);
    area->setWidget(page);
    auto *yielding = new YieldingDisplays(area, page, {status, title});
    window.resize(300, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Room left for the page: 400 - 50 - 10 = 340; the status rows take 46.
    struct Step
    {
        int content;
        int gone;
    };
    const Step steps[] = {
        {200, 0}, // 246 of 340: everything shows
        {294, 0}, // 340 exactly
        {320, 1}, // the status rows give way, the title stays
        {340, 1}, // 340 of 340 without the status rows
        {360, 2}, // and the title (room 400)
        {400, 2}, // still, the page scrolls no more than it must
        {330, 1}, // the title back first (340 of 340 again)
        {200, 0}, // then the status rows
    };
    for (const Step &step : steps) {
        content->setMinimumHeight(step.content);
        QTRY_COMPARE(yielding->givenWay(), step.gone);
        // Settled: nothing flips back and forth.
        for (int n = 0; n < 3; ++n) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const QString at = QStringLiteral("content %1").arg(step.content);
        QVERIFY2(yielding->givenWay() == step.gone, qPrintable(at));
        QVERIFY2(status->isVisible() == (step.gone < 1), qPrintable(at));
        QVERIFY2(title->isVisible() == (step.gone < 2), qPrintable(at));
        QCOMPARE(window.size(), QSize(300, 400));
        QVERIFY2(area->verticalScrollBar()->maximum() == 0, qPrintable(at));
    }
}

QTEST_MAIN(TestYieldingDisplays)
#include "tst_yieldingdisplays.moc"
