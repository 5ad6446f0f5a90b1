// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contactstrip.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "twips.h"

namespace kamiro {

namespace {

const QColor kBack(0, 0, 255);
const QColor kInk(255, 255, 255);

// Lines without ends; the last end opens no empty line.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// Lines start at the left; leading blanks indent headings.
QPixmap print(const QStringList& lines, const QFont& font, const QFontMetrics& metrics,
              const QSize& size, qreal ratio) {
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(kBack);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(kInk);
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(0, i * metrics.lineSpacing() + metrics.ascent(), lines[i]);
    }
    return picture;
}

}  // namespace

ContactStrip::ContactStrip(QFrame* frame, const QString& text, const QFont& font,
                           const ObjectNames& names)
    : QWidget(frame), strip_(new QLabel(this)), wakeTimer_(new QTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(frame->contentsRect());
    strip_->setObjectName(QLatin1String(names.strip));
    strip_->setAttribute(Qt::WA_OpaquePaintEvent);
    strip_->setFont(font);
    start(text);

    wakeTimer_->setObjectName(QLatin1String(names.timer));
    wakeTimer_->setSingleShot(true);
    // A coarse timer may fire early, showing a change before its tick.
    wakeTimer_->setTimerType(Qt::PreciseTimer);
    connect(wakeTimer_, &QTimer::timeout, this, &ContactStrip::wake);
}

void ContactStrip::start(const QString& text) {
    const QStringList lines = linesOf(text);
    const QFontMetrics metrics = strip_->fontMetrics();
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const int height = static_cast<int>(lines.size()) * metrics.lineSpacing();
    ticker_.start(twips::fromPixels(this->width()), twips::fromPixels(width),
                  twips::fromPixels(height));

    const QSize size(twips::toPixels(ticker_.stripWidth()), twips::toPixels(ticker_.stripHeight()));
    strip_->setPixmap(print(lines, strip_->font(), metrics, size, devicePixelRatio()));
    strip_->resize(size);
    place();
    strip_->show();
}

void ContactStrip::tick() {
    ticker_.tick();
    place();
}

void ContactStrip::wake() {
    ticker_.advance(ticker_.ticksToNextChange());
    place();
    sleepUntilNextChange();
}

// From now, not from the last due time: a late wake-up delays the rest.
void ContactStrip::sleepUntilNextChange() {
    sleepTicks_ = ticker_.ticksToNextChange();
    asleep_.start();
    wakeTimer_->start(sleepTicks_ * kInterval);
}

void ContactStrip::showEvent(QShowEvent* /*event*/) {
    shown_ = true;
    window()->installEventFilter(this);
    followWindow();
}

void ContactStrip::hideEvent(QHideEvent* /*event*/) {
    shown_ = false;
    followWindow();
}

bool ContactStrip::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        followWindow();
    }
    return false;
}

// Runs while visible: shown, window not minimized.
void ContactStrip::followWindow() {
    const bool run = shown_ && !window()->isMinimized();
    if (run && !wakeTimer_->isActive()) {
        sleepUntilNextChange();
    } else if (!run && wakeTimer_->isActive()) {
        stopWhereItIs();
    }
}

// Keeps the ticks slept through, short of their change, which waits until the window shows.
void ContactStrip::stopWhereItIs() {
    wakeTimer_->stop();
    const qint64 passed = asleep_.elapsed() / kInterval;
    ticker_.advance(static_cast<int>(std::min<qint64>(passed, sleepTicks_ - 1)));
}

// Whole pixels only: a 10-twip step is two thirds of one, so every third tick of a slide stays put;
// the twips position is never rounded. Moving the opaque strip lets Qt shift the screen (under X,
// in the server) and paint only the uncovered row; repainting the area each step measured slower.
void ContactStrip::place() {
    const QPoint at(twips::toPixels(ticker_.stripLeft()), twips::toPixels(ticker_.stripTop()));
    if (at != strip_->pos()) {
        strip_->move(at);
    }
}

// Only what the strip uncovers, and the sides if narrower.
void ContactStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kBack);
}

}  // namespace kamiro
