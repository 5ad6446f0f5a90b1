// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "linenotification.h"
#include "recordingnotifier.h"

using namespace kamiro;
using kamiro::test::RecordingNotifier;

namespace {

// Checks what LineNotification asks of the desktop, using a notifier that records its calls as
// strings, so that a whole sequence compares as one list. A table of lines covers the wording
// through textsOf, without any waiting. The other tests feed lineArrived and seen, and check when
// a call follows: the first line at once, later ones together at the interval's end, and a
// withdrawal once seen. The notifier is declared before the notification that is built on it.
struct Fixture {
    RecordingNotifier notifier;
    LineNotification notification{notifier};
};

// The form in which a shown notification is recorded; a withdrawal is recorded as plain
// "withdraw".
QString show(const QString& summary, const QString& body) {
    return u"show|"_qs + summary + u'|' + body;
}

// Waits out the interval during which the notification is not updated.
void waitOutTheInterval() {
    // qWait keeps the event loop running, so a pending update can come through; the extra 100 ms
    // let it finish.
    QTest::qWait(int(LineNotification::kUpdateInterval.count()) + 100);
}

}  // namespace

// What the desktop notification says of lines that came while the user was away, and when it is
// shown, replaced and withdrawn.
class TestLineNotification : public QObject {
    Q_OBJECT

  private slots:
    void texts_data();
    void texts();
    void theFirstLineShowsAtOnceAndAFloodUpdatesOncePerInterval();
    void beingSeenWithdrawsItAndTheCountStartsAgain();
    void beingSeenBeforeAnyLineAsksNothing();
    void anUpdateThatWaitedIsDroppedOnceSeen();
};

void TestLineNotification::texts_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    // These lengths lie at the limits: 200 characters of text are kept, and 64 of a name.
    const QString a199(199, u'a');
    const QString a200(200, u'a');
    const QString longName(70, u'n');
    QTest::newRow("one line") << u"太郎>>こんにちは"_qs << 1 << u"KAMIRO: 太郎"_qs
                              << u"こんにちは"_qs;
    // From the second line on, the count stands on a line of its own above the text; with a count
    // of 1 it is left out.
    QTest::newRow("three lines: the count above the last")
        << u"花子>>またね"_qs << 3 << u"KAMIRO: 花子"_qs << u"3件の新しい発言\nまたね"_qs;
    QTest::newRow("markup is text, for the notifier to keep as text")
        << u"bob>><b>&amp;</b> <a href=\"x\">"_qs << 1 << u"KAMIRO: bob"_qs
        << u"<b>&amp;</b> <a href=\"x\">"_qs;
    // The characters 0x1a and 0x7f are dropped from the handle as well as from the text.
    QTest::newRow("what could not be decoded, and DEL, go")
        << u"b\x1aob>>he\x7fl\x1alo"_qs << 1 << u"KAMIRO: bob"_qs << u"hello"_qs;
    // The split is at the first ">>", and later ones stay in the text.
    QTest::newRow("\">>\" in the line is the line's")
        << u"bob>>a>>b"_qs << 1 << u"KAMIRO: bob"_qs << u"a>>b"_qs;
    QTest::newRow("a line without a handle")
        << u"ただの行"_qs << 1 << u"KAMIRO"_qs << u"ただの行"_qs;
    QTest::newRow("an empty handle") << u">>hi"_qs << 1 << u"KAMIRO"_qs << u"hi"_qs;
    QTest::newRow("200 characters are shown whole")
        << u"bob>>"_qs + a200 << 1 << u"KAMIRO: bob"_qs << a200;
    QTest::newRow("201 are cut at 200, with an ellipsis")
        << u"bob>>"_qs + a200 + u'b' << 1 << u"KAMIRO: bob"_qs << a200 + u'…';
    // The emoji is two UTF-16 units, numbers 200 and 201 after the 199 letters. A cut at 200 would
    // leave half of it, so the text ends after 199.
    QTest::newRow("a character across the cut goes whole")
        << u"bob>>"_qs + a199 + u"😀b"_qs << 1 << u"KAMIRO: bob"_qs << a199 + u'…';
    // 210 units come in and 200 remain once the controls are dropped, so there is no ellipsis.
    QTest::newRow("the cut counts after the controls have gone")
        << u"bob>>"_qs + QString(10, QChar(0x1a)) + a200 << 1 << u"KAMIRO: bob"_qs << a200;
    QTest::newRow("a long handle as the windows show a name")
        << longName + u">>x"_qs << 1 << u"KAMIRO: "_qs + QString(64, u'n') + u'…' << u"x"_qs;
}

void TestLineNotification::texts() {
    QFETCH(QString, line);
    QFETCH(int, count);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    const LineNotification::Texts texts = LineNotification::textsOf(line, count);
    QCOMPARE(texts.summary, summary);
    QCOMPARE(texts.body, body);
}

// The first line shows at once; any later lines update the one notification at the interval's end,
// with the count, the last line and its writer.
void TestLineNotification::theFirstLineShowsAtOnceAndAFloodUpdatesOncePerInterval() {
    Fixture f;
    f.notification.lineArrived(u"太郎>>一"_qs);
    QCOMPARE(f.notifier.calls, QStringList{show(u"KAMIRO: 太郎"_qs, u"一"_qs)});
    // 499 lines on top of the first make the 500 in the text. The loop never returns to the event
    // loop, so no update can slip in between.
    for (int i = 2; i <= 500; ++i) {
        f.notification.lineArrived(u"花子>>%1"_qs.arg(i));
    }
    QCOMPARE(f.notifier.calls.size(), 1);
    QTRY_COMPARE(f.notifier.calls.size(), 2);
    QCOMPARE(f.notifier.calls.last(), show(u"KAMIRO: 花子"_qs, u"500件の新しい発言\n500"_qs));
    // An interval without new lines brings no further call. The next line then shows at once, and
    // as nothing was seen meanwhile the count goes on to 501.
    waitOutTheInterval();
    QCOMPARE(f.notifier.calls.size(), 2);
    f.notification.lineArrived(u"太郎>>next"_qs);
    QCOMPARE(f.notifier.calls.last(), show(u"KAMIRO: 太郎"_qs, u"501件の新しい発言\nnext"_qs));
}

void TestLineNotification::beingSeenWithdrawsItAndTheCountStartsAgain() {
    Fixture f;
    f.notification.lineArrived(u"太郎>>一"_qs);
    f.notification.lineArrived(u"太郎>>二"_qs);
    // Two shows are recorded by now; the withdrawal makes three, and the second seen() must add
    // nothing.
    QTRY_COMPARE(f.notifier.calls.size(), 2);
    f.notification.seen();
    QCOMPARE(f.notifier.calls.last(), u"withdraw"_qs);
    f.notification.seen();
    QCOMPARE(f.notifier.calls.size(), 3);  // withdrawn once
    waitOutTheInterval();
    f.notification.lineArrived(u"花子>>三"_qs);
    // No count above the text: this line is number one again.
    QCOMPARE(f.notifier.calls.last(), show(u"KAMIRO: 花子"_qs, u"三"_qs));
}

void TestLineNotification::beingSeenBeforeAnyLineAsksNothing() {
    Fixture f;
    f.notification.seen();
    QCOMPARE(f.notifier.calls, QStringList());
}

// More lines within the interval, and the user back before its end.
void TestLineNotification::anUpdateThatWaitedIsDroppedOnceSeen() {
    Fixture f;
    f.notification.lineArrived(u"太郎>>一"_qs);
    f.notification.lineArrived(u"太郎>>二"_qs);
    f.notification.seen();
    // An update that had survived seen() would arrive in this time as a third call.
    waitOutTheInterval();
    QCOMPARE(f.notifier.calls, (QStringList{show(u"KAMIRO: 太郎"_qs, u"一"_qs), u"withdraw"_qs}));
}

QTEST_GUILESS_MAIN(TestLineNotification)
#include "tst_linenotification.moc"
