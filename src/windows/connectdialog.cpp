// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "connectdialog.h"

#include <QLabel>
#include <QLineEdit>

#include "controlnames.h"
#include "controls.h"
#include "layout.h"
#include "pressbutton.h"
#include "texts.h"

namespace kamiro {

namespace {

namespace names = controlNames::connectDialog;

}  // namespace

ConnectDialog::ConnectDialog(Press press, Release release, QWidget* parent)
    : InputDialog(names::window, texts::kConnectDialogTitle, 3495, 2325, parent),
      press_(std::move(press)),
      release_(std::move(release)) {
    using namespace layout;
    QLabel* handleCaption = caption(texts::kHandleCaption, kFirstFieldTop);
    QLabel* addressCaption = caption(texts::kAddressCaption, kSecondFieldTop);
    QLabel* portCaption = caption(texts::kPortCaption, kThirdFieldTop);
    handleBox_ = field(names::handleBox, handleCaption, kFirstFieldTop);
    handleBox_->setMaxLength(kHandleLimit);
    addressBox_ = field(names::addressBox, addressCaption, kSecondFieldTop);
    portBox_ = field(names::portBox, portCaption, kThirdFieldTop);

    auto* okButton = new PressButton(texts::kOk, this);
    okButton->setObjectName(QLatin1String(names::okButton));
    okButton->setGeometry(buttonPlace(kOkLeft, kConnectButtonsTop));
    okButton->setAutoDefault(false);
    QPushButton* cancelButton = controls::button(
        names::cancelButton, texts::kCancel, buttonPlace(kCancelLeft, kConnectButtonsTop), this);

    // Handle, address, the two buttons, and the port last.
    setTabOrder(handleBox_, addressBox_);
    setTabOrder(addressBox_, okButton);
    setTabOrder(okButton, cancelButton);
    setTabOrder(cancelButton, portBox_);
    handleBox_->setFocus(Qt::OtherFocusReason);

    connect(okButton, &PressButton::pressStarted, this, &ConnectDialog::pressed);
    connect(okButton, &PressButton::pressEnded, this, &ConnectDialog::released);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ConnectDialog::pressed() {
    pressShowedMessage_ = press_(handleBox_->text(), addressBox_->text(), portBox_->text());
}

// After a message the dialog stays as it is, and the user presses again.
void ConnectDialog::released() {
    if (!pressShowedMessage_) {
        release_(handleBox_->text());
    }
}

}  // namespace kamiro
