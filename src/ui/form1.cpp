#include "form1.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chatlog.h"
#include "controls.h"
#include "eventyield.h"
#include "form5.h"
#include "hostsession.h"
#include "japaneseui.h"
#include "layout.h"
#include "tcpendpoint.h"

namespace kamiro {

namespace {

constexpr int kEnterKey = 13;

ChatWindow::Shape shape() {
    return {
        .objectName = "Form1",
        .title = QStringLiteral("KAMIRO Server"),
        .quitTitle = QString::fromUtf8(Form1::kQuitTitle),
        .clientWidth = layout::kHostClientWidth,
        .clientHeight = layout::kHostClientHeight,
        .bottomTop = layout::kHostBottomTop,
        .second = {QStringLiteral("参加者人数"),
                   controls::face(JapaneseUi::kKaisho, layout::kLeftValuePoints, true)},
        .columns = {.buttonLeft = {0, layout::kHostSecondColumnLeft},
                    .labelOffset = layout::kHostNameOffset},
        .items = {.connect = "matu",
                  .connectText = QStringLiteral("Serverを開始する(&S)"),
                  .disconnectText = QStringLiteral("Clientを切断する(&D)"),
                  .save = "hozonn",
                  .clear = "kuria"},
    };
}

}  // namespace

Form1::Form1(Dialogs& dialogs, const EndpointMaker& makeEndpoint, QWidget* parent)
    : ChatWindow(dialogs, shape(), parent) {
    session_ = std::make_unique<HostSession>(*this, makeEndpoint, EventYield());
    routeEvents();
    load();
}

Form1::~Form1() = default;

EndpointMaker Form1::tcpEndpoints() {
    return [](int index, EndpointEvents& events) -> std::unique_ptr<Endpoint> {
        return std::make_unique<TcpEndpoint>(index, events, hostHandles);
    };
}

void Form1::routeEvents() {
    connect(bottom().input(), &QLineEdit::returnPressed, this,
            [this] { session_->inputKeyPressed(kEnterKey); });
    for (int n = 1; n <= kSlotCount; ++n) {
        connect(participants().button(n), &QPushButton::clicked, this,
                [this, n] { session_->slotButtonClicked(n); });
    }
    connect(connectItem(), &QAction::triggered, this, &Form1::openStartDialog);
    connect(disconnectItem(), &QAction::triggered, this,
            [this] { session_->disconnectAllClicked(); });
}

void Form1::load() {
    setDisconnectItemEnabled(false);
    bottom().address()->setText(session_->localIP());
    for (int n = 1; n <= kSlotCount; ++n) {
        setSlotButtonEnabled(n, false);
    }
}

void Form1::openStartDialog() {
    Form5 dialog([this](const QString& handle,
                        const QString& port) { return session_->startServer(handle, port); },
                 this);
    dialog.exec();
}

// --- HostView ----------------------------------------------------------------------------

void Form1::setStatus(const QString& text) {
    bottom().status()->setText(text);
}

void Form1::setMemberCount(const QString& text) {
    bottom().second()->setText(text);
}

void Form1::setOwnName(const QString& text) {
    bottom().ownName()->setText(text);
}

QString Form1::ownName() const {
    return bottom().ownName()->text();
}

void Form1::setOwnHandle(const QString& text) {
    ownHandle_ = text;
}

void Form1::setSlotName(int slot, const QString& text) {
    participants().name(slot)->setText(text);
}

QString Form1::slotName(int slot) const {
    return participants().name(slot)->text();
}

void Form1::setSlotButtonEnabled(int slot, bool on) {
    participants().button(slot)->setEnabled(on);
}

void Form1::setStartItemEnabled(bool on) {
    connectItem()->setEnabled(on);
}

void Form1::setDisconnectItemEnabled(bool on) {
    disconnectItem()->setEnabled(on);
}

void Form1::setLogEnabled(bool on) {
    log().setEnabled(on);
}

void Form1::appendLogLine(const QString& text) {
    log().appendLine(text);
}

void Form1::clearLog() {
    log().clear();
}

QString Form1::inputText() const {
    return bottom().input()->text();
}

void Form1::clearInput() {
    bottom().input()->clear();
}

void Form1::playChatSound() {
    playIncoming();
}

void Form1::showMessage(const QString& text) {
    inform(text);
}

bool Form1::askYesNo(const QString& text, const QString& title) {
    return ask(text, title);
}

}  // namespace kamiro
