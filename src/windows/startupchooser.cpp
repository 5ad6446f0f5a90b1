// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startupchooser.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "accessiblerole.h"
#include "author.h"
#include "controlnames.h"
#include "controls.h"
#include "dialogs.h"
#include "faces.h"
#include "helpfile.h"
#include "helpwindow.h"
#include "metrics.h"
#include "texts.h"
#include "titlepicture.h"
#include "twips.h"

namespace kamiro {

namespace {

namespace names = controlNames::startupChooser;

// Builds the start-up window and turns its buttons into signals, leaving the consequences to
// whoever is connected. Two helpers make the picture and the role options, and the constructor
// places them, sets the tab order and connects the buttons. OK reads the checked role, reports it
// and closes the window; quitting only emits a request, so the window stays until its owner acts.
// The Dialogs object is held by reference and must outlive the chooser.
QLabel* titlePicture(QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(names::titlePicture));
    picture->setGeometry(twips::rect(0, metrics::kChooserTop, 3210, 2010));
    // Sized to the picture plus a two-pixel sunken edge.
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setLineWidth(2);
    // The version and name are painted into the pixels, where a screen reader can't find them, so
    // the accessible name below repeats the same two values.
    picture->setPixmap(QPixmap::fromImage(TitlePicture::draw(Author::version(), Author::name())));
    picture->setAccessibleName(texts::titlePictureName(Author::version(), Author::name()));
    return picture;
}

// A role in the frame; top in twips.
QRadioButton* option(const char* name, const QString& text, const QString& spokenName, int top,
                     QWidget* parent) {
    // Radio buttons with the same parent exclude each other in Qt, so both options must be
    // children of the same frame for one to clear the other.
    auto* radio = new QRadioButton(parent);
    // The frame is said on entry, an option by its name only.
    accessibleRole::give(radio, QAccessible::RadioButton);
    radio->setText(text);
    radio->setObjectName(QLatin1String(name));
    radio->setAccessibleName(spokenName);
    radio->setGeometry(
        twips::rect(metrics::kOptionLeft, top, metrics::kOptionWidth, metrics::kOptionHeight));
    radio->setFont(faces::gothic(12));
    return radio;
}

}  // namespace

StartupChooser::StartupChooser(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, controls::fixedWindow(Qt::Window, true)), dialogs_(dialogs) {
    using namespace metrics;
    // A window of its own, not a part of one.
    accessibleRole::give(this, QAccessible::Window);
    setObjectName(QLatin1String(names::window));
    setWindowTitle(texts::kChooserTitle);
    setFixedSize(twips::rect(0, 0, 5940, 2115).size());

    titlePicture(this);
    auto* roleFrame = new QGroupBox(texts::kRoleFrameCaption, this);
    roleFrame->setObjectName(QLatin1String(names::roleFrame));
    roleFrame->setGeometry(twips::rect(kRoleFrameLeft, kChooserTop, 2655, 1095));
    // The tops 270 and 630 count from the frame's own upper edge, not the window's, as the frame
    // is the parent.
    serverOption_ =
        option(names::serverOption, texts::kServerRole, texts::kServerRoleName, 270, roleFrame);
    QRadioButton* clientOption =
        option(names::clientOption, texts::kClientRole, texts::kClientRoleName, 630, roleFrame);
    // One role is checked from the start, so OK has an answer even if the user touches nothing.
    serverOption_->setChecked(true);

    QPushButton* okButton = controls::button(
        names::okButton, texts::kOk,
        twips::rect(kRoleFrameLeft, kChooserButtonTop, kChooserButtonWidth, kButtonHeight), this);
    QPushButton* quitButton = controls::button(
        names::quitButton, texts::kQuitButton,
        twips::rect(4200, kChooserButtonTop, kChooserButtonWidth, kButtonHeight), this);
    // Ends at 5160 + 735 = 5895 twips, 45 short of the window's 5940. The caption has to be in
    // place before the shortcut is set, because setting a button's text replaces its shortcut.
    QPushButton* helpButton =
        controls::button(names::helpButton, texts::kHelpButton,
                         twips::rect(5160, kChooserButtonTop, 735, kButtonHeight), this);
    // F1 anywhere, as in the chat windows.
    helpButton->setShortcut(controls::helpKey());

    // The tab order starts at the quit button, which also takes the first focus, and differs from
    // the order in which the widgets are created.
    setTabOrder(quitButton, okButton);
    setTabOrder(okButton, serverOption_);
    setTabOrder(serverOption_, clientOption);
    setTabOrder(clientOption, helpButton);
    quitButton->setFocus(Qt::OtherFocusReason);

    connect(okButton, &QPushButton::clicked, this, &StartupChooser::okClicked);
    connect(quitButton, &QPushButton::clicked, this,
            [this] { emit quitRequested(texts::kChooserQuitTitle); });
    // The shortcut clicks the button, so key and mouse both arrive here.
    connect(helpButton, &QPushButton::clicked, this,
            [this] { HelpWindow::showHelp(this, HelpFile::path()); });

    // Comes after setFixedSize, since centring depends on the final size.
    controls::centreOnScreen(this);
}

bool StartupChooser::askYesNo(const QString& text, const QString& title) {
    return dialogs_.ask(this, text, title);
}

void StartupChooser::okClicked() {
    // Testing one option is enough, as the other is checked whenever this one is not. The signal
    // goes out before close, so a directly connected slot can show the next window first; by
    // default Qt ends the application when its last visible window closes.
    emit roleChosen(serverOption_->isChecked() ? Role::Host : Role::Participant);
    close();
}

void StartupChooser::keyPressEvent(QKeyEvent* event) {
    // A key gets here only if the focused child left it unhandled. One that presses no button goes
    // on to QWidget's own handling.
    if (controls::enterPressesFocusedButton(event->key(), this)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kamiro
