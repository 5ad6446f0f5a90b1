// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linenotification.h"

#include "notifier.h"
#include "texts.h"

namespace kamiro {

namespace {

const QString kHandleEnd = QStringLiteral(">>");

// Drops control characters, which a notification server may act on; a guard, as a decoded wire line
// holds none.
QString withoutControls(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            out.append(c);
        }
    }
    return out;
}

}  // namespace

LineNotification::LineNotification(Notifier& notifier)
    : notifier_(notifier), pacer_(kUpdateInterval, [this] { update(); }) {}

void LineNotification::lineArrived(const QString& line) {
    ++count_;
    lastLine_ = line;
    pacer_.request();
}

void LineNotification::seen() {
    count_ = 0;
    lastLine_.clear();
    if (std::exchange(shown_, false)) {
        notifier_.withdraw();
    }
}

void LineNotification::update() {
    // Nothing to say once the user has seen the lines.
    if (count_ == 0) {
        return;
    }
    const Texts texts = textsOf(lastLine_, count_);
    notifier_.show(texts.summary, texts.body);
    shown_ = true;
}

LineNotification::Texts LineNotification::textsOf(const QString& line, int count) {
    const qsizetype handleEnd = line.indexOf(kHandleEnd);
    const QStringView handle = handleEnd < 0 ? QStringView() : QStringView(line).left(handleEnd);
    const QStringView said =
        handleEnd < 0 ? QStringView(line) : QStringView(line).mid(handleEnd + kHandleEnd.size());
    QString body = texts::shortened(withoutControls(said), kLongestBody);
    if (count > 1) {
        body = texts::newLines(count) + u'\n' + body;
    }
    return {texts::notificationSummary(withoutControls(handle)), body};
}

}  // namespace kamiro
