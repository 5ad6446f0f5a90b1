// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pressway.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>
#include <QTest>

#include "testtimes.h"

namespace kamiro::test {

namespace {

// The screen reader's press, the action DoAction runs on the bus. The button takes it a moment
// later, after showing itself pressed.
void accessibilityPress(QAbstractButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    if (accessible == nullptr || accessible->actionInterface() == nullptr ||
        !accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction())) {
        qFatal("the button offers no press action");
    }
    // The click may delete the button, so the wait below must notice that instead of reading a
    // dead pointer.
    const QPointer<QAbstractButton> alive(button);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Checked before waiting, since a button that never went down would look the same as one
    // already released.
    if (!alive->isDown()) {
        qFatal("the press action did not take the button down");
    }
    // The button coming up, or being destroyed, counts as the click having come. Waiting runs the
    // event loop, which the delayed click needs.
    if (!QTest::qWaitFor([&] { return alive.isNull() || !alive->isDown(); }, kWaitMs)) {
        qFatal("the press action's click never came");
    }
}

}  // namespace

const char* describe(PressWay way) {
    switch (way) {
        case PressWay::LeftButton:
            return "left mouse button";
        case PressWay::RightButton:
            return "right mouse button";
        case PressWay::Space:
            return "Space";
        case PressWay::Enter:
            return "Enter";
        case PressWay::KeypadEnter:
            return "keypad Enter";
        case PressWay::AccessibilityPress:
            return "accessibility press";
    }
    // Reached only by a value that no case above names.
    return "?";
}

// True for the ways where press leaves the button held and release must follow. The others finish
// their click inside press.
bool hasTwoSteps(PressWay way) {
    return way == PressWay::LeftButton || way == PressWay::RightButton || way == PressWay::Space;
}

void press(PressWay way, QAbstractButton* button) {
    switch (way) {
        case PressWay::LeftButton:
            QTest::mousePress(button, Qt::LeftButton);
            break;
        case PressWay::RightButton:
            QTest::mousePress(button, Qt::RightButton);
            break;
        case PressWay::Space:
            // Sends only the key going down; a Qt button clicks on Space when the key comes up,
            // which release does.
            QTest::keyPress(button, Qt::Key_Space);
            break;
        case PressWay::Enter:
            // Sends key down and up together, so nothing is left for release.
            QTest::keyClick(button, Qt::Key_Return);
            break;
        case PressWay::KeypadEnter:
            // Qt reports the keypad's key as Key_Enter with the keypad modifier, and the main one
            // as Key_Return.
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case PressWay::AccessibilityPress:
            accessibilityPress(button);
            break;
    }
}

void release(PressWay way, QAbstractButton* button) {
    switch (way) {
        case PressWay::LeftButton:
            QTest::mouseRelease(button, Qt::LeftButton);
            break;
        case PressWay::RightButton:
            QTest::mouseRelease(button, Qt::RightButton);
            break;
        case PressWay::Space:
            QTest::keyRelease(button, Qt::Key_Space);
            break;
        // One-step ways have already finished, so calling release for them does nothing.
        default:
            break;
    }
}

void pressAndRelease(PressWay way, QAbstractButton* button) {
    // A handler run during the press may delete the button, for example when Enter closes its
    // window. The guard then skips the release, which would otherwise use a dangling pointer.
    const QPointer<QAbstractButton> alive(button);
    press(way, button);
    if (!alive.isNull()) {
        release(way, button);
    }
}

}  // namespace kamiro::test
