// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hostsession.h"

#include "chatline.h"
#include "confirmation.h"
#include "cp932.h"
#include "portnumber.h"
#include "servicerecord.h"
#include "startfields.h"
#include "texts.h"
#include "wiremessage.h"

namespace kamiro {

namespace {

// The gate's source for the host's own lines; participants use their slot numbers.
constexpr int kOwnLines = 0;
// A message no longer than its code has no text.
constexpr qsizetype kCodeBytes = 2;
const QByteArray kWireSeparator = Cp932::encode(kChatSeparator);

// Handle then separator, without building a prefix for every line relayed.
bool opensWith(QByteArrayView line, QByteArrayView handle) {
    return line.startsWith(handle) && line.sliced(handle.size()).startsWith(kWireSeparator);
}

}  // namespace

HostSession::HostSession(HostView& view, const ListenerMaker& makeListener,
                         const EndpointMaker& makeEndpoint, Yield yield, Defer defer,
                         MessageGate::Order order, const PublisherMaker& makePublisher)
    : view_(view),
      yield_(std::move(yield)),
      listener_(makeListener(*this)),
      publisher_(makePublisher ? makePublisher() : nullptr),
      gate_(std::move(defer), order) {
    for (int n = 1; n <= kSlotCount; ++n) {
        endpoints_.at(n - 1) = makeEndpoint(n, *this);
    }
}

// So browsers drop the host at once, not when the announcement runs out.
HostSession::~HostSession() {
    if (announcedFree_) {
        publisher_->withdraw();
    }
}

QString HostSession::localIP() const {
    return listener_->localIP();
}

// A slot's leave notice is its number as the code.
static_assert(MSG_LEFT_FIRST == 1 && MSG_LEFT_LAST == kSlotCount);

bool HostSession::sendTo(int slot, MessageCode code, const QString& text) {
    return endpoint(slot).send(code, text);
}

// Sends to each slot 1 to highSlot where takes(s), yielding after each; sent(s) runs when s took
// it. The bound is fixed at the start and each slot checked when reached, so handlers at the yields
// cannot change which is next. A disconnect-all at a yield ends the loop: the message belongs to a
// gone room, and later connections in its slots were never in it.
template <typename Takes, typename Sent>
void HostSession::sendToSlots(const QByteArray& message, Takes takes, Sent sent) {
    const int bound = table_.highSlot();
    const Generation::Stamp room = table_.room().stamp();
    for (int s = 1; s <= bound && table_.room().current(room); ++s) {
        if (!takes(s)) {
            continue;
        }
        if (endpoint(s).sendEncoded(message)) {
            sent(s);
        }
        yield_();
    }
}

// Skips closed slots; afterFirst runs once, after the first slot that took the message.
void HostSession::sendToOpenSlots(const QByteArray& message,
                                  const std::function<void()>& afterFirst) {
    bool taken = false;
    sendToSlots(
        message, [this](int s) { return !table_.slot(s).closed(); },
        [&](int) {
            if (!taken && afterFirst) {
                afterFirst();
            }
            taken = true;
        });
}

// Records where the name goes (an empty text goes nowhere). If that place still holds the slot's
// earlier connection, whose leave was still going out when this one joined, that leave goes first:
// with the place taken, the name would land in another.
void HostSession::sendName(int to, int of, const QString& name) {
    PanelRecord& panel = table_.slot(to).panel;
    const Generation::Stamp connection = table_.slot(of).connection.stamp();
    const QByteArray message = WireMessage::encode(MSG_JOIN, name);
    const bool takesPlace = message.size() > kCodeBytes;
    if (takesPlace && panel.holdsAnotherOf(of, connection) &&
        sendTo(to, static_cast<MessageCode>(of))) {
        panel.toldLeft(of);
    }
    if (endpoint(to).sendEncoded(message) && takesPlace) {
        panel.toldName(of, connection);
    }
}

void HostSession::showMemberCount() {
    view_.setMemberCount(QString::number(table_.memberCount()));
}

void HostSession::showSlotName(int n, const QString& name) {
    table_.slot(n).name = name;
    view_.setPlaceName(n, name);
}

void HostSession::showOwnName(const QString& name) {
    ownName_ = name;
    view_.setOwnName(name);
}

// --- The announcement on the network ------------------------------------------------------

static_assert(ServiceRecord::kMostFreePlaces == kSlotCount);

void HostSession::announce(quint16 port) {
    if (!publisher_) {
        return;
    }
    announcedFree_ = table_.freePlaces();
    publisher_->publish(ownHandle_, port, *announcedFree_);
}

// Called where the count can change (accept, end of a slot), never from the relay; an unchanged
// count is not sent again.
void HostSession::showFreePlaces() {
    if (!announcedFree_ || *announcedFree_ == table_.freePlaces()) {
        return;
    }
    announcedFree_ = table_.freePlaces();
    publisher_->setFreePlaces(*announcedFree_);
}

// Shown addresses and announcement end with listening.
void HostSession::stopListening() {
    listener_->close();
    view_.setAddressDetail(QString());
    if (announcedFree_) {
        announcedFree_.reset();
        publisher_->withdraw();
    }
}

// --- Acceptance ---------------------------------------------------------------------------

bool HostSession::connectionRequest(qintptr requestId) {
    if (table_.full()) {
        return false;  // the listener closes it
    }
    const int reused = table_.firstFreeSlot();
    const int slot = reused != 0 ? reused : table_.highSlot() + 1;
    if (const auto refused = endpoint(slot).accept(requestId)) {
        return false;
    }
    table_.occupy(reused);
    showMemberCount();
    showFreePlaces();
    if (reused == 0) {
        view_.setStatus(texts::kChatReady);
        view_.setDisconnectItemEnabled(true);
        view_.setLogEnabled(true);
    }
    return true;
}

void HostSession::connected(int) {}

// --- Messages -----------------------------------------------------------------------------

void HostSession::messageArrived(int index, const WireMessage& message) {
    if (!hostKnowsCode(message.code)) {
        return;
    }
    const Sender sender{index, table_.slot(index).connection.stamp()};
    const QByteArray text = message.text;
    if (message.code == MSG_JOIN) {
        inTurn(index, [this, sender, text] { join(sender, text); });
    } else {
        inTurn(index, [this, sender, text] { relay(sender, text); });
    }
}

// Reading resumes once at most kResumeWaiting messages wait, checked at each take. Resuming at
// every take and holding at the next arrival would cost a posted event each time: a tenth of the
// relay's time in a flood.
void HostSession::inTurn(int slot, std::function<void()> work) {
    gate_.run(slot, [this, slot, work = std::move(work)] {
        if (gate_.waiting(slot) <= kResumeWaiting) {
            endpoint(slot).holdInput(false);
        }
        work();
    });
    if (gate_.waiting(slot) >= kMaxWaiting) {
        endpoint(slot).holdInput(true);
    }
}

bool HostSession::holds(Sender sender) const {
    const SlotTable::Slot& slot = table_.slot(sender.slot);
    return slot.occupied() && slot.connection.current(sender.connection);
}

// A join whose connection ends at a yield stops: the departed name is not put in the panel, nor
// sent to anybody after its leave notice.
void HostSession::join(Sender sender, const QByteArray& handle) {
    const int n = sender.slot;
    const QString name = Cp932::decode(handle);
    if (!holds(sender)) {
        return;  // the connection ended while its join waited
    }
    // The roster is the room as the join found it. A slot taken meanwhile hears of the newcomer in
    // the second pass and tells of itself by its join.
    const int lastSlot = table_.highSlot();
    sendTo(n, MSG_HOST_NAME, ownName_);
    yield_();
    if (!holds(sender)) {
        return;
    }
    showSlotName(n, name);
    view_.setPlaceButtonEnabled(n, true);
    table_.join(n, handle);
    table_.slot(n).panel.beginRoster();
    if (sendRosterToNewcomer(sender, lastSlot)) {
        announceNewcomer(sender, name, lastSlot);
    }
}

// First pass: the newcomer gets the names of slots below lastSlot, its own too if it reused a slot
// (empty for a slot nobody holds). False when its connection ended on the way.
bool HostSession::sendRosterToNewcomer(Sender sender, int lastSlot) {
    for (int s = 1; s < lastSlot; ++s) {
        sendName(sender.slot, s, table_.slot(s).name);
        yield_();
        if (!holds(sender)) {
            return false;
        }
    }
    return true;
}

// Second pass: every open slot gets the newcomer's name, its own slot too. A newcomer in a reused
// slot is still closed here and had its own name in the first pass; at its turn it gets lastSlot's
// name instead, and opens. lastSlot is the last slot when the join began: a slot taken since is no
// part of the roster, and its empty name would leave lastSlot's participant out of the panel.
// Either way the roster completes at the newcomer's turn.
void HostSession::announceNewcomer(Sender sender, const QString& name, int lastSlot) {
    const int n = sender.slot;
    const int bound = table_.highSlot();
    for (int s = 1; s <= bound; ++s) {
        if (s == n && table_.slot(n).closed()) {
            sendName(n, lastSlot, table_.slot(lastSlot).name);
            table_.open(n);
            finishRoster(n);
        } else if (!table_.slot(s).closed()) {
            sendName(s, n, name);
            if (s == n) {
                finishRoster(n);
            }
            yield_();
            if (!holds(sender)) {
                return;
            }
        }
    }
}

// Leaves held back during the roster follow its last name, in arrival order; then the newcomer
// hears leaves with everybody. No yield here, so nothing comes between the names and these leaves.
void HostSession::finishRoster(int newcomer) {
    PanelRecord& panel = table_.slot(newcomer).panel;
    for (const int left : panel.endRoster()) {
        if (sendTo(newcomer, static_cast<MessageCode>(left))) {
            panel.toldLeft(left);
        }
    }
}

// Relayed as the bytes that came, framed once for all slots: re-encoding could change them (CP932
// has characters with two forms; invalid bytes would become "?").
void HostSession::relay(Sender sender, const QByteArray& line) {
    // Only the connection's joined handle may open its lines.
    const SlotTable::Slot& from = table_.slot(sender.slot);
    if (!from.connection.current(sender.connection) || !from.joinedHandle ||
        !opensWith(line, *from.joinedHandle)) {
        return;
    }
    sendToOpenSlots(WireMessage::frame(MSG_CHAT, line));
    view_.appendLogLine(Cp932::decode(line));
    view_.playChatSound();
    yield_();
}

// --- The host's own line ------------------------------------------------------------------

void HostSession::sendLine(const QString& input) {
    if (input.isEmpty()) {
        return;
    }
    // Taken and the box emptied at Enter: a line that waits is still the one typed, another Enter
    // does not resend it, and what the user types next is not wiped when it goes.
    const auto line = ChatLine::compose(ownHandle_, input);
    view_.clearInput();
    if (line) {
        gate_.run(kOwnLines, [this, line = *line] { sendOwnLine(line); });
    }
}

void HostSession::sendOwnLine(const QString& line) {
    sendToOpenSlots(WireMessage::encode(MSG_CHAT, line),
                    [this, line] { view_.appendLogLine(line); });
}

// --- Ending slots -------------------------------------------------------------------------

// The leave skips a newcomer mid-roster holding the departed name (SlotTable::end keeps it for the
// roster's end), and a participant whose place holds the slot's next connection: it had this leave
// before the new name (sendName), or never held the old one, and the leave would empty it.
void HostSession::endSlot(int n, const QString& status) {
    const Generation::Stamp departed = table_.slot(n).connection.stamp();
    endpoint(n).close();
    table_.end(n);
    showMemberCount();
    showFreePlaces();
    showSlotName(n, QString());
    view_.setPlaceButtonEnabled(n, false);
    view_.setStatus(status);
    sendToSlots(
        WireMessage::encode(static_cast<MessageCode>(n)),
        [this, n, departed](int s) {
            const SlotTable::Slot& slot = table_.slot(s);
            return !slot.closed() && !slot.panel.waits(n) &&
                   !slot.panel.holdsAnotherOf(n, departed);
        },
        [this, n](int s) { table_.slot(s).panel.toldLeft(n); });
}

void HostSession::peerClosed(int index) {
    if (!table_.slot(index).occupied()) {
        return;
    }
    endSlot(index, texts::peerLeft(table_.slot(index).name));
}

void HostSession::slotButtonClicked(int n) {
    const QString name = table_.slot(n).name;
    const Sender holder{n, table_.slot(n).connection.stamp()};
    if (!Confirmation::given(view_, texts::disconnectOneQuestion(name), texts::kHostTitle,
                             [&] { return holds(holder); })) {
        return;
    }
    endSlot(n, texts::peerDisconnected(name));
}

void HostSession::disconnectAllClicked() {
    if (!view_.askYesNo(texts::kDisconnectAllQuestion, texts::kHostTitle)) {
        return;
    }
    // A newcomer already sent names is told too, though its slot is not open yet: its panel would
    // keep them.
    sendToSlots(
        WireMessage::encode(MSG_ALL_CLOSED),
        [this](int s) {
            const SlotTable::Slot& slot = table_.slot(s);
            return !slot.closed() || slot.panel.holdsNames();
        },
        [this](int s) { table_.slot(s).panel.toldAllClosed(); });
    stopListening();
    for (auto& connection : endpoints_) {
        connection->close();
    }
    table_.reset();
    for (int n = 1; n <= kSlotCount; ++n) {
        view_.setPlaceName(n, QString());
        view_.setPlaceButtonEnabled(n, false);
    }
    view_.setStartItemEnabled(true);
    view_.setDisconnectItemEnabled(false);
    view_.clearLog();
    view_.setStatus(texts::kAllDisconnected);
    view_.setLogEnabled(false);
    view_.setMemberCount(QString());
}

// A failed connection (pulled cable, unreachable network) ends its slot as a leave does; left named
// and counted, it would show in every panel in a slot nobody could take. The status keeps the
// error.
void HostSession::socketError(int index, const SocketError& error) {
    view_.setStatus(error.description);
    if (table_.slot(index).occupied()) {
        endSlot(index, error.description);
    } else {
        endpoint(index).close();
    }
    view_.setStartItemEnabled(true);
}

void HostSession::listenerError(const SocketError& error) {
    view_.setStatus(error.description);
    stopListening();
    view_.setStartItemEnabled(true);
}

// --- Start of listening -------------------------------------------------------------------

bool HostSession::startServer(const QString& handleText, const QString& portText) {
    if (const auto missing = StartFields::missing(handleText, portText)) {
        view_.showMessage(*missing);
        return false;
    }
    view_.setStartItemEnabled(false);
    view_.setDisconnectItemEnabled(false);
    ownHandle_ = handleText;
    showOwnName(handleText);

    quint16 port = 0;
    if (const auto error = PortNumber::use(portText, [this, &port](qint32 number) {
            port = static_cast<quint16>(number);  // in range once the listener takes it
            return listener_->setLocalPort(number);
        })) {
        startFailed(*error, portText);
        return false;
    }
    // Listening shows in the status only once started.
    if (auto error = listener_->listen()) {
        startFailed(*error, portText);
        return false;
    }
    view_.setStatus(texts::listeningOn(portText));
    view_.setAddressDetail(texts::listenedAddresses(listener_->listenedAddresses()));
    announce(port);
    return true;
}

void HostSession::startFailed(const SocketError& error, const QString& portText) {
    view_.setStartItemEnabled(true);
    view_.setDisconnectItemEnabled(false);
    if (const auto message = StartFields::failure(error, portText)) {
        view_.showMessage(*message);
        showOwnName(QString());
    }
}

}  // namespace kamiro
