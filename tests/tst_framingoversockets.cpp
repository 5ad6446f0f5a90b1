// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

#include "cp932.h"
#include "eventlooppeer.h"
#include "livehost.h"
#include "participantsession.h"
#include "recordingparticipantview.h"
#include "tcpendpoint.h"
#include "testtimes.h"
#include "wiremessage.h"

using namespace kamiro;
using namespace kamiro::test;

namespace {

// Five times the short quiet time, a fifth of the long one (their middle as ratios; a code waits
// longer still for its text): a loaded machine stretching the pause, or the receiver's look at it,
// stays on the same side of both.
constexpr int kPauseMs = 50;
static_assert(kPauseMs >= 5 * Framer::kTextQuietMs && 5 * kPauseMs <= Framer::kCutTextQuietMs &&
              6 * kPauseMs <= Framer::kCodeQuietMs);
// Instead of a fixed pause: until the receiver delivered the current line as cut, so the rest comes
// after the quiet time however slow.
constexpr int kUntilCut = -1;

// A write and the pause before it. The sender's socket sends each write at once, so writes without
// a pause arrive without one.
struct Write {
    int pauseMs;
    QByteArray bytes;
};
using Writes = QList<Write>;

QByteArray chat(const QByteArray& text) {
    return QByteArray::fromHex("C409") + text;
}

QByteArray chat(const QString& text) {
    return WireMessage::encode(MSG_CHAT, text);
}

void runPendingEvents() {
    QCoreApplication::processEvents();
}

// Sends the writes with their pauses, then a closing line; the log ends with it once every write
// was taken.
bool sendAll(const Writes& writes, const std::function<void(const QByteArray&)>& write,
             const std::function<const QStringList&()>& log) {
    const QString last = u"A>>end"_qs;
    qsizetype before = log().size();
    for (const Write& w : writes) {
        if (w.pauseMs == kUntilCut) {
            QTest::qWait(kPauseMs);
            if (!QTest::qWaitFor([&] { return log().size() > before; }, kWaitMs)) {
                return false;
            }
        } else if (w.pauseMs > 0) {
            QTest::qWait(w.pauseMs);
        } else {
            QCoreApplication::processEvents();  // the receiver takes what has come, at once
        }
        before = log().size();
        write(w.bytes);
    }
    QTest::qWait(kPauseMs);
    write(chat(last));
    return QTest::qWaitFor([&] { return !log().isEmpty() && log().last() == last; }, kWaitMs);
}

// A participant on a real socket to a bare-bytes host in the test.
struct LiveParticipant {
    RecordingParticipantView view;
    ParticipantSession session{view,
                               [](int index, EndpointEvents& events) {
                                   return std::make_unique<TcpEndpoint>(index, events,
                                                                        participantKnowsCode);
                               },
                               runPendingEvents};
    QTcpServer server;
    QTcpSocket* host = nullptr;

    // Connects and waits until the raw host has the join.
    bool join() {
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            return false;
        }
        if (!session.pressConnect(u"A"_qs, u"127.0.0.1"_qs, QString::number(server.serverPort()))) {
            session.releaseConnect(u"A"_qs);
        }
        if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kWaitMs)) {
            return false;
        }
        host = server.nextPendingConnection();
        host->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QByteArray join = WireMessage::encode(MSG_JOIN, u"A"_qs);
        QByteArray got;
        return QTest::qWaitFor(
                   [&] {
                       got += host->readAll();
                       return got.size() >= join.size();
                   },
                   kWaitMs) &&
               got == join;
    }

    void write(const QByteArray& bytes) {
        host->write(bytes);
        host->flush();
    }
};

}  // namespace

Q_DECLARE_METATYPE(Writes)

// Lines split into several reads, some with a pause inside, over real sockets, at host and
// participant.
class TestFramingOverSockets : public QObject {
    Q_OBJECT

  private slots:
    void hostTakes_data() { cases(); }
    void hostTakes();
    void participantTakes_data() { cases(); }
    void participantTakes();

  private:
    static void cases();
};

void TestFramingOverSockets::cases() {
    QTest::addColumn<Writes>("writes");
    QTest::addColumn<QStringList>("lines");

    const QByteArray head = chat(u"A>>hel"_qs);
    const QByteArray x1500(1500, 'x');
    const QByteArray japanese = chat(u"A>>日本語"_qs);
    const QString wideLine = u"A>>"_qs + QString(1500, u'あ');
    // Its 3,000 text bytes are cut inside the 751st character.
    const QByteArray wide = Cp932::encode(QString(1500, u'あ'));
    const QByteArray lines =
        chat("A>>" + QByteArray(700, 'a')) + chat("A>>" + QByteArray(700, 'b'));
    const QStringList linesShown{"A>>" + QString(700, u'a'), "A>>" + QString(700, u'b')};

    QTest::newRow("code and text in separate writes")
        << Writes{{0, QByteArray::fromHex("C409")}, {kPauseMs, "A>>hello"}}
        << QStringList{u"A>>hello"_qs};
    QTest::newRow("text split in the middle")
        << Writes{{0, head}, {0, "lo world"}} << QStringList{u"A>>hello world"_qs};
    QTest::newRow("text split inside a double-byte character")
        << Writes{{0, japanese.left(6)}, {0, japanese.mid(6)}} << QStringList{u"A>>日本語"_qs};
    QTest::newRow("pause inside a short line: the head alone, the tail skipped")
        << Writes{{0, head}, {kUntilCut, "lo world"}} << QStringList{u"A>>hel"_qs};
    QTest::newRow("pause inside a 3,000-byte line")
        << Writes{{0, chat("A>>" + x1500)}, {kPauseMs, x1500}}
        << QStringList{"A>>" + QString(3000, u'x')};
    QTest::newRow("pause inside a 3,000-byte line, in a double-byte character")
        << Writes{{0, chat(u"A>>"_qs) + wide.left(1501)}, {kPauseMs, wide.mid(1501)}}
        << QStringList{wideLine};
    QTest::newRow("pause inside a short line at the end of a full segment")
        << Writes{{0, lines + head}, {kPauseMs, "lo world"}}
        << linesShown + QStringList{u"A>>hello world"_qs};
}

void TestFramingOverSockets::hostTakes() {
    QFETCH(Writes, writes);
    QFETCH(QStringList, lines);

    LiveHost host;
    QVERIFY(host.start());
    const auto joined = host.join(u"A"_qs);
    QVERIFY(joined);
    EventLoopPeer& a = *joined;
    a.socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QVERIFY(a.waitFor(WireMessage::encode(MSG_HOST_NAME, u"host"_qs) +
                      WireMessage::encode(MSG_JOIN, u"A"_qs)));

    QVERIFY(sendAll(
        writes, [&](const QByteArray& bytes) { a.sendBytes(bytes); },
        [&]() -> const QStringList& { return host.view.log; }));
    lines << u"A>>end"_qs;
    QCOMPARE(host.view.log, lines);
    // Each line went back out once, whole.
    QByteArray relayed;
    for (const QString& line : lines) {
        relayed += chat(line);
    }
    QVERIFY(a.waitFor(relayed));
    QCOMPARE(host.session.table().memberCount(), qint16(1));
}

void TestFramingOverSockets::participantTakes() {
    QFETCH(Writes, writes);
    QFETCH(QStringList, lines);

    LiveParticipant participant;
    QVERIFY(participant.join());
    participant.write(WireMessage::encode(MSG_HOST_NAME, u"host"_qs) +
                      WireMessage::encode(MSG_JOIN, u"A"_qs));
    QTRY_COMPARE_WITH_TIMEOUT(participant.view.placeNames[1], u"A"_qs, kWaitMs);

    QVERIFY(sendAll(
        writes, [&](const QByteArray& bytes) { participant.write(bytes); },
        [&]() -> const QStringList& { return participant.view.log; }));
    QCOMPARE(participant.view.log, lines << u"A>>end"_qs);
    QCOMPARE(participant.view.hostName, u"host"_qs);
}

QTEST_GUILESS_MAIN(TestFramingOverSockets)
#include "tst_framingoversockets.moc"
