// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

#include "notifier.h"

class QDBusPendingCall;

namespace kamiro {

// Notifies through org.freedesktop.Notifications on the session bus. Calls are asynchronous, one
// out at a time, only the latest request waiting meanwhile: a hung server holds up only the
// notification, and a replacement knows the server's id. Without bus or server calls fail quietly;
// the next show tries again.
class DesktopNotifier final : public QObject, public Notifier {
    Q_OBJECT

  public:
    // As in the menu entry.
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
    // What to show next; nothing once withdrawn.
    std::optional<Texts> wanted_;
    bool withdrawWanted_ = false;
    bool callOut_ = false;
    // Asked once: whether bodies are markup, and so escaped.
    std::optional<bool> bodyMarkup_;
    // The server's id of our notification; 0 for none.
    uint id_ = 0;
};

}  // namespace kamiro
