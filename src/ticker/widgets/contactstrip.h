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

// The contact ticker as a window shows it: the frame's inner area, which clips the strip
// sliding through it, and the timer that moves the strip. The notice is
// printed into the strip's picture once; a tick only moves the strip, and only when that
// changes the pixel it shows at. Both the area and the strip paint opaque, so a move repaints
// nothing outside the frame's inner area.
//
// The strip moves as a tick every 10 ms would move it, but the program is woken only when it
// comes to another pixel: the timer sleeps through the rest and through the ticks that move it
// by less than a pixel, and does not run at all while the window is hidden or minimized. A
// wake-up takes the ticks up to that change at once; coming late, it delays the strip as a
// late tick does, and makes up nothing.
class ContactStrip final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kInterval = 10;  // milliseconds a tick

    // The object names the window gives the strip and its timer.
    struct ObjectNames {
        const char* strip;
        const char* timer;
    };

    // Covers the frame's inner area, leaving its border alone, and prints the notice in the
    // font. The timer runs from when the area is shown.
    ContactStrip(QFrame* frame, const QString& text, const QFont& font, const ObjectNames& names);

    const ContactTicker& ticker() const { return ticker_; }
    QLabel* strip() const { return strip_; }

    // One tick of the cycle, shown.
    void tick();
    // What the timer does when it comes due: the ticks up to the strip's next pixel, shown, and
    // the timer set for the change after.
    void wake();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Hidden or minimized, the strip stops where it is; shown again, it goes on from there.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Watches the window for being minimized: a window minimized by the program may stay
    // exposed where no window manager takes it off the screen.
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
