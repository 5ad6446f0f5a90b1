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
#include "layout.h"
#include "startserverdialog.h"
#include "texts.h"

namespace kamiro {

namespace {

ChatWindow::Shape shape() {
    return {
        .objectName = controlNames::hostWindow::window,
        .title = texts::kHostTitle,
        .quitTitle = texts::kHostQuitTitle,
        .clientWidth = layout::kHostClientWidth,
        .clientHeight = layout::kHostClientHeight,
        .bottomTop = layout::kHostBottomTop,
        .second = {texts::kMemberCountCaption,
                   faces::face(faces::kKaisho, layout::kLeftValuePoints, true)},
        .columns = {.buttonLeft = {0, layout::kHostSecondColumnLeft},
                    .labelOffset = layout::kHostNameOffset},
        .slotButtons = ParticipantPanel::Buttons::Act,
        .slotButtonName = texts::disconnectSlotName,
        .items = {.connect = controlNames::hostWindow::startItem,
                  .connectText = texts::kStartServerItem,
                  .disconnectText = texts::kDisconnectClientsItem,
                  .save = controlNames::hostWindow::saveItem,
                  .clear = controlNames::hostWindow::clearItem},
    };
}

}  // namespace

HostWindow::HostWindow(Dialogs& dialogs, QWidget* parent) : ChatWindow(dialogs, shape(), parent) {}

HostWindow::~HostWindow() = default;

void HostWindow::attach(HostSession& session) {
    session_ = &session;
    routeEvents();
    load();
}

void HostWindow::routeEvents() {
    sendLinesTo([this](const QString& input) { session_->sendLine(input); });
    for (int n = 1; n <= kSlotCount; ++n) {
        connect(participants().button(n), &QPushButton::clicked, this,
                [this, n] { session_->slotButtonClicked(n); });
    }
    connect(connectItem(), &QAction::triggered, this, &HostWindow::openStartDialog);
    connect(disconnectItem(), &QAction::triggered, this,
            [this] { session_->disconnectAllClicked(); });
}

void HostWindow::load() {
    setDisconnectItemEnabled(false);
    controls::showValue(bottom().addressLabel(), session_->localIP());
    for (int n = 1; n <= kSlotCount; ++n) {
        setSlotButtonEnabled(n, false);
    }
}

void HostWindow::openStartDialog() {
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
    controls::showValue(bottom().secondLabel(), text);
}

void HostWindow::setSlotName(int slot, const QString& text) {
    participants().setName(slot, text);
}

void HostWindow::setSlotButtonEnabled(int slot, bool on) {
    participants().button(slot)->setEnabled(on);
}

void HostWindow::setStartItemEnabled(bool on) {
    connectItem()->setEnabled(on);
}

// The box is named by the address it shows; the detail is what a screen reader says after it.
void HostWindow::setAddressDetail(const QString& text) {
    bottom().addressLabel()->setToolTip(text);
    bottom().addressLabel()->setAccessibleDescription(text);
}

}  // namespace kamiro
