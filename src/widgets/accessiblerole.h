// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>

class QWidget;

// A widget's bus role where Qt's for its class is wrong: a top-level window that is a frame, a
// button only showing a place's name, a notification.
namespace kamiro::accessibleRole {

// Call it as the widget is made, before its name or title changes: Qt keeps the accessible object
// the first such change makes. A checkable button keeps its checked state and press; one given a
// non-button role has no press.
//
// Such a button in a titled group box is not labelled by the title, said once as the focus enters
// the box rather than with every button.
void give(QWidget* widget, QAccessible::Role role);

}  // namespace kamiro::accessibleRole
