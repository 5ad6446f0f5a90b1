// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "framer.h"

using namespace kamiro;

namespace {

// "code:hex-of-text" per message, as the table expects.
QStringList written(const QList<WireMessage>& messages) {
    // The code is printed in decimal but sits low byte first in the stream: C4 09 is 0x09C4, shown
    // as 2500. Hex keeps text bytes of any value readable.
    QStringList out;
    for (const WireMessage& m : messages) {
        out << QStringLiteral("%1:%2").arg(m.code).arg(QString::fromLatin1(m.text.toHex()));
    }
    return out;
}

// A read's bytes and the clock reading when they came.
struct Read {
    // Milliseconds on the caller's clock. The framer is handed the time with each call, so no test
    // has to wait.
    qint64 at;
    QByteArray bytes;
};
using Reads = QList<Read>;

// Puts the chat code 2500 in front, low byte first; the two bytes count towards the size of a
// read.
QByteArray chat(const QByteArray& text) {
    return QByteArray::fromHex("C409") + text;
}

// "code:text", a run of over eight equal bytes as "x*1500".
QStringList shown(const QList<WireMessage>& messages) {
    QStringList out;
    for (const WireMessage& m : messages) {
        QString text;
        // The loop has no step of its own: each pass moves on by a whole run, which is at least
        // one byte long.
        for (qsizetype i = 0; i < m.text.size();) {
            qsizetype run = 1;
            while (i + run < m.text.size() && m.text[i + run] == m.text[i]) {
                ++run;
            }
            const QString byte = QString::fromLatin1(m.text.mid(i, 1));
            // Eight equal bytes are still written out; nine become "x*9". Expected texts in the
            // table must follow the same rule.
            text += run > 8 ? QStringLiteral("%1*%2").arg(byte).arg(run) : byte.repeated(run);
            i += run;
        }
        out << QStringLiteral("%1:%2").arg(m.code).arg(text);
    }
    return out;
}

// What a TcpEndpoint raises for these reads, quiet after until endAt: the quiet timer fires at
// every deadline before the next read.
QList<WireMessage> received(Framer& framer, const Reads& reads, qint64 endAt) {
    QList<WireMessage> got;
    // Calls expire() at the deadline itself and not at the later time, as a timer would. It
    // repeats because another deadline may follow, and it ends because expire() clears or moves
    // the one it served.
    const auto expireUntil = [&](qint64 until) {
        while (framer.deadline() && *framer.deadline() <= until) {
            got += framer.expire(*framer.deadline());
        }
    };
    for (const Read& read : reads) {
        // A deadline at the very moment of a read fires before the read is fed.
        expireUntil(read.at);
        got += framer.feed(read.bytes, read.at);
    }
    expireUntil(endAt);
    return got;
}

// 25 lines of 65 bytes, a read each, this far apart.
Reads linesEvery(qint64 ms) {
    // Each read is 2 bytes of code, "A>>" and 60 letters. All 25 come to 1625 bytes, more than one
    // segment.
    Reads reads;
    for (int i = 0; i < 25; ++i) {
        reads << Read{i * ms, chat("A>>" + QByteArray(60, 'z'))};
    }
    return reads;
}

}  // namespace

// Lets the table carry the reads in a QVariant. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Reads)

class TestFramer : public QObject {
    Q_OBJECT

  private slots:
    void cuts_data();
    void cuts();
    void pauses_data();
    void pauses();
    void finishCompletesTheMessageInProgress();
    void deadlineFollowsTheLastArrival();
    void oversizeTextIsReported();
    void longTextInManyReadsIsScannedOnce();
    void everyByteIsInAMessageOrSkipped_data();
    void everyByteIsInAMessageOrSkipped();
};

// Each case gives the raw bytes, what is complete from the reads alone, and what a quiet time then
// adds. The codes used are E803 for 1000, C409 for 2500, DC05 for 1500 and B80B for 3000.
void TestFramer::cuts_data() {
    QTest::addColumn<bool>("host");
    // Hex chunks split by '|'; chunk i arrives at i ms.
    QTest::addColumn<QString>("chunks");
    QTest::addColumn<QStringList>("atOnce");  // what the reads alone complete
    QTest::addColumn<int>("quietAt");         // then expire() at this time (-1: not called)
    QTest::addColumn<QStringList>("afterQuiet");

    // Keeps the rows short; L({}) stands for no messages.
    const auto L = [](std::initializer_list<const char*> items) {
        QStringList out;
        for (const char* item : items) {
            out << QString::fromLatin1(item);
        }
        return out;
    };
    const bool host = true;
    const bool participant = false;
    QTest::newRow("chat waits for quiet")
        << host << "C409616263" << L({}) << 10 << L({"2500:616263"});
    // The text came at 0 ms and its quiet time is 10 ms: 9 is one too early, 10 in the case above
    // is enough.
    QTest::newRow("not yet quiet") << host << "C409616263" << L({}) << 9 << L({});
    // The second code ends the first text at once. The last message has nothing after it and must
    // wait.
    QTest::newRow("two in one read")
        << host << "C4096162C4096364" << L({"2500:6162"}) << 10 << L({"2500:6364"});
    // Chunk 1 arrives at 1 ms and starts the quiet time anew, so the message is due at 11.
    QTest::newRow("code and text in two reads")
        << host << "C409|616263" << L({}) << 11 << L({"2500:616263"});
    // A code without text waits much longer than a text does, since its text may still be on the
    // way.
    QTest::newRow("code alone waits 300 ms") << host << "E803" << L({}) << 299 << L({});
    QTest::newRow("code alone after 300 ms") << host << "E803" << L({}) << 300 << L({"1000:"});
    QTest::newRow("text split across reads")
        << host << "C409616161|626262" << L({}) << 11 << L({"2500:616161626262"});
    // The second read opens with the high byte of a code begun in the first.
    QTest::newRow("code split across reads after a text")
        << host << "C40961C4|0962" << L({"2500:61"}) << 11 << L({"2500:62"});
    // A code directly after a code leaves the first with an empty text, and it is complete.
    QTest::newRow("free slot then a name")
        << participant << "E803E8036162" << L({"1000:"}) << 10 << L({"1000:6162"});
    // DC 05 could be code 1500, but the 00 after it makes 05 00, the code 5. So DC is left as the
    // text of 1000.
    QTest::newRow("wa then leave 5")
        << participant << "E803DC0500" << L({"1000:dc", "5:"}) << -1 << L({});
    // The same choice across two reads: after the first one DC 05 is undecided, and the 00 in the
    // second settles it. Both bytes must be kept until then.
    QTest::newRow("wa, then leave 5 a read later")
        << participant << "E80361DC05|00" << L({"1000:61dc", "5:"}) << -1 << L({});
    // 28 00 is code 40. Codes like this take no text, so they are complete without a quiet time.
    QTest::newRow("text then leave 40")
        << participant << "E80361622800" << L({"1000:6162", "40:"}) << -1 << L({});
    QTest::newRow("leave alone is complete") << participant << "0700" << L({"7:"}) << -1 << L({});
    QTest::newRow("two leaves") << participant << "05000300" << L({"5:", "3:"}) << -1 << L({});
    QTest::newRow("all closed is complete") << participant << "B80B" << L({"3000:"}) << -1 << L({});
    // A final 0B could still open leave 11, until the next byte or the quiet time.
    QTest::newRow("chat then all closed")
        << participant << "C40961B80B" << L({}) << 10 << L({"2500:61", "3000:"});
    // The byte after 0B is E8 and not 00, so B8 0B is settled as 3000 at once.
    QTest::newRow("chat then all closed, more follows")
        << participant << "C40961B80BE803" << L({"2500:61", "3000:"}) << -1 << L({});
    // Compare the case with 00 in this place: here 62 follows 05, so DC 05 is code 1500 and 62 its
    // text.
    QTest::newRow("chat then host name")
        << participant << "C40961DC0562" << L({"2500:61"}) << 10 << L({"1500:62"});
    // 82 is left as a text of one byte. The C4 after it is not taken as its second half, because
    // C4 09 is a code.
    QTest::newRow("lead byte ends a text")
        << host << "C40982C40961" << L({"2500:82"}) << 10 << L({"2500:61"});
    // 5, 1500 and 3000 are not for a host. They are passed over together with the text byte 61,
    // until E8 03 opens a message it knows.
    QTest::newRow("host skips codes it does not handle")
        << host << "0500DC0561B80BE8036162" << L({}) << 10 << L({"1000:6162"});
    QTest::newRow("participant skips unknown bytes")
        << participant << "FFFFE80361" << L({}) << 10 << L({"1000:61"});
    // E9 03 is 1001, one above a known code. Its bytes and the two after it give no message.
    QTest::newRow("participant skips code 1001")
        << participant << "E9036162E80363" << L({}) << 10 << L({"1000:63"});
    // One byte is half a code, and no length of quiet turns it into a message.
    QTest::newRow("one byte waits for more") << host << "C4" << L({}) << 5000 << L({});
    QTest::newRow("one byte then the rest") << host << "C4|0961" << L({}) << 11 << L({"2500:61"});
    // DC 05 at the end does not become part of the text: the quiet time completes 1000 with 61
    // alone.
    QTest::newRow("undecided byte at the end, quiet")
        << participant << "E80361DC05" << L({}) << 10 << L({"1000:61"});
    QTest::newRow("three chats in one read")
        << host << "C40961C40962C40963" << L({"2500:61", "2500:62"}) << 10 << L({"2500:63"});
}

void TestFramer::cuts() {
    QFETCH(bool, host);
    QFETCH(QString, chunks);
    QFETCH(QStringList, atOnce);
    QFETCH(int, quietAt);
    QFETCH(QStringList, afterQuiet);

    // The predicate tells the framer which codes it may find, so the same bytes are cut
    // differently for a host and a participant.
    Framer framer(host ? hostKnowsCode : participantKnowsCode);
    QList<WireMessage> got;
    const QStringList parts = chunks.split(u'|');
    for (int i = 0; i < parts.size(); ++i) {
        // The chunk's number doubles as its arrival time in milliseconds.
        got += framer.feed(QByteArray::fromHex(parts[i].toLatin1()), i);
    }
    // Compared before expire(), to keep what the bytes themselves complete apart from what the
    // quiet adds.
    QCOMPARE(written(got), atOnce);
    if (quietAt >= 0) {
        QCOMPARE(written(framer.expire(quietAt)), afterQuiet);
    }
}

// Each case plays reads at given times and lets the clock run on to endAt. The short quiet time is
// for texts taken to be whole, the longer one for those that a segment's end may have cut.
void TestFramer::pauses_data() {
    QTest::addColumn<bool>("host");
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("endAt");
    QTest::addColumn<QStringList>("expected");

    const bool host = true;
    const bool participant = false;
    const qint64 cutQuiet = Framer::kCutTextQuietMs;
    const QByteArray x1500(1500, 'x');
    const QByteArray next = chat("A>>next");
    // Two lines and a third's head fill a segment: the host writes all lines queued for a
    // participant since its last write at once.
    const QByteArray fullSegment = chat(QByteArray(700, 'a')) + chat(QByteArray(700, 'b'));
    // The two lines take 702 bytes each with their codes, 1404 together, just over a segment. The
    // second is complete once a code follows it.
    const QStringList segmentLines{u"2500:a*700"_qs, u"2500:b*700"_qs};

    // A stall between segments can cut only a text grown past a segment or ending a full segment's
    // read; others are whole after the short quiet time.
    QTest::newRow("short line: head alone, tail skipped")
        << host << Reads{{0, chat("A>>hel")}, {60, "lo world"}, {100, next}} << qint64(1000)
        << QStringList{u"2500:A>>hel"_qs, u"2500:A>>next"_qs};
    // The late "lo" has no code before it, so it is skipped and does not become a message.
    QTest::newRow("short line, nothing after the tail")
        << host << Reads{{0, chat("A>>hel")}, {60, "lo"}} << qint64(1000)
        << QStringList{u"2500:A>>hel"_qs};
    // With over 1500 bytes the text has outgrown a segment, so the 60 ms pause does not end it and
    // the halves are joined.
    QTest::newRow("3,000-byte line, pause inside")
        << host << Reads{{0, chat("A>>" + x1500)}, {60, x1500}, {100, next}} << qint64(1000)
        << QStringList{u"2500:A>>x*3000"_qs, u"2500:A>>next"_qs};
    // Past the longer quiet time the first half is given out. The second half then has no code and
    // is skipped up to the next one.
    QTest::newRow("3,000-byte line, pause longer than the long quiet time")
        << host << Reads{{0, chat("A>>" + x1500)}, {cutQuiet + 50, x1500}, {cutQuiet + 100, next}}
        << qint64(1000) << QStringList{u"2500:A>>x*1500"_qs, u"2500:A>>next"_qs};
    QTest::newRow("long line, nothing follows, not yet")
        << host << Reads{{0, chat("A>>" + x1500)}} << cutQuiet - 1 << QStringList{};
    QTest::newRow("long line, nothing follows, quiet")
        << host << Reads{{0, chat("A>>" + x1500)}} << cutQuiet << QStringList{u"2500:A>>x*1500"_qs};
    // A following code ends a long text without any wait. At 0 ms the second line is itself still
    // waiting, so it is not expected.
    QTest::newRow("long line, the next code follows at once")
        << host << Reads{{0, chat("A>>" + x1500) + next}} << qint64(0)
        << QStringList{u"2500:A>>x*1500"_qs};
    // Neither read is longer than a segment, but the text has grown to 1503 bytes, and that
    // counts. The wait runs from the last read, at 5 ms.
    QTest::newRow("long line in small reads, quiet after the last")
        << host << Reads{{0, chat("A>>" + x1500.left(900))}, {5, x1500.left(600)}} << 5 + cutQuiet
        << QStringList{u"2500:A>>x*1500"_qs};
    // With the code's 2 bytes this read is exactly one segment, which still gets the short quiet
    // time.
    QTest::newRow("a read of one segment's worth: short quiet time")
        << host << Reads{{0, chat(QByteArray(Framer::kSegmentBytes - 2, 'y'))}}
        << Framer::kTextQuietMs << QStringList{u"2500:y*1398"_qs};
    // One byte over a segment, and the same moment is too early.
    QTest::newRow("a read of one byte more: not yet")
        << host << Reads{{0, chat(QByteArray(Framer::kSegmentBytes - 1, 'y'))}}
        << Framer::kTextQuietMs << QStringList{};
    // The last line is short, but it ends a read longer than a segment, so its rest may be in the
    // next one. It has to outlast the 60 ms pause.
    QTest::newRow("short line at the end of a full segment, pause inside")
        << participant << Reads{{0, fullSegment + chat("A>>he")}, {60, "llo"}, {100, next}}
        << qint64(1000) << segmentLines + QStringList{u"2500:A>>hello"_qs, u"2500:A>>next"_qs};
    QTest::newRow("short line at the end of a full segment, not yet")
        << participant << Reads{{0, fullSegment + chat("A>>he")}} << cutQuiet - 1 << segmentLines;
    QTest::newRow("short line at the end of a full segment, quiet")
        << participant << Reads{{0, fullSegment + chat("A>>he")}} << cutQuiet
        << segmentLines + QStringList{u"2500:A>>he"_qs};
    // "llo" comes in a short read of its own, which brings the short quiet time back, counted from
    // 60 ms.
    QTest::newRow("short read after a full segment: short quiet time")
        << participant << Reads{{0, fullSegment + chat("A>>he")}, {60, "llo"}}
        << 60 + Framer::kTextQuietMs << segmentLines + QStringList{u"2500:A>>hello"_qs};
    // Reads of 1000 and 411 bytes, 1 ms apart, count as one: neither is over a segment, but their
    // sum is.
    QTest::newRow("a full segment in two reads, pause inside the short line at its end")
        << participant
        << Reads{{0, fullSegment.left(1000)},
                 {1, fullSegment.mid(1000) + chat("A>>he")},
                 {61, "llo"},
                 {100, next}}
        << qint64(1000) << segmentLines + QStringList{u"2500:A>>hello"_qs, u"2500:A>>next"_qs};
    // Each line's quiet time ends just as the next read is due, so every line is given out by
    // itself and the byte count starts again.
    QTest::newRow("lines a quiet time apart do not add up to a segment")
        << participant << linesEvery(Framer::kTextQuietMs) << 24 * Framer::kTextQuietMs + 10
        << QStringList(25, u"2500:A>>z*60"_qs);
    // At half the quiet time the reads run on and their bytes add up past a segment. Each new code
    // completes the line before it, which gives 24; the last gets the longer wait and is not due
    // 10 ms later.
    QTest::newRow("lines closer together do: the last waits")
        << participant << linesEvery(Framer::kTextQuietMs / 2) << 24 * Framer::kTextQuietMs / 2 + 10
        << QStringList(24, u"2500:A>>z*60"_qs);
    // The text comes 280 ms after its code, inside the 300 ms that a bare code is given, so the
    // two still belong together.
    QTest::newRow("code alone after a full segment still waits for its text")
        << participant << Reads{{0, fullSegment + QByteArray::fromHex("C409")}, {280, "A>>hi"}}
        << qint64(1000) << segmentLines + QStringList{u"2500:A>>hi"_qs};
}

void TestFramer::pauses() {
    QFETCH(bool, host);
    QFETCH(Reads, reads);
    QFETCH(qint64, endAt);
    QFETCH(QStringList, expected);

    Framer framer(host ? hostKnowsCode : participantKnowsCode);
    // Compares every message of the whole run in order, whether a read or a quiet time completed
    // it.
    QCOMPARE(shown(received(framer, reads, endAt)), expected);
}

// finish() gives out what is pending without waiting, a code with no text as well, and the framer
// can be fed again afterwards.
void TestFramer::finishCompletesTheMessageInProgress() {
    Framer framer(hostKnowsCode);
    QVERIFY(framer.feed(QByteArray::fromHex("C409616263"), 0).isEmpty());
    QCOMPARE(written(framer.finish()), QStringList{u"2500:616263"_qs});
    // Nothing is pending any more, so a timer must not be set.
    QVERIFY(!framer.deadline());
    QVERIFY(framer.feed(QByteArray::fromHex("E803"), 1).isEmpty());
    QCOMPARE(written(framer.finish()), QStringList{u"1000:"_qs});
}

void TestFramer::deadlineFollowsTheLastArrival() {
    Framer framer(hostKnowsCode);
    QVERIFY(!framer.deadline());
    framer.feed(QByteArray::fromHex("C409"), 100);
    // The deadline is a point on the caller's clock, not a duration: 100 + 300 = 400.
    QCOMPARE(*framer.deadline(), 100 + Framer::kCodeQuietMs);
    framer.feed(QByteArray("a"), 150);
    // The first text byte replaces the long wait for a code with the short one for a text, which
    // moves the deadline forward from 400 to 160.
    QCOMPARE(*framer.deadline(), 150 + Framer::kTextQuietMs);
    // One millisecond before the deadline nothing may come out, and the message must still be
    // there for the next call.
    QVERIFY(framer.expire(159).isEmpty());
    QCOMPARE(framer.expire(160).size(), 1);
    QVERIFY(!framer.deadline());
}

void TestFramer::oversizeTextIsReported() {
    Framer framer(hostKnowsCode);
    framer.feed(QByteArray::fromHex("C409"), 0);
    // A text of exactly the limit is allowed; one more byte sets overflowed().
    framer.feed(QByteArray(Framer::kMaxTextBytes, 'a'), 0);
    QVERIFY(!framer.overflowed());
    framer.feed(QByteArray("a"), 0);
    QVERIFY(framer.overflowed());
}

void TestFramer::longTextInManyReadsIsScannedOnce() {
    // Each read scans only its own bytes: a rescan from the text's start would look at 50 million
    // bytes here.
    Framer framer(hostKnowsCode);
    framer.feed(QByteArray::fromHex("C409"), 0);
    const QByteArray piece(10, 'x');
    constexpr int kReads = 10000;
    for (int i = 0; i < kReads; ++i) {
        const qint64 before = framer.scannedBytes();
        // The time stays 0, so no quiet time can end the text and every read must be added to it.
        QVERIFY(framer.feed(piece, 0).isEmpty());
        // The count must grow by exactly the 10 bytes of this read. More would mean that earlier
        // text was looked at again.
        QCOMPARE(framer.scannedBytes() - before, piece.size());
    }
    // A new code ends the long text. The "a" behind it starts the next message, so one message is
    // expected.
    const QList<WireMessage> got = framer.feed(QByteArray::fromHex("C40961"), 0);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().text, QByteArray(kReads * piece.size(), 'x'));
    // No byte was looked at twice.
    QVERIFY(framer.scannedBytes() <= 2 + kReads * piece.size() + 3);
}

void TestFramer::everyByteIsInAMessageOrSkipped_data() {
    QTest::addColumn<bool>("host");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<int>("skipped");
    // The quiet case: 3 and 4 bytes make up two messages and nothing is left over.
    QTest::newRow("nothing to skip") << true << "C40961E8036263" << 0;
    QTest::newRow("host skips a leave notice") << true << "0500C40961" << 2;
    QTest::newRow("unknown bytes, then a chat") << false << "FFFEC40961" << 2;
    // 3000 is complete by itself; the 05 behind it is half a code and counts as skipped once the
    // stream is finished.
    QTest::newRow("a lone byte at the end") << false << "B80B05" << 1;
    // E9 03 is unknown to a participant, and the search must still find B8 0B right after it.
    QTest::newRow("resync inside unknown codes") << false << "E903B80B" << 2;
}

void TestFramer::everyByteIsInAMessageOrSkipped() {
    QFETCH(bool, host);
    QFETCH(QString, stream);
    QFETCH(int, skipped);

    Framer framer(host ? hostKnowsCode : participantKnowsCode);
    const QByteArray bytes = QByteArray::fromHex(stream.toLatin1());
    QList<WireMessage> got = framer.feed(bytes, 0);
    // Without this the last message would still be pending and its bytes missing from the sum.
    got += framer.finish();
    qsizetype inMessages = 0;
    for (const WireMessage& m : std::as_const(got)) {
        // Two bytes for the code, then the text. For "C40961E8036263" that is 3 + 4 = 7, the
        // length of the stream.
        inMessages += 2 + m.text.size();
    }
    QCOMPARE(framer.skippedBytes(), skipped);
    // Bytes in messages and skipped bytes must add up to the input, so a byte dropped without
    // being counted shows up here.
    QCOMPARE(inMessages + framer.skippedBytes(), bytes.size());
}

QTEST_GUILESS_MAIN(TestFramer)
#include "tst_framer.moc"
