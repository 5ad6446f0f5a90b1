// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "waveimage.h"

#include <QtEndian>

namespace kamiro {

namespace {

constexpr quint16 kPcm = 1;

// Callers check that the bytes are there; at itself may be unaligned.
quint32 word32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 word16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

}  // namespace

std::optional<WaveImage> WaveImage::parse(const QByteArray& image) {
    // The 12-byte header is RIFF, a length that is not checked here, and WAVE.
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<WaveImage> wave;
    bool haveFormat = false;
    // Chunks follow each other, padded to even lengths.
    for (qsizetype at = 12; at + 8 <= image.size();) {
        const QByteArray id = image.mid(at, 4);
        const qsizetype length = word32(image, at + 4);
        const qsizetype body = at + 8;
        // Compared by subtraction, so a huge length cannot overflow a sum. A truncated chunk
        // rejects the whole image.
        if (length > image.size() - body) {
            return std::nullopt;
        }
        if (id == "fmt " && length >= 16) {
            if (word16(image, body) != kPcm) {
                return std::nullopt;
            }
            wave.emplace();
            wave->channels = word16(image, body + 2);
            wave->sampleRate = static_cast<int>(word32(image, body + 4));
            wave->bitsPerSample = word16(image, body + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            wave->samples = image.mid(body, length);
            return wave;
        }
        // A length of 5 moves on by 6. A missing last pad byte only ends the loop.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

}  // namespace kamiro
