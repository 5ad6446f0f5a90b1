// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace kamiro {

// The contact notice's path through its frame in timer ticks: down, a rest near the top, on out of
// the frame and again, 200 ticks a round. Positions are twips from the inner area's top left; the
// widgets only read them.
class ContactTicker {
  public:
    // Two headings, each over its address; CR LF line ends.
    static QString contactText(const QString& email, const QString& homePage);

    // Centres the measured strip across innerWidth; a wider one gets a negative left, cut equally.
    void start(int innerWidth, int stripWidth, int stripHeight);
    void tick();
    // tick(), ticks times.
    void advance(int ticks);
    // Ticks up to and including the first showing the strip at another pixel, rest and sub-pixel
    // ticks counted; at most a round.
    int ticksToNextChange() const;
    // The strip's top, in whole pixels from the inner area's.
    int shownTop() const;

    float stripLeft() const { return stripLeft_; }
    float stripTop() const { return stripTop_; }
    int stripWidth() const { return stripWidth_; }
    int stripHeight() const { return stripHeight_; }
    qint16 pauseTicks() const { return pauseTicks_; }

  private:
    int stripWidth_ = 0;
    int stripHeight_ = 0;
    // Single precision, as the window's coordinates; only exact multiples of 10 up to 1000 occur,
    // so == is safe.
    float stripLeft_ = 0.0f;
    float stripTop_ = 0.0f;
    qint16 pauseTicks_ = 0;
};

}  // namespace kamiro
