/*
 * Joins the participant's chat window to the client session, as Form1 does for the host. User
 * actions go to the session, and the setters at the end show what it reports about positions, host
 * name and connection. Connecting runs through a modal Form4, whose two callbacks lead to
 * pressConnect() and releaseConnect(); the session's side can end that dialog through
 * closeConnectDialog(). attach() must come before any of this, since it sets the session that the
 * handlers use.
 */
#include "form6.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chatlog.h"
#include "clientsession.h"
#include "controls.h"
#include "form4.h"
#include "layout.h"
#include "texts.h"

namespace kamiro {

namespace {

// Evaluated before the window exists, as an argument for ChatWindow, so it may use only constants
// and free functions. labelOffset is how far a name box starts to the right of its button's left
// edge.
ChatWindow::Shape shape() {
    return {
        .objectName = "Form6",
        .title = texts::kParticipantTitle,
        .quitTitle = texts::kParticipantQuitTitle,
        .clientWidth = layout::kParticipantClientWidth,
        .clientHeight = layout::kParticipantClientHeight,
        .bottomTop = layout::kParticipantBottomTop,
        .second = {texts::kHostNameCaption, controls::gothic(layout::kLeftValuePoints, true)},
        .columns = {.buttonLeft = {0, layout::kParticipantSecondColumnLeft},
                    .labelOffset = layout::kParticipantNameOffset},
        .slotButtonName = texts::positionName,
        .items = {.connect = "suru",
                  .connectText = texts::kConnectToServerItem,
                  .disconnectText = texts::kDisconnectServerItem,
                  .save = "kuria",
                  .clear = "kria"},
    };
}

}  // namespace

Form6::Form6(Dialogs& dialogs, QWidget* parent) : ChatWindow(dialogs, shape(), parent) {}

Form6::~Form6() = default;

// session_ comes first because load() reads the local address from it. A second call would connect
// the menu items again, and one click would then act twice.
void Form6::attach(ClientSession& session) {
    session_ = &session;
    routeEvents();
    load();
}

// The position buttons only show which positions are filled; clicking them does nothing.
void Form6::routeEvents() {
    sendLinesTo([this](const QString& input) { session_->sendLine(input); });
    connect(connectItem(), &QAction::triggered, this, &Form6::openConnectDialog);
    connect(disconnectItem(), &QAction::triggered, this, [this] { session_->requestDisconnect(); });
}

// Starts unconnected: there is nothing to disconnect from, and all positions are marked empty.
void Form6::load() {
    setDisconnectItemEnabled(false);
    controls::showValue(bottom().address(), session_->localIP());
    for (int n = 1; n <= kSlotCount; ++n) {
        setPositionMarker(n, false);
    }
}

void Form6::openConnectDialog() {
    Form4 dialog(
        [this](const QString& handle, const QString& address, const QString& portText) {
            // The result goes to Form4::pressed(), where true means that a message was shown and
            // the release must do nothing.
            return session_->pressConnect(handle, address, portText);
        },
        [this](const QString& handle) { session_->releaseConnect(handle); }, this);
    // Set before exec(), which blocks until the dialog closes: closeConnectDialog() is needed
    // during just that time and finds the dialog through this pointer.
    connectDialog_ = &dialog;
    dialog.exec();
}

// --- ClientView --------------------------------------------------------------------------

void Form6::setPositionName(int n, const QString& text) {
    participants().setName(n, text);
}

// The mark is the button's enabled state: enabled for a filled position, greyed for an empty one.
// n counts from 1.
void Form6::setPositionMarker(int n, bool on) {
    participants().button(n)->setEnabled(on);
}

// The host's name passes through texts::shownName() before it is shown, while setPositionName()
// shows its text as it comes.
void Form6::setHostName(const QString& text) {
    controls::showValue(bottom().second(), texts::shownName(text));
}

void Form6::setConnectItemEnabled(bool on) {
    connectItem()->setEnabled(on);
}

// The dialog goes when its modal run ends; the next one starts with empty fields.
void Form6::closeConnectDialog() {
    if (connectDialog_ != nullptr) {
        // Accepting ends the exec() in openConnectDialog(), which then returns and destroys the
        // dialog.
        connectDialog_->accept();
    }
}

}  // namespace kamiro
