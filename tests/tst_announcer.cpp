// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "announcementoutput.h"
#include "announcer.h"

using namespace kamiro;

namespace {

// What was handed to the screen reader, and when.
struct Said {
    qint64 atMs;
    QString text;
};

class RecordingOutput final : public AnnouncementOutput {
  public:
    void announce(const QString& text) override { said << Said{now, text}; }
    qint64 now = 0;
    QList<Said> said;
};

// An announcer on the test's clock: events come at their times, and it is woken whenever it asks,
// as the window's timer does.
struct Fixture {
    RecordingOutput output;
    Announcer announcer{output};

    // Wakes the announcer whenever due, up to untilMs.
    void runUntil(qint64 untilMs) {
        while (announcer.due() && *announcer.due() <= untilMs) {
            output.now = std::max(output.now, *announcer.due());
            announcer.wake(output.now);
        }
        output.now = std::max(output.now, untilMs);
    }
    void line(qint64 atMs, const QString& text) {
        runUntil(atMs);
        announcer.lineArrived(text, atMs);
    }
    void status(qint64 atMs, const QString& text) {
        runUntil(atMs);
        announcer.statusShown(text, atMs);
    }
    void key(qint64 atMs) {
        runUntil(atMs);
        announcer.keyPressed(atMs);
    }
    QStringList texts() const {
        QStringList all;
        for (const Said& s : output.said) {
            all << s.text;
        }
        return all;
    }
};

constexpr qint64 kLong = 600'000;  // ten minutes: whatever waits has been said by then

}  // namespace

class TestAnnouncer : public QObject {
    Q_OBJECT

  private slots:
    void aLoneLineIsSaidAfterTheGatheringTime();
    void whatComesTogetherIsSaidAsOne_data();
    void whatComesTogetherIsSaidAsOne();
    void aFloodIsSaidInFewUtterancesEndingWithItsLastLine();
    void theNextIsNotHandedOnBeforeTheOneBeforeCouldBeSaid();
    void aStatusThatShowsAlreadyIsNotSaidAgain();
    void aStatusGoneBeforeItIsSaidIsNotSaid();
    void nothingIsHandedOnWhileTheUserTypes();
    void aLongLineIsSaidByItsBeginning();
};

void TestAnnouncer::aLoneLineIsSaidAfterTheGatheringTime() {
    Fixture f;
    f.line(1000, u"peer>>こんにちは"_qs);
    f.runUntil(1000 + Announcer::kGatherMs - 1);
    QVERIFY(f.output.said.isEmpty());
    f.runUntil(kLong);
    QCOMPARE(f.texts(), QStringList{u"peer>>こんにちは"_qs});
    QCOMPARE(f.output.said[0].atMs, 1000 + Announcer::kGatherMs);
    QVERIFY(!f.announcer.due());
}

void TestAnnouncer::whatComesTogetherIsSaidAsOne_data() {
    QTest::addColumn<QStringList>("events");  // "line:…" or "status:…", 10 ms apart
    QTest::addColumn<QString>("said");
    auto lines = [](int n) {
        QStringList events;
        for (int i = 1; i <= n; ++i) {
            events << QStringLiteral("line:a>>%1行目").arg(i);
        }
        return events;
    };
    QTest::newRow("two lines") << lines(2) << u"2件の新しい発言。a>>2行目"_qs;
    QTest::newRow("five lines") << lines(5) << u"5件の新しい発言。a>>5行目"_qs;
    QTest::newRow("lines, then the status") << (lines(3) << u"status:aが切断しました"_qs)
                                            << u"3件の新しい発言。a>>3行目。aが切断しました"_qs;
    QTest::newRow("the status, then a line")
        << QStringList{u"status:チャット可能状態です"_qs, u"line:b>>はい"_qs}
        << u"チャット可能状態です。b>>はい"_qs;
    QTest::newRow("a status ending a sentence of its own")
        << QStringList{u"status:ポート5000を監視中..."_qs, u"line:b>>はい"_qs}
        << u"ポート5000を監視中...b>>はい"_qs;
    QTest::newRow("statuses: the last as it shows")
        << QStringList{u"status:aが切断しました"_qs, u"status:bが切断しました"_qs}
        << u"bが切断しました"_qs;
    QTest::newRow("an empty line says nothing")
        << QStringList{u"line:"_qs, u"line:c>>1"_qs} << u"c>>1"_qs;
}

void TestAnnouncer::whatComesTogetherIsSaidAsOne() {
    QFETCH(QStringList, events);
    QFETCH(QString, said);
    Fixture f;
    qint64 at = 5000;
    for (const QString& event : events) {
        const QString text = event.section(u':', 1);
        if (event.startsWith(u"line:")) {
            f.line(at, text);
        } else {
            f.status(at, text);
        }
        at += 10;
    }
    f.runUntil(kLong);
    QCOMPARE(f.texts(), QStringList{said});
}

// Ten thousand lines over ten seconds: a few dozen utterances, each a count and a line, the
// last ending with the flood's last line.
void TestAnnouncer::aFloodIsSaidInFewUtterancesEndingWithItsLastLine() {
    Fixture f;
    const int lines = 10000;
    for (int i = 1; i <= lines; ++i) {
        f.line(i, QStringLiteral("flood>>%1").arg(i));
    }
    f.runUntil(kLong);
    QVERIFY2(f.output.said.size() <= 1 + lines / Announcer::kGatherMs,
             qPrintable(f.texts().join(u'\n')));
    QVERIFY2(f.output.said.size() >= 2, qPrintable(f.texts().join(u'\n')));
    QVERIFY2(f.output.said.last().text.endsWith(u"新しい発言。flood>>10000"_qs),
             qPrintable(f.output.said.last().text));
    qsizetype total = 0;
    for (const QString& text : f.texts()) {
        total += text.section(u'件', 0, 0).toLongLong();
        QVERIFY(text.size() < 40);
    }
    QCOMPARE(total, lines);  // every line counted once
}

void TestAnnouncer::theNextIsNotHandedOnBeforeTheOneBeforeCouldBeSaid() {
    Fixture f;
    const QString first = QString(50, u'あ');
    f.line(0, first);
    f.runUntil(Announcer::kGatherMs);  // said now
    f.line(Announcer::kGatherMs + 1, u"b>>次"_qs);
    f.runUntil(kLong);
    QCOMPARE(f.texts(), (QStringList{first, u"b>>次"_qs}));
    QCOMPARE(f.output.said[1].atMs - f.output.said[0].atMs, 50 * Announcer::kMsPerCharacter);
    // Two changes at one moment are one announcement: two in one turn of the event loop and the
    // second would replace the first unsaid.
    f.status(kLong + 1, u"x"_qs);
    f.status(kLong + 1, u"y"_qs);
    f.runUntil(2 * kLong);
    QCOMPARE(f.texts().mid(2), QStringList{u"y"_qs});
}

void TestAnnouncer::aStatusThatShowsAlreadyIsNotSaidAgain() {
    Fixture f;
    f.status(0, u"チャット可能状態です"_qs);
    f.runUntil(10000);
    f.status(20000, u"チャット可能状態です"_qs);
    f.runUntil(kLong);
    QCOMPARE(f.texts(), QStringList{u"チャット可能状態です"_qs});
}

void TestAnnouncer::aStatusGoneBeforeItIsSaidIsNotSaid() {
    Fixture f;
    f.status(0, u"接続中..."_qs);
    f.status(10, QString());
    f.runUntil(kLong);
    QVERIFY(f.output.said.isEmpty());
    // Shown again later, it is a change again.
    f.status(kLong + 1, u"接続中..."_qs);
    f.runUntil(2 * kLong);
    QCOMPARE(f.texts(), QStringList{u"接続中..."_qs});
}

void TestAnnouncer::nothingIsHandedOnWhileTheUserTypes() {
    Fixture f;
    f.line(0, u"a>>1"_qs);
    for (qint64 at = 100; at <= 2900; at += 200) {  // a key every 200 ms for 3 s
        f.key(at);
        if (at == 1900) {
            f.line(2000, u"a>>2"_qs);
        }
    }
    f.runUntil(kLong);
    QCOMPARE(f.texts(), QStringList{u"2件の新しい発言。a>>2"_qs});
    QCOMPARE(f.output.said[0].atMs, 2900 + Announcer::kAfterKeyMs);
    // A key while nothing waits holds only what comes within its time.
    f.key(kLong + 1);
    f.line(kLong + 2, u"a>>3"_qs);
    f.runUntil(2 * kLong);
    QCOMPARE(f.output.said[1].atMs, kLong + 1 + Announcer::kAfterKeyMs);
}

void TestAnnouncer::aLongLineIsSaidByItsBeginning() {
    Fixture f;
    const QString line = u"peer>>"_qs + QString(100000, u'x');
    f.line(0, line);
    f.runUntil(kLong);
    QCOMPARE(f.output.said.size(), 1);
    const QString said = f.output.said[0].text;
    QCOMPARE(said.size(), 121);
    QVERIFY(line.startsWith(said.chopped(1)));
    QCOMPARE(said.back(), QChar(0x2026));
    // A character beyond the BMP is said whole or not at all.
    Fixture g;
    g.line(0, QString(119, u'y') + u"😀😀"_qs);
    g.runUntil(kLong);
    QCOMPARE(g.output.said[0].text, QString(119, u'y') + QChar(0x2026));
}

QTEST_APPLESS_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
