// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-common/watch.h>

#include <QObject>
#include <unordered_set>

namespace kamiro {

// The avahi client library on Qt's event loop: a watch is a read and a write notifier, enabled only
// for what the library waits for; a timeout a single-shot timer, stopped while disabled. No
// threads, no idle wake-ups.
//
// The library may free a watch or timeout inside its own callback (a client ending while it reads):
// it goes once the callback returns, its notifiers and timer at the loop's next turn.
class AvahiQtPoll final {
  public:
    AvahiQtPoll();
    // Frees what the library left; free its clients first.
    ~AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll&) = delete;
    AvahiQtPoll& operator=(const AvahiQtPoll&) = delete;

    // For making the library's clients.
    const AvahiPoll* api() const { return &api_; }

  private:
    static AvahiWatch* watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent events,
                                AvahiWatchCallback callback, void* userdata);
    static void watchUpdate(AvahiWatch* watch, AvahiWatchEvent events);
    static AvahiWatchEvent watchGetEvents(AvahiWatch* watch);
    static void watchFree(AvahiWatch* watch);
    static AvahiTimeout* timeoutNew(const AvahiPoll* api, const struct timeval* when,
                                    AvahiTimeoutCallback callback, void* userdata);
    static void timeoutUpdate(AvahiTimeout* timeout, const struct timeval* when);
    static void timeoutFree(AvahiTimeout* timeout);

    static void watchActivated(AvahiWatch* watch, AvahiWatchEvent event);
    static void timeoutFired(AvahiTimeout* timeout);
    static void destroy(AvahiWatch* watch);
    static void destroy(AvahiTimeout* timeout);

    AvahiPoll api_;
    // Parent of every notifier and timer, so those still awaiting deleteLater go with the poll.
    QObject owner_;
    std::unordered_set<AvahiWatch*> watches_;
    std::unordered_set<AvahiTimeout*> timeouts_;
};

}  // namespace kamiro
