// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The host session driven by input-chosen events on a fake listener, 50 fake endpoints and a
// recording window. Each yield or open question runs a few more events, to a depth limit. The first
// byte says whether waiting messages run at once or from the event loop (then one more event).
// Socket events come only on connected endpoints; only enabled buttons and menu items are pressed.
//
// Checked after every event, at any depth:
// - memberCount equals the number of occupied slots;
// - while listening, the announcement offers every unconnected slot (none once slot 50 is
//   handed out); when not listening, nothing is announced;
// - a JOIN or line arriving during another handler, or deferred work run then, sends and
//   yields nothing before returning: handlers never nest.
// Checked at every send:
// - the slot is occupied;
// - chat lines and leave notices go only to slots whose closed flag is clear; so does the
//   all-closed notice, except to a newcomer whose join sent it names (they reach it first);
// - a chat line is one somebody wrote; a participant's goes out only while the table holds
//   the sending connection, joined under a handle it sent, and starts with that handle and ">>";
// - every connection gets chat lines as a contiguous run of the order they were first sent.
// Checked between top-level events, when nothing is being relayed:
// - a connection open at the last check and still open got every line since;
// - after a join, the newcomer's panel (built by the participant's rules from what it was sent)
//   shows the host's slot names, and keeps them wherever the wire allows (see Panel);
// - if everybody is disconnected during a newcomer's join, its panel is empty.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "chatline.h"
#include "cp932.h"
#include "fuzzcheck.h"
#include "hostfixture.h"
#include "nestedevents.h"
#include "participantreplica.h"
#include "wiremessage.h"

using namespace kamiro;
using namespace kamiro::test;
using kamiro::fuzz::NestedEvents;
using kamiro::fuzz::require;
using kamiro::fuzz::trace;

namespace {

// The slot, and the table's count of connections taken into it.
using Connection = std::pair<int, quint64>;

struct Origin {
    bool fromHost = false;
    Connection sender;
};

class HostHarness {
  public:
    explicit HostHarness(FuzzedDataProvider& input);
    void run();

  private:
    void event();
    void connectionRequest();
    void join(int slot);
    void chat(int slot);
    void otherMessage(int slot);
    void placeButton();
    void disconnectAll();
    void ownLine();
    void start();
    void runDeferred();
    // A message, or the Enter that sends a line, through the message gate.
    template <typename Deliver>
    void gated(Deliver deliver);
    void answerNext();

    void sent(int slot, const QByteArray& message);
    void closing(int slot);
    void chatSent(int slot, const QByteArray& text);
    void checkTable() const;
    void checkOpenConnections();
    void checkPanels() const;

    int connectedSlot();
    Connection connection(int slot) const {
        return {slot, host_.session.table().slot(slot).connection.stamp()};
    }
    QByteArray tagged(QByteArray text);
    QByteArray fuzzBytes(size_t most);

    FuzzedDataProvider& input_;
    const bool deferring_;
    std::deque<std::function<void()>> deferred_;
    HostFixture host_;
    NestedEvents events_;
    int messageFrames_ = 0;
    qint64 sends_ = 0;
    quint64 nextTag_ = 0;

    // Every chat line written, and by whom.
    QHash<QByteArray, Origin> written_;
    // The handles each connection sent in a JOIN.
    std::map<Connection, QList<QByteArray>> joinsSent_;
    // Chat lines in the order first sent, and each one's index.
    QList<QByteArray> order_;
    QHash<QByteArray, qsizetype> place_;
    // Index of the last line each connection received.
    std::map<Connection, qsizetype> lastReceived_;
    // Connections open at the last top-level check, with the order's length then.
    std::map<Connection, qsizetype> openAtCheck_;

    // A participant's panel, built by its rules from all its connection was sent, and the places
    // that must hold a name to match the host's slots. A name takes the first free place, an empty
    // one changes nothing; a name landing off its slot, or an empty one leaving an earlier name,
    // puts the panel out of step for good: it is then not compared. Causes: a free slot below
    // (left, or not yet joined), an empty name early in the roster, a name before its own join, or
    // a participant joining again. Leaves apply at once, except for slots in a roster under way:
    // those apply right after it.
    struct Panel {
        ParticipantReplica participant;
        std::array<bool, kSlotCount + 1> filled{};
        bool inStep = true;
        // Its own join: roster messages so far (-1: not begun), its length, and the slot its last
        // message names (the reused last slot, or else the newcomer's own).
        int rosterSent = -1;
        int rosterLength = 0;
        int lastNameSlot = 0;
        bool rosterDone = false;
        QList<int> leavesAfterRoster;

        bool rosterUnderWay() const { return rosterSent >= 0 && !rosterDone; }
        void place(int slot, const QByteArray& name);
        void left(int slot);
    };
    Panel& panel(Connection c);
    void rosterMessage(Panel& panel, const QByteArray& name);
    QStringList hostNames() const;

    std::map<Connection, std::unique_ptr<Panel>> panels_;
    // The newcomer whose join is running (joins never nest): a name sent to others is its name.
    Connection joining_{0, 0};
    // Disconnect-all clicks under way: each one's depth and starting room.
    std::vector<std::pair<int, Generation::Stamp>> disconnectingAll_;
};

HostHarness::HostHarness(FuzzedDataProvider& input)
    : input_(input),
      deferring_(input.ConsumeBool()),
      host_(deferring_ ? Defer([this](std::function<void()> work) {
          deferred_.push_back(std::move(work));
      })
                       : Defer()),
      events_(input, [this] { event(); }) {
    host_.onYield = [this](int) { events_.nested(); };
    for (int n = 1; n <= kSlotCount; ++n) {
        host_.endpoints[n]->onSend = [this, n](const QByteArray& message) { sent(n, message); };
        host_.endpoints[n]->onClose = [this, n] { closing(n); };
    }
}

void HostHarness::run() {
    start();
    events_.run([this] {
        checkOpenConnections();
        checkPanels();
        host_.view.calls.clear();
    });
    // Like the event loop, runs until nothing waits.
    for (int passes = 0; !deferred_.empty(); ++passes) {
        require(passes < 10 * NestedEvents::kMaxEvents, "deferred work never ends");
        runDeferred();
        checkTable();
        checkOpenConnections();
        checkPanels();
    }
}

void HostHarness::runDeferred() {
    if (deferred_.empty()) {
        return;
    }
    trace(QByteArray::number(events_.depth()) + " deferred");
    auto work = std::move(deferred_.front());
    deferred_.pop_front();
    gated(work);
}

void HostHarness::event() {
    switch (input_.ConsumeIntegralInRange(0, 11)) {
        case 0:
        case 1:
            connectionRequest();
            break;
        case 2:
            join(connectedSlot());
            break;
        case 3:
        case 4:
            chat(connectedSlot());
            break;
        case 5:
            otherMessage(connectedSlot());
            break;
        case 6:
            if (const int slot = connectedSlot()) {
                trace(QByteArray::number(events_.depth()) + " close " + QByteArray::number(slot));
                host_.session.peerClosed(slot);
            }
            break;
        case 7:
            if (const int slot = connectedSlot()) {
                trace(QByteArray::number(events_.depth()) + " error " + QByteArray::number(slot));
                host_.session.socketError(slot, SocketError{10053, u"connection aborted"_qs});
            }
            break;
        case 8:
            placeButton();
            break;
        case 9:
            ownLine();
            break;
        case 10:
            disconnectAll();
            start();
            break;
        default:
            runDeferred();
            break;
    }
    checkTable();
}

// --- Events -------------------------------------------------------------------------------

void HostHarness::connectionRequest() {
    if (!host_.listener->listening) {
        return;
    }
    // One time in eight the endpoint refuses the connection.
    const bool refuse = input_.ConsumeIntegralInRange(0, 7) == 0;
    for (int n = 1; n <= kSlotCount; ++n) {
        if (refuse) {
            host_.endpoints[n]->acceptResult = SocketError{10038, u"not a socket"_qs};
        }
    }
    trace("connection request" + QByteArray(refuse ? " (refused)" : "") + " -> slot " +
          QByteArray::number(host_.connect()));
    for (int n = 1; n <= kSlotCount; ++n) {
        host_.endpoints[n]->acceptResult.reset();
    }
}

void HostHarness::join(int slot) {
    if (slot == 0) {
        return;
    }
    const QByteArray handle = fuzzBytes(10);
    joinsSent_[connection(slot)].append(handle);
    trace(QByteArray::number(events_.depth()) + " join " + QByteArray::number(slot) + " " +
          handle.toHex());
    gated([&] { host_.session.messageArrived(slot, {MSG_JOIN, handle}); });
}

// A line under the sender's last handle, another's, or any bytes. Each ends in its own tag, so no
// two lines are equal.
void HostHarness::chat(int slot) {
    if (slot == 0) {
        return;
    }
    QByteArray line;
    const int form = input_.ConsumeIntegralInRange(0, 3);
    if (form <= 1) {
        const auto& joins = joinsSent_[connection(form == 0 ? slot : connectedSlot())];
        if (!joins.isEmpty()) {
            line = joins.last() + ">>";
        }
    } else if (form == 2) {
        if (const auto& handle = host_.session.table().slot(slot).joinedHandle) {
            line = *handle + ">";
        }
    }
    line = tagged(line + fuzzBytes(12));
    written_.insert(line, Origin{false, connection(slot)});
    trace(QByteArray::number(events_.depth()) + " chat " + QByteArray::number(slot) + " " +
          line.toHex());
    gated([&] { host_.session.messageArrived(slot, {MSG_CHAT, line}); });
}

void HostHarness::otherMessage(int slot) {
    if (slot == 0) {
        return;
    }
    const auto code = input_.ConsumeIntegral<qint16>();
    if (code == MSG_JOIN || code == MSG_CHAT) {
        return;  // those come with their own bookkeeping
    }
    const QByteArray text = fuzzBytes(8);
    trace(QByteArray::number(events_.depth()) + " message " + QByteArray::number(code) + " on " +
          QByteArray::number(slot));
    host_.session.messageArrived(slot, {code, text});
}

void HostHarness::placeButton() {
    QList<int> enabled;
    for (int n = 1; n <= kSlotCount; ++n) {
        if (host_.view.placeButtons.at(n)) {
            enabled.append(n);
        }
    }
    if (enabled.isEmpty()) {
        return;
    }
    const int slot = enabled.at(input_.ConsumeIntegralInRange<qsizetype>(0, enabled.size() - 1));
    answerNext();
    trace(QByteArray::number(events_.depth()) + " button " + QByteArray::number(slot) +
          (host_.view.answer ? " yes" : " no"));
    host_.session.slotButtonClicked(slot);
}

void HostHarness::disconnectAll() {
    if (!host_.view.disconnectItem) {
        return;
    }
    answerNext();
    trace(QByteArray::number(events_.depth()) + " disconnect all" +
          (host_.view.answer ? " yes" : " no"));
    disconnectingAll_.emplace_back(events_.depth(), host_.session.table().room().stamp());
    host_.session.disconnectAllClicked();
    disconnectingAll_.pop_back();
}

void HostHarness::ownLine() {
    const std::string typed = input_.ConsumeRandomLengthString(12);
    host_.view.input = Cp932::decode(QByteArray::fromStdString(typed));
    if (!host_.view.input.isEmpty()) {
        host_.view.input += QString::fromLatin1(tagged({}));
    }
    // A quarter of the time there is no Enter, so the window hands over nothing.
    if (input_.ConsumeIntegralInRange(0, 3) == 0) {
        trace(QByteArray::number(events_.depth()) + " typed " + host_.view.input.toUtf8());
        return;
    }
    if (const auto composed = ChatLine::compose(host_.session.ownHandle(), host_.view.input);
        composed && !host_.view.input.isEmpty()) {
        written_.insert(Cp932::encode(*composed), Origin{true, {}});
    }
    trace(QByteArray::number(events_.depth()) + " enter " + host_.view.input.toUtf8());
    const QString box = host_.view.input;  // as the window hands it over: a copy
    gated([&] { host_.session.sendLine(box); });
}

void HostHarness::start() {
    if (!host_.view.startItem) {
        return;
    }
    const bool named = input_.ConsumeIntegralInRange(0, 7) != 0;
    host_.session.startServer(named ? u"host"_qs : QString(), u"8080"_qs);
}

template <typename Deliver>
void HostHarness::gated(Deliver deliver) {
    const qint64 sendsBefore = sends_;
    const int yieldsBefore = host_.yields;
    const bool waits = messageFrames_ > 0;
    ++messageFrames_;
    deliver();
    --messageFrames_;
    if (waits) {
        require(sends_ == sendsBefore && host_.yields == yieldsBefore,
                "a message was handled inside the handling of another");
    }
}

void HostHarness::answerNext() {
    host_.view.answer = input_.ConsumeBool();
    host_.view.whileAsking = [this] { events_.nested(); };
}

// --- Checks -------------------------------------------------------------------------------

void HostHarness::sent(int slot, const QByteArray& message) {
    ++sends_;
    trace("  sent on " + QByteArray::number(slot) + ": " + message.toHex());
    const SlotTable& table = host_.session.table();
    const SlotTable::Slot& s = table.slot(slot);
    require(s.occupied(), "a message was sent on a slot that nobody holds");
    const auto code = static_cast<qint16>(static_cast<quint8>(message[0]) |
                                          (static_cast<quint8>(message[1]) << 8));
    Panel& to = panel(connection(slot));
    if (code == MSG_CHAT || isLeftCode(code)) {
        require(!s.closed(), "a notice or a chat line was sent on a closed slot");
    } else if (code == MSG_ALL_CLOSED) {
        require(!s.closed() || !to.participant.panel().isEmpty(),
                "the all-closed notice was sent on a closed slot that holds no names");
    }
    if (code == MSG_CHAT) {
        chatSent(slot, message.sliced(2));
    }
    if (!host_.endpoints[slot]->connected) {
        return;  // the send fails: the participant gets nothing
    }
    to.participant.receive(message);
    if (code == MSG_HOST_NAME) {
        // The host's name opens every join.
        joining_ = connection(slot);
        to.rosterSent = 0;
        to.rosterDone = false;
        to.leavesAfterRoster.clear();
        to.rosterLength = table.highSlot();
        to.lastNameSlot =
            s.state == SlotTable::Slot::State::AcceptedReused ? table.highSlot() : slot;
    } else if (code == MSG_JOIN) {
        if (connection(slot) == joining_ && to.rosterUnderWay()) {
            rosterMessage(to, message.sliced(2));
        } else {
            require(joining_.first != 0, "a name went out outside any join");
            to.place(joining_.first, message.sliced(2));
        }
    }
}

// The roster: slots 1 to the last at the join's start; the last message carries lastNameSlot's.
void HostHarness::rosterMessage(Panel& panel, const QByteArray& name) {
    const int k = ++panel.rosterSent;
    panel.place(k < panel.rosterLength ? k : panel.lastNameSlot, name);
    if (k == panel.rosterLength) {
        panel.rosterDone = true;
        for (int slot : std::as_const(panel.leavesAfterRoster)) {
            panel.left(slot);
        }
    }
}

void HostHarness::Panel::place(int slot, const QByteArray& name) {
    if (name.isEmpty()) {
        // An earlier name (its participant joined again) stays.
        inStep = inStep && !filled.at(slot);
        return;
    }
    const auto free = std::find(filled.begin() + 1, filled.end(), false);
    if (free == filled.end() || free - filled.begin() != slot) {
        inStep = false;
    } else {
        filled.at(slot) = true;
    }
}

void HostHarness::Panel::left(int slot) {
    if (rosterUnderWay() && filled.at(slot)) {
        leavesAfterRoster.append(slot);
    } else {
        filled.at(slot) = false;
    }
}

HostHarness::Panel& HostHarness::panel(Connection c) {
    auto& entry = panels_[c];
    if (!entry) {
        entry = std::make_unique<Panel>();
    }
    return *entry;
}

// A connection ends (leave, error, button or disconnect-all); its endpoint closes while the slot is
// still held.
void HostHarness::closing(int slot) {
    if (!host_.session.table().slot(slot).occupied()) {
        return;
    }
    const Connection gone = connection(slot);
    const bool byAll = !disconnectingAll_.empty() &&
                       disconnectingAll_.back().first == events_.depth() &&
                       host_.session.table().room().current(disconnectingAll_.back().second);
    if (byAll && panel(gone).rosterUnderWay()) {
        require(panel(gone).participant.panel().isEmpty(),
                "a newcomer's panel held names when everybody was disconnected during its join");
    }
    panels_.erase(gone);
    for (auto& entry : panels_) {
        entry.second->left(slot);
    }
}

void HostHarness::chatSent(int slot, const QByteArray& text) {
    auto at = place_.constFind(text);
    if (at == place_.cend()) {
        const auto origin = written_.constFind(text);
        require(origin != written_.cend(), "a chat line went out that nobody wrote");
        if (!origin->fromHost) {
            const Connection sender = origin->sender;
            const SlotTable::Slot& from = host_.session.table().slot(sender.first);
            require(from.connection.current(sender.second),
                    "a line went out after its connection was replaced");
            require(from.joinedHandle.has_value(), "a line went out before its sender joined");
            require(joinsSent_[sender].contains(*from.joinedHandle),
                    "a sender joined with a handle it never sent");
            require(text.startsWith(*from.joinedHandle + ">>"),
                    "a line that does not open with its sender's handle and >> went out");
        }
        at = place_.insert(text, order_.size());
        order_.append(text);
    }
    const Connection receiver = connection(slot);
    const auto last = lastReceived_.find(receiver);
    if (last != lastReceived_.end()) {
        require(*at == last->second + 1, "a slot's lines have a gap, a repeat or another order");
        last->second = *at;
    } else {
        lastReceived_.emplace(receiver, *at);
    }
}

void HostHarness::checkTable() const {
    const SlotTable& table = host_.session.table();
    int occupied = 0;
    for (int n = 1; n <= kSlotCount; ++n) {
        occupied += table.slot(n).occupied() ? 1 : 0;
    }
    require(table.memberCount() == occupied, "memberCount is not the number of occupied slots");
    const int takeable = table.highSlot() == kSlotCount ? 0 : kSlotCount - occupied;
    const std::optional<int>& announced = host_.published->announcedFree;
    require(host_.listener->listening ? announced == takeable : !announced,
            "the announcement is not the places a newcomer could take");
}

void HostHarness::checkOpenConnections() {
    std::map<Connection, qsizetype> open;
    const SlotTable& table = host_.session.table();
    for (int n = 1; n <= kSlotCount; ++n) {
        const SlotTable::Slot& s = table.slot(n);
        if (s.occupied() && !s.closed() && host_.endpoints[n]->connected) {
            open.emplace(connection(n), order_.size());
        }
    }
    for (const auto& entry : open) {
        const auto was = openAtCheck_.find(entry.first);
        if (was == openAtCheck_.end() || was->second == order_.size()) {
            continue;
        }
        const auto last = lastReceived_.find(entry.first);
        require(last != lastReceived_.end() && last->second == order_.size() - 1,
                "an open slot missed a line sent while it was open");
    }
    openAtCheck_ = std::move(open);
}

// Between top-level events every begun join has finished.
void HostHarness::checkPanels() const {
    const QStringList host = hostNames();
    for (const auto& entry : panels_) {
        const Panel& p = *entry.second;
        if (p.rosterDone && p.inStep) {
            require(p.participant.panel() == host,
                    "a participant's panel does not show the host's slot names");
        }
    }
}

QStringList HostHarness::hostNames() const {
    QStringList names;
    for (int n = 1; n <= kSlotCount; ++n) {
        const QString& name = host_.session.table().slot(n).name;
        names << Cp932::decode(WireMessage::encode(MSG_JOIN, name).sliced(2));
    }
    return withoutTrailingEmpty(names);
}

// --- Input --------------------------------------------------------------------------------

int HostHarness::connectedSlot() {
    QList<int> connected;
    for (int n = 1; n <= kSlotCount; ++n) {
        if (host_.endpoints[n]->connected) {
            connected.append(n);
        }
    }
    if (connected.isEmpty()) {
        return 0;
    }
    return connected.at(input_.ConsumeIntegralInRange<qsizetype>(0, connected.size() - 1));
}

QByteArray HostHarness::tagged(QByteArray text) {
    return text + '#' + QByteArray::number(++nextTag_);
}

QByteArray HostHarness::fuzzBytes(size_t most) {
    return QByteArray::fromStdString(input_.ConsumeRandomLengthString(most));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    HostHarness(input).run();
    return 0;
}
