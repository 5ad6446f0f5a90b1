// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contactticker.h"
#include "texts.h"
#include "twips.h"

namespace kamiro {

namespace {

constexpr float kStep = 10.0f;
constexpr float kRestTop = 60.0f;
constexpr qint16 kRestTicks = 100;
// Below the inner area: 1000 twips less the border.
constexpr float kGone = 1000.0f;
// One full round: 6 steps from 0 to 60, 100 ticks at rest with the last moving to 70, 93 steps to
// 1000, and 1 tick back to 0.
constexpr int kRoundTicks = 200;

}  // namespace

QString ContactTicker::contactText(const QString& email, const QString& homePage) {
    return texts::contactNotice(email, homePage);
}

void ContactTicker::start(int innerWidth, int stripWidth, int stripHeight) {
    stripWidth_ = stripWidth;
    stripHeight_ = stripHeight;
    // Centred; a strip wider than the area gets a negative left, so both ends are cut equally.
    stripLeft_ = (static_cast<float>(innerWidth) - static_cast<float>(stripWidth)) / 2.0f;
    stripTop_ = 0.0f;
}

void ContactTicker::tick() {
    // Exact float comparison works because the top only takes multiples of 10, all of which a
    // float holds exactly.
    if (stripTop_ == kGone) {
        stripTop_ = 0.0f;
        return;
    }
    if (stripTop_ == kRestTop) {
        // Stays 100 as the strip moves on; the next step clears it.
        ++pauseTicks_;
        if (pauseTicks_ == kRestTicks) {
            stripTop_ += kStep;
        }
        return;
    }
    stripTop_ += kStep;
    pauseTicks_ = 0;
}

void ContactTicker::advance(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        tick();
    }
}

// Plays ticks on a copy, leaving this ticker untouched. The result lies between 1 and kRoundTicks,
// the latter also when nothing changes within a round, so the caller can sleep through ticks that
// would show no movement and then advance by that number.
int ContactTicker::ticksToNextChange() const {
    ContactTicker ahead = *this;
    for (int ticks = 1; ticks <= kRoundTicks; ++ticks) {
        ahead.tick();
        if (ahead.shownTop() != shownTop()) {
            return ticks;
        }
    }
    return kRoundTicks;
}

int ContactTicker::shownTop() const {
    return twips::toPixels(stripTop_);
}

}  // namespace kamiro
