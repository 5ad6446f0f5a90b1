// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

#include "notifier.h"

class QDBusPendingCall;

namespace kamiro {

// The notification through the desktop's notification server (org.freedesktop.Notifications
// on the session bus). Every call to the server is asynchronous and at most one is out at a
// time: what is asked meanwhile waits, the latest in place of the one before, so a server that
// hangs holds up nothing but the notification, and a replacement always knows the id the
// server gave. Without a session bus or a server, the calls fail quietly and the next show
// tries again.
class DesktopNotifier final : public QObject, public Notifier {
    Q_OBJECT

  public:
    // The icon's name in the desktop's icon theme, as the menu entry names it.
    static inline const QString kIconName = QStringLiteral("kamiro");

    explicit DesktopNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~DesktopNotifier() override;

    void show(const QString& summary, const QString& body) override;
    void withdraw() override;
    void onClicked(std::function<void()> clicked) override;

  private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

  private:
    struct Texts {
        QString summary;
        QString body;
    };
    void sendNext();
    void askCapabilities();
    void notify(const Texts& texts);
    void close();
    void whenAnswered(const QDBusPendingCall& call,
                      std::function<void(const QDBusPendingCall& answer)> answered);

    QDBusConnection bus_;
    std::function<void()> clicked_;
    // What the server shows next: these texts, or nothing once withdrawn.
    std::optional<Texts> wanted_;
    bool withdrawWanted_ = false;
    bool callOut_ = false;
    // Asked once: whether the server reads markup in a body, which the body's text is then
    // escaped for.
    std::optional<bool> bodyMarkup_;
    // The server's id of the notification it shows for us; 0 for none.
    uint id_ = 0;
};

}  // namespace kamiro
