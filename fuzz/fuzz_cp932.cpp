// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The CP932 codec on any bytes, and on the input as text (UTF-16 or UTF-8, by its first byte)
// encoded as a chat line and as WireMessage::encode would: each decodes to itself, with "?" for
// characters without a CP932 form.

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>
#include <cstring>

#include "chatline.h"
#include "cp932.h"
#include "fuzzcheck.h"
#include "wiremessage.h"

using namespace kamiro;
using kamiro::fuzz::require;

namespace {

// The expected round trip, a character at a time through the converter: one it cannot encode alone
// (an unpaired surrogate) or that reads back as another becomes "?".
QString expectedRoundTrip(QStringView text) {
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = text.sliced(i, pair ? 2 : 1);
        QStringEncoder encoder("windows-31j");
        const QByteArray bytes = encoder.encode(character);
        QStringDecoder decoder("windows-31j");
        const QString back = decoder.decode(bytes);
        if (encoder.hasError() || bytes.isEmpty() || character[0].isSurrogate() != pair ||
            decoder.hasError() || back != character) {
            out += u'?';
        } else {
            out += character;
        }
        i += character.size();
    }
    return out;
}

void checkSent(const QString& text) {
    const QByteArray bytes = Cp932::encode(text);
    for (char byte : bytes) {
        require(static_cast<unsigned char>(byte) >= 0x20, "a sent text holds a byte below 0x20");
    }
    require(Cp932::decode(bytes) == expectedRoundTrip(text),
            "decoding the encoded text does not give the text back");
}

QString textOf(const uint8_t* data, size_t size) {
    if (size == 0) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    if (data[0] & 1) {
        return QString::fromUtf8(bytes, length);
    }
    // Copied, not cast: the input is not aligned for 16-bit units.
    QString units(length / 2, Qt::Uninitialized);
    std::memcpy(units.data(), bytes, static_cast<size_t>(units.size()) * sizeof(QChar));
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString decoded = Cp932::decode(bytes);
    require(!decoded.contains(QChar(0x1A)), "decoding left the converter's error mark");

    const QString input = textOf(data, size);
    // A chat line as either role builds it; the handle is typed text too.
    const qsizetype cut = input.size() / 3;
    const QString handle = Cp932::withoutControls(input.first(cut));
    if (const auto line = ChatLine::compose(handle, input.sliced(cut))) {
        require(Cp932::withoutControls(*line) == *line, "a chat line keeps a control character");
        checkSent(*line);
    }
    // Controls removed, as WireMessage::encode does.
    const QString text = Cp932::withoutControls(input);
    checkSent(text);
    require(WireMessage::encode(MSG_CHAT, input).sliced(2) == Cp932::encode(text),
            "a message's text is not the encoded text without its controls");
    return 0;
}
