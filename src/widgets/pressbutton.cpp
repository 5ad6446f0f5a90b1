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

// Mouse and keys never reach the base click, so clicked() comes only from click() and
// animateClick() (the accessibility press, shortcuts).
PressButton::PressButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    connect(this, &QAbstractButton::clicked, this, &PressButton::pressAndRelease);
}

// Always afresh: a release may have gone to a message box its press opened, and the button must not
// stay deaf.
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

// Stays pressed until the release, pointer outside or not.
void PressButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

// Held Space repeats; only the first press and last release count.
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
