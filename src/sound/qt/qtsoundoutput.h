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

// Plays WAVE images from memory on the desktop's default audio output. Without an audio
// output, or with an image it cannot play, it stays silent and says nothing.
class QtSoundOutput final : public SoundOutput {
  public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    void stop() override;
    void play(const QByteArray& wave) override;

  private:
    const std::optional<WaveImage>& imageOf(const QByteArray& wave);
    bool openSink(const QAudioFormat& format);

    // Asked once and then told of changes: looking for a device at every chat line would cost
    // the hot path a round trip to the sound server.
    QMediaDevices devices_;
    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;  // for the device and format of the last sound
    // The last image and what it holds: the notification plays the same image every time, so
    // it is read once, not at every chat line.
    QByteArray wave_;
    std::optional<WaveImage> image_;
    QBuffer samples_;
};

}  // namespace kamiro
