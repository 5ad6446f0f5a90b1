// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A host without a window or an event loop: a thread with a blocking socket on 127.0.0.1 that
// takes one participant, waits for its join and then sends it the bytes it was given as fast
// as TCP takes them. The connection stays open until finish(), so that the participant does not
// see the host go while it still works through what it received.
class RawHost {
  public:
    // Listens on a free port of 127.0.0.1.
    RawHost();
    ~RawHost();
    RawHost(const RawHost&) = delete;
    RawHost& operator=(const RawHost&) = delete;

    int port() const { return port_; }

    // Starts the thread that accepts, waits for the join and sends bytes.
    void start(std::string bytes);
    // Closes the connection and ends the thread.
    void finish();

    // Steady-clock nanoseconds, 0 until then: the first byte handed to the socket, and the
    // kernel's taking of the last one.
    std::int64_t firstSendNs() const { return firstSendNs_.load(); }
    std::int64_t lastSendNs() const { return lastSendNs_.load(); }
    std::int64_t bytesSent() const { return bytesSent_.load(); }
    // Why the thread gave up, empty while all is well.
    std::string failure() const;

  private:
    void run(std::string bytes);
    bool awaitJoin(int fd);
    void fail(const char* what);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> connection_{-1};
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> firstSendNs_{0};
    std::atomic<std::int64_t> lastSendNs_{0};
    std::atomic<std::int64_t> bytesSent_{0};
    std::atomic<const char*> failure_{nullptr};
    std::thread thread_;
};
