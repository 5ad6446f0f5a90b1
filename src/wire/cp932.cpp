// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace kamiro {

namespace {

constexpr const char* kCodecName = "windows-31j";
// The table maps this private-use character to 87 82, which decodes as "№", so it is sent as "?".
constexpr char16_t kOneWayCharacter = 0xF86F;

// An unmapped character gives FC FC and an error; such a text is encoded again a character (or
// surrogate pair) at a time.
QByteArray encodeEach(QStringView text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        QStringEncoder encoder(kCodecName);
        const QByteArray bytes = encoder.encode(text.mid(i, len));
        const bool noForm =
            encoder.hasError() || bytes.isEmpty() || text[i].unicode() == kOneWayCharacter;
        out += noForm ? QByteArray("?") : bytes;
        i += len;
    }
    return out;
}

// CP932 is ASCII on 0x20 to 0x7E, so such lines skip the converter: opening one looks its name up
// among all of ICU's.
bool isPrintableAscii(char16_t c) {
    return c >= 0x20 && c <= 0x7E;
}

}  // namespace

QByteArray Cp932::encode(QStringView text) {
    if (std::all_of(text.begin(), text.end(),
                    [](QChar c) { return isPrintableAscii(c.unicode()); })) {
        return text.toLatin1();
    }
    // An unpaired surrogate is dropped without error, and kOneWayCharacter would come back changed:
    // both go a character at a time.
    const bool careful = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.isSurrogate() || c.unicode() == kOneWayCharacter;
    });
    if (!careful) {
        QStringEncoder encoder(kCodecName);
        QByteArray bytes = encoder.encode(text);
        if (!encoder.hasError()) {
            return bytes;
        }
    }
    return encodeEach(text);
}

QString Cp932::decode(QByteArrayView bytes) {
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char b) { return isPrintableAscii(static_cast<unsigned char>(b)); })) {
        return QString::fromLatin1(bytes);
    }
    // The converter holds back a lone final lead byte; the trailing blank forces it out as invalid.
    // Invalid bytes and 7F become U+001A (CP932's own 1A decodes to U+001C), so every U+001A shows
    // as U+FFFD.
    QByteArray padded(bytes.data(), bytes.size());
    padded.append(' ');
    QStringDecoder decoder(kCodecName);
    QString text = decoder.decode(padded);
    text.chop(1);
    text.replace(QChar(0x1A), QChar(QChar::ReplacementCharacter));
    return text;
}

QString Cp932::withoutControls(QStringView text) {
    QString out;
    out.reserve(text.size());
    // DEL goes too: the table swaps it with 0x1C, which the wire cannot carry.
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) {
            out += c;
        }
    }
    return out;
}

}  // namespace kamiro
