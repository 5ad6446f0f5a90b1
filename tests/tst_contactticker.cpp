#include <QTest>

#include "contactticker.h"

using kamiro::ContactTicker;

namespace {

// A frame of 3105 twips inside its border and a strip narrower than that.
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
    // The halves stay: an odd difference in twips is no whole number of them.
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

// Back at 0 after exactly 200 ticks and never before, the same way every round, and the rest
// count never past 100.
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

void TestContactTicker::contactText() {
    QCOMPARE(ContactTicker::contactText(u"kamiro@example.jp"_qs, u"https://example.jp/"_qs),
             u"\u3000     メールアドレス\r\n"
             u"    kamiro@example.jp\r\n"
             u"\u3000\u3000     HPアドレス\r\n"
             u"https://example.jp/\r\n"_qs);
}

QTEST_APPLESS_MAIN(TestContactTicker)
#include "tst_contactticker.moc"
