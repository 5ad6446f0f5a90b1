// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

#include "wiremessage.h"

namespace kamiro {

// Cuts one connection's bytes into messages by the rule in docs/framing.md. Time is passed in: the
// framer is a plain function of bytes and clock readings.
class Framer {
  public:
    using KnowsCode = bool (*)(int code);

    // Quiet times that complete a pending text (reasons: docs/framing.md). After a text byte:
    static constexpr qint64 kTextQuietMs = 10;
    // The least one TCP segment is taken to carry:
    static constexpr qsizetype kSegmentBytes = 1400;
    // After a text byte, when the text, or the run of reads without a kTextQuietMs break, exceeds
    // kSegmentBytes:
    static constexpr qint64 kCutTextQuietMs = 250;
    // After a text-bearing code whose text has not begun:
    static constexpr qint64 kCodeQuietMs = 300;
    // A longer text gives up the connection. Why this size: docs/host-rules.md, "Reading only what
    // can be taken".
    static constexpr qsizetype kMaxTextBytes = qsizetype(128) << 10;

    explicit Framer(KnowsCode knowsCode);

    QList<WireMessage> feed(QByteArrayView bytes, qint64 nowMs);
    // Messages the quiet line has completed by nowMs.
    QList<WireMessage> expire(qint64 nowMs);
    // At the connection's end: what is held completes.
    QList<WireMessage> finish();
    // When expire() completes something if no bytes come.
    std::optional<qint64> deadline() const;
    bool overflowed() const { return overflowed_; }
    // Bytes searched for text ends; a text arriving in many reads is searched once.
    qint64 scannedBytes() const { return scannedBytes_; }
    // Bytes in no message: skipped to find a code, or a lone byte left at finish().
    qint64 skippedBytes() const { return skipped_; }

  private:
    void cut(QList<WireMessage>& out, bool quiet);
    std::optional<qsizetype> textEnd(bool quiet);
    qsizetype held() const { return buffer_.size() - start_; }
    qint64 quietTime() const;

    KnowsCode knowsCode_;
    QByteArray buffer_;
    qsizetype start_ = 0;    // first byte not yet taken
    qsizetype scanned_ = 0;  // text bytes before this index hold no code
    qint64 lastArrival_ = 0;
    qsizetype runBytes_ = 0;  // fed since the last break of kTextQuietMs
    bool overflowed_ = false;
    qint64 scannedBytes_ = 0;
    qint64 skipped_ = 0;
};

}  // namespace kamiro
