/*
 * Joins the host's chat window to the host session in both directions. Menu items, slot buttons
 * and the input line become calls on the session, and the setters of the HostView part turn the
 * session's reports into changes of the widgets. The common layout comes from ChatWindow, which
 * shape() supplies with this window's texts, sizes and names. attach() has to run before the user
 * can act, because the handlers use session_ without testing it.
 */
#include "form1.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chatlog.h"
#include "controls.h"
#include "form5.h"
#include "hostsession.h"
#include "japaneseui.h"
#include "layout.h"
#include "texts.h"

namespace kamiro {

namespace {

// A free function because its result is an argument of the base class constructor, which runs
// before any member of Form1 exists. The two buttonLeft values are the left edges of the slot
// columns: slots 1 to 25 use the first, 26 to 50 the second.
ChatWindow::Shape shape() {
    return {
        .objectName = "Form1",
        .title = texts::kHostTitle,
        .quitTitle = texts::kHostQuitTitle,
        .clientWidth = layout::kHostClientWidth,
        .clientHeight = layout::kHostClientHeight,
        .bottomTop = layout::kHostBottomTop,
        .second = {texts::kMemberCountCaption,
                   controls::face(JapaneseUi::kKaisho, layout::kLeftValuePoints, true)},
        .columns = {.buttonLeft = {0, layout::kHostSecondColumnLeft},
                    .labelOffset = layout::kHostNameOffset},
        .slotButtonName = texts::disconnectSlotName,
        .items = {.connect = "matu",
                  .connectText = texts::kStartServerItem,
                  .disconnectText = texts::kDisconnectClientsItem,
                  .save = "hozonn",
                  .clear = "kuria"},
    };
}

}  // namespace

Form1::Form1(Dialogs& dialogs, QWidget* parent) : ChatWindow(dialogs, shape(), parent) {}

Form1::~Form1() = default;

// The order counts: load() asks the session for the local address at once, so session_ must be set
// first. Call it once per window, since routeEvents() adds its connections anew each time and a
// second call would make one click act twice.
void Form1::attach(HostSession& session) {
    session_ = &session;
    routeEvents();
    load();
}

void Form1::routeEvents() {
    sendLinesTo([this](const QString& input) { session_->sendLine(input); });
    // Slots count from 1, and n is captured by value, so each button keeps its own number after
    // the loop has moved on.
    for (int n = 1; n <= kSlotCount; ++n) {
        connect(participants().button(n), &QPushButton::clicked, this,
                [this, n] { session_->slotButtonClicked(n); });
    }
    connect(connectItem(), &QAction::triggered, this, &Form1::openStartDialog);
    connect(disconnectItem(), &QAction::triggered, this,
            [this] { session_->disconnectAllClicked(); });
}

// Puts the window in its state before the server runs: nothing can be disconnected yet, neither
// all clients nor a single slot.
void Form1::load() {
    setDisconnectItemEnabled(false);
    controls::showValue(bottom().address(), session_->localIP());
    for (int n = 1; n <= kSlotCount; ++n) {
        setSlotButtonEnabled(n, false);
    }
}

// The session's answer travels back through the lambda to Form5::okClicked(): true closes the
// dialog, false leaves it open with both texts for another try. The dialog can live on the stack
// because exec() returns only after it has closed.
void Form1::openStartDialog() {
    Form5 dialog([this](const QString& handle,
                        const QString& port) { return session_->startServer(handle, port); },
                 this);
    dialog.exec();
}

QString Form1::ownHandle() const {
    return session_->ownHandle();
}

// --- HostView ----------------------------------------------------------------------------

void Form1::setMemberCount(const QString& text) {
    // The second value of the shared bottom panel is the member count here; in Form6 the same
    // label shows the host's name.
    controls::showValue(bottom().second(), text);
}

void Form1::setSlotName(int slot, const QString& text) {
    participants().setName(slot, text);
}

void Form1::setSlotButtonEnabled(int slot, bool on) {
    participants().button(slot)->setEnabled(on);
}

// ChatWindow calls it the connect item in both windows; in this one it starts the server.
void Form1::setStartItemEnabled(bool on) {
    connectItem()->setEnabled(on);
}

}  // namespace kamiro
