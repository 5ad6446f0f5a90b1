// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAudioDevice>
#include <QBuffer>
#include <QMediaDevices>
#include <memory>
#include <optional>

#include "soundoutput.h"
#include "waveimage.h"

class QAudioFormat;
class QAudioSink;

namespace kamiro {

// Plays in-memory WAVE images on the default output; without one, or with an image it cannot play,
// it is silent and reports nothing.
class QtSoundOutput final : public SoundOutput {
  public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    void stop() override;
    void play(const QByteArray& wave) override;

  private:
    const std::optional<WaveImage>& imageOf(const QByteArray& wave);
    bool openSink(const QAudioFormat& format);

    // Asked once, then told of changes: a lookup per line would cost a sound-server round trip.
    QMediaDevices devices_;
    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;  // the last sound's device and format
    // The last image, parsed: the same one plays every time, so it is read once, not per line.
    QByteArray wave_;
    std::optional<WaveImage> image_;
    QBuffer samples_;
};

}  // namespace kamiro
