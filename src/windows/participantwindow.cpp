// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "participantwindow.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "chatlog.h"
#include "connectdialog.h"
#include "controlnames.h"
#include "controls.h"
#include "faces.h"
#include "metrics.h"
#include "participantsession.h"
#include "texts.h"

namespace kamiro {

namespace {

// Fits the shared chat window to the participant's role and links it to a session in both
// directions. The variant built here gives the base class its sizes, captions and menu names. User
// actions go through the connections made in attach to the session, and the ParticipantView
// overrides write state back into the widgets. Those connections and load use session_, so attach
// must run before the window can serve the user.
ChatWindow::Variant variant() {
    return {
        .objectName = controlNames::participantWindow::window,
        .title = texts::kParticipantTitle,
        .quitTitle = texts::kParticipantQuitTitle,
        .contentWidth = metrics::kParticipantContentWidth,
        .contentHeight = metrics::kParticipantContentHeight,
        .bottomTop = metrics::kParticipantBottomTop,
        .roleValue = {texts::kHostNameCaption, faces::gothic(metrics::kLeftValuePoints, true)},
        .columns = {.buttonLeft = {0, metrics::kParticipantSecondColumnLeft},
                    .labelOffset = metrics::kParticipantNameOffset},
        .placeButtons = ParticipantPanel::Buttons::Mark,
        .placeButtonName = texts::markerName,
        .menuItems = {.connect = controlNames::participantWindow::connectItem,
                      .connectText = texts::kConnectToServerItem,
                      .disconnectText = texts::kDisconnectServerItem,
                      .save = controlNames::participantWindow::saveItem,
                      .clear = controlNames::participantWindow::clearItem},
    };
}

}  // namespace

// The base is built before any member of this class exists, so its settings come from a free
// function and not from a member.
ParticipantWindow::ParticipantWindow(Dialogs& dialogs, BrowserMaker makeBrowser, QWidget* parent)
    : ChatWindow(dialogs, variant(), parent), makeBrowser_(std::move(makeBrowser)) {}

ParticipantWindow::~ParticipantWindow() = default;

// Sets session_ first, because load reads the local address from it. Call it once: a second call
// would connect the menu items again, and one choice of the connect item would then open two
// dialogs in turn.
void ParticipantWindow::attach(ParticipantSession& session) {
    session_ = &session;
    routeEvents();
    load();
}

// The place markers only show filled places; clicks do nothing.
void ParticipantWindow::routeEvents() {
    // The handlers read session_ when they fire, so they hold the window and not a session of
    // their own.
    sendLinesTo([this](const QString& input) { session_->sendLine(input); });
    connect(connectItem(), &QAction::triggered, this, &ParticipantWindow::openConnectDialog);
    connect(disconnectItem(), &QAction::triggered, this, [this] { session_->requestDisconnect(); });
}

void ParticipantWindow::load() {
    // Starting state before any connection: nothing to disconnect, and every place marker greyed
    // out until setPlaceMarker turns it on.
    setDisconnectItemEnabled(false);
    controls::showValue(bottom().addressLabel(), session_->localIP());
    for (int n = 1; n <= kSlotCount; ++n) {
        setPlaceMarker(n, false);
    }
}

void ParticipantWindow::openConnectDialog() {
    ConnectDialog dialog(
        [this](const QString& handle, const QString& address, const QString& portText) {
            return session_->pressConnect(handle, address, portText);
        },
        [this](const QString& handle) { session_->releaseConnect(handle); }, this, makeBrowser_);
    // The dialog lives on this stack frame, and exec runs a nested event loop in which the session
    // can call closeConnectDialog. The QPointer makes that possible and turns null by itself when
    // the dialog is destroyed on return.
    connectDialog_ = &dialog;
    dialog.exec();
}

// --- ParticipantView --------------------------------------------------------------------------

void ParticipantWindow::setPlaceName(int n, const QString& text) {
    participants().setName(n, text);
}

void ParticipantWindow::setPlaceMarker(int n, bool on) {
    // A place counts as filled by its button being enabled; the name is set apart from this,
    // through setPlaceName.
    participants().button(n)->setEnabled(on);
}

void ParticipantWindow::setHostName(const QString& text) {
    controls::showValue(bottom().roleValueLabel(), texts::shownName(text));
}

void ParticipantWindow::setConnectItemEnabled(bool on) {
    connectItem()->setEnabled(on);
}

// It goes when its modal run ends; the next starts empty.
void ParticipantWindow::closeConnectDialog() {
    // Null whenever no dialog is open, so the call then does nothing. Accepting ends the exec in
    // openConnectDialog.
    if (connectDialog_ != nullptr) {
        connectDialog_->accept();
    }
}

}  // namespace kamiro
