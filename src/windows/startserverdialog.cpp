// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startserverdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controlnames.h"
#include "controls.h"
#include "metrics.h"
#include "texts.h"

namespace kamiro {

namespace {

namespace names = controlNames::startServerDialog;

}  // namespace

// Builds the two fields and buttons, then leaves the decision to the start_ callback. OK passes
// both texts on as typed, and the dialog closes only if the callback returns true; cancelling
// never calls it. The callback must not be empty, since calling an empty std::function throws.
StartServerDialog::StartServerDialog(Start start, QWidget* parent)
    : InputDialog(names::window, texts::kStartDialogTitle, 3465, 1680, parent),
      start_(std::move(start)) {
    using namespace metrics;
    QLabel* handleCaption = caption(texts::kHandleCaption, kFirstFieldTop);
    QLabel* portCaption = caption(texts::kPortCaption, kSecondFieldTop);
    handleBox_ = field(names::handleBox, handleCaption, kFirstFieldTop);
    handleBox_->setMaxLength(kHandleLimit);
    portBox_ = field(names::portBox, portCaption, kSecondFieldTop);
    QPushButton* okButton =
        controls::button(names::okButton, texts::kOk, buttonPlace(kOkLeft, kStartButtonsTop), this);
    QPushButton* cancelButton = controls::button(names::cancelButton, texts::kCancel,
                                                 buttonPlace(kCancelLeft, kStartButtonsTop), this);

    // Each call links just one pair, so the chain must be given in this order to run handle, port,
    // OK, cancel.
    setTabOrder(handleBox_, portBox_);
    setTabOrder(portBox_, okButton);
    setTabOrder(okButton, cancelButton);
    handleBox_->setFocus(Qt::OtherFocusReason);

    connect(okButton, &QPushButton::clicked, this, &StartServerDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void StartServerDialog::okClicked() {
    // On false the dialog stays open with both entries kept, so the user can correct them and
    // press OK again.
    if (start_(handleBox_->text(), portBox_->text())) {
        accept();
    }
}

}  // namespace kamiro
