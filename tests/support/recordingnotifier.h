// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include "notifier.h"

namespace kamiro::test {

// Records every call in order ("show|summary|body", "withdraw") and clicks the notification on the
// test's word.
class RecordingNotifier final : public Notifier {
  public:
    void show(const QString& summary, const QString& body) override;
    void withdraw() override;
    void onClicked(std::function<void()> clicked) override;

    // The user clicks the notification.
    void click();

    QStringList calls;

  private:
    std::function<void()> clicked_;
};

}  // namespace kamiro::test
