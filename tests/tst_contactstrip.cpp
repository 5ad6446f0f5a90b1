// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

#include "author.h"
#include "chatwindows.h"
#include "contactstrip.h"
#include "controlnames.h"
#include "faces.h"
#include "japaneseui.h"
#include "scripteddialogs.h"
#include "twips.h"

using namespace kamiro;
using kamiro::test::bothWindows;
using kamiro::test::Kind;
using kamiro::test::ScriptedDialogs;
using kamiro::test::showChatWindow;
namespace chatNames = kamiro::controlNames::chatWindow;

namespace {

const QColor kBlue(0, 0, 255);

// Counts paints of every watched widget.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget* window) {
        watch(window);
        for (QWidget* child : window->findChildren<QWidget*>()) {
            watch(child);
        }
    }
    QList<QObject*> painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted << watched;
        }
        return false;
    }

  private:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
};

// A shown chat window, the ticker's parts at hand. The timer runs; tests ticking by hand stop it.
struct Fixture {
    ScriptedDialogs dialogs;
    std::shared_ptr<ChatWindow> window;
    QFrame* frame;
    ContactStrip* area;
    QLabel* strip;
    QTimer* timer;

    explicit Fixture(Kind kind) : window(showChatWindow(kind, dialogs)) {
        frame = window->findChild<QFrame*>(chatNames::tickerFrame);
        area = window->findChild<ContactStrip*>();
        strip = window->findChild<QLabel*>(chatNames::tickerStrip);
        timer = window->findChild<QTimer*>(chatNames::tickerTimer);
        if (!frame || !area || !strip || !timer) {
            qFatal("ticker parts missing");
        }
    }

    // Ticks by hand with nothing else repainting (a focused input box's caret blinks).
    void takeOverTheTicks() {
        timer->stop();
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    QPoint expectedPlace() const {
        const ContactTicker& t = area->ticker();
        return {twips::toPixels(t.stripLeft()), qRound(t.stripTop() / 15.0f)};
    }
    // Inside the frame's border.
    QImage shownInside() const {
        const QRect inner(frame->mapTo(window.get(), frame->contentsRect().topLeft()),
                          frame->contentsRect().size());
        return window->screen()
            ->grabWindow(window->winId(), inner.x(), inner.y(), inner.width(), inner.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Blue, the strip where the count puts it.
    QImage expectedInside() const {
        QImage image(frame->contentsRect().size(), QImage::Format_RGB32);
        image.fill(kBlue);
        QPainter painter(&image);
        painter.drawPixmap(expectedPlace(), strip->pixmap());
        return image;
    }
};

QStringList noticeLines() {
    QStringList lines = ContactTicker::contactText(Author::email(), Author::homePage())
                            .split(u"\r\n"_qs, Qt::SkipEmptyParts);
    return lines;
}

}  // namespace

// The contact ticker in both chat windows, tick by tick where possible.
class TestContactStrip : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { JapaneseUi::install(*qApp); }
    void stripIsTheNoticeCentredInTheFrame_data() { bothWindows(); }
    void stripIsTheNoticeCentredInTheFrame();
    void timerSleepsUntilTheNextPixel_data() { bothWindows(); }
    void timerSleepsUntilTheNextPixel();
    void wakeUpsShowTheFramesOfEveryTick_data() { bothWindows(); }
    void wakeUpsShowTheFramesOfEveryTick();
    void aLateWakeUpMakesNothingUp();
    void hiddenOrMinimizedTheStripWaitsWhereItIs_data();
    void hiddenOrMinimizedTheStripWaitsWhereItIs();
    void screenFollowsTheCountInsideTheBorder_data() { bothWindows(); }
    void screenFollowsTheCountInsideTheBorder();
    void onlyTheInnerAreaRepaintsAndOnlyOnAPixelStep_data() { bothWindows(); }
    void onlyTheInnerAreaRepaintsAndOnlyOnAPixelStep();
    void frameChangesWhileTheTimerRuns_data() { bothWindows(); }
    void frameChangesWhileTheTimerRuns();
};

void TestContactStrip::stripIsTheNoticeCentredInTheFrame() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    const QFont font = f.strip->font();
    QCOMPARE(font.family(), QString::fromUtf8(faces::kGothic));
    QCOMPARE(font.pointSizeF(), 11.25);
    QVERIFY(font.bold());

    const QFontMetrics metrics(font);
    int width = 0;
    const QStringList lines = noticeLines();
    QCOMPARE(lines.size(), 4);
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    QCOMPARE(f.strip->size(), QSize(width, 4 * metrics.lineSpacing()));
    QCOMPARE(f.strip->pixmap().deviceIndependentSize().toSize(), f.strip->size());

    // The frame keeps its border; the inner area clips the strip.
    QVERIFY(f.frame->frameWidth() > 0);
    QCOMPARE(f.area->geometry(), f.frame->contentsRect());
    QCOMPARE(f.strip->parentWidget(), f.area);
    QVERIFY(qAbs(2 * f.strip->x() - (f.area->width() - f.strip->width())) <= 1);

    const QImage picture = f.strip->pixmap().toImage();
    QCOMPARE(picture.pixelColor(0, 0), kBlue);
    bool white = false;
    for (int y = 0; y < picture.height() && !white; ++y) {
        for (int x = 0; x < picture.width() && !white; ++x) {
            white = picture.pixelColor(x, y) == QColor(Qt::white);
        }
    }
    QVERIFY(white);
}

// The timer is set for the tick that moves the strip a pixel, at 10 ms a tick: at the start the
// first step, at the rest its whole second.
void TestContactStrip::timerSleepsUntilTheNextPixel() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    QVERIFY(f.window->isAncestorOf(f.area));
    QVERIFY(f.timer->isActive());
    QVERIFY(f.timer->isSingleShot());
    QCOMPARE(f.timer->timerType(), Qt::PreciseTimer);
    f.takeOverTheTicks();
    ContactTicker model;
    model.start(3105, 2925, 960);
    for (int i = 0; i < 220; ++i) {
        f.area->wake();
        model.advance(model.ticksToNextChange());
        QCOMPARE(f.timer->interval(), model.ticksToNextChange() * ContactStrip::kInterval);
        QVERIFY(f.timer->isActive());
        if (f.area->ticker().stripTop() == 60.0f) {
            QCOMPARE(f.timer->interval(), 1000);
        }
    }
}

// After each wake-up the strip stands, on screen too, where 10 ms ticks would put it, and no tick
// between would have shown it elsewhere.
void TestContactStrip::wakeUpsShowTheFramesOfEveryTick() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    f.takeOverTheTicks();
    ContactTicker everyTick = f.area->ticker();
    int ticks = 0;
    while (ticks < 400) {
        const QPoint before = f.strip->pos();
        const int ahead = f.area->ticker().ticksToNextChange();
        for (int i = 1; i < ahead; ++i) {
            everyTick.tick();
            QCOMPARE(everyTick.shownTop(), before.y());
        }
        everyTick.tick();
        ticks += ahead;
        f.area->wake();
        QCOMPARE(f.area->ticker().stripTop(), everyTick.stripTop());
        QCOMPARE(f.area->ticker().pauseTicks(), everyTick.pauseTicks());
        QCOMPARE(f.strip->pos(), QPoint(before.x(), everyTick.shownTop()));
        if (ticks % 10 < ahead) {
            Fixture::settle();
            QCOMPARE(f.shownInside(), f.expectedInside());
        }
    }
}

// The thread is busy well over a round while the timer is due: the late wake-up moves the strip one
// change, as one late tick would, and sets the timer a whole step on.
void TestContactStrip::aLateWakeUpMakesNothingUp() {
    Fixture f(Kind::Host);
    QVERIFY(f.timer->isActive());
    f.takeOverTheTicks();
    f.area->wake();
    QVERIFY(f.timer->isActive());
    ContactTicker expected = f.area->ticker();
    expected.advance(expected.ticksToNextChange());
    QThread::msleep(2500);
    QCoreApplication::processEvents();
    QCOMPARE(f.area->ticker().stripTop(), expected.stripTop());
    QCOMPARE(f.area->ticker().pauseTicks(), expected.pauseTicks());
    QCOMPARE(f.strip->y(), expected.shownTop());
    QCOMPARE(f.timer->interval(), expected.ticksToNextChange() * ContactStrip::kInterval);
}

// Hidden or minimized, the window wakes nobody; shown again, the strip goes on where it stood.
void TestContactStrip::hiddenOrMinimizedTheStripWaitsWhereItIs_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("minimize");
    QTest::newRow("host, hidden") << Kind::Host << false;
    QTest::newRow("host, minimized") << Kind::Host << true;
    QTest::newRow("participant, hidden") << Kind::Participant << false;
    QTest::newRow("participant, minimized") << Kind::Participant << true;
}

void TestContactStrip::hiddenOrMinimizedTheStripWaitsWhereItIs() {
    QFETCH(Kind, kind);
    QFETCH(bool, minimize);
    Fixture f(kind);
    // Into the rest, so the hide comes long before the next change.
    f.takeOverTheTicks();
    while (f.area->ticker().stripTop() != 60.0f) {
        f.area->wake();
    }
    f.timer->stop();
    f.window->hide();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QVERIFY(f.timer->isActive());
    QTest::qWait(20);

    const QPoint place = f.strip->pos();
    minimize ? f.window->showMinimized() : f.window->hide();
    Fixture::settle();
    QVERIFY(!f.timer->isActive());
    const ContactTicker stopped = f.area->ticker();
    QCOMPARE(stopped.stripTop(), 60.0f);
    QVERIFY2(stopped.pauseTicks() >= 2, qPrintable(QString::number(stopped.pauseTicks())));
    QTest::qWait(1500);  // longer than the rest
    QVERIFY(!f.timer->isActive());
    QCOMPARE(f.area->ticker().stripTop(), 60.0f);
    QCOMPARE(f.area->ticker().pauseTicks(), stopped.pauseTicks());
    QCOMPARE(f.strip->pos(), place);

    minimize ? f.window->showNormal() : f.window->show();
    Fixture::settle();
    QVERIFY(f.timer->isActive());
    QCOMPARE(f.timer->interval(), stopped.ticksToNextChange() * ContactStrip::kInterval);
    QCOMPARE(f.area->ticker().stripTop(), 60.0f);
    QTRY_VERIFY_WITH_TIMEOUT(f.area->ticker().stripTop() > 60.0f, 10000);
}

// Two rounds, tick by tick: the screen shows the strip where the count puts it, clipped to the
// inner area; the border stays.
void TestContactStrip::screenFollowsTheCountInsideTheBorder() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    f.takeOverTheTicks();
    const auto frameOnScreen = [&f] {
        const QRect place(f.frame->mapTo(f.window.get(), QPoint()), f.frame->size());
        return f.window->screen()
            ->grabWindow(f.window->winId(), place.x(), place.y(), place.width(), place.height())
            .toImage();
    };
    const QImage before = frameOnScreen();
    const QRect inner = f.frame->contentsRect();
    bool sawTheStripCut = false;
    for (int i = 0; i < 400; ++i) {
        f.area->tick();
        Fixture::settle();
        QCOMPARE(f.strip->pos(), f.expectedPlace());
        QCOMPARE(f.shownInside(), f.expectedInside());
        sawTheStripCut |= f.strip->geometry().bottom() >= f.area->height();
        if (i % 20 == 0) {
            QImage border = frameOnScreen();
            QImage old = before;
            QPainter(&border).fillRect(inner, Qt::black);
            QPainter(&old).fillRect(inner, Qt::black);
            QCOMPARE(border, old);
        }
    }
    QVERIFY(sawTheStripCut);
}

// Sliding repaints only the inner area and strip; a tick that leaves the strip on its pixel
// repaints nothing.
void TestContactStrip::onlyTheInnerAreaRepaintsAndOnlyOnAPixelStep() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    f.takeOverTheTicks();
    PaintCounter counter(f.window.get());
    int steps = 0;
    int stills = 0;
    for (int i = 0; i < 200; ++i) {
        const QPoint before = f.strip->pos();
        const bool wasInSight = f.strip->geometry().intersects(f.area->rect());
        counter.painted.clear();
        f.area->tick();
        Fixture::settle();
        const bool moved = f.strip->pos() != before;
        const bool inSight = wasInSight || f.strip->geometry().intersects(f.area->rect());
        if (!moved) {
            QVERIFY2(counter.painted.isEmpty(), qPrintable(QString::number(i)));
            ++stills;
            continue;
        }
        for (QObject* painted : counter.painted) {
            QVERIFY2(painted == f.area || painted == f.strip, qPrintable(painted->objectName()));
        }
        QCOMPARE(!counter.painted.isEmpty(), inSight);
        ++steps;
    }
    // Two steps in three ticks, the rest, and the wrap.
    QVERIFY(steps > 60);
    QVERIFY(stills > 100);
}

void TestContactStrip::frameChangesWhileTheTimerRuns() {
    QFETCH(Kind, kind);
    Fixture f(kind);
    // Past the rest near the top.
    const QImage first = f.shownInside();
    QTRY_VERIFY_WITH_TIMEOUT(f.shownInside() != first, 10000);
}

QTEST_MAIN(TestContactStrip)
#include "tst_contactstrip.moc"
