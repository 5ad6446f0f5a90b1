// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "hostsession.h"
#include "participantsession.h"
#include "recordinghostview.h"
#include "recordingparticipantview.h"
#include "reservedport.h"
#include "tcpendpoint.h"
#include "tcplistener.h"

using namespace kamiro;
using namespace kamiro::test;

namespace {

// Longer than a single window's wait: fifty participants and the host share one thread, and under
// the sanitizers a change takes seconds to reach them all.
constexpr int kRoomWaitMs = 30000;
// Sent by each of the fifty participants, so the flood is 50 * 100 = 5000 lines, and that many
// must reach every log.
constexpr int kFloodLines = 100;
const QString kHostName = QStringLiteral("ホスト");
const QString kLocalHost = QStringLiteral("127.0.0.1");

// Handed to each session as its way to let waiting events run. processEvents() handles what is
// pending and returns, so it does not block when nothing is there.
void runPendingEvents() {
    QCoreApplication::processEvents();
}

// Matches the maker the host session takes: the session passes in its own event sink and receives
// ownership of the listener.
std::unique_ptr<Listener> tcpListener(ListenerEvents& events) {
    return std::make_unique<TcpListener>(events);
}

// The returned closure copies knowsCode, because the session calls it later, when this function's
// parameter is gone. The host passes hostKnowsCode and participants pass participantKnowsCode, so
// each side's framer is given the codes of its own direction.
EndpointMaker tcpEndpoints(Framer::KnowsCode knowsCode) {
    return [knowsCode](int index, EndpointEvents& events) {
        return std::make_unique<TcpEndpoint>(index, events, knowsCode);
    };
}

// Padded to two digits with zeros: 7 gives "参加者07" and 50 gives "参加者50". The names are distinct
// and equally long, so no handle is the beginning of another.
QString handleOf(int n) {
    return QStringLiteral("参加者%1").arg(n, 2, 10, QChar(u'0'));
}

// One participant with its recording view. The session keeps working with the view after
// construction, so both live and die together in this object.
struct Participant {
    explicit Participant(const QString& name)
        : handle(name), session(view, tcpEndpoints(participantKnowsCode), runPendingEvents) {}

    // Members are built in the order declared here, whatever the initializer list says. The view
    // must come before the session that is given it, and it is then destroyed after it.
    QString handle;
    RecordingParticipantView view;
    ParticipantSession session;
};

// The host and its participants in one process, over real sockets on 127.0.0.1.
class Room {
  public:
    Room() : host(hostView, tcpListener, tcpEndpoints(hostKnowsCode), runPendingEvents) {}

    // The port goes in as text, as it would come from a dialog's field. It can be called again
    // after the host has disconnected everybody, and the port stays the same.
    bool start() { return host.startServer(kHostName, QString::number(port)); }

    // Fills the connect dialog and releases OK before the connection can be up.
    Participant& connect(const QString& handle) {
        // Held by pointer so that the reference returned below stays valid when later calls make
        // the vector grow.
        participants.push_back(std::make_unique<Participant>(handle));
        Participant& p = *participants.back();
        if (!p.session.pressConnect(handle, kLocalHost, QString::number(port))) {
            p.session.releaseConnect(handle);
        }
        return p;
    }

    // The host's slot names 1 to 50, formatted as a participant's panel.
    QString slotNames() const {
        // Empty slots are kept as empty names, so the text has kSlotCount - 1 bars however many
        // slots are taken. An empty room is 49 bars and nothing else.
        QStringList names;
        for (int n = 1; n <= kSlotCount; ++n) {
            names << hostView.slotName(n);
        }
        return names.join(u'|');
    }

    bool everyoneHolds(const QString& panel) const {
        // Compares whole panels, so a name in the wrong slot fails as surely as a missing one.
        // With no participants it is true.
        return std::all_of(participants.begin(), participants.end(),
                           [&](const auto& p) { return p->view.panel() == panel; });
    }

    // Fifty participants, each joined before the next connects: slots are handed out in order.
    bool fill() {
        for (int n = 1; n <= kSlotCount; ++n) {
            connect(handleOf(n));
            if (!QTest::qWaitFor(
                    [&] {
                        // Both halves are needed: the host must have put the newcomer in slot n,
                        // and everybody so far, the newcomer included, must show the host's panel.
                        // The wait runs the event loop that drives all the sessions, and
                        // slotNames() is read afresh at each try.
                        return hostView.slotName(n) == handleOf(n) && everyoneHolds(slotNames());
                    },
                    kRoomWaitMs)) {
                // The time limit applies to each participant, not to the whole room, and the first
                // one to miss it ends the filling.
                return false;
            }
        }
        return true;
    }

    // The order of these members matters. port reads reserved, and host is given hostView, so each
    // must follow what it uses. participants comes last and is destroyed first, while the host
    // still exists.
    ReservedPort reserved;
    quint16 port = reserved.number();
    RecordingHostView hostView;
    HostSession host;
    std::vector<std::unique_ptr<Participant>> participants;
};

}  // namespace

// Each test builds its own Room, fills or starts it as needed, and then reads the recording views.
// Since everything runs on this one thread, changes that travel over a socket are awaited with the
// QTRY macros, which let events run between tries.
class TestRoomLoopback : public QObject {
    Q_OBJECT

  private slots:
    void aRoomOfFifty();
    void fiftyFloodTheRoomAtOnce();
    void aRefusedConnectionEndsInTheSocketsError();
};

void TestRoomLoopback::aRoomOfFifty() {
    Room room;
    QVERIFY(room.start());
    QVERIFY(room.fill());

    // A copy from the full room, kept because later steps compare against it after the host's
    // panel has changed.
    const QString roster = room.slotNames();
    // A null QString equals an empty one in Qt, so this finds any slot without a name.
    QVERIFY(!roster.split(u'|').contains(QString()));
    for (const auto& p : room.participants) {
        QCOMPARE(p->view.panel(), roster);
        // Index 0 is skipped because places count from 1: the marker of slot 20 is markers[20].
        QVERIFY(std::all_of(p->view.markers.begin() + 1, p->view.markers.end(),
                            [](bool on) { return on; }));
        QCOMPARE(p->view.ownName, p->handle);
        QCOMPARE(p->view.hostName, kHostName);
        QCOMPARE(p->view.status, QStringLiteral("チャット可能状態です"));
        QVERIFY(p->view.logEnabled);
        QVERIFY(p->view.disconnectItem);
    }
    QCOMPARE(room.hostView.memberCount, QStringLiteral("50"));

    // One line reaches everybody, the writer too, and the host's log, once each.
    Participant& writer = *room.participants[6];
    // Index 6 is the seventh to join, "参加者07" in slot 7, since fill() puts index i into slot i +
    // 1.
    writer.session.sendLine(QStringLiteral("こんにちは、皆さん"));
    const QStringList line{writer.handle + QStringLiteral(">>こんにちは、皆さん")};
    QTRY_COMPARE_WITH_TIMEOUT(room.hostView.log, line, kRoomWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(room.participants.begin(), room.participants.end(),
                                         [&](const auto& p) { return p->view.log == line; }),
                             kRoomWaitMs);

    // A leave clears that place everywhere.
    Participant& leaver = *room.participants[19];
    // Index 19 holds slot 20. The status is compared right after the call, without a wait, so the
    // leaver's own side must change before requestDisconnect() returns.
    leaver.session.requestDisconnect();
    QCOMPARE(leaver.view.status, QStringLiteral("切断しました"));
    QTRY_COMPARE_WITH_TIMEOUT(room.hostView.slotName(20), QString(), kRoomWaitMs);
    const QString left = leaver.handle + QStringLiteral("が切断しました");
    // Read without a further wait: once the host's slot is seen empty, its status must already
    // name the leaver.
    QCOMPARE(room.hostView.status, left);
    QStringList withoutLeaver = roster.split(u'|');
    // The list counts from 0, so entry 19 is slot 20. Clearing the entry instead of removing it
    // keeps the later names in their slots.
    withoutLeaver[19].clear();
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(room.participants.begin(), room.participants.end(),
                                         [&](const auto& p) {
                                             // The leaver is passed over, as it has left the room
                                             // and is not told of its own leaving by the host.
                                             return p.get() == &leaver ||
                                                    (p->view.panel() == withoutLeaver.join(u'|') &&
                                                     !p->view.markers[20] &&
                                                     p->view.status == left);
                                         }),
                             kRoomWaitMs);
    for (const auto& p : room.participants) {
        // The whole log is compared again after more traffic has passed, so a second copy of the
        // line that came late would show here. The leaver's log must be empty.
        QCOMPARE(p->view.log, p.get() == &leaver ? QStringList{} : line);  // nothing came twice
    }

    // Disconnect all empties every panel and ends every connection.
    room.host.disconnectAllClicked();
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(room.participants.begin(), room.participants.end(),
                    [&](const auto& p) {
                        // Fifty empty names joined by bars are 49 bars. The leaver keeps its
                        // earlier status and is passed over again.
                        return p.get() == &leaver ||
                               (p->view.panel() == QString(kSlotCount - 1, u'|') &&
                                p->view.status == QStringLiteral("サーバ側から切断されました") &&
                                p->view.connectItem && !p->view.logEnabled);
                    }),
        kRoomWaitMs);
    QCOMPARE(room.slotNames(), QString(kSlotCount - 1, u'|'));

    // Started again, the host takes a newcomer into slot 1.
    QVERIFY(room.start());
    // The fifty earlier participants are still in the vector, so the newcomer has index 50 there
    // but slot 1 at the host. A count of "1" below shows that none of the earlier ones is still
    // counted.
    Participant& newcomer = room.connect(QStringLiteral("新入り"));
    QTRY_COMPARE_WITH_TIMEOUT(room.hostView.slotName(1), newcomer.handle, kRoomWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(newcomer.view.placeNames[1], newcomer.handle, kRoomWaitMs);
    QCOMPARE(newcomer.view.hostName, kHostName);
    QCOMPARE(room.hostView.memberCount, QStringLiteral("1"));
}

void TestRoomLoopback::fiftyFloodTheRoomAtOnce() {
    Room room;
    QVERIFY(room.start());
    QVERIFY(room.fill());

    QStringList sent;
    for (int i = 0; i < kFloodLines; ++i) {
        // Everybody types line i before anybody types line i + 1, so the lines of all fifty are
        // mixed. sent holds them with the handle in front, as the logs show them.
        for (const auto& p : room.participants) {
            const QString text = QStringLiteral("行%1です").arg(i);
            p->session.sendLine(text);
            sent << p->handle + QStringLiteral(">>") + text;
        }
    }

    // The wait asks for at least this many lines, not exactly this many. A line that came twice
    // then ends the wait and is reported by the exact comparisons below.
    const qsizetype total = sent.size();
    QTRY_VERIFY_WITH_TIMEOUT(
        room.hostView.log.size() >= total &&
            std::all_of(room.participants.begin(), room.participants.end(),
                        [&](const auto& p) { return p->view.log.size() >= total; }),
        kRoomWaitMs * 2);

    // Everybody saw the host's order, which holds every line once.
    for (const auto& p : room.participants) {
        // Equal logs mean equal order, too: the order of the host's log is the one that counts.
        // One sound belongs to each line.
        QCOMPARE(p->view.log, room.hostView.log);
        QCOMPARE(qsizetype(p->view.sounds), total);
    }
    QStringList shown = room.hostView.log;
    // The order between writers is not known beforehand, so both lists are sorted. Sorting keeps
    // repeats, so a line lost or doubled still makes them differ.
    shown.sort();
    sent.sort();
    QCOMPARE(shown, sent);
    // Each writer's lines keep their typed order.
    for (const auto& p : room.participants) {
        const QString prefix = p->handle + QStringLiteral(">>");
        // Counts this writer's lines only. Those of others between them are skipped, so the
        // writer's first line found must be "行0です", the next "行1です", and so on.
        int expected = 0;
        for (const QString& l : room.hostView.log) {
            if (l.startsWith(prefix)) {
                QCOMPARE(l, prefix + QStringLiteral("行%1です").arg(expected++));
            }
        }
    }
}

void TestRoomLoopback::aRefusedConnectionEndsInTheSocketsError() {
    Room room;  // not started: nothing listens on its port
    Participant& p = room.connect(QStringLiteral("一人"));

    // The connect item coming back marks the end of the attempt; until then the status may still
    // be the one shown while connecting.
    QTRY_VERIFY_WITH_TIMEOUT(p.view.connectItem, kRoomWaitMs);
    QVERIFY(!p.view.disconnectItem);
    // The text comes from the socket and may differ between platforms, so the test asks only that
    // there is one and that it is not the connecting text.
    QVERIFY(!p.view.status.isEmpty());
    QVERIFY(p.view.status != QStringLiteral("接続中..."));
    // The join released while connecting never went out.
    QCOMPARE(p.view.ownName, QString());
    // The session still knows the handle that was typed, while the view shows none as its own
    // because no join was confirmed.
    QCOMPARE(p.session.ownHandle(), QStringLiteral("一人"));
}

QTEST_GUILESS_MAIN(TestRoomLoopback)
#include "tst_roomloopback.moc"
