// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <optional>

namespace kamiro {

// A RIFF WAVE image in memory, read far enough to play: the PCM format and the samples.
struct WaveImage {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    QByteArray samples;  // the data chunk

    // Nothing unless it is a whole, uncompressed PCM WAVE.
    static std::optional<WaveImage> parse(const QByteArray& image);
};

}  // namespace kamiro
