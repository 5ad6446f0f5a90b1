// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <memory>

#include "eventyield.h"
#include "fakeendpoint.h"
#include "pendingoutput.h"

using namespace kamiro;
using kamiro::test::FakeEndpoint;

class TestEventYield : public QObject {
    Q_OBJECT

  private slots:
    void aYieldRightAfterALookSkipsIt();
    void aYieldAfterTheSkipTimeLetsPendingEventsRun();
    void aLookFirstHasTheEndpointsThatQueuedWriteIt();
};

namespace {

// Records its delivery in a flag that outlives the test: an event still waiting at the end may be
// delivered later.
std::shared_ptr<bool> postMark() {
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [ran] { *ran = true; }, Qt::QueuedConnection);
    return ran;
}

// The fakes raise nothing; the test only sends on them.
class NoEvents final : public EndpointEvents {
  public:
    void connected(int) override {}
    void messageArrived(int, const WireMessage&) override {}
    void peerClosed(int) override {}
    void socketError(int, const SocketError&) override {}
};

void waitOutTheSkipTime() {
    QThread::usleep(std::chrono::microseconds(EventYield::kSkipTime).count() + 500);
}

}  // namespace

// A second yield microseconds after the first: the event posted between them waits. A run stalled
// past the skip time proves nothing and is repeated.
void TestEventYield::aYieldRightAfterALookSkipsIt() {
    EventYield yield;
    for (int attempt = 0; attempt < 20; ++attempt) {
        yield();
        QElapsedTimer sinceLook;
        sinceLook.start();
        const auto ran = postMark();
        yield();
        if (sinceLook.nsecsElapsed() < std::chrono::nanoseconds(EventYield::kSkipTime).count()) {
            QVERIFY(!*ran);
            return;
        }
    }
    QSKIP("every attempt stalled past the skip time");
}

void TestEventYield::aYieldAfterTheSkipTimeLetsPendingEventsRun() {
    EventYield yield;
    yield();
    const auto ran = postMark();
    QThread::usleep(std::chrono::microseconds(EventYield::kSkipTime).count() + 500);
    yield();
    QVERIFY(*ran);
}

// The yield asks only endpoints that queued output since the last look, each once however much it
// queued; one gone meanwhile is not asked.
void TestEventYield::aLookFirstHasTheEndpointsThatQueuedWriteIt() {
    PendingOutput pending;
    NoEvents events;
    const EndpointMaker make = pending.listing(
        [](int index, EndpointEvents&) { return std::make_unique<FakeEndpoint>(index); });
    std::array<std::unique_ptr<Endpoint>, 3> endpoints{make(1, events), make(2, events),
                                                       make(3, events)};
    const auto fake = [&](int n) -> FakeEndpoint& {
        return static_cast<FakeEndpoint&>(*endpoints.at(n - 1));
    };
    for (int n = 1; n <= 3; ++n) {
        fake(n).connected = true;
    }
    EventYield yield(pending);

    QVERIFY(fake(1).send(MSG_JOIN, u"a"_qs));
    QVERIFY(fake(1).send(MSG_ALL_CLOSED));
    QVERIFY(fake(3).send(MSG_JOIN, u"c"_qs));
    QCOMPARE(fake(1).writes, 0);  // queued, not yet written
    yield();
    QCOMPARE(fake(1).writes, 1);
    QCOMPARE(fake(1).written, fake(1).sent);
    QCOMPARE(fake(2).writes, 0);
    QCOMPARE(fake(3).writes, 1);

    QVERIFY(fake(2).send(MSG_JOIN, u"b"_qs));
    QVERIFY(fake(3).send(MSG_JOIN, u"d"_qs));
    endpoints.at(2).reset();
    waitOutTheSkipTime();
    yield();
    QCOMPARE(fake(1).writes, 1);
    QCOMPARE(fake(2).writes, 1);
    QCOMPARE(fake(2).written, fake(2).sent);
}

QTEST_MAIN(TestEventYield)
#include "tst_eventyield.moc"
