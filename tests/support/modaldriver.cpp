// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace kamiro::test {

namespace {

// Polls for a modal window with a chain of single-shot timers, each look arming the next until one
// acts or the looks run out. Since a dialog's own loop fires these timers, the driver must be set
// up before the call that opens the dialog. At 5 ms and 2000 looks the limit is about 10 s.
constexpr int kLookMs = 5;
constexpr int kLooks = 2000;

void look(QByteArray className, ModalDriver::Act act, QPointer<QWidget> besides, int left) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != besides && modal->inherits(className.constData())) {
        act(modal);
        return;
    }
    if (left == 0) {
        // Else a test awaiting a missing dialog hangs until its timeout.
        qFatal("ModalDriver: no %s came within %d ms", className.constData(), kLookMs * kLooks);
    }
    QTimer::singleShot(kLookMs, [=] { look(className, act, besides, left - 1); });
}

}  // namespace

void ModalDriver::when(const char* className, Act act, QWidget* besides) {
    QTimer::singleShot(0, [=] { look(className, act, besides, kLooks); });
}

void ModalDriver::clickInMessageBox(const QString& buttonText) {
    when("QMessageBox", [buttonText](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        for (QAbstractButton* button : box->buttons()) {
            // The mnemonic mark is dropped before comparing, so "&Yes" matches "Yes". The first
            // button whose text starts this way wins.
            if (button->text().remove(u'&').startsWith(buttonText)) {
                button->click();
                return;
            }
        }
        qFatal("ModalDriver: the message box \"%s\" has no button %s", qPrintable(box->text()),
               qPrintable(buttonText));
    });
}

}  // namespace kamiro::test
