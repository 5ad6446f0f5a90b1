// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A host without window or event loop: a thread with a blocking socket on 127.0.0.1 takes one
// participant, awaits its join, then sends the given bytes as fast as TCP takes them. It stays
// connected until finish(), so the participant does not see the host go while still reading.
class RawHost {
  public:
    // Listens on a free port of 127.0.0.1.
    RawHost();
    ~RawHost();
    RawHost(const RawHost&) = delete;
    RawHost& operator=(const RawHost&) = delete;

    int port() const { return port_; }

    // Starts the thread: accept, await the join, send.
    void start(std::string bytes);
    // Closes the connection and ends the thread.
    void finish();

    // Steady-clock ns, 0 until reached: first byte handed to the socket, and the kernel taking the
    // last.
    std::int64_t firstSendNs() const { return firstSendNs_.load(); }
    std::int64_t lastSendNs() const { return lastSendNs_.load(); }
    std::int64_t bytesSent() const { return bytesSent_.load(); }
    // Why the thread gave up; empty if it did not.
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
