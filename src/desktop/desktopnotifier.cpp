// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktopnotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "author.h"
#include "texts.h"

namespace kamiro {

namespace {

// Keeps at most one request waiting for the desktop's notification server. show and withdraw only
// record the latest wish and call sendNext, which does nothing while a call is out; whenAnswered
// runs the answer's handler and then calls sendNext again for whatever was wished meanwhile. The
// first show asks for the server's capabilities before its text goes out. id_ ties replacing,
// closing and the server's signals to the notification shown.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// Invoked by a click on the notification itself.
const QString kDefaultAction = QStringLiteral("default");

QDBusMessage callOf(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

QVariantMap hints() {
    return {
        // The desktop finds our name and icon by the menu entry and may let the user set how we
        // show.
        {QStringLiteral("desktop-entry"), Author::desktopId()},
        {QStringLiteral("category"), QStringLiteral("im.received")},
        // The program plays its own chime.
        {QStringLiteral("suppress-sound"), true},
    };
}

}  // namespace

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus) : bus_(bus) {
    // The signals can concern other programs' notifications too, so both slots compare the id with
    // id_.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::show(const QString& summary, const QString& body) {
    // A text still waiting is overwritten: of "a" and "b" shown while a call is out, only "b" is
    // sent.
    wanted_ = Texts{summary, body};
    withdrawWanted_ = false;
    sendNext();
}

void DesktopNotifier::withdraw() {
    wanted_.reset();
    withdrawWanted_ = true;
    sendNext();
}

void DesktopNotifier::onClicked(std::function<void()> clicked) {
    clicked_ = std::move(clicked);
}

void DesktopNotifier::actionInvoked(uint id, const QString& action) {
    // id_ is 0 while nothing is shown, so an id of 0 must not count as a match.
    if (id != 0 && id == id_ && action == kDefaultAction && clicked_) {
        clicked_();
    }
}

void DesktopNotifier::notificationClosed(uint id, uint /*reason*/) {
    // Gone by a click, the user or timeout: the next show is a new notification.
    if (id == id_) {
        id_ = 0;
    }
}

void DesktopNotifier::sendNext() {
    if (callOut_) {
        return;
    }
    if (!bus_.isConnected()) {
        wanted_.reset();
        withdrawWanted_ = false;
        return;
    }
    // A withdrawal during the first Notify waits here until the answer has set id_; before that
    // there is no id to close.
    if (std::exchange(withdrawWanted_, false)) {
        if (id_ != 0) {
            close();
        }
    } else if (wanted_) {
        // This tests whether the answer is known, not what it says. wanted_ is kept while asking,
        // so the sendNext after the answer comes back here and sends it.
        if (bodyMarkup_) {
            notify(*std::exchange(wanted_, std::nullopt));
        } else {
            askCapabilities();
        }
    }
}

void DesktopNotifier::askCapabilities() {
    whenAnswered(bus_.asyncCall(callOf(QStringLiteral("GetCapabilities"))),
                 [this](const QDBusPendingCall& answer) {
                     const QDBusPendingReply<QStringList> capabilities = answer;
                     if (capabilities.isError()) {
                         // If the text stayed wanted, the sendNext after this handler would ask
                         // again at once, and so on without end.
                         wanted_.reset();  // no server: the next line asks again
                         return;
                     }
                     bodyMarkup_ = capabilities.value().contains(QStringLiteral("body-markup"));
                 });
}

void DesktopNotifier::notify(const Texts& texts) {
    QDBusMessage call = callOf(QStringLiteral("Notify"));
    // A markup server would take the line's "<" or "&" as markup.
    const QString body = *bodyMarkup_ ? texts.body.toHtmlEscaped() : texts.body;
    // An id_ of 0 asks for a new notification, another value replaces the one with that id. The
    // list pairs an action key with its label, and -1 leaves the display time to the server.
    call << texts::kProgramName << id_ << kIconName << texts.summary << body
         << QStringList{kDefaultAction, texts::kShowChatAction} << hints() << -1;
    whenAnswered(bus_.asyncCall(call), [this](const QDBusPendingCall& answer) {
        const QDBusPendingReply<uint> id = answer;
        id_ = id.isError() ? 0 : id.value();
    });
}

void DesktopNotifier::close() {
    QDBusMessage call = callOf(QStringLiteral("CloseNotification"));
    // The id is forgotten before the answer, so a show that waits behind this call makes a new
    // notification.
    call << std::exchange(id_, 0);
    whenAnswered(bus_.asyncCall(call), [](const QDBusPendingCall&) {});
}

void DesktopNotifier::whenAnswered(const QDBusPendingCall& call,
                                   std::function<void(const QDBusPendingCall& answer)> answered) {
    callOut_ = true;
    // As a child of the notifier, the watcher goes with it, and no answer reaches a destroyed
    // object.
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // This must be cleared before sendNext, which returns while it is set.
                callOut_ = false;
                answered(*finished);
                sendNext();
            });
}

}  // namespace kamiro
