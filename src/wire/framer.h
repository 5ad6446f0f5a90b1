#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

#include "wiremessage.h"

namespace kamiro {

// Cuts the byte stream of one connection into messages. The wire has no lengths, but no text
// byte is below 0x20 and every code's high byte is 0x00, 0x03, 0x05, 0x09 or 0x0B, so a text
// ends where the next code begins. A text that nothing follows is complete once the line has
// been quiet for a while: briefly for a text that came within one segment, longer for one that a
// stall between segments may have cut. Time is passed in, so the framer is a plain function of
// bytes and clock readings.
class Framer {
  public:
    using Handles = bool (*)(int code);

    // Quiet time after which a text that nothing has followed is taken as complete.
    static constexpr qint64 kTextQuietMs = 10;
    // What one TCP segment carries on a LAN, with room to spare: 1,460 bytes on Ethernet, 1,448
    // with timestamps. A peer writes a message in one write, so a pause can fall inside one only
    // where the write spanned segments, and the bytes before the pause came as a full segment.
    static constexpr qsizetype kSegmentBytes = 1400;
    // Quiet time for a text that a stalled segment may have cut: the text so far, or the run of
    // bytes that came up to its last one with no break of kTextQuietMs, is longer than
    // kSegmentBytes. The run counts reads, not segments: an endpoint may read what came
    // together in several pieces, or late.
    static constexpr qint64 kCutTextQuietMs = 250;
    // Quiet time after a text-bearing code whose text has not begun: a peer that writes the
    // code and the text separately can leave a gap this long between them.
    static constexpr qint64 kCodeQuietMs = 300;
    // A text longer than this is not a chat line; the connection is given up. The input boxes
    // take at most 32,767 characters, two bytes each at most, after a handle of 8: a line of
    // 65,552 bytes. Twice that leaves room; more only a peer that means harm sends, and laying
    // out a line in the chat log costs about 1.3 ms a KiB, so a line of a megabyte held every
    // window of the room up for more than a second.
    static constexpr qsizetype kMaxTextBytes = qsizetype(128) << 10;

    explicit Framer(Handles handles);

    // Bytes that arrived at nowMs; returns the messages that they complete.
    QList<WireMessage> feed(QByteArrayView bytes, qint64 nowMs);
    // The messages that have become complete by nowMs because the line went quiet.
    QList<WireMessage> expire(qint64 nowMs);
    // The connection has ended: whatever is held completes as it stands.
    QList<WireMessage> finish();
    // When expire() has something to complete if no more bytes arrive.
    std::optional<qint64> deadline() const;
    // A text grew past kMaxTextBytes.
    bool overflowed() const { return overflowed_; }
    // Bytes looked at so far in the search for where texts end. A text that comes in many
    // reads is looked at once, not again with every read.
    qint64 scannedBytes() const { return scannedBytes_; }
    // The bytes that belonged to no message: those passed over to find the next code, and a
    // lone byte that finish() found.
    qint64 skippedBytes() const { return skipped_; }

  private:
    void cut(QList<WireMessage>& out, bool quiet);
    std::optional<qsizetype> textEnd(bool quiet);
    qsizetype held() const { return buffer_.size() - start_; }
    qint64 quietTime() const;

    Handles handles_;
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
