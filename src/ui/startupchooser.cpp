/*
 * Shows the first window, where the user picks the server or client role, opens the help or quits.
 * It starts nothing itself: OK emits roleChosen and closes the window, and the quit button only
 * emits quitRequested, leaving the window open for the receiver to decide. The constructor builds
 * everything at fixed places in twips.
 */
#include "startupchooser.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "author.h"
#include "controls.h"
#include "dialogs.h"
#include "helpfile.h"
#include "helpwindow.h"
#include "layout.h"
#include "texts.h"
#include "titlepicture.h"
#include "twips.h"

namespace kamiro {

namespace {

// 3210 by 2010 twips are 214 by 134 pixels; less two pixels of edge on each side, 210 by 130
// remain for the picture.
QLabel* titlePicture(QWidget* parent) {
    auto* picture1 = new QLabel(parent);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(twips::rect(0, layout::kChooserTop, 3210, 2010));
    // Sized to its picture: the picture and a two-pixel sunken edge.
    picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture1->setLineWidth(2);
    picture1->setPixmap(QPixmap::fromImage(TitlePicture::draw(Author::version(), Author::name())));
    // The version and name are drawn into the pixmap, where a screen reader can't find them, so
    // they are given again as text.
    picture1->setAccessibleName(texts::titlePictureName(Author::version(), Author::name()));
    return picture1;
}

// One of the two roles in the frame, at its top in twips.
QRadioButton* option(const char* name, const QString& text, const QString& spokenName, int top,
                     QWidget* parent) {
    // top counts from the parent's corner, here the group box, not the window's.
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    radio->setAccessibleName(spokenName);
    radio->setGeometry(
        twips::rect(layout::kOptionLeft, top, layout::kOptionWidth, layout::kOptionHeight));
    radio->setFont(controls::gothic(12));
    return radio;
}

}  // namespace

StartupChooser::StartupChooser(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, controls::fixedWindow(Qt::Window, true)), dialogs_(dialogs) {
    using namespace layout;
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(texts::kChooserTitle);
    // 396 by 141 pixels.
    setFixedSize(twips::rect(0, 0, 5940, 2115).size());

    titlePicture(this);
    // Radio buttons with the same parent exclude each other, so both roles must be children of
    // this box.
    auto* frame1 = new QGroupBox(texts::kRoleFrameCaption, this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twips::rect(kRoleFrameLeft, kChooserTop, 2655, 1095));
    option1_ = option("Option1", texts::kServerRole, texts::kServerRoleName, 270, frame1);
    QRadioButton* option2 =
        option("Option2", texts::kClientRole, texts::kClientRoleName, 630, frame1);
    // With one option checked from the start, Qt keeps exactly one checked. okClicked() can
    // therefore test option1_ alone, and option2 needs no member.
    option1_->setChecked(true);

    QPushButton* command2 = controls::button(
        "Command2", texts::kOk,
        twips::rect(kRoleFrameLeft, kChooserButtonTop, kChooserButtonWidth, kButtonHeight), this);
    QPushButton* command1 = controls::button(
        "Command1", texts::kQuitButton,
        twips::rect(4200, kChooserButtonTop, kChooserButtonWidth, kButtonHeight), this);
    QPushButton* command3 =
        controls::button("Command3", texts::kHelpButton,
                         twips::rect(5160, kChooserButtonTop, 735, kButtonHeight), this);

    // Tab goes from the quit button to OK, the two roles and the help button, which is not the
    // order in which they were created.
    setTabOrder(command1, command2);
    setTabOrder(command2, option1_);
    setTabOrder(option1_, option2);
    setTabOrder(option2, command3);
    command1->setFocus(Qt::OtherFocusReason);

    connect(command2, &QPushButton::clicked, this, &StartupChooser::okClicked);
    connect(command1, &QPushButton::clicked, this,
            [this] { emit quitRequested(texts::kChooserQuitTitle); });
    connect(command3, &QPushButton::clicked, this,
            [this] { HelpWindow::showHelp(this, HelpFile::path()); });

    // Comes last, when the window has its final size.
    controls::centreOnScreen(this);
}

bool StartupChooser::ask(const QString& text, const QString& title) {
    return dialogs_.ask(this, text, title);
}

void StartupChooser::okClicked() {
    // Directly connected slots run inside the emit, before close(). If one of them shows the next
    // window, this one is not the last window when it closes, and Qt's quit on the last closed
    // window is not set off.
    emit roleChosen(option1_->isChecked() ? Role::Server : Role::Client);
    close();
}

// Outside a QDialog a push button does not react to Enter by default, so the key travels up to
// this window, which has the focused button pressed. Keys not used for that go on to QWidget.
void StartupChooser::keyPressEvent(QKeyEvent* event) {
    if (controls::enterPressesFocusedButton(event->key(), this)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kamiro
