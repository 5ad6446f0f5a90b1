// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <memory>

#include "aboutbox.h"
#include "chatwindows.h"
#include "connectdialog.h"
#include "controlnames.h"
#include "hostwindow.h"
#include "participantwindow.h"
#include "scripteddialogs.h"
#include "startserverdialog.h"
#include "startupchooser.h"

using namespace kamiro;
using kamiro::test::ScriptedDialogs;
namespace aboutNames = kamiro::controlNames::aboutBox;
namespace chatNames = kamiro::controlNames::chatWindow;
namespace chooserNames = kamiro::controlNames::startupChooser;
namespace connectNames = kamiro::controlNames::connectDialog;
namespace hostNames = kamiro::controlNames::hostWindow;
namespace participantNames = kamiro::controlNames::participantWindow;
namespace startNames = kamiro::controlNames::startServerDialog;

namespace {

// The window of that kind, as its code makes it.
std::shared_ptr<QObject> make(const QString& window, ScriptedDialogs& dialogs) {
    // A plain chain of comparisons with the window column of the rows. A name that matches none of
    // the five tests falls through to the about box, so a misspelt window name is not reported
    // here; it shows up later as a control that is not found.
    if (window == u"host") {
        return test::hostWindow(dialogs);
    }
    if (window == u"participant") {
        return test::participantWindow(dialogs);
    }
    if (window == u"chooser") {
        return std::make_shared<StartupChooser>(dialogs);
    }
    if (window == u"start dialog") {
        // The constructor wants a callable for the start attempt. The test builds the dialog and
        // presses nothing, so a callable that returns false is enough.
        return std::make_shared<StartServerDialog>(
            [](const QString&, const QString&) { return false; }, nullptr);
    }
    if (window == u"connect dialog") {
        return std::make_shared<ConnectDialog>(
            [](const QString&, const QString&, const QString&) { return false; },
            [](const QString&) {}, nullptr);
    }
    // Reached for "about box", which has no comparison of its own. A new kind of window needs its
    // test above this line.
    return std::make_shared<AboutBox>();
}

}  // namespace

// Code finds controls by role; the window designs by object name. They must not drift: each role
// keeps the name written here, and the window has a control of that name.
class TestControlNames : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: the table is filled first,
    // then the test runs once per row. Renaming one of the two means renaming both.
    void everyRoleKeepsItsObjectName_data();
    void everyRoleKeepsItsObjectName();
};

void TestControlNames::everyRoleKeepsItsObjectName_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("objectName");
    // The tag is built from the window and the object name, as in "host Text100", so a failure
    // tells which window lacks which control. The window name must be one that make() knows.
    auto row = [](const char* window, const QString& role, const char* objectName) {
        QTest::addRow("%s %s", window, objectName) << window << role << objectName;
    };
    // The two chat windows share these roles and object names, so the 32 rows below are added once
    // for each window, 64 in all. A name that differs between the two belongs in the separate rows
    // after the loop.
    for (const char* window : {"host", "participant"}) {
        row(window, chatNames::log, "Text100");
        row(window, chatNames::bottomPanel, "Picture9");
        row(window, chatNames::ownNameCaption, "Label6");
        row(window, chatNames::ownNameLabel, "Label1");
        row(window, chatNames::roleValueCaption, "Label8");
        row(window, chatNames::roleValueLabel, "Label2");
        row(window, chatNames::addressCaption, "Label9");
        row(window, chatNames::addressLabel, "Label3");
        row(window, chatNames::statusCaption, "Label10");
        row(window, chatNames::statusLabel, "Label7");
        row(window, chatNames::tickerCaption, "Label12");
        row(window, chatNames::tickerFrame, "Picture13");
        row(window, chatNames::tickerStrip, "Picture14");
        row(window, chatNames::tickerTimer, "Timer1");
        row(window, chatNames::inputCaption, "Label11");
        row(window, chatNames::inputBox, "Text1");
        row(window, chatNames::participantPanel, "Picture1");
        row(window, chatNames::participantsHeading, "Label5");
        // Place names are built from a number, so the first and last of the 50 places stand for
        // the rest: 1 must give Command3_1 and 50 must give Command3_50, with no leading zeros.
        row(window, chatNames::placeButton(1), "Command3_1");
        row(window, chatNames::placeButton(50), "Command3_50");
        row(window, chatNames::placeNameBox(1), "Label4_1");
        row(window, chatNames::placeNameBox(50), "Label4_50");
        row(window, chatNames::connectionMenu, "setuzoku");
        row(window, chatNames::connectionSeparator, "kkugiri");
        row(window, chatNames::disconnectItem, "sedann");
        row(window, chatNames::quitItem, "owari");
        row(window, chatNames::fontItem, "fonnt");
        row(window, chatNames::logMenu, "rogu");
        row(window, chatNames::helpMenu, "herupu");
        row(window, chatNames::helpItem, "kaisetu");
        row(window, chatNames::helpSeparator, "kugiri1");
        row(window, chatNames::aboutItem, "pajyonn");
    }
    row("host", hostNames::window, "Form1");
    row("host", hostNames::startItem, "matu");
    row("host", hostNames::saveItem, "hozonn");
    row("host", hostNames::clearItem, "kuria");
    // Two roles may name one control: in the host window Label2 is both roleValueLabel and this
    // one. The participant window does the same with hostNameLabel.
    row("host", hostNames::memberCountLabel, "Label2");
    row("participant", participantNames::window, "Form6");
    row("participant", participantNames::connectItem, "suru");
    // The same object name has a different role here: kuria is the save item in the participant
    // window but the clear item in the host window, where saving is hozonn. That is why save and
    // clear are not in the shared loop.
    row("participant", participantNames::saveItem, "kuria");
    row("participant", participantNames::clearItem, "kria");
    row("participant", participantNames::hostNameLabel, "Label2");
    // Object names need to be unique within one window only. Picture1 is the title picture here
    // and the participant panel in the chat windows.
    row("chooser", chooserNames::window, "Form3");
    row("chooser", chooserNames::titlePicture, "Picture1");
    row("chooser", chooserNames::roleFrame, "Frame1");
    row("chooser", chooserNames::serverOption, "Option1");
    row("chooser", chooserNames::clientOption, "Option2");
    // OK is Command2 and quitting is Command1 here. The start and connect dialogs have it the
    // other way round, with OK on Command1, so the button numbers cannot be carried over from one
    // window to another.
    row("chooser", chooserNames::okButton, "Command2");
    row("chooser", chooserNames::quitButton, "Command1");
    row("chooser", chooserNames::helpButton, "Command3");
    row("start dialog", startNames::window, "Form5");
    row("start dialog", startNames::handleBox, "Text1");
    row("start dialog", startNames::portBox, "Text2");
    row("start dialog", startNames::okButton, "Command1");
    row("start dialog", startNames::cancelButton, "Command2");
    row("connect dialog", connectNames::window, "Form4");
    row("connect dialog", connectNames::handleBox, "Text1");
    row("connect dialog", connectNames::addressBox, "Text2");
    // The address box takes Text2 in this dialog, which moves the port to Text3; in the start
    // dialog the port is Text2.
    row("connect dialog", connectNames::portBox, "Text3");
    row("connect dialog", connectNames::okButton, "Command1");
    row("connect dialog", connectNames::cancelButton, "Command2");
    row("connect dialog", connectNames::hostListCaption, "hostListCaption");
    row("connect dialog", connectNames::hostList, "hostList");
    row("connect dialog", connectNames::discoveryStatus, "discoveryStatus");
    row("about box", aboutNames::window, "Form8");
    row("about box", aboutNames::picture, "Image1");
    row("about box", aboutNames::programName, "Label1");
    row("about box", aboutNames::version, "Label2");
    row("about box", aboutNames::descriptionCaption, "Label3");
    row("about box", aboutNames::description, "Label4");
    row("about box", aboutNames::authorCaption, "Label5");
    row("about box", aboutNames::authorName, "Label6");
    row("about box", aboutNames::emailCaption, "Label7");
    row("about box", aboutNames::email, "Label8");
    row("about box", aboutNames::homePageCaption, "Label9");
    row("about box", aboutNames::homePage, "Label10");
    row("about box", aboutNames::rule, "Line1");
    row("about box", aboutNames::notice, "lblDisclaimer");
    row("about box", aboutNames::okButton, "Command1");
}

void TestControlNames::everyRoleKeepsItsObjectName() {
    QFETCH(QString, window);
    QFETCH(QString, role);
    QFETCH(QString, objectName);
    // Compares the constant with the name written in the row before a window is built. A mismatch
    // ends the row here, so the search below runs only with a name both sides agree on.
    QCOMPARE(role, objectName);

    // Declared before the window, so it is destroyed after the window that was built with it.
    ScriptedDialogs dialogs;
    const std::shared_ptr<QObject> made = make(window, dialogs);
    // findChild searches the descendants and not the object itself, so rows for the window's own
    // name, such as Form1, need the first comparison. The search asks for QObject because menu
    // items are actions, not widgets.
    const bool found =
        made->objectName() == objectName || made->findChild<QObject*>(objectName) != nullptr;
    QVERIFY2(found, qPrintable(objectName));
}

QTEST_MAIN(TestControlNames)
#include "tst_controlnames.moc"
