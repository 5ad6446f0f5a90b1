// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "contactticker.h"

class QFrame;
class QLabel;
class QTimer;

namespace kamiro {

// The ticker on screen: the frame's inner area, clipping the sliding strip, and its timer. The
// notice is printed into the strip once. Area and strip paint opaque, so a move repaints nothing
// outside.
//
// The strip moves as a 10 ms tick would, but the program wakes only when its pixel changes,
// sleeping through rest and sub-pixel ticks, and stops while the window is hidden or minimized. A
// wake-up takes the ticks up to that change at once; a late one delays the strip, making up
// nothing.
class ContactStrip final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kInterval = 10;  // milliseconds a tick

    struct ObjectNames {
        const char* strip;
        const char* timer;
    };

    // Covers the frame's inner area, not its border; prints text in font; runs once shown.
    ContactStrip(QFrame* frame, const QString& text, const QFont& font, const ObjectNames& names);

    const ContactTicker& ticker() const { return ticker_; }
    QLabel* strip() const { return strip_; }

    // One tick of the cycle, shown.
    void tick();
    // On the timer: ticks to the strip's next pixel, shown, and the timer set for the change after.
    void wake();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Hidden or minimized, the strip stops; shown, it goes on.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Watches for minimizing: without a window manager a minimized window may stay exposed.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void start(const QString& text);
    void place();
    void followWindow();
    void sleepUntilNextChange();
    void stopWhereItIs();

    ContactTicker ticker_;
    QLabel* strip_;
    QTimer* wakeTimer_;
    // Since the timer was set, and for how many ticks.
    QElapsedTimer asleep_;
    int sleepTicks_ = 0;
    bool shown_ = false;
};

}  // namespace kamiro
