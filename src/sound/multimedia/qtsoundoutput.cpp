// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtsoundoutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace kamiro {

namespace {

// WAVE stores 8-bit samples unsigned and 16-bit samples signed, which fixes the sample format.
// Other depths give nullopt, and play then stays silent.
std::optional<QAudioFormat> formatOf(const WaveImage& wave) {
    QAudioFormat format;
    format.setChannelCount(wave.channels);
    format.setSampleRate(wave.sampleRate);
    switch (wave.bitsPerSample) {
        case 8:
            format.setSampleFormat(QAudioFormat::UInt8);
            break;
        case 16:
            format.setSampleFormat(QAudioFormat::Int16);
            break;
        default:
            return std::nullopt;
    }
    return format;
}

}  // namespace

QtSoundOutput::QtSoundOutput() : device_(QMediaDevices::defaultAudioOutput()) {
    // The old sink is tied to the old device, so it is dropped and the next play opens one on the
    // new default. A sound playing at that moment is cut off. samples_ is the connection's context
    // object, which ends the connection with it.
    QObject::connect(&devices_, &QMediaDevices::audioOutputsChanged, &samples_, [this] {
        stop();
        sink_.reset();
        device_ = QMediaDevices::defaultAudioOutput();
    });
}

// samples_ is destroyed before sink_, so the sink must stop reading from it first.
QtSoundOutput::~QtSoundOutput() {
    stop();
}

// The sink stops before its source closes. The sink itself is kept for reuse.
void QtSoundOutput::stop() {
    if (sink_ != nullptr) {
        sink_->stop();
    }
    samples_.close();
}

// stop must come first: QBuffer ignores setData while it is open.
void QtSoundOutput::play(const QByteArray& wave) {
    stop();
    const std::optional<WaveImage>& image = imageOf(wave);
    if (!image) {
        return;
    }
    const std::optional<QAudioFormat> format = formatOf(*image);
    if (!format || !openSink(*format)) {
        return;
    }
    samples_.setData(image->samples);
    samples_.open(QIODevice::ReadOnly);
    sink_->start(&samples_);
}

const std::optional<WaveImage>& QtSoundOutput::imageOf(const QByteArray& wave) {
    // Compares the buffer's address and size, not its contents, so equal bytes in another buffer
    // are parsed again. Keeping wave_ holds the buffer alive, so its address cannot be reused for
    // other data. A failed parse is remembered too.
    if (!wave.isSharedWith(wave_)) {
        wave_ = wave;
        image_ = WaveImage::parse(wave);
    }
    return image_;
}

bool QtSoundOutput::openSink(const QAudioFormat& format) {
    if (sink_ != nullptr && sink_->format() == format) {
        return true;
    }
    // Dropped before the checks, so a false return leaves no sink of another format.
    sink_.reset();
    if (device_.isNull() || !device_.isFormatSupported(format)) {
        return false;
    }
    sink_ = std::make_unique<QAudioSink>(device_, format);
    return true;
}

}  // namespace kamiro
