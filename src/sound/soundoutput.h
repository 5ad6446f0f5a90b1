// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace kamiro {

// The desktop's audio, or a test's record of the calls.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;

    // Ends the sound playing, if any.
    virtual void stop() = 0;
    // Returns at once; wave stays valid until the next stop.
    virtual void play(const QByteArray& wave) = 0;
};

}  // namespace kamiro
