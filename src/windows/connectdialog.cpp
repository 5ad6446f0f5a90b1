// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "connectdialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "controlnames.h"
#include "controls.h"
#include "hostlist.h"
#include "metrics.h"
#include "pressbutton.h"
#include "texts.h"
#include "twips.h"

namespace kamiro {

namespace {

namespace names = controlNames::connectDialog;

// Collects a handle, an address and a port and passes them to two callbacks: one as the OK button
// goes down, the other as it comes up, unless the first reported a message. A browser, if a maker
// is given, works on hosts_, the model behind the list of found hosts; picking a row there copies
// its address and port into the boxes. Nothing here closes the dialog on OK; only Cancel is wired
// to do so. Changes in availability arrive as a signal from hosts_ and update the line under the
// list.
QFont captionFont(QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(metrics::kCaptionPoints);
    return font;
}

}  // namespace

ConnectDialog::ConnectDialog(Press press, Release release, QWidget* parent,
                             const BrowserMaker& makeBrowser)
    : InputDialog(names::window, texts::kConnectDialogTitle, metrics::kConnectDialogWidth,
                  metrics::kConnectDialogHeight, parent),
      press_(std::move(press)),
      release_(std::move(release)) {
    using namespace metrics;
    // The captions come first because field() takes the caption that belongs to each box.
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
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
    // could then press this one.
    okButton->setAutoDefault(false);
    // Kept for take(), which moves the focus here.
    okButton_ = okButton;
    QPushButton* cancelButton = controls::button(
        names::cancelButton, texts::kCancel, buttonPlace(kCancelLeft, kConnectButtonsTop), this);
    // Has to run before the tab order is set, which ends at hostList_.
    addHostList();

    // Handle, address, buttons, port, then the found hosts.
    setTabOrder(handleBox_, addressBox_);
    setTabOrder(addressBox_, okButton);
    setTabOrder(okButton, cancelButton);
    setTabOrder(cancelButton, portBox_);
    setTabOrder(portBox_, hostList_);
    handleBox_->setFocus(Qt::OtherFocusReason);

    connect(okButton, &PressButton::pressStarted, this, &ConnectDialog::pressed);
    connect(okButton, &PressButton::pressEnded, this, &ConnectDialog::released);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Connected before the browser is made, so a change it reports while starting is not missed.
    connect(&hosts_, &FoundHosts::availabilityChanged, this, &ConnectDialog::showAvailability);
    // The signal tells only of changes, so the state at the start is shown by hand.
    showAvailability();
    // With an empty maker browser_ stays null and the boxes and buttons work without it.
    if (makeBrowser) {
        browser_ = makeBrowser(hosts_);
    }
}

// The browser goes first: it may report while going.
ConnectDialog::~ConnectDialog() {
    // Done in the body, while hosts_ and the other members still exist; left to member
    // destruction, the order would depend on how they are declared.
    browser_.reset();
}

void ConnectDialog::addHostList() {
    using namespace metrics;
    auto* listCaption = new QLabel(texts::kFoundHostsCaption, this);
    listCaption->setObjectName(QLatin1String(names::hostListCaption));
    listCaption->setGeometry(
        twips::rect(kHostListLeft, kHostListCaptionTop, kHostListWidth, kHostListCaptionHeight));
    listCaption->setFont(captionFont(listCaption));

    hostList_ = new HostList(this);
    hostList_->setObjectName(QLatin1String(names::hostList));
    hostList_->setAccessibleName(texts::kFoundHostsCaption);
    hostList_->setGeometry(
        twips::rect(kHostListLeft, kHostListTop, kHostListWidth, kHostListHeight));
    // The header gets its sections from the model, so the model has to be set before the widths
    // below can take hold.
    hostList_->setModel(&hosts_);
    int column = 0;
    for (int width : kHostListColumns) {
        // The first width goes to section 0, the next to section 1, and so on, so the widths must
        // stand in the model's column order.
        hostList_->header()->resizeSection(column++, twips::toPixels(width));
    }
    listCaption->setBuddy(hostList_);

    discoveryStatus_ = new QLabel(this);
    discoveryStatus_->setObjectName(QLatin1String(names::discoveryStatus));
    discoveryStatus_->setGeometry(
        twips::rect(kHostListLeft, kDiscoveryStatusTop, kHostListWidth, kDiscoveryStatusHeight));
    discoveryStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    discoveryStatus_->setWordWrap(true);
    // The reason is shown letter for letter; by default a label would render text that looks like
    // markup.
    discoveryStatus_->setTextFormat(Qt::PlainText);
    discoveryStatus_->setFont(captionFont(discoveryStatus_));

    connect(hostList_, &HostList::chosen, this, &ConnectDialog::fillFrom);
    connect(hostList_, &HostList::taken, this, &ConnectDialog::take);
}

void ConnectDialog::pressed() {
    // The boxes' texts go out as typed, the port still as text. The result is kept until the
    // button comes up: true makes released() do nothing, and the next press overwrites it.
    pressShowedMessage_ = press_(handleBox_->text(), addressBox_->text(), portBox_->text());
}

// After a message the dialog stays; the user presses again.
void ConnectDialog::released() {
    if (!pressShowedMessage_) {
        // The handle is read again here, so release_ gets what the box holds now, not what it held
        // at the press.
        release_(handleBox_->text());
    }
}

void ConnectDialog::fillFrom(int row) {
    // The row must be one hosts_ has at this moment; it is looked up there, not in the view.
    const FoundHost& host = hosts_.host(row);
    addressBox_->setText(host.address);
    // Plain digits without group separators, so 5000 is entered as "5000".
    portBox_->setText(QString::number(host.port));
}

void ConnectDialog::take(int row) {
    // Fills the boxes itself, so it does not depend on the row having been reported as chosen
    // before.
    fillFrom(row);
    okButton_->setFocus(Qt::OtherFocusReason);
}

// The list tells screen readers why it is empty, as the line under it does. While hosts can be
// found the line hides: an empty label is nameless on the bus.
void ConnectDialog::showAvailability() {
    // An empty reason stands for hosts that can be found: it clears the line, hides it and empties
    // the list's description in one go.
    discoveryStatus_->setText(hosts_.unavailableReason());
    discoveryStatus_->setVisible(!hosts_.unavailableReason().isEmpty());
    hostList_->setAccessibleDescription(hosts_.unavailableReason());
}

}  // namespace kamiro
