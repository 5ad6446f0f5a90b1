// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "contactticker.h"

using kamiro::ContactTicker;

namespace {

// A frame 3105 twips wide inside its border, and a narrower strip.
constexpr int kInner = 3105;
constexpr int kNarrow = 2925;
constexpr int kHeight = 960;

}  // namespace

class TestContactTicker : public QObject {
    Q_OBJECT

  private slots:
    void slidesRestsAndWraps_data();
    void slidesRestsAndWraps();
    void everyRoundIs200Ticks();
    void ticksToNextChange_data();
    void ticksToNextChange();
    void wakingAtEachChangeShowsWhatEveryTickShows();
    void contactText();
};

void TestContactTicker::slidesRestsAndWraps_data() {
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("ticks");  // after start
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<int>("pauseTicks");
    const auto row = [](const char* tag, int ticks, float top, int pause) {
        QTest::newRow(tag) << kNarrow << ticks << 90.0f << top << pause;
    };
    row("start: at the top, centred", 0, 0, 0);
    row("one step", 1, 10, 0);
    row("sixth tick reaches the rest", 6, 60, 0);
    row("first tick of the rest", 7, 60, 1);
    row("99th tick of the rest stays", 105, 60, 99);
    row("100th tick of the rest moves on, count kept", 106, 70, 100);
    row("next step clears the count", 107, 80, 0);
    row("last step reaches 1000", 199, 1000, 0);
    row("1000 wraps to 0, not 1010", 200, 0, 0);
    row("then 10", 201, 10, 0);
    row("second round rests alike", 306, 70, 100);
    // Halves stay: half an odd difference in twips is not whole.
    QTest::newRow("wider than the frame: negative left edge") << 3390 << 0 << -142.5f << 0.0f << 0;
    QTest::newRow("as wide as the frame") << kInner << 0 << 0.0f << 0.0f << 0;
    QTest::newRow("odd difference") << 2904 << 0 << 100.5f << 0.0f << 0;
}

void TestContactTicker::slidesRestsAndWraps() {
    QFETCH(int, stripWidth);
    QFETCH(int, ticks);
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(int, pauseTicks);
    ContactTicker ticker;
    ticker.start(kInner, stripWidth, kHeight);
    for (int i = 0; i < ticks; ++i) {
        ticker.tick();
    }
    QCOMPARE(ticker.stripWidth(), stripWidth);
    QCOMPARE(ticker.stripHeight(), kHeight);
    QCOMPARE(ticker.stripLeft(), left);
    QCOMPARE(ticker.stripTop(), top);
    QCOMPARE(ticker.pauseTicks(), pauseTicks);
}

// Back at 0 after exactly 200 ticks, never before, alike each round; the rest count never passes
// 100.
void TestContactTicker::everyRoundIs200Ticks() {
    ContactTicker ticker;
    ticker.start(kInner, kNarrow, kHeight);
    QList<float> firstRound;
    for (int i = 0; i < 200; ++i) {
        firstRound << ticker.stripTop();
        ticker.tick();
        QVERIFY(ticker.pauseTicks() <= 100);
        if (i < 199) {
            QVERIFY2(ticker.stripTop() != 0.0f, qPrintable(QString::number(i + 1)));
        }
    }
    for (int round = 1; round < 5; ++round) {
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(ticker.stripTop(), firstRound[i]);
            ticker.tick();
        }
    }
}

// The strip's top in pixels (15 twips, halves up): 0 at 0 twips, 1 at 10 and 20, 2 at 30, 3 at 40
// and 50, 4 at 60 for the whole rest, 5 at 70 and 80, 6 at 90, ...; 67 at 1000.
void TestContactTicker::ticksToNextChange_data() {
    QTest::addColumn<int>("ticks");  // after start
    QTest::addColumn<int>("shownTop");
    QTest::addColumn<int>("toNextChange");
    QTest::newRow("start: the first step is a pixel") << 0 << 0 << 1;
    QTest::newRow("10 twips: the next step stays on the pixel") << 1 << 1 << 2;
    QTest::newRow("20 twips") << 2 << 1 << 1;
    QTest::newRow("40 twips") << 4 << 3 << 2;
    QTest::newRow("50 twips: the step to the rest") << 5 << 3 << 1;
    QTest::newRow("arriving at the rest: the whole rest") << 6 << 4 << 100;
    QTest::newRow("first tick of the rest") << 7 << 4 << 99;
    QTest::newRow("99th tick of the rest") << 105 << 4 << 1;
    QTest::newRow("leaving the rest at 70") << 106 << 5 << 2;
    QTest::newRow("990 twips") << 198 << 66 << 1;
    QTest::newRow("1000 twips: the jump back") << 199 << 67 << 1;
    QTest::newRow("second round alike") << 206 << 4 << 100;
}

void TestContactTicker::ticksToNextChange() {
    QFETCH(int, ticks);
    QFETCH(int, shownTop);
    QFETCH(int, toNextChange);
    ContactTicker ticker;
    ticker.start(kInner, kNarrow, kHeight);
    ticker.advance(ticks);
    QCOMPARE(ticker.shownTop(), shownTop);
    const float top = ticker.stripTop();
    const qint16 pause = ticker.pauseTicks();
    QCOMPARE(ticker.ticksToNextChange(), toNextChange);
    // Looking ahead leaves the count alone.
    QCOMPARE(ticker.stripTop(), top);
    QCOMPARE(ticker.pauseTicks(), pause);
}

// Three rounds tick by tick against a ticker jumping change to change:
// at each change both agree, and in between the ticking one stays on the jumping one's pixel.
void TestContactTicker::wakingAtEachChangeShowsWhatEveryTickShows() {
    ContactTicker everyTick;
    everyTick.start(kInner, kNarrow, kHeight);
    ContactTicker jumping = everyTick;
    int changes = 0;
    for (int tick = 0; tick < 600;) {
        const int ahead = jumping.ticksToNextChange();
        const int shown = jumping.shownTop();
        QVERIFY(ahead >= 1);
        for (int i = 1; i < ahead; ++i) {
            everyTick.tick();
            QCOMPARE(everyTick.shownTop(), jumping.shownTop());
        }
        everyTick.tick();
        jumping.advance(ahead);
        tick += ahead;
        ++changes;
        QVERIFY(jumping.shownTop() != shown);
        QCOMPARE(jumping.stripTop(), everyTick.stripTop());
        QCOMPARE(jumping.pauseTicks(), everyTick.pauseTicks());
    }
    // About 67 pixels and one jump back a round, not 200 ticks.
    QVERIFY2(changes < 3 * 75, qPrintable(QString::number(changes)));
}

void TestContactTicker::contactText() {
    QCOMPARE(ContactTicker::contactText(u"kamiro@example.jp"_qs, u"https://example.jp/"_qs),
             u"\u3000     メールアドレス\r\n"
             u"    kamiro@example.jp\r\n"
             u"\u3000\u3000     HPアドレス\r\n"
             u"https://example.jp/\r\n"_qs);
}

QTEST_APPLESS_MAIN(TestContactTicker)
#include "tst_contactticker.moc"
