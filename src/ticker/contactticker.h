// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace kamiro {

// The contact notice's way through its frame, counted in ticks of the window's timer: it slides
// down from the top, rests near the top, slides on until it has left the frame and starts at the
// top again, 200 ticks a round. Places are in twips from the top-left corner of the frame's inner
// area; the widgets that show it only read them.
class ContactTicker {
  public:
    // The notice: two headings, each over its address, every line ended by CR LF.
    static QString contactText(const QString& email, const QString& homePage);

    // Takes the strip's size as measured and centres it across the frame's inner width; a strip
    // wider than the frame gets a negative left edge and is cut equally on both sides.
    void start(int innerWidth, int stripWidth, int stripHeight);
    void tick();
    // As many ticks one after the other.
    void advance(int ticks);
    // The ticks from now until the first that shows the strip at another pixel: those of the
    // rest and those that move it by less than a pixel are counted in, the one that moves it
    // to another pixel too. At most a round.
    int ticksToNextChange() const;
    // Where the strip's top edge shows, in whole pixels from the top of the frame's inner area.
    int shownTop() const;

    float stripLeft() const { return stripLeft_; }
    float stripTop() const { return stripTop_; }
    int stripWidth() const { return stripWidth_; }
    int stripHeight() const { return stripHeight_; }
    qint16 pauseTicks() const { return pauseTicks_; }

  private:
    int stripWidth_ = 0;
    int stripHeight_ = 0;
    // Single precision, as the window's coordinates are. Only multiples of 10 up to 1000 occur,
    // all exact, so comparing them for equality is safe.
    float stripLeft_ = 0.0f;
    float stripTop_ = 0.0f;
    qint16 pauseTicks_ = 0;
};

}  // namespace kamiro
