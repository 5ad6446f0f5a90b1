// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pressbutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace kamiro {

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The mouse and the keys never reach the base class's click, so a click comes only from
// click() and animateClick(): the accessibility press and shortcuts.
PressButton::PressButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    connect(this, &QAbstractButton::clicked, this, &PressButton::pressAndRelease);
}

// A press always starts afresh: the release of an earlier one may have gone to a message box
// that its press opened, and must not leave the button deaf.
void PressButton::begin(Holder holder) {
    held_ = holder;
    setDown(true);
    emit pressStarted();
}

void PressButton::end(Holder holder) {
    if (held_ != holder) {
        return;
    }
    held_ = {};
    setDown(false);
    emit pressEnded();
}

void PressButton::pressAndRelease() {
    held_ = {};
    const QPointer<PressButton> alive(this);
    emit pressStarted();
    if (alive) {
        emit pressEnded();
    }
}

void PressButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    begin(event->button());
}

void PressButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    end(event->button());
}

// The button shows as pressed until the release, also while the pointer is outside it.
void PressButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

// Held, Space repeats its press and release; only the first press and the last release count.
void PressButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        event->accept();
        if (!event->isAutoRepeat()) {
            begin(Qt::Key_Space);
        }
    } else if (isEnter(event->key())) {
        event->accept();
        if (!event->isAutoRepeat()) {
            pressAndRelease();
        }
    } else {
        QPushButton::keyPressEvent(event);
    }
}

void PressButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        event->accept();
        if (!event->isAutoRepeat()) {
            end(Qt::Key_Space);
        }
    } else if (isEnter(event->key())) {
        event->accept();
    } else {
        QPushButton::keyReleaseEvent(event);
    }
}

}  // namespace kamiro
