// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "avahiqtpoll.h"

#include <avahi-common/timeval.h>

#include <QSocketNotifier>
#include <QTimer>

// Connects the avahi client library to Qt's event loop by filling in the table of functions the
// library calls to watch sockets and set timeouts. The library gets an AvahiWatch or AvahiTimeout
// from watchNew or timeoutNew and hands it back to update or free it; a notifier or timer that
// fires goes through watchActivated or timeoutFired to the stored callback. The running and freed
// flags join the two paths: a free made inside the object's own callback only marks it, and the
// function that made the call destroys it afterwards. The poll's two sets hold what the destructor
// must still delete.
struct AvahiWatch {
    kamiro::AvahiQtPoll* poll;
    int fd;
    AvahiWatchCallback callback;
    void* userdata;
    QSocketNotifier* reader;
    QSocketNotifier* writer;
    // Why the running callback was called; 0 outside one.
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    bool running = false;
    bool freed = false;
};

struct AvahiTimeout {
    kamiro::AvahiQtPoll* poll;
    AvahiTimeoutCallback callback;
    void* userdata;
    QTimer* timer;
    bool running = false;
    bool freed = false;
};

namespace kamiro {

namespace {

void enable(AvahiWatch* watch, AvahiWatchEvent events) {
    watch->reader->setEnabled(events & AVAHI_WATCH_IN);
    watch->writer->setEnabled(events & AVAHI_WATCH_OUT);
}

// The library gives a wall-clock time; a timer wants a delay.
void arm(QTimer* timer, const struct timeval* when) {
    if (!when) {
        timer->stop();
        return;
    }
    // avahi_age is now minus when, so a time still to come is negative. The delay is rounded up so
    // the timer does not fire early: 1500 µs ahead gives (1500 + 999) / 1000 = 2 ms. A time
    // already past gives 0, which fires at the loop's next turn.
    const AvahiUsec late = avahi_age(when);
    timer->start(late >= 0 ? 0 : int((-late + 999) / 1000));
}

}  // namespace

// The first field is the userdata that watchNew and timeoutNew cast back to the poll; the
// functions must follow in AvahiPoll's own field order.
AvahiQtPoll::AvahiQtPoll()
    : api_{this,       &watchNew,   &watchUpdate,   &watchGetEvents,
           &watchFree, &timeoutNew, &timeoutUpdate, &timeoutFree} {}

// Deletes the structs only. The notifiers and timers go with owner_, which is destroyed after this
// body.
AvahiQtPoll::~AvahiQtPoll() {
    for (AvahiWatch* watch : watches_) {
        delete watch;
    }
    for (AvahiTimeout* timeout : timeouts_) {
        delete timeout;
    }
}

AvahiWatch* AvahiQtPoll::watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent events,
                                  AvahiWatchCallback callback, void* userdata) {
    auto* poll = static_cast<AvahiQtPoll*>(api->userdata);
    auto* watch = new AvahiWatch{poll,
                                 fd,
                                 callback,
                                 userdata,
                                 new QSocketNotifier(fd, QSocketNotifier::Read, &poll->owner_),
                                 new QSocketNotifier(fd, QSocketNotifier::Write, &poll->owner_)};
    // A hang-up or error shows as readable; reading finds it.
    QObject::connect(watch->reader, &QSocketNotifier::activated, watch->reader,
                     [watch] { watchActivated(watch, AVAHI_WATCH_IN); });
    QObject::connect(watch->writer, &QSocketNotifier::activated, watch->writer,
                     [watch] { watchActivated(watch, AVAHI_WATCH_OUT); });
    // A QSocketNotifier starts out enabled, so the unwanted ones are switched off before the event
    // loop runs again.
    enable(watch, events);
    poll->watches_.insert(watch);
    return watch;
}

void AvahiQtPoll::watchUpdate(AvahiWatch* watch, AvahiWatchEvent events) {
    if (!watch->freed) {
        enable(watch, events);
    }
}

AvahiWatchEvent AvahiQtPoll::watchGetEvents(AvahiWatch* watch) {
    return watch->happened;
}

void AvahiQtPoll::watchFree(AvahiWatch* watch) {
    watch->freed = true;
    enable(watch, AvahiWatchEvent(0));
    if (!watch->running) {
        destroy(watch);
    }
}

void AvahiQtPoll::watchActivated(AvahiWatch* watch, AvahiWatchEvent event) {
    if (watch->freed) {
        return;
    }
    watch->happened = event;
    // Set before the call so that watchFree leaves the struct alive: the lines after the callback
    // still write to it and read freed.
    watch->running = true;
    watch->callback(watch, watch->fd, event, watch->userdata);
    watch->running = false;
    watch->happened = AvahiWatchEvent(0);
    if (watch->freed) {
        destroy(watch);
    }
}

void AvahiQtPoll::destroy(AvahiWatch* watch) {
    watch->poll->watches_.erase(watch);
    // One of these may be the sender of the signal being handled right now, so it must not be
    // deleted on the spot. watchFree has already disabled both.
    watch->reader->deleteLater();
    watch->writer->deleteLater();
    delete watch;
}

AvahiTimeout* AvahiQtPoll::timeoutNew(const AvahiPoll* api, const struct timeval* when,
                                      AvahiTimeoutCallback callback, void* userdata) {
    auto* poll = static_cast<AvahiQtPoll*>(api->userdata);
    auto* timeout = new AvahiTimeout{poll, callback, userdata, new QTimer(&poll->owner_)};
    timeout->timer->setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent.
    timeout->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timeout->timer, &QTimer::timeout, timeout->timer,
                     [timeout] { timeoutFired(timeout); });
    arm(timeout->timer, when);
    poll->timeouts_.insert(timeout);
    return timeout;
}

void AvahiQtPoll::timeoutUpdate(AvahiTimeout* timeout, const struct timeval* when) {
    if (!timeout->freed) {
        arm(timeout->timer, when);
    }
}

void AvahiQtPoll::timeoutFree(AvahiTimeout* timeout) {
    timeout->freed = true;
    timeout->timer->stop();
    if (!timeout->running) {
        destroy(timeout);
    }
}

void AvahiQtPoll::timeoutFired(AvahiTimeout* timeout) {
    timeout->running = true;
    // The callback may set a new time through timeoutUpdate; after it the timer is touched only if
    // the timeout was freed.
    timeout->callback(timeout, timeout->userdata);
    timeout->running = false;
    if (timeout->freed) {
        destroy(timeout);
    }
}

void AvahiQtPoll::destroy(AvahiTimeout* timeout) {
    timeout->poll->timeouts_.erase(timeout);
    timeout->timer->deleteLater();
    delete timeout;
}

}  // namespace kamiro
