// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framer.h"

#include <algorithm>

namespace kamiro {

namespace {

constexpr auto kFirstTextByte = static_cast<unsigned char>(0x20);

int codeAt(const QByteArray& bytes, qsizetype at) {
    const auto lo = static_cast<unsigned char>(bytes[at]);
    const auto hi = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<qint16>(static_cast<quint16>(lo | (hi << 8)));
}

// The first byte below 0x20 from `from` on, or the size.
qsizetype firstBelowText(const QByteArray& bytes, qsizetype from) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = begin + bytes.size();
    return std::find_if(begin + from, end, [](unsigned char b) { return b < kFirstTextByte; }) -
           begin;
}

}  // namespace

Framer::Framer(KnowsCode knowsCode) : knowsCode_(knowsCode) {}

QList<WireMessage> Framer::feed(QByteArrayView bytes, qint64 nowMs) {
    buffer_.append(bytes.data(), bytes.size());
    if (nowMs - lastArrival_ >= kTextQuietMs) {
        runBytes_ = 0;
    }
    runBytes_ += bytes.size();
    lastArrival_ = nowMs;
    QList<WireMessage> out;
    cut(out, false);
    return out;
}

QList<WireMessage> Framer::expire(qint64 nowMs) {
    QList<WireMessage> out;
    const auto due = deadline();
    if (due && nowMs >= *due) {
        cut(out, true);
    }
    return out;
}

QList<WireMessage> Framer::finish() {
    QList<WireMessage> out;
    cut(out, true);
    skipped_ += held();
    buffer_.clear();
    start_ = scanned_ = 0;
    return out;
}

std::optional<qint64> Framer::deadline() const {
    // After cut(), what is held is under two bytes, which wait without limit, or a text-bearing
    // code and its text so far.
    if (held() < 2) {
        return std::nullopt;
    }
    return lastArrival_ + quietTime();
}

// Only a text that may be cut between segments waits longer; waiting so for every text would slow
// every last line.
qint64 Framer::quietTime() const {
    const qsizetype text = held() - 2;
    if (text == 0) {
        return kCodeQuietMs;
    }
    return text > kSegmentBytes || runBytes_ > kSegmentBytes ? kCutTextQuietMs : kTextQuietMs;
}

// With quiet, the first pending text counts as complete.
void Framer::cut(QList<WireMessage>& out, bool quiet) {
    while (held() >= 2) {
        const int code = codeAt(buffer_, start_);
        if (!knowsCode_(code)) {
            start_ += 1;  // no code of ours here: resynchronise byte by byte
            ++skipped_;
            scanned_ = 0;
            continue;
        }
        if (!carriesText(code)) {
            out.append(WireMessage{static_cast<MessageCode>(code), {}});
            start_ += 2;
            continue;
        }
        const auto end = textEnd(quiet);
        if (!end) {
            break;
        }
        out.append(WireMessage{static_cast<MessageCode>(code),
                               buffer_.mid(start_ + 2, *end - start_ - 2)});
        start_ = *end;
        scanned_ = 0;
        quiet = false;
    }
    if (start_ == buffer_.size() || start_ > (qsizetype(1) << 16)) {
        buffer_.remove(0, start_);
        scanned_ = scanned_ > start_ ? scanned_ - start_ : 0;
        start_ = 0;
    }
}

// Where the text at start_ ends, if known yet.
std::optional<qsizetype> Framer::textEnd(bool quiet) {
    const qsizetype textStart = start_ + 2;
    const qsizetype from = std::max(textStart, scanned_);
    const qsizetype i = firstBelowText(buffer_, from);
    scannedBytes_ += std::min(i + 1, buffer_.size()) - from;
    if (i < buffer_.size()) {
        const auto byte = static_cast<unsigned char>(buffer_[i]);
        // 01 to 1F then 00 opens a leave notice; any other byte below 0x20 is the high byte of a
        // code that began one byte earlier.
        if (byte != 0 && i + 1 == buffer_.size() && !quiet) {
            scanned_ = i;
            return std::nullopt;  // the next byte decides
        }
        if (byte != 0 && i + 1 < buffer_.size() && buffer_[i + 1] == 0) {
            return i;
        }
        return std::max(i - 1, textStart);
    }
    scanned_ = buffer_.size();
    if (quiet) {
        return buffer_.size();
    }
    if (buffer_.size() - textStart > kMaxTextBytes) {
        overflowed_ = true;
    }
    return std::nullopt;
}

}  // namespace kamiro
