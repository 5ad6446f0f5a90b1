// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chatwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "aboutbox.h"
#include "chatlog.h"
#include "controlnames.h"
#include "controls.h"
#include "desktopnotifier.h"
#include "dialogs.h"
#include "helpfile.h"
#include "helpwindow.h"
#include "linenotification.h"
#include "metrics.h"
#include "notificationsound.h"
#include "qtsoundoutput.h"
#include "screenreaderannouncer.h"
#include "texts.h"
#include "twips.h"

namespace kamiro {

namespace {

// Made first, so the log, bottom panel and places go inside it in their stacking order.
QWidget* contentArea(QMainWindow* window, int width, int height) {
    auto* content = new QWidget(window);
    content->setFixedSize(twips::rect(0, 0, width, height).size());
    window->setCentralWidget(content);
    return content;
}

}  // namespace

ChatWindow::ChatWindow(Dialogs& dialogs, const Variant& variant, QWidget* parent)
    : QMainWindow(parent, controls::fixedWindow(Qt::Window, true)),
      dialogs_(dialogs),
      quitTitle_(variant.quitTitle),
      content_(contentArea(this, variant.contentWidth, variant.contentHeight)),
      log_(std::make_unique<ChatLog>(dialogs_, content_)),
      bottom_(content_, variant.bottomTop, variant.roleValue),
      participants_(content_, variant.columns, variant.placeButtons, variant.placeButtonName),
      announcer_(std::make_unique<ScreenReaderAnnouncer>(this)),
      soundPacer_(kSoundInterval, [this] { restartSound(); }) {
    setObjectName(QLatin1String(variant.objectName));
    setWindowTitle(variant.title);
    log_->view()->setObjectName(QLatin1String(controlNames::chatWindow::log));
    log_->view()->setAccessibleName(texts::kLogName);
    log_->view()->setGeometry(twips::rect(0, 0, metrics::kLogWidth, metrics::kLogHeight));

    buildMenus(variant.menuItems);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    controls::centreOnScreen(this);
}

ChatWindow::~ChatWindow() = default;

void ChatWindow::sendLinesTo(std::function<void(const QString& input)> send) {
    QLineEdit* input = bottom().inputBox();
    connect(input, &QLineEdit::returnPressed, this,
            [input, send = std::move(send)] { send(input->text()); });
}

void ChatWindow::buildMenus(const MenuItems& menuItems) {
    using controls::item;
    using controls::menu;
    namespace names = controlNames::chatWindow;
    QMenuBar* bar = menuBar();
    QMenu* connection = menu(bar, names::connectionMenu, texts::kConnectMenu);
    connectItem_ = item(connection, menuItems.connect, menuItems.connectText);
    controls::separator(connection, names::connectionSeparator);
    disconnectItem_ = item(connection, names::disconnectItem, menuItems.disconnectText);
    QAction* quitItem = item(connection, names::quitItem, texts::kQuitItem);
    quitItem->setShortcut(controls::quitKey());

    QAction* fontItem = bar->addAction(texts::kFontMenu);
    fontItem->setObjectName(QLatin1String(names::fontItem));

    QMenu* logMenu = menu(bar, names::logMenu, texts::kLogMenu);
    QAction* saveItem = item(logMenu, menuItems.save, texts::kSaveItem);
    QAction* clearItem = item(logMenu, menuItems.clear, texts::kClearItem);

    QMenu* helpMenu = menu(bar, names::helpMenu, texts::kHelpMenu);
    QAction* helpItem = item(helpMenu, names::helpItem, texts::kHelpItem);
    helpItem->setShortcut(controls::helpKey());
    controls::separator(helpMenu, names::helpSeparator);
    QAction* aboutItem = item(helpMenu, names::aboutItem, texts::kAboutItem);

    connect(quitItem, &QAction::triggered, this, [this] { emit quitRequested(quitTitle_); });
    connect(fontItem, &QAction::triggered, this, [this] { log_->chooseFont(); });
    connect(saveItem, &QAction::triggered, this, [this] { log_->saveAs(); });
    connect(clearItem, &QAction::triggered, this, [this] { log_->clear(); });
    connect(helpItem, &QAction::triggered, this,
            [this] { HelpWindow::showHelp(this, HelpFile::path()); });
    connect(aboutItem, &QAction::triggered, this, [] { AboutBox::showAbout(); });
}

void ChatWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        lineNotification_ != nullptr) {
        lineNotification_->seen();
    }
}

void ChatWindow::closeEvent(QCloseEvent* event) {
    // The window never closes by itself: a Yes to the question ends the whole program.
    event->ignore();
    // While a dialog or question is open the window takes no input, close box included, so no
    // second quit question opens over the first.
    if (QApplication::activeModalWidget() != nullptr) {
        return;
    }
    emit quitRequested(quitTitle_);
}

// Over the dialog when one is open, so the box shows where the user looks.
QWidget* ChatWindow::owner() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : this;
}

void ChatWindow::restartSound() {
    if (sound_ == nullptr) {
        // Made at the first line, so the window opens without waiting for the sound server.
        soundOutput_ = std::make_unique<QtSoundOutput>();
        sound_ = std::make_unique<NotificationSound>(*soundOutput_);
    }
    sound_->playIncoming();
}

void ChatWindow::useNotifier(std::unique_ptr<Notifier> notifier) {
    notifier_ = std::move(notifier);
    notifier_->onClicked([this] { bringForward(); });
    lineNotification_ = std::make_unique<LineNotification>(*notifier_);
}

LineNotification& ChatWindow::lineNotification() {
    if (lineNotification_ == nullptr) {
        // Made when first needed, so the window opens without waiting for the session bus.
        useNotifier(std::make_unique<DesktopNotifier>());
    }
    return *lineNotification_;
}

// A click on the notification: the window comes up where the user is and takes the keys (or its
// open dialog does).
void ChatWindow::bringForward() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    QWidget* front = owner();
    front->raise();
    front->activateWindow();
}

// --- ChatView ----------------------------------------------------------------------------

void ChatWindow::setOwnName(const QString& text) {
    controls::showValue(bottom().ownNameLabel(), text);
}

void ChatWindow::setStatus(const QString& text) {
    controls::showValue(bottom().statusLabel(), text);
    announcer_->statusShown(text);
}

void ChatWindow::setDisconnectItemEnabled(bool on) {
    disconnectItem()->setEnabled(on);
}

void ChatWindow::setLogEnabled(bool on) {
    log().setEnabled(on);
}

void ChatWindow::appendLogLine(const QString& text) {
    lastLine_ = text;
    log().appendLine(text);
    announcer_->lineArrived(text);
}

void ChatWindow::clearLog() {
    log().clear();
}

void ChatWindow::clearInput() {
    bottom().inputBox()->clear();
}

void ChatWindow::showMessage(const QString& text) {
    dialogs_.inform(owner(), text, texts::kMessageTitle);
}

bool ChatWindow::askYesNo(const QString& text, const QString& title) {
    return dialogs_.ask(owner(), text, title);
}

void ChatWindow::playChatSound() {
    soundPacer_.request();
    // A line that sounds while the user is in another program also marks the window in the task bar
    // until brought forward, and shows as a notification. Any active program window (a dialog, the
    // help) means the user is here.
    if (QApplication::activeWindow() == nullptr) {
        QApplication::alert(this);
        lineNotification().lineArrived(lastLine_);
        emit attentionRequested();
    }
    emit chatSoundPlayed();
}

}  // namespace kamiro
