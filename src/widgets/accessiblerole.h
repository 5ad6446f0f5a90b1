// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>

class QWidget;

// What a widget is on the accessibility bus, where the kind that Qt gives its class says
// something else: a top-level window that is a frame, a button that only shows a name in a
// place, a notification.
namespace kamiro::accessibleRole {

// Gives the widget the role in place of its class's. Call it as the widget is made, before
// anything changes the widget's name or title: Qt keeps the accessible form of a widget that
// the first such change makes. A checkable button keeps its checked state and its press; a
// button with any other role than a button's has no press.
//
// A button with this role inside a titled group box is not labelled by the box's title: the
// box is said as the group around it as the focus enters it, and its title would be said again
// with every button.
void give(QWidget* widget, QAccessible::Role role);

}  // namespace kamiro::accessibleRole
