// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace kamiro {

class SoundOutput;

// The short sound for every chat line that comes in from the network. A new one cuts off the
// one before and starts from the beginning, so two never sound over each other.
class NotificationSound {
  public:
    // The sound among the program's resources (":/WAVE/102").
    static constexpr int kSoundResourceId = 102;

    explicit NotificationSound(SoundOutput& output);

    void playIncoming();

    // The WAVE image of a sound in the program's resources; empty when there is none.
    static QByteArray resource(int id);

  private:
    SoundOutput& output_;
    // Read once: the image never changes, and the output may go on reading it while it plays.
    const QByteArray soundBuffer_;
};

}  // namespace kamiro
