#pragma once

#include <QAudioDevice>
#include <QBuffer>
#include <QMediaDevices>
#include <memory>

#include "soundoutput.h"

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
    bool openSink(const QAudioFormat& format);

    // Asked once and then told of changes: looking for a device at every chat line would cost
    // the hot path a round trip to the sound server.
    QMediaDevices devices_;
    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;  // for the device and format of the last sound
    QBuffer samples_;
};

}  // namespace kamiro
