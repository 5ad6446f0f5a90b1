// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pressbutton.h"

#include <QMouseEvent>

namespace kamiro {

PressButton::PressButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void PressButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // A press always starts afresh: the release of an earlier one may have gone to a message
    // box that its press opened, and must not leave the button deaf.
    held_ = event->button();
    setDown(true);
    emit mousePressed();
}

void PressButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != held_) {
        return;
    }
    held_ = Qt::NoButton;
    setDown(false);
    emit mouseReleased();
}

// The button shows as pressed until the release, also while the pointer is outside it.
void PressButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace kamiro
