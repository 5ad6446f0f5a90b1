// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The framer on any bytes, split into reads at any points and times. Input: the role whose codes
// are known, then reads, each a length and a time step from the end and that many bytes from the
// front.

#include <fuzzer/FuzzedDataProvider.h>

#include <QList>

#include "framer.h"
#include "fuzzcheck.h"
#include "messagecode.h"

using namespace kamiro;
using kamiro::fuzz::require;

namespace {

struct Read {
    QByteArray bytes;
    qint64 step = 0;
};

struct Outcome {
    QList<WireMessage> messages;
    qint64 skipped = 0;
};

// The framer's promises for any stream read in any way.
void checkOutcome(const Outcome& outcome, qsizetype streamSize, Framer::KnowsCode knowsCode) {
    qsizetype inMessages = 0;
    for (const WireMessage& m : outcome.messages) {
        require(knowsCode(m.code), "a message carries a code that is not handled");
        require(carriesText(m.code) || m.text.isEmpty(), "a code without text has a text");
        for (char byte : m.text) {
            require(static_cast<unsigned char>(byte) >= 0x20, "a text holds a byte below 0x20");
        }
        inMessages += 2 + m.text.size();
    }
    require(inMessages + outcome.skipped == streamSize,
            "a byte is neither in a message nor counted as skipped");
}

Outcome fedWhole(const QByteArray& stream, Framer::KnowsCode knowsCode) {
    Framer framer(knowsCode);
    Outcome outcome;
    outcome.messages = framer.feed(stream, 0);
    outcome.messages += framer.finish();
    outcome.skipped = framer.skippedBytes();
    return outcome;
}

// All reads within the quiet time: nothing expires, and the split changes no message.
Outcome fedWithinQuietTime(const QList<Read>& reads, Framer::KnowsCode knowsCode) {
    Framer framer(knowsCode);
    Outcome outcome;
    qint64 now = 0;
    for (const Read& read : reads) {
        now += read.step % Framer::kTextQuietMs;
        require(framer.expire(now).isEmpty(), "a text expired before its quiet time");
        outcome.messages += framer.feed(read.bytes, now);
    }
    outcome.messages += framer.finish();
    outcome.skipped = framer.skippedBytes();
    return outcome;
}

// Reads at any times; expire() runs at each deadline passed between them, as the endpoint's timer
// does.
Outcome fedAtAnyTime(const QList<Read>& reads, qsizetype streamSize, Framer::KnowsCode knowsCode) {
    Framer framer(knowsCode);
    Outcome outcome;
    qint64 now = 0;
    const auto expireUntil = [&](qint64 until) {
        // Each expiry completes a message, so this ends within the bytes held.
        for (qsizetype rounds = 0;; ++rounds) {
            const auto due = framer.deadline();
            if (!due || *due > until) {
                return;
            }
            require(rounds <= streamSize, "expire() at the deadline completes nothing");
            outcome.messages += framer.expire(*due);
        }
    };
    for (const Read& read : reads) {
        now += read.step;
        expireUntil(now);
        outcome.messages += framer.feed(read.bytes, now);
    }
    expireUntil(now + Framer::kCodeQuietMs + Framer::kTextQuietMs);
    const qint64 skippedBeforeFinish = framer.skippedBytes();
    outcome.messages += framer.finish();
    outcome.skipped = framer.skippedBytes();
    require(outcome.skipped - skippedBeforeFinish <= 1, "finish() dropped more than one byte");
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const Framer::KnowsCode knowsCode = input.ConsumeBool() ? hostKnowsCode : participantKnowsCode;
    QList<Read> reads;
    QByteArray stream;
    while (input.remaining_bytes() > 0) {
        Read read;
        const auto length = input.ConsumeIntegralInRange<size_t>(0, 80);
        read.step = input.ConsumeIntegralInRange<qint64>(0, 2 * Framer::kCodeQuietMs);
        const std::string bytes = input.ConsumeBytesAsString(length);
        read.bytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        stream += read.bytes;
        reads.append(read);
    }

    const Outcome whole = fedWhole(stream, knowsCode);
    checkOutcome(whole, stream.size(), knowsCode);

    const Outcome split = fedWithinQuietTime(reads, knowsCode);
    checkOutcome(split, stream.size(), knowsCode);
    require(split.messages == whole.messages, "a split within the quiet time changed the messages");

    checkOutcome(fedAtAnyTime(reads, stream.size(), knowsCode), stream.size(), knowsCode);
    return 0;
}
