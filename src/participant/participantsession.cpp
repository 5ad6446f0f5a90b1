// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "participantsession.h"

#include "chatline.h"
#include "confirmation.h"
#include "cp932.h"
#include "portnumber.h"
#include "startfields.h"
#include "texts.h"
#include "wiremessage.h"

namespace kamiro {

ParticipantSession::ParticipantSession(ParticipantView& view, const EndpointMaker& makeEndpoint,
                                       Yield yield)
    : view_(view), yield_(std::move(yield)), endpoint_(makeEndpoint(kEndpointIndex, *this)) {}

ParticipantSession::~ParticipantSession() = default;

QString ParticipantSession::localIP() const {
    return endpoint_->localIP();
}

// --- Connecting ---------------------------------------------------------------------------

bool ParticipantSession::pressConnect(const QString& handle, const QString& address,
                                      const QString& portText) {
    if (const auto missing = StartFields::missing(handle, address, portText)) {
        view_.showMessage(*missing);
        return true;
    }
    clearPanel();
    setMenus(false);
    ownHandle_ = handle;
    view_.setOwnName(handle);
    if (const auto error = startConnecting(address, portText)) {
        return connectFailed(*error, portText);
    }
    return false;
}

std::optional<SocketError> ParticipantSession::startConnecting(const QString& address,
                                                               const QString& portText) {
    // The endpoint connects only when closed: a new press replaces an attempt under way instead of
    // failing.
    closeSocket();
    if (auto error = endpoint_->setRemoteHost(address)) {
        return error;
    }
    if (auto error = PortNumber::use(
            portText, [this](qint32 port) { return endpoint_->setRemotePort(port); })) {
        return error;
    }
    view_.setStatus(texts::kConnecting);
    // Before connect(): the outcome may come first.
    link_ = Link::Connecting;
    if (auto error = endpoint_->connect()) {
        link_ = Link::Idle;
        return error;
    }
    return std::nullopt;
}

// True when it showed a message.
bool ParticipantSession::connectFailed(const SocketError& error, const QString& portText) {
    setMenus(true);
    const auto message = StartFields::failure(error, portText);
    if (message) {
        view_.showMessage(*message);
        view_.setOwnName(QString());
    }
    return message.has_value();
}

void ParticipantSession::releaseConnect(const QString& handle) {
    if (link_ == Link::Connecting) {
        // Sent now it would be lost, and without it the host has no name for us and relays none of
        // our lines.
        pendingJoin_ = handle;
    } else {
        sendJoin(handle);
    }
    view_.closeConnectDialog();
}

void ParticipantSession::sendJoin(const QString& handle) {
    if (!endpoint_->send(MSG_JOIN, handle)) {
        view_.setOwnName(QString());
    }
}

// --- Socket events ------------------------------------------------------------------------

void ParticipantSession::connected(int) {
    inTurn([this] { connectionEstablished(); });
}

void ParticipantSession::messageArrived(int, const WireMessage& message) {
    inTurn([this, code = message.code, text = Cp932::decode(message.text)] {
        handleMessage(code, text);
    });
}

void ParticipantSession::peerClosed(int) {
    inTurn([this] { connectionClosedByHost(); });
}

void ParticipantSession::socketError(int, const SocketError& error) {
    inTurn([this, description = error.description] { connectionFailed(description); });
}

// A chat line yields, and what the socket reports meanwhile waits until the line is done, so
// handlers never nest and all shows in order. It is dropped if its connection closed meanwhile.
void ParticipantSession::inTurn(std::function<void()> work) {
    gate_.run(0, [this, connection = connection_.stamp(), work = std::move(work)] {
        if (connection_.current(connection)) {
            work();
        }
    });
}

void ParticipantSession::connectionEstablished() {
    link_ = Link::Connected;
    view_.setStatus(texts::kChatReady);
    view_.setLogEnabled(true);
    if (pendingJoin_) {
        sendJoin(*std::exchange(pendingJoin_, std::nullopt));
    }
}

void ParticipantSession::handleMessage(MessageCode code, const QString& text) {
    if (isLeftCode(code)) {
        placeLeft(code);
    } else if (code == MSG_ALL_CLOSED) {
        clearPanel();
    } else if (code == MSG_HOST_NAME) {
        view_.setHostName(text);
    } else if (code == MSG_JOIN) {
        placeName(text);
    } else if (code == MSG_CHAT) {
        chatLine(text);
    }
}

void ParticipantSession::placeLeft(int n) {
    view_.setStatus(texts::peerLeft(places_.at(n - 1).name));
    setPlace(n, QString(), false);
}

// The first free place takes the name; with all 50 named it is dropped.
void ParticipantSession::placeName(const QString& name) {
    for (int n = 1; n <= kSlotCount; ++n) {
        if (places_.at(n - 1).name.isEmpty()) {
            setPlace(n, name, true);
            return;
        }
    }
}

void ParticipantSession::chatLine(const QString& line) {
    view_.appendLogLine(line);
    view_.playChatSound();
    yield_();
}

void ParticipantSession::connectionClosedByHost() {
    endConnection();
    view_.setStatus(texts::kClosedByHost);
    view_.setHostName(QString());
    view_.clearLog();
    view_.setLogEnabled(false);
}

void ParticipantSession::connectionFailed(const QString& description) {
    view_.setStatus(description);
    endConnection();
}

// --- The user's line and the disconnect ---------------------------------------------------

void ParticipantSession::sendLine(const QString& input) {
    if (input.isEmpty()) {
        return;
    }
    if (const auto line = ChatLine::compose(ownHandle_, input)) {
        endpoint_->send(MSG_CHAT, *line);
    }
    view_.clearInput();
}

void ParticipantSession::requestDisconnect() {
    const Generation::Stamp asked = connection_.stamp();
    if (!Confirmation::given(view_, texts::kDisconnectQuestion, texts::kParticipantTitle,
                             [&] { return connection_.current(asked); })) {
        return;
    }
    endConnection();
    view_.clearLog();
    view_.setStatus(texts::kDisconnected);
    view_.setLogEnabled(false);
    view_.setHostName(QString());
}

// --- Helpers ------------------------------------------------------------------------------

// Whether a join still waited; it is dropped.
bool ParticipantSession::closeSocket() {
    endpoint_->close();
    connection_.next();
    link_ = Link::Idle;
    return std::exchange(pendingJoin_, std::nullopt).has_value();
}

// Closes and offers connecting again. A join that never went out empties the own name: the host
// never learned it.
void ParticipantSession::endConnection() {
    if (closeSocket()) {
        view_.setOwnName(QString());
    }
    setMenus(true);
}

// The two items are offered one at a time.
void ParticipantSession::setMenus(bool connectOffered) {
    view_.setConnectItemEnabled(connectOffered);
    view_.setDisconnectItemEnabled(!connectOffered);
}

void ParticipantSession::clearPanel() {
    for (int n = 1; n <= kSlotCount; ++n) {
        setPlace(n, QString(), false);
    }
}

void ParticipantSession::setPlace(int n, const QString& name, bool marker) {
    places_.at(n - 1) = {name, marker};
    view_.setPlaceName(n, name);
    view_.setPlaceMarker(n, marker);
}

}  // namespace kamiro
