// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace kamiro {

// Runs an action at most once per interval. A request after a quiet interval runs at once; those
// inside one run together, once, at its end.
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
