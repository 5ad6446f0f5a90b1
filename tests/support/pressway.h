// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMetaType>

class QAbstractButton;

namespace kamiro::test {

// Ways to press a button and let go: mouse, Space or Enter with focus, or the screen reader's press
// action.
enum class PressWay { LeftButton, RightButton, Space, Enter, KeypadEnter, AccessibilityPress };

const char* describe(PressWay way);
// Whether press and release are apart, so something can come between.
bool hasTwoSteps(PressWay way);

// The press. A one-step way does it all here and returns once the button has taken it.
void press(PressWay way, QAbstractButton* button);
// The release of that press; nothing for a one-step way.
void release(PressWay way, QAbstractButton* button);
void pressAndRelease(PressWay way, QAbstractButton* button);

}  // namespace kamiro::test

Q_DECLARE_METATYPE(kamiro::test::PressWay)
