// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "servicerecord.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace kamiro {

namespace {

// Writes and reads the two things a host announces, its instance name and its text record, with
// functions that keep no state between calls. On the writing side cutToBytes fits names into the
// byte limits and the free places are clamped to the range the reader accepts. On the reading side
// each value is checked by its own helper, and one that fails leaves its field empty without
// spoiling the other.
const QByteArray kVersionItem = QByteArrayLiteral("txtvers=1");
const QByteArray kHandleKey = QByteArrayLiteral("handle");
const QByteArray kFreeKey = QByteArrayLiteral("free");

qsizetype utf8Size(QStringView text) {
    return text.toUtf8().size();
}

// Decimal digits only, no sign or blank, at most 50.
std::optional<int> readFreePlaces(const QByteArray& value) {
    // Two digits are enough for 50, and the limit keeps toInt from overflowing. "07" reads as 7,
    // while "007" is refused.
    if (value.isEmpty() || value.size() > 2) {
        return std::nullopt;
    }
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    const int n = value.toInt();
    if (n > ServiceRecord::kMostFreePlaces) {
        return std::nullopt;
    }
    return n;
}

// Valid, non-empty UTF-8.
std::optional<QString> readHandle(const QByteArray& value) {
    // Stateless makes a sequence broken off at the end an error; otherwise the decoder would hold
    // it back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(value);
    if (decoder.hasError() || text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

QString ServiceRecord::cutToBytes(const QString& text, int bytes) {
    if (utf8Size(text) <= bytes) {
        return text;
    }
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype used = 0;
    // toNextBoundary gives -1 after the end. Cutting "日本" to 4 bytes, used goes from 3 to 6, so
    // the loop stops with kept at 1 and the result is "日".
    for (qsizetype next = characters.toNextBoundary(); next > 0;
         next = characters.toNextBoundary()) {
        used += utf8Size(QStringView(text).sliced(kept, next - kept));
        if (used > bytes) {
            break;
        }
        kept = next;
    }
    return text.left(kept);
}

QString ServiceRecord::instanceName(const QString& handle, const QString& machine) {
    const QString ownHandle = cutToBytes(handle, kLabelLimit);
    if (machine.isEmpty()) {
        return ownHandle;
    }
    const QString open = QStringLiteral(" (");
    const QString close = QStringLiteral(")");
    // A handle of 8 bytes leaves 63 - 8 - 2 - 1 = 52 for the machine; one of 60 or more leaves
    // none and stands alone.
    const qsizetype room = kLabelLimit - utf8Size(ownHandle) - utf8Size(open) - utf8Size(close);
    const QString machinePart = room > 0 ? cutToBytes(machine, int(room)) : QString();
    // Even with room left, the machine's first character may be too wide for it; this avoids empty
    // parentheses.
    if (machinePart.isEmpty()) {
        return ownHandle;
    }
    return ownHandle + open + machinePart + close;
}

QString ServiceRecord::handleOfInstance(const QString& instanceName) {
    static const QRegularExpression renamed(QStringLiteral(" #\\d+$"));
    QString name = instanceName;
    // The number goes first, since it hides the closing parenthesis: "Ann (pc) #2" becomes "Ann
    // (pc)", then "Ann".
    name.remove(renamed);
    const qsizetype open = name.lastIndexOf(QStringLiteral(" ("));
    // The last " (" is the machine's, so "Ann (x) (pc)" keeps "Ann (x)". One at position 0 is
    // left, as cutting there would leave no handle.
    if (open > 0 && name.endsWith(u')')) {
        name.truncate(open);
    }
    return name;
}

QList<QByteArray> ServiceRecord::txtRecord(const QString& handle, int freePlaces) {
    const QByteArray handlePrefix = kHandleKey + '=';
    // The limit covers the whole item: "handle=" takes 7 bytes, leaving 248.
    const QString fitting = cutToBytes(handle, kItemLimit - int(handlePrefix.size()));
    const int places = std::clamp(freePlaces, 0, kMostFreePlaces);
    return {kVersionItem, handlePrefix + fitting.toUtf8(),
            kFreeKey + '=' + QByteArray::number(places)};
}

ServiceRecord::Contents ServiceRecord::readTxt(const QList<QByteArray>& items) {
    Contents contents;
    bool handleSeen = false;
    bool freeSeen = false;
    for (const QByteArray& item : items) {
        // A bare key has no value; an item without a key is skipped.
        const qsizetype equals = item.indexOf('=');
        if (equals == 0 || item.isEmpty()) {
            continue;
        }
        const QByteArray key = (equals < 0 ? item : item.first(equals)).toLower();
        const std::optional<QByteArray> value = equals < 0 || item.size() > kItemLimit
                                                    ? std::nullopt
                                                    : std::optional(item.sliced(equals + 1));
        if (key == kHandleKey && !handleSeen) {
            // Marked even if the value turns out unreadable, so a later duplicate cannot replace
            // it. The same holds for free: "free=x" followed by "free=5" stays unknown.
            handleSeen = true;
            contents.handle = value ? readHandle(*value) : std::nullopt;
        } else if (key == kFreeKey && !freeSeen) {
            freeSeen = true;
            contents.freePlaces = value ? readFreePlaces(*value) : std::nullopt;
        }
    }
    return contents;
}

}  // namespace kamiro
