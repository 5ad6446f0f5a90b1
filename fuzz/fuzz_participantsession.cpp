// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The participant session driven by input-chosen events on a fake endpoint and a recording window.
// The connect dialog opens from the connect item, is pressed (a message keeps it open), then
// released or cancelled; lines and disconnect come only while it is closed. Socket events follow
// the endpoint's state. Every chat line yields; a yield or open question runs a few more events, to
// a depth limit.
//
// Checked after every event, at any depth:
// - the connect and disconnect items are never both offered or both withheld;
// - the join is the first message out on every connection;
// - a line that arrived before the log was cleared never shows after it.

#include <fuzzer/FuzzedDataProvider.h>

#include <QHash>

#include "cp932.h"
#include "fakeendpoint.h"
#include "fuzzcheck.h"
#include "nestedevents.h"
#include "participantsession.h"
#include "recordingparticipantview.h"
#include "wiremessage.h"

using namespace kamiro;
using namespace kamiro::test;
using kamiro::fuzz::NestedEvents;
using kamiro::fuzz::require;
using kamiro::fuzz::trace;

namespace {

class ParticipantHarness {
  public:
    explicit ParticipantHarness(FuzzedDataProvider& input);
    void run();

  private:
    void event();
    void press();
    void message();
    void disconnect();
    void checkView();
    void readCalls();
    void sent(const QByteArray& message);

    QString fuzzText(size_t most);

    FuzzedDataProvider& input_;
    NestedEvents events_;
    RecordingParticipantView view_;
    FakeEndpoint* endpoint_ = nullptr;
    ParticipantSession session_;
    bool dialogOpen_ = false;
    bool pressed_ = false;
    QString pressedHandle_;
    // Whether the join went out on the endpoint's current connection.
    bool joined_ = false;
    // Arrived chat lines numbered in order; the count at the last clearing.
    QHash<QString, int> arrived_;
    int arrivedCount_ = 0;
    int arrivedAtClear_ = 0;
    qsizetype callsSeen_ = 0;
};

ParticipantHarness::ParticipantHarness(FuzzedDataProvider& input)
    : input_(input),
      events_(input, [this] { event(); }),
      session_(
          view_,
          [this](int index, EndpointEvents&) {
              auto made = std::make_unique<FakeEndpoint>(index);
              endpoint_ = made.get();
              return made;
          },
          [this] { events_.nested(); }) {
    endpoint_->onSend = [this](const QByteArray& message) { sent(message); };
}

void ParticipantHarness::run() {
    events_.run();
}

void ParticipantHarness::event() {
    switch (input_.ConsumeIntegralInRange(0, 9)) {
        case 0:
            if (!dialogOpen_ && view_.connectItem) {
                trace("open the connect dialog");
                dialogOpen_ = true;
            }
            break;
        case 1:
            press();
            break;
        case 2:
            if (pressed_) {
                trace("release");
                pressed_ = dialogOpen_ = false;
                session_.releaseConnect(pressedHandle_);
            } else if (dialogOpen_) {
                trace("cancel the dialog");
                dialogOpen_ = false;
            }
            break;
        case 3:
            if (endpoint_->connecting) {
                trace("connected");
                endpoint_->connecting = false;
                endpoint_->connected = true;
                joined_ = false;
                session_.connected(ParticipantSession::kEndpointIndex);
            }
            break;
        case 4:
        case 5:
            message();
            break;
        case 6:
            if (endpoint_->connected) {
                trace("closed by the host");
                endpoint_->connected = false;
                session_.peerClosed(ParticipantSession::kEndpointIndex);
            }
            break;
        case 7:
            if (endpoint_->connected || endpoint_->connecting) {
                trace("socket error");
                endpoint_->connected = endpoint_->connecting = false;
                session_.socketError(ParticipantSession::kEndpointIndex,
                                     SocketError{10061, u"connection refused"_qs});
            }
            break;
        case 8:
            if (!dialogOpen_) {
                const QString line = fuzzText(12);
                trace("type " + line.toUtf8());
                session_.sendLine(line);
            }
            break;
        default:
            disconnect();
            break;
    }
    checkView();
}

void ParticipantHarness::press() {
    if (!dialogOpen_ || pressed_) {
        return;
    }
    const QString handle = fuzzText(8);
    const QString address = input_.ConsumeIntegralInRange(0, 7) == 0 ? QString() : u"127.0.0.1"_qs;
    const QString port = input_.ConsumeIntegralInRange(0, 7) == 0 ? fuzzText(6) : u"5000"_qs;
    endpoint_->connectResult.reset();
    if (input_.ConsumeIntegralInRange(0, 7) == 0) {
        endpoint_->connectResult = SocketError{10049, u"address not available"_qs};
    }
    trace("press " + handle.toUtf8() + " " + port.toUtf8());
    const bool showedMessage = session_.pressConnect(handle, address, port);
    if (!showedMessage) {
        pressed_ = true;
        pressedHandle_ = handle;
    }
}

// A message of any code; a chat line carries its own number to tell it apart.
void ParticipantHarness::message() {
    if (!endpoint_->connected) {
        return;
    }
    const int choice = input_.ConsumeIntegralInRange(0, 7);
    MessageCode code = MSG_CHAT;
    if (choice == 1) {
        code = MSG_JOIN;
    } else if (choice == 2) {
        code = MSG_HOST_NAME;
    } else if (choice == 3) {
        code = MSG_ALL_CLOSED;
    } else if (choice == 4) {
        code =
            static_cast<MessageCode>(input_.ConsumeIntegralInRange(MSG_LEFT_FIRST, MSG_LEFT_LAST));
    } else if (choice == 5) {
        code = input_.ConsumeIntegral<qint16>();
    }
    QByteArray text = QByteArray::fromStdString(input_.ConsumeRandomLengthString(10));
    if (code == MSG_CHAT) {
        readCalls();
        text = '#' + QByteArray::number(++arrivedCount_) + '#' + text;
        arrived_.insert(Cp932::decode(text), arrivedCount_);
    }
    trace("message " + QByteArray::number(code) + " " + text.toHex());
    session_.messageArrived(ParticipantSession::kEndpointIndex, {code, text});
}

void ParticipantHarness::disconnect() {
    if (dialogOpen_ || !view_.disconnectItem) {
        return;
    }
    view_.answer = input_.ConsumeBool();
    view_.whileAsking = [this] { events_.nested(); };
    trace(QByteArray("disconnect ") + (view_.answer ? "yes" : "no"));
    session_.requestDisconnect();
}

// --- Checks -------------------------------------------------------------------------------

void ParticipantHarness::checkView() {
    require(view_.connectItem != view_.disconnectItem,
            "the connect and disconnect items are offered or withheld together");
    readCalls();
}

// Read before each arriving line, so a clearing dates before the lines after it.
void ParticipantHarness::readCalls() {
    for (; callsSeen_ < view_.calls.size(); ++callsSeen_) {
        const QString& call = view_.calls.at(callsSeen_);
        if (call == u"clearLog()"_qs) {
            arrivedAtClear_ = arrivedCount_;
        } else if (call.startsWith(u"appendLogLine("_qs)) {
            const QString line = call.sliced(14, call.size() - 15);
            const auto number = arrived_.constFind(line);
            require(number != arrived_.cend(), "a line shows that never came");
            require(*number > arrivedAtClear_, "a line that came before the log was cleared shows");
        }
    }
}

void ParticipantHarness::sent(const QByteArray& message) {
    if (!endpoint_->connected) {
        return;  // nothing goes out
    }
    const auto code = static_cast<qint16>(static_cast<quint8>(message[0]) |
                                          (static_cast<quint8>(message[1]) << 8));
    trace("  sent " + message.toHex());
    require(joined_ || code == MSG_JOIN, "a message went out before the join");
    joined_ = true;
}

QString ParticipantHarness::fuzzText(size_t most) {
    return Cp932::decode(QByteArray::fromStdString(input_.ConsumeRandomLengthString(most)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    ParticipantHarness(input).run();
    return 0;
}
