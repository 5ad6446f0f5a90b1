// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace kamiro {

class SoundOutput;

// The chime for each chat line from the network; a new one cuts off the last, so two never overlap.
class NotificationSound {
  public:
    // In the resources as ":/WAVE/102".
    static constexpr int kSoundResourceId = 102;

    explicit NotificationSound(SoundOutput& output);

    void playIncoming();

    // A resource sound's WAVE image; empty if there is none.
    static QByteArray resource(int id);

  private:
    SoundOutput& output_;
    // Read once: it never changes, and the output may read it while it plays.
    const QByteArray soundBuffer_;
};

}  // namespace kamiro
