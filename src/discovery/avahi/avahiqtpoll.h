// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-common/watch.h>

#include <QObject>
#include <unordered_set>

namespace kamiro {

// The responder's client library run on Qt's own event loop: each watch is a socket notifier
// for reading and one for writing, enabled only for what the library waits for, and each
// timeout a single-shot timer, stopped while the library has it disabled. Nothing runs on a
// thread of its own and nothing wakes the program while nothing happens.
//
// The library may free a watch or a timeout from inside that one's own callback (a client that
// ends while it reads): then it goes once the callback has returned, and its notifiers and
// timer only at the event loop's next turn, after the signal that called them is done.
class AvahiQtPoll final {
  public:
    AvahiQtPoll();
    // Frees what the library left; free its clients first.
    ~AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll&) = delete;
    AvahiQtPoll& operator=(const AvahiQtPoll&) = delete;

    // What the library's clients are made with.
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
    // The parent of every notifier and timer, so that those whose deletion still waits for
    // the event loop go with the poll.
    QObject owner_;
    std::unordered_set<AvahiWatch*> watches_;
    std::unordered_set<AvahiTimeout*> timeouts_;
};

}  // namespace kamiro
