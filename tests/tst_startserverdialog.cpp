// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "controlnames.h"
#include "japaneseui.h"
#include "startserverdialog.h"

using namespace kamiro;
namespace startNames = kamiro::controlNames::startServerDialog;

namespace {

// The dialog over a window; the start step answers as told and keeps what it got.
struct Fixture {
    // The window is declared before the dialog that has it as parent, so the dialog is destroyed
    // first and leaves the window's children. In the other order the window would delete a member
    // that was not allocated with new. starts and startResult precede the dialog because its start
    // step uses them.
    QWidget window;
    QStringList starts;
    bool startResult = false;
    StartServerDialog dialog{[this](const QString& handle, const QString& port) {
                                 // One entry for each call, joined as "host|8080", so a single
                                 // list shows how often the step ran and with what.
                                 starts << handle + u'|' + port;
                                 return startResult;
                             },
                             &window};

    Fixture() {
        window.resize(400, 300);
        window.show();
        dialog.show();
        // Focus and key handling depend on the dialog being the active window, so no test begins
        // before that.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // The controls are looked up by object name at each call, and a control missing under that
    // name gives null.
    QLineEdit* handleBox() { return dialog.findChild<QLineEdit*>(startNames::handleBox); }
    QLineEdit* portBox() { return dialog.findChild<QLineEdit*>(startNames::portBox); }
    QPushButton* ok() { return dialog.findChild<QPushButton*>(startNames::okButton); }
    QPushButton* cancel() { return dialog.findChild<QPushButton*>(startNames::cancelButton); }
};

}  // namespace

class TestStartServerDialog : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, before any dialog is built, so the captions and measures checked below are those
    // of the Japanese interface.
    void initTestCase() { JapaneseUi::install(*qApp); }
    void layout();
    void focusStartsInTheHandleAndTabsThroughInOrder();
    void handleTakesEightCharacters();
    void enterAndEscPressNothing_data();
    void enterAndEscPressNothing();
    void keyboardPressesTheFocusedButton_data();
    void keyboardPressesTheFocusedButton();
    void okClosesOnlyWhenListeningStarted();
    void cancelAndCloseBoxDiscard_data();
    void cancelAndCloseBoxDiscard();
};

void TestStartServerDialog::layout() {
    Fixture f;
    QCOMPARE(f.dialog.windowTitle(), u"Serverを開始する"_qs);
    QCOMPARE(f.dialog.size(), QSize(231, 112));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(f.dialog.minimumSize(), f.dialog.maximumSize());
    QVERIFY(!(f.dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    // The right edges line up: the fields end at 80 + 145 = 225 and so does Cancel at 160 + 65.
    // From top to bottom the rows end at 33, 65 and 105, with 7 pixels between them.
    QCOMPARE(f.handleBox()->geometry(), QRect(80, 8, 145, 25));
    QCOMPARE(f.portBox()->geometry(), QRect(80, 40, 145, 25));
    QCOMPARE(f.ok()->geometry(), QRect(80, 72, 65, 33));
    QCOMPARE(f.cancel()->geometry(), QRect(160, 72, 65, 33));
    QCOMPARE(f.ok()->text(), u"OK"_qs);
    QCOMPARE(f.cancel()->text(), u"キャンセル"_qs);
    // In a QDialog a default button is pressed by Enter from any field, which
    // enterAndEscPressNothing() rules out.
    QVERIFY(!f.ok()->isDefault());
    QVERIFY(!f.cancel()->isDefault());
    QVERIFY(f.handleBox()->text().isEmpty());
    QVERIFY(f.portBox()->text().isEmpty());
}

void TestStartServerDialog::focusStartsInTheHandleAndTabsThroughInOrder() {
    Fixture f;
    QCOMPARE(QApplication::focusWidget(), f.handleBox());
    // The handle has the focus already, so the list begins with the next stop. It ends with the
    // handle to show that Tab goes round.
    const QList<QWidget*> order{f.portBox(), f.ok(), f.cancel(), f.handleBox()};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestStartServerDialog::handleTakesEightCharacters() {
    Fixture f;
    // Nine letters are typed and the ninth is refused.
    QTest::keyClicks(f.handleBox(), u"abcdefghi"_qs);
    QCOMPARE(f.handleBox()->text(), u"abcdefgh"_qs);

    // Input-method text comes as one commit and is cut to fit too.
    f.handleBox()->clear();
    // keyClicks() sends single keys, so text from an input method needs its own event. sendEvent()
    // delivers it before returning, and nine characters arrive at once, of which eight stay.
    QInputMethodEvent commit;
    commit.setCommitString(u"あいうえおかきくけ"_qs);
    QCoreApplication::sendEvent(f.handleBox(), &commit);
    QCOMPARE(f.handleBox()->text(), u"あいうえおかきく"_qs);
}

void TestStartServerDialog::enterAndEscPressNothing_data() {
    QTest::addColumn<int>("field");  // 1 or 2
    QTest::addColumn<int>("key");
    // Qt has two codes for Enter: Key_Return for the main one and Key_Enter for the keypad. Each
    // is tried in one of the fields.
    QTest::newRow("Enter in the handle") << 1 << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in the port") << 2 << int(Qt::Key_Enter);
    QTest::newRow("Esc in the handle") << 1 << int(Qt::Key_Escape);
    QTest::newRow("Esc in the port") << 2 << int(Qt::Key_Escape);
}

void TestStartServerDialog::enterAndEscPressNothing() {
    QFETCH(int, field);
    QFETCH(int, key);
    Fixture f;
    // The start step would succeed if it were reached, so a stray press of OK would close the
    // dialog as well as leave an entry in starts.
    f.startResult = true;
    f.handleBox()->setText(u"host"_qs);
    f.portBox()->setText(u"8080"_qs);
    QLineEdit* edit = field == 1 ? f.handleBox() : f.portBox();
    edit->setFocus();
    // A rejection also leaves result 0; the missing signals show the dialog neither accepted nor
    // rejected.
    QSignalSpy finished(&f.dialog, &QDialog::finished);
    QTest::keyClick(edit, Qt::Key(key));
    QVERIFY(f.starts.isEmpty());
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(f.dialog.result(), 0);
}

void TestStartServerDialog::keyboardPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

// Enter does press a button when that button has the focus, unlike Enter in a field.
void TestStartServerDialog::keyboardPressesTheFocusedButton() {
    QFETCH(int, key);
    Fixture f;
    f.handleBox()->setText(u"host"_qs);
    f.ok()->setFocus();
    QTest::keyClick(f.ok(), Qt::Key(key));
    // The port was left empty and the start step is still called, so the dialog does not judge the
    // fields itself.
    QCOMPARE(f.starts, QStringList{u"host|"_qs});
}

void TestStartServerDialog::okClosesOnlyWhenListeningStarted() {
    Fixture f;
    QTest::keyClicks(f.handleBox(), u"  "_qs);  // a handle of blanks is a handle
    f.portBox()->setText(u"abc"_qs);
    QTest::mouseClick(f.ok(), Qt::LeftButton);
    QCOMPARE(f.starts, QStringList{u"  |abc"_qs});
    // The start step returned false: the dialog stays, with the text still there to be corrected.
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.portBox()->text(), u"abc"_qs);

    f.startResult = true;
    f.portBox()->setText(u"8080"_qs);
    QTest::mouseClick(f.ok(), Qt::LeftButton);
    // The second press calls the step again, now with success, and only this closes the dialog as
    // accepted.
    QCOMPARE(f.starts.size(), 2);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
}

void TestStartServerDialog::cancelAndCloseBoxDiscard_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestStartServerDialog::cancelAndCloseBoxDiscard() {
    QFETCH(bool, closeBox);
    Fixture f;
    f.handleBox()->setText(u"host"_qs);
    f.portBox()->setText(u"8080"_qs);
    // Both ways out must end alike: hidden, rejected, and without a call to the start step, though
    // both fields were filled.
    if (closeBox) {
        f.dialog.close();
    } else {
        QTest::mouseClick(f.cancel(), Qt::LeftButton);
    }
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QVERIFY(f.starts.isEmpty());
}

QTEST_MAIN(TestStartServerDialog)
#include "tst_startserverdialog.moc"
