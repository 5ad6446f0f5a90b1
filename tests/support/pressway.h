// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMetaType>

class QAbstractButton;

namespace kamiro::test {

// The ways a user presses a button and lets it go: with a mouse button, with Space or Enter
// while the button has the focus, or through the screen reader's press action.
enum class PressWay { LeftButton, RightButton, Space, Enter, KeypadEnter, AccessibilityPress };

const char* describe(PressWay way);
// Whether the press and the release come apart, so that something can happen between them.
bool hasTwoSteps(PressWay way);

// The press. A way with one step does the whole of it here, and returns once the button has
// taken it.
void press(PressWay way, QAbstractButton* button);
// The release of that press; nothing for a way with one step.
void release(PressWay way, QAbstractButton* button);
void pressAndRelease(PressWay way, QAbstractButton* button);

}  // namespace kamiro::test

Q_DECLARE_METATYPE(kamiro::test::PressWay)
