// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace kamiro {

// Runs an action at most once in every interval. A request that comes after a quiet interval is
// carried out at once; the requests inside an interval are carried out together at its end, as
// one run however many came.
class Pacer {
  public:
    Pacer(std::chrono::milliseconds interval, std::function<void()> action);

    void request();

  private:
    void onIntervalEnd();

    std::function<void()> action_;
    QTimer interval_;
    bool pending_ = false;
};

}  // namespace kamiro
