// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hostwindow.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "chatlog.h"
#include "controlnames.h"
#include "controls.h"
#include "faces.h"
#include "hostsession.h"
#include "metrics.h"
#include "startserverdialog.h"
#include "texts.h"

namespace kamiro {

namespace {

// Fits the shared chat window to the host and links it both ways with the host session. The
// variant supplies the names, sizes and labels for this window, and the base class is built from
// them. attach() must then supply the session: from there on typed lines, place buttons and menu
// items become calls on it, and the host logic answers through the HostView setters, which change
// widgets and keep no state here.
ChatWindow::Variant variant() {
    return {
        .objectName = controlNames::hostWindow::window,
        .title = texts::kHostTitle,
        .quitTitle = texts::kHostQuitTitle,
        .contentWidth = metrics::kHostContentWidth,
        .contentHeight = metrics::kHostContentHeight,
        .bottomTop = metrics::kHostBottomTop,
        .roleValue = {texts::kMemberCountCaption,
                      faces::face(faces::kKaisho, metrics::kLeftValuePoints, true)},
        .columns = {.buttonLeft = {0, metrics::kHostSecondColumnLeft},
                    .labelOffset = metrics::kHostNameOffset},
        .placeButtons = ParticipantPanel::Buttons::Act,
        .placeButtonName = texts::disconnectSlotName,
        .menuItems = {.connect = controlNames::hostWindow::startItem,
                      .connectText = texts::kStartServerItem,
                      .disconnectText = texts::kDisconnectClientsItem,
                      .save = controlNames::hostWindow::saveItem,
                      .clear = controlNames::hostWindow::clearItem},
    };
}

}  // namespace

HostWindow::HostWindow(Dialogs& dialogs, QWidget* parent)
    : ChatWindow(dialogs, variant(), parent) {}

HostWindow::~HostWindow() = default;

// session_ is null until this runs, and the handlers, load() and ownHandle() use it unchecked, so
// it is set first. Call this once: a second call would connect every button and item again, and
// one click would then act twice.
void HostWindow::attach(HostSession& session) {
    session_ = &session;
    routeEvents();
    load();
}

void HostWindow::routeEvents() {
    sendLinesTo([this](const QString& input) { session_->sendLine(input); });
    for (int n = 1; n <= kSlotCount; ++n) {
        // n is captured by value, so each button keeps its own slot number, counted from 1.
        connect(participants().button(n), &QPushButton::clicked, this,
                [this, n] { session_->slotButtonClicked(n); });
    }
    // The base's connect item is the start-server item here, as variant() names and labels it;
    // setStartItemEnabled() switches this same action.
    connect(connectItem(), &QAction::triggered, this, &HostWindow::openStartDialog);
    connect(disconnectItem(), &QAction::triggered, this,
            [this] { session_->disconnectAllClicked(); });
}

void HostWindow::load() {
    // Disconnecting starts switched off, for the menu item and for each place, until something
    // enables it.
    setDisconnectItemEnabled(false);
    controls::showValue(bottom().addressLabel(), session_->localIP());
    for (int n = 1; n <= kSlotCount; ++n) {
        setPlaceButtonEnabled(n, false);
    }
}

void HostWindow::openStartDialog() {
    // The dialog lives on the stack and exec() blocks until it closes, so the captured window
    // pointer stays good for each call. startServer()'s result goes back to the dialog.
    StartServerDialog dialog(
        [this](const QString& handle, const QString& port) {
            return session_->startServer(handle, port);
        },
        this);
    dialog.exec();
}

QString HostWindow::ownHandle() const {
    return session_->ownHandle();
}

// --- HostView ----------------------------------------------------------------------------

void HostWindow::setMemberCount(const QString& text) {
    controls::showValue(bottom().roleValueLabel(), text);
}

void HostWindow::setPlaceName(int slot, const QString& text) {
    participants().setName(slot, text);
}

void HostWindow::setPlaceButtonEnabled(int slot, bool on) {
    participants().button(slot)->setEnabled(on);
}

void HostWindow::setStartItemEnabled(bool on) {
    connectItem()->setEnabled(on);
}

// The box is named by its address; screen readers say the detail after it.
void HostWindow::setAddressDetail(const QString& text) {
    bottom().addressLabel()->setToolTip(text);
    bottom().addressLabel()->setAccessibleDescription(text);
}

}  // namespace kamiro
