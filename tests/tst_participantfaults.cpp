// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "controlnames.h"
#include "japaneseui.h"
#include "namedchild.h"
#include "participantrole.h"
#include "pollingpeer.h"
#include "scripteddialogs.h"
#include "testtimes.h"
#include "texts.h"
#include "wiremessage.h"

using namespace kamiro;
using namespace kamiro::test;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace participantNames = kamiro::controlNames::participantWindow;

namespace {

// The longest the window's loop may go without its 10 ms timer: ticks come at most ~50 ms apart
// here, ~160 ms under the sanitizers in a flood; a loop taking a whole flood or a megabyte of
// garbage at once stalls them throughout.
constexpr qint64 kMaxTickGapMs = 2000;

// A bare-socket host on its own thread: takes one connection on 127.0.0.1, then runs its script
// with blocking calls.
class ScriptedHost {
  public:
    // A script that closes the connection sets fd to -1.
    using Script = std::function<void(int& fd)>;

    // A given receive buffer bounds the connection's window.
    explicit ScriptedHost(Script script, int receiveBuffer = 0) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0) {
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, script = std::move(script)] {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd >= 0) {
                // A participant that stops reading cannot block the script for ever.
                const timeval limit{kFaultWaitMs / 1000, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
                script(fd);
            }
            done_ = true;
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (fd >= 0) {
                ::close(fd);
            }
        });
    }
    ~ScriptedHost() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);  // an accept that never got its connection returns
        thread_.join();
        ::close(listener_);
    }

    quint16 port() const { return port_; }
    bool done() const { return done_; }

  private:
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

bool sendAll(int fd, const QByteArray& bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n =
            ::send(fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        at += n;
    }
    return true;
}

void waitFor(const std::atomic<bool>& flag) {
    while (!flag) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QByteArray line(int n) {
    return "h>>line " + QByteArray::number(n);
}

QByteArray lines(int from, int to) {
    QByteArray bytes;
    for (int n = from; n < to; ++n) {
        bytes += WireMessage::frame(MSG_CHAT, line(n));
    }
    return bytes;
}

QStringList logged(int from, int to) {
    QStringList text;
    for (int n = from; n < to; ++n) {
        text << QString::fromLatin1(line(n));
    }
    return text;
}

// Bytes the participant skips: no two in a row, nor the last with the next code, form a code it
// handles.
QByteArray skippedGarbage(quint32 seed, qsizetype size) {
    QRandomGenerator random(seed);
    QByteArray bytes;
    while (bytes.size() < size) {
        const char next = char(random.bounded(256));
        if (!bytes.isEmpty() && participantKnowsCode(quint8(bytes.back()) | quint8(next) << 8)) {
            continue;
        }
        bytes += next;
    }
    return bytes;
}

}  // namespace

// A real participant window against a host that sends garbage, floods, resets or stops reading: the
// loop keeps running, the log keeps every whole line, the end is reported correctly.
class TestParticipantFaults : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { JapaneseUi::install(*qApp); }
    void init();
    void cleanup();

    void garbageBetweenLinesIsSkipped();
    void randomBytesLeaveTheWindowRunning();
    void aFloodKeepsTheWindowRunning();
    void aResetEndsTheConnectionAsTheHostsClose();
    void aHostThatStopsReadingEndsInTheSocketsError();

  private:
    template <typename T>
    T* get(const QString& name) {
        return namedChild<T>(role_->window(), name);
    }
    QString status() { return get<QLabel>(chatNames::statusLabel)->text(); }
    QStringList logLines() {
        QStringList text = get<QPlainTextEdit>(chatNames::log)->toPlainText().split(u'\n');
        text.removeLast();
        return text;
    }
    void connectTo(const ScriptedHost& host) {
        role_->session().pressConnect(u"me"_qs, u"127.0.0.1"_qs, QString::number(host.port()));
        role_->session().releaseConnect(u"me"_qs);
    }
    bool connectOffered() { return get<QAction>(participantNames::connectItem)->isEnabled(); }
    bool disconnectOffered() { return get<QAction>(chatNames::disconnectItem)->isEnabled(); }
    // Records a 10 ms timer's ticks, with the log's length at each, to show the loop ran.
    void startTicking();
    bool tickedWithLogBetween(int low, int high) const;
    // The longest gap between ticks so far.
    qint64 largestTickGap() const;

    ScriptedDialogs dialogs_;
    std::shared_ptr<ParticipantRole> role_;
    QTimer ticker_;
    QElapsedTimer tickClock_;
    QList<qint64> tickTimes_;  // ms since ticking started
    QList<int> logAtTick_;
};

void TestParticipantFaults::init() {
    role_ = std::make_shared<ParticipantRole>(dialogs_);
    role_->window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&role_->window()));
    tickTimes_.clear();
    logAtTick_.clear();
}

void TestParticipantFaults::cleanup() {
    ticker_.stop();
    ticker_.disconnect();
    role_.reset();
}

void TestParticipantFaults::startTicking() {
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
        tickTimes_ << tickClock_.elapsed();
        logAtTick_ << int(logLines().size());
    });
    tickClock_.start();
    ticker_.start(10);
}

qint64 TestParticipantFaults::largestTickGap() const {
    qint64 largest = 0;
    qint64 last = 0;
    for (qint64 at : tickTimes_) {
        largest = std::max(largest, at - last);
        last = at;
    }
    return std::max(largest, tickClock_.elapsed() - last);
}

bool TestParticipantFaults::tickedWithLogBetween(int low, int high) const {
    return std::any_of(logAtTick_.begin(), logAtTick_.end(),
                       [&](int size) { return size > low && size < high; });
}

// Bytes at a boundary that form no code are skipped; every line around them shows.
void TestParticipantFaults::garbageBetweenLinesIsSkipped() {
    std::atomic<bool> closeNow{false};
    ScriptedHost host([&](int& fd) {
        sendAll(fd, WireMessage::frame(MSG_HOST_NAME, "h"));
        for (int n = 0; n < 10; ++n) {
            // A leave of an unheld slot is two bytes: what follows is at a message boundary.
            sendAll(fd, lines(n * 10, n * 10 + 10) + WireMessage::encode(MessageCode(50)) +
                            skippedGarbage(n, 4096));
        }
        sendAll(fd, lines(100, 110));
        waitFor(closeNow);
        ::close(std::exchange(fd, -1));
    });
    // Even after a failed check the script ends, so its thread can be joined.
    const auto release = qScopeGuard([&] { closeNow = true; });
    connectTo(host);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 110, kFaultWaitMs);
    QTest::qWait(100);  // nothing more comes of the garbage
    QCOMPARE(logLines(), logged(0, 110));
    closeNow = true;
    QTRY_COMPARE_WITH_TIMEOUT(status(), texts::kClosedByHost, kFaultWaitMs);
}

// A megabyte of random bytes: the window goes on, earlier lines stay, the host's close is reported.
void TestParticipantFaults::randomBytesLeaveTheWindowRunning() {
    for (quint32 seed : {1u, 2u, 3u}) {
        role_ = std::make_shared<ParticipantRole>(dialogs_);
        std::atomic<bool> closeNow{false};
        std::atomic<bool> sent{false};
        ScriptedHost host([&](int& fd) {
            sendAll(fd, WireMessage::frame(MSG_HOST_NAME, "h") + lines(0, 20) +
                            WireMessage::encode(MessageCode(50)));
            QByteArray garbage(1 << 20, Qt::Uninitialized);
            QRandomGenerator random(seed);
            random.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
            sent = sendAll(fd, garbage);
            waitFor(closeNow);
            ::close(std::exchange(fd, -1));
        });
        // Even after a failed check the script ends, so its thread can be joined.
        const auto release = qScopeGuard([&] { closeNow = true; });
        tickTimes_.clear();
        startTicking();
        connectTo(host);
        QTRY_VERIFY_WITH_TIMEOUT(sent, kFaultWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(logLines().size() >= 20, kFaultWaitMs);
        QCOMPARE(logLines().mid(0, 20), logged(0, 20));
        closeNow = true;
        QTRY_COMPARE_WITH_TIMEOUT(status(), texts::kClosedByHost, kFaultWaitMs);
        // The close followed the last garbage byte, so all of it was taken.
        ticker_.stop();
        qInfo("seed %u: largest gap between ticks %lld ms", seed, largestTickGap());
        QVERIFY2(largestTickGap() < kMaxTickGapMs, "the window's loop was held up by the garbage");
        ticker_.disconnect();
        QVERIFY(connectOffered());
    }
}

// 100,000 lines as fast as the connection takes them: the window's timers fire meanwhile, and every
// line is in its log, in order.
void TestParticipantFaults::aFloodKeepsTheWindowRunning() {
    constexpr int kLines = 100000;
    std::atomic<bool> closeNow{false};
    ScriptedHost host([&](int& fd) {
        sendAll(fd, WireMessage::frame(MSG_HOST_NAME, "h"));
        for (int n = 0; n < kLines; n += 1000) {
            sendAll(fd, lines(n, n + 1000));
        }
        waitFor(closeNow);
        ::close(std::exchange(fd, -1));
    });
    // Even after a failed check the script ends, so its thread can be joined.
    const auto release = qScopeGuard([&] { closeNow = true; });
    startTicking();
    connectTo(host);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), kLines, 10 * kFaultWaitMs);
    QVERIFY2(tickedWithLogBetween(0, kLines), "the window's timer never fired during the flood");
    qInfo("largest gap between ticks %lld ms", largestTickGap());
    QVERIFY2(largestTickGap() < kMaxTickGapMs, "the window's loop was held up by the flood");
    QCOMPARE(logLines(), logged(0, kLines));
    closeNow = true;
    QTRY_COMPARE_WITH_TIMEOUT(status(), texts::kClosedByHost, kFaultWaitMs);
    QVERIFY(logLines().isEmpty());
    QVERIFY(connectOffered());
    QVERIFY(!disconnectOffered());
}

// A reset after lines counts as the host's close: the lines came, the end is the host's, the log is
// cleared.
void TestParticipantFaults::aResetEndsTheConnectionAsTheHostsClose() {
    std::atomic<bool> resetNow{false};
    ScriptedHost host([&](int& fd) {
        sendAll(fd, WireMessage::frame(MSG_HOST_NAME, "h") + lines(0, 50) +
                        WireMessage::frame(MSG_CHAT, "h>>cut in the mi"));
        waitFor(resetNow);
        const linger abortive{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        ::close(std::exchange(fd, -1));
    });
    // Even after a failed check the script ends, so its thread can be joined.
    const auto release = qScopeGuard([&] { resetNow = true; });
    connectTo(host);
    QTRY_COMPARE_WITH_TIMEOUT(logLines(), logged(0, 50) << u"h>>cut in the mi"_qs, kFaultWaitMs);
    resetNow = true;
    QTRY_COMPARE_WITH_TIMEOUT(status(), texts::kClosedByHost, kFaultWaitMs);
    QVERIFY(logLines().isEmpty());
    QVERIFY(connectOffered());
    QVERIFY(!disconnectOffered());
}

// The host reads nothing, with a tiny window; the participant's socket gives up after a short user
// timeout, a real error: the status shows it, connecting is offered again, the log keeps what came.
void TestParticipantFaults::aHostThatStopsReadingEndsInTheSocketsError() {
    std::atomic<int> participantEnd{-1};
    ScriptedHost host(
        [&](int& fd) {
            sendAll(fd, WireMessage::frame(MSG_HOST_NAME, "h") + lines(0, 10));
            participantEnd = otherEndHere(fd);
        },
        4096);
    connectTo(host);
    QTRY_COMPARE_WITH_TIMEOUT(logLines(), logged(0, 10), kFaultWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(participantEnd >= 0, kFaultWaitMs);
    const unsigned int timeoutMs = 300;
    QCOMPARE(
        ::setsockopt(participantEnd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeoutMs, sizeof timeoutMs),
        0);
    startTicking();
    auto* input = get<QLineEdit>(chatNames::inputBox);
    for (int n = 0; n < 200 && status() == texts::kChatReady; ++n) {
        input->setText(QString(200, u'x'));
        QTest::keyClick(input, Qt::Key_Return);
        QApplication::processEvents();
    }
    QTRY_VERIFY_WITH_TIMEOUT(status() != texts::kChatReady, kFaultWaitMs);
    QVERIFY(!logAtTick_.isEmpty());
    qInfo("largest gap between ticks %lld ms", largestTickGap());
    QVERIFY2(largestTickGap() < kMaxTickGapMs, "the window's loop was held up by the writes");
    QVERIFY2(
        status() == u"Connection timed out"_qs ||
            status() == QCoreApplication::translate("QNativeSocketEngine", "Connection timed out"),
        qPrintable(status()));
    QCOMPARE(logLines(), logged(0, 10));
    QVERIFY(connectOffered());
    QVERIFY(!disconnectOffered());
}

QTEST_MAIN(TestParticipantFaults)
#include "tst_participantfaults.moc"
